// The duplicate test: the signature-hash table's lookup, the header
// comparison under the duplicate options, and the test of a game that is
// about to be added.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "chess/CChessObj.h"
#include "chess/NameMatch.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/Duplicates.h"
#include "foundation/CHashFile.h"
#include "foundation/Failure.h"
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

bool IsShortGame(const GameInfo& g) {
  return (g.result == kEvalDraw && g.resultPly <= kShortDrawPlies) || g.resultPly < kShortPlies;
}

bool SameYear(const GameInfo& a, const GameInfo& b) {
  if (a.year == b.year) return true;
  return std::abs(a.year - b.year) == 1 && a.resultPly == b.resultPly;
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

MoveComparer::~MoveComparer() {
  if (game) game->Dispose();
}

// The main line of stored data of the database's type; not read when the
// data does not parse.
void MoveComparer::Take(CDatabase* db, Handle data, MainLine& line) {
  line.read = false;
  if (!data || GetHandleSize(data) == 0) return;
  if (!game) game = new CChessObj;
  TRY {
    game->Reset();
    game->ParseGameData(data, db->gameDataType, 1);
    line.read = true;
  }
  CATCH(code) { (void)code; }
  ENDTRY
  if (!line.read) return;
  line.standardStart = game->standardStart;
  line.firstPly = game->firstPly;
  line.start = game->startBoard;
  const Move* moves = game->lineEnd > game->firstPly ? reinterpret_cast<const Move*>(*game->lineMoves) : nullptr;
  line.moves.assign(moves + game->firstPly, moves + game->lineEnd);
}

const MainLine& MoveComparer::LineOf(CDatabase* db, int32_t n) {
  auto [at, added] = lines.try_emplace({db, n});
  if (added) {
    Handle data = db->ReadGame(n);
    Take(db, data, at->second);
    if (data) DisposeHandle(data);
  }
  return at->second;
}

bool MoveComparer::SameMoves(CDatabase* leftDB, Handle data, CDatabase* rightDB, int32_t right) {
  if (givenData != data) {
    givenData = data;
    Take(leftDB, data, given);
  }
  return given.AlikeWith(LineOf(rightDB, right));
}

// The group of a hash: its undeleted readable games sorted by their lines,
// each linked to the nearest member before it whose line begins its own.
// Every member between such a pair begins with that line too, so the
// members that begin a member are exactly its chain of parents.
const DuplicateCandidates::Group& DuplicateCandidates::GroupOf(uint32_t hash) {
  auto [at, added] = groups.try_emplace(hash);
  Group& group = at->second;
  if (!added) return group;
  CGameIndex* x = db->gameIndex;
  for (int32_t k = 0;; ++k) {
    const int32_t game = x->GetGameBySigHash(hash, k);
    if (game < 0) break;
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
