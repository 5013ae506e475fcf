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

const MoveComparer::MainLine& MoveComparer::LineOf(CDatabase* db, int32_t n) {
  auto [at, added] = lines.try_emplace({db, n});
  if (added) {
    Handle data = db->ReadGame(n);
    Take(db, data, at->second);
    if (data) DisposeHandle(data);
  }
  return at->second;
}

bool MoveComparer::SameMoves(CDatabase* leftDB, int32_t left, CDatabase* rightDB, int32_t right) {
  const MainLine& a = LineOf(leftDB, left);
  return Compare(a, LineOf(rightDB, right));
}

bool MoveComparer::SameMoves(CDatabase* leftDB, Handle data, CDatabase* rightDB, int32_t right) {
  if (givenData != data) {
    givenData = data;
    Take(leftDB, data, given);
  }
  return Compare(given, LineOf(rightDB, right));
}

bool MoveComparer::Compare(const MainLine& a, const MainLine& b) {
  if (!a.read || !b.read || a.firstPly != b.firstPly || a.standardStart != b.standardStart) return false;
  if (!a.standardStart && std::memcmp(&a.start, &b.start, sizeof(Board)) != 0) return false;
  const size_t common = std::min(a.moves.size(), b.moves.size());
  return std::equal(a.moves.begin(), a.moves.begin() + common, b.moves.begin());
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
