// The duplicate test: the games listed under each signature hash, the main
// lines of games read ahead or one by one, the header comparison under the
// duplicate options, and the test of a game that is about to be added.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "chess/CChessObj.h"
#include "chess/NameMatch.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/Duplicates.h"
#include "database/ParseWorkers.h"
#include "foundation/CHashFile.h"
#include "foundation/Failure.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/memory/MacMemory.h"

namespace {
enum : int32_t {
  kSameHashAndEco = 0x01,
  kSameNames = 0x02,
  kSameEvent = 0x04,
  kSameRound = 0x08,
  kSameYear = 0x10,
  kSamePlies = 0x20,
  kSameResult = 0x40,
  kCheckAddedGames = 0x80,
  kShortGameTests = kSameNames | kSameYear | kSamePlies | kSameResult,
};
constexpr int16_t kShortDrawPlies = 30;
constexpr int16_t kShortPlies = 3;
// Games read ahead at a time, and parsed in one job.
constexpr size_t kReadAheadBatch = 4096;
constexpr int32_t kGamesPerJob = 16;

bool IsShortGame(const GameInfo& g) {
  return (g.result == kEvalDraw && g.resultPly <= kShortDrawPlies) || g.resultPly < kShortPlies;
}

bool SameYear(const GameInfo& a, const GameInfo& b) {
  if (a.year == b.year) return true;
  return std::abs(a.year - b.year) == 1 && a.resultPly == b.resultPly;
}

// The main line of stored data of the database's type; not read when the
// data does not parse. Each game is parsed by a game object of its own, so
// that what one parse detects (the piece letters) does not carry over to
// the next: the line is the same whichever thread reads it, in any order.
void ReadLine(CDatabase* db, Handle data, MainLine& line) {
  line.read = false;
  if (!data || GetHandleSize(data) == 0) return;
  CChessObj* game = new CChessObj;
  TRY {
    game->ParseGameData(data, db->gameDataType, 1);
    line.read = true;
    line.standardStart = game->standardStart;
    line.firstPly = game->firstPly;
    line.start = game->startBoard;
    const Move* moves = game->lineEnd > game->firstPly ? reinterpret_cast<const Move*>(*game->lineMoves) : nullptr;
    line.moves.assign(moves + game->firstPly, moves + game->lineEnd);
  }
  CATCH(code) { (void)code; }
  ENDTRY
  game->Dispose();
}

// Tags that name the game's event and players, read into its header alone.
bool IsSettingTag(std::string_view name) {
  for (const char* setting : {"Event", "Site", "Date", "Round", "White", "Black"})
    if (name == setting) return true;
  return false;
}

// A game's text less the values of the tags that name only its setting
// (plain values, without quotes or brackets, of the tags of the event and
// the players): games whose keys agree are parsed into the same line.
std::string LineKey(Handle data) {
  const std::string_view text(*data, size_t(GetHandleSize(data)));
  std::string key;
  key.reserve(text.size());
  size_t at = 0;
  while (at < text.size() && text[at] == '[') {
    const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    const std::string_view line = text.substr(at, end - at);
    const size_t space = line.find(' ');
    const std::string_view value = space == line.npos ? "\"" : line.substr(space + 1);
    const bool plain = value.size() >= 3 && value.front() == '"' && value.ends_with("\"]") &&
                       value.substr(1, value.size() - 3).find_first_of("\"[]{}\\") == value.npos;
    key += plain && IsSettingTag(line.substr(1, space - 1)) ? line.substr(0, space) : line;
    key += text.substr(end, 1);
    at = end + 1;
  }
  if (at < text.size()) key += text.substr(at);
  return key;
}
}  // namespace

bool MainLine::Begins(const MainLine& other) const {
  if (!read || !other.read || firstPly != other.firstPly || standardStart != other.standardStart) return false;
  if (!standardStart && std::memcmp(&start, &other.start, sizeof(Board)) != 0) return false;
  return moves.size() <= other.moves.size() && std::equal(moves.begin(), moves.end(), other.moves.begin());
}

bool MainLine::AlikeWith(const MainLine& other) const { return Begins(other) || other.Begins(*this); }

bool MainLine::Before(const MainLine& other) const {
  if (firstPly != other.firstPly) return firstPly < other.firstPly;
  if (standardStart != other.standardStart) return standardStart;
  if (!standardStart) {
    const int order = std::memcmp(&start, &other.start, sizeof(Board));
    if (order != 0) return order < 0;
  }
  return std::lexicographical_compare(moves.begin(), moves.end(), other.moves.begin(), other.moves.end());
}

const MainLine& MoveComparer::LineOf(CDatabase* db, int32_t n) {
  auto [at, added] = lines.try_emplace({db, n});
  if (added) {
    Handle data = db->ReadGame(n);
    ReadLine(db, data, at->second);
    if (data) DisposeHandle(data);
  }
  return at->second;
}

void MoveComparer::ReadAhead(CDatabase* db, std::vector<int32_t> games) {
  std::erase_if(games, [&](int32_t n) { return lines.contains({db, n}); });
  if (!db->ParsesConcurrently() || games.empty()) return;
  const int16_t asked = db->gameIndex->searchThreads;
  const int threads = asked > 0 ? asked : ParseWorkers::DefaultThreads();
  if (threads > 1) ParseWorkers::PrepareParsers();
  ParseWorkers workers(threads);
  // Where the workers can read the data file, they read each game's bytes
  // at its place; else the games are read here.
  const int dataFile = db->ReadsConcurrently() && db->dataStream ? fileno(db->dataStream) : -1;
  struct Ahead {
    int32_t offset = 0, length = 0;
    Handle data = nullptr;
    std::string key;
    size_t parsedAs = 0;  // the game of the batch whose parse gives this one's line
    MainLine line;
    bool parsed = false;
  };
  std::vector<Ahead> batch;
  auto eachGame = [&](auto&& work) {
    const int32_t jobs = int32_t((batch.size() + kGamesPerJob - 1) / kGamesPerJob);
    workers.Start(jobs, [&](int32_t job) {
      const size_t end = std::min(batch.size(), size_t(job + 1) * kGamesPerJob);
      try {
        for (size_t k = size_t(job) * kGamesPerJob; k < end; ++k) work(batch[k], k);
      } catch (...) {
        // What was not parsed here is read again when it is asked for.
      }
    });
    workers.Finish();
  };
  std::unordered_map<std::string_view, size_t> firstWithKey;
  for (size_t first = 0; first < games.size(); first += kReadAheadBatch) {
    batch.assign(std::min(kReadAheadBatch, games.size() - first), Ahead{});
    for (size_t k = 0; k < batch.size(); ++k) {
      TRY {
        if (dataFile >= 0) db->gameIndex->GetOffset(games[first + k], &batch[k].offset, &batch[k].length);
        else batch[k].data = db->ReadGame(games[first + k]);
      }
      CATCH(code) { (void)code; }
      ENDTRY
    }
    eachGame([&](Ahead& a, size_t) {
      if (!a.data && a.length > 0) {
        std::vector<char> bytes(size_t(a.length));
        size_t got = 0;
        if (TBReadAt(dataFile, bytes.data(), bytes.size(), a.offset, &got) == noErr && got == bytes.size())
          a.data = db->GameFromStored(bytes.data(), a.length);
      }
      if (a.data) a.key = LineKey(a.data);
    });
    // Copies are parsed once.
    firstWithKey.clear();
    for (size_t k = 0; k < batch.size(); ++k)
      if (batch[k].data) batch[k].parsedAs = firstWithKey.try_emplace(batch[k].key, k).first->second;
    eachGame([&](Ahead& a, size_t k) {
      if (!a.data || a.parsedAs != k) return;
      ReadLine(db, a.data, a.line);
      a.parsed = true;
    });
    for (size_t k = 0; k < batch.size(); ++k) {
      Ahead& a = batch[k];
      if (a.data) DisposeHandle(a.data);
      if (a.data && batch[a.parsedAs].parsed)
        lines.emplace(std::make_pair(db, games[first + k]), batch[a.parsedAs].line);
    }
  }
}

bool MoveComparer::SameMoves(CDatabase* leftDB, Handle data, CDatabase* rightDB, int32_t right) {
  if (givenData != data) {
    givenData = data;
    ReadLine(leftDB, data, given);
  }
  return given.AlikeWith(LineOf(rightDB, right));
}

SignatureRuns::SignatureRuns(CGameIndex* x) {
  x->LoadIndex();  // as a lookup in the signature table does
  std::vector<uint32_t> byGame;
  std::vector<int32_t> numbers;
  for (int32_t n = 0; n < x->nGames; ++n) {
    const uint32_t hash = x->GetSigHash(n);
    if (hash == 0 || x->IsDeleted(n)) continue;
    byGame.push_back(hash);
    numbers.push_back(n);
  }
  // Sorted by hash in two stable passes of 16 bits: game order stays
  // within a hash.
  hashes.resize(byGame.size());
  games.resize(byGame.size());
  for (const int shift : {0, 16}) {
    std::vector<size_t> start(65537);
    for (const uint32_t hash : byGame) ++start[((hash >> shift) & 0xFFFF) + 1];
    for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (size_t i = 0; i < byGame.size(); ++i) {
      const size_t to = start[(byGame[i] >> shift) & 0xFFFF]++;
      hashes[to] = byGame[i];
      games[to] = numbers[i];
    }
    if (shift == 0) {
      std::swap(byGame, hashes);
      std::swap(numbers, games);
    }
  }
}

std::span<const int32_t> SignatureRuns::GamesOf(uint32_t hash) const {
  const auto [first, last] = std::equal_range(hashes.begin(), hashes.end(), hash);
  return std::span<const int32_t>(games).subspan(size_t(first - hashes.begin()), size_t(last - first));
}

std::vector<std::span<const int32_t>> SignatureRuns::Shared() const {
  std::vector<std::span<const int32_t>> shared;
  for (size_t first = 0, last; first < hashes.size(); first = last) {
    for (last = first + 1; last < hashes.size() && hashes[last] == hashes[first];) ++last;
    if (last - first > 1) shared.push_back(std::span<const int32_t>(games).subspan(first, last - first));
  }
  return shared;
}

DuplicateCandidates::DuplicateCandidates(CDatabase* db, MoveComparer& lines)
    : db(db), lines(lines), runs(db->gameIndex) {}

// The group of a hash: its undeleted readable games sorted by their lines,
// each linked to the nearest member before it whose line begins its own.
// Every member between such a pair begins with that line too, so the
// members that begin a member are exactly its chain of parents.
const DuplicateCandidates::Group& DuplicateCandidates::GroupOf(uint32_t hash) {
  auto [at, added] = groups.try_emplace(hash);
  Group& group = at->second;
  if (!added) return group;
  CGameIndex* x = db->gameIndex;
  const std::span<const int32_t> listed = runs.GamesOf(hash);
  for (int32_t k = 0; k < int32_t(listed.size()); ++k) {
    const int32_t game = listed[size_t(k)];
    if (x->IsDeleted(game)) continue;
    const MainLine& line = lines.LineOf(db, game);
    if (line.read) group.push_back(Member{game, k, &line, -1});
  }
  std::stable_sort(group.begin(), group.end(),
                   [](const Member& a, const Member& b) { return a.line->Before(*b.line); });
  std::vector<int32_t> path;  // members whose lines begin the current one
  for (int32_t i = 0; i < int32_t(group.size()); ++i) {
    while (!path.empty() && !group[size_t(path.back())].line->Begins(*group[size_t(i)].line)) path.pop_back();
    group[size_t(i)].parent = path.empty() ? -1 : path.back();
    path.push_back(i);
  }
  return group;
}

const std::vector<int32_t>& DuplicateCandidates::Alike(uint32_t hash, const MainLine& line) {
  found.clear();
  if (!line.read) return found;
  const Group& group = GroupOf(hash);
  std::vector<const Member*> alike;
  auto first = std::lower_bound(group.begin(), group.end(), line,
                                [](const Member& m, const MainLine& l) { return m.line->Before(l); });
  // The lines that `line` begins follow it in a row.
  for (auto m = first; m != group.end() && line.Begins(*m->line); ++m) alike.push_back(&*m);
  // The lines that begin `line` lie on the chain of parents of the member
  // before it, all of them from the first one found on.
  int32_t p = int32_t(first - group.begin()) - 1;
  while (p >= 0 && !group[size_t(p)].line->Begins(line)) p = group[size_t(p)].parent;
  for (; p >= 0; p = group[size_t(p)].parent) alike.push_back(&group[size_t(p)]);
  std::sort(alike.begin(), alike.end(), [](const Member* a, const Member* b) { return a->order < b->order; });
  for (const Member* m : alike) found.push_back(m->game);
  return found;
}

int32_t CGameIndex::GetGameBySigHash(uint32_t hash, int32_t k) {
  if (hash == 0 || !Ready(0)) return -1;
  MakeSigHashTable();
  const uint32_t key[2] = {hash, 0};
  int32_t n = -1;
  return sigHashTable->Lookup(key, &n, k) ? n : -1;
}

Boolean CDatabase::IsSameGame(const GameInfo& a, const GameInfo& b) {
  int32_t o = gDatabasePrefs.duplicateOptions;
  if (a.hash76 == 0 || a.resultPly == 0) return false;
  if ((o & kSameHashAndEco) && (a.hash76 != b.hash76 || a.eco != b.eco)) return false;
  if (IsShortGame(a) || IsShortGame(b)) o |= kShortGameTests;
  if ((o & kSameNames) && !(NameMatch(a.white, b.white) && NameMatch(a.black, b.black))) return false;
  if ((o & kSameEvent) && std::strcmp(a.event, b.event) != 0) return false;
  if ((o & kSameRound) && a.round != b.round) return false;
  if ((o & kSameYear) && !SameYear(a, b)) return false;
  if ((o & kSamePlies) && a.resultPly != b.resultPly) return false;
  if ((o & kSameResult) && a.result != b.result) return false;
  return true;
}

Boolean CDatabase::IsDuplicateGame(const GameInfo& header, Handle data) {
  if (noDupCheck || !(gDatabasePrefs.duplicateOptions & kCheckAddedGames)) return false;
  MoveComparer moves;
  GameInfo other;
  for (int32_t k = 0;; ++k) {
    const int32_t g = gameIndex->GetGameBySigHash(header.resultPly ? header.hash76 : 0, k);
    if (g < 0) return false;
    if (gameIndex->IsDeleted(g)) continue;
    gameIndex->GetIndexInfo(g, other, false);
    if (IsSameGame(header, other) && moves.SameMoves(this, data, this, g)) return true;
  }
}
