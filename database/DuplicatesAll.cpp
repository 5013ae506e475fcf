// The games of the current list that also occur in other databases
// (command 517): the databases of the games-folder list are compared in
// turn, and a row is flagged once its game is found in any of them.
#include <algorithm>
#include <span>
#include <vector>

#include "database/CDatabase.h"
#include "database/DBInfo.h"
#include "database/DatabaseHooks.h"
#include "database/DatabaseWindow.h"
#include "database/Duplicates.h"
#include "database/SaveHooks.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

namespace {
constexpr int16_t kDuplicatesProgress = 13;
constexpr int16_t kDatabaseRow = 0x40;
constexpr int16_t kSelectedRow = 0x20;

// The rows the pass compares with: every database row, or the selected
// ones when any row is selected.
std::vector<DBInfo> ComparedDatabases(const std::vector<DBInfo>& rows) {
  bool anySelected = false;
  for (const DBInfo& row : rows) anySelected |= (row.flags & kSelectedRow) != 0;
  std::vector<DBInfo> compared;
  for (const DBInfo& row : rows) {
    if ((row.flags & kDatabaseRow) && (!anySelected || (row.flags & kSelectedRow))) compared.push_back(row);
  }
  return compared;
}

// True when a game of `other` duplicates game g of `db`; `theirs` are the
// candidates of `other`.
bool FoundIn(CDatabase* other, CDatabase* db, int32_t g, MoveComparer& lines, DuplicateCandidates& theirs) {
  const uint32_t hash = db->gameIndex->GetSigHash(g);
  if (theirs.Signatures().GamesOf(hash).empty()) return false;  // nothing to read then
  const std::vector<int32_t>& alike = theirs.Alike(hash, lines.LineOf(db, g));
  if (alike.empty()) return false;
  GameInfo mine, their;
  db->gameIndex->GetIndexInfo(g, mine, false);
  for (const int32_t h : alike) {
    other->gameIndex->GetIndexInfo(h, their, false);
    if (db->IsSameGame(mine, their)) return true;
  }
  return false;
}
}  // namespace

void CDatabase::ShowDuplicatesAll() {
  if (!gDatabaseHooks.databaseListRows || !ToggleDuplicates(true)) return;
  CGameIndex* x = gameIndex;
  dupRowFlags = NewHandleClear(Size(nMatches));
  FailNIL(dupRowFlags);
  progressBase = 0;
  const std::vector<DBInfo> compared = ComparedDatabases(gDatabaseHooks.databaseListRows());
  progressTotal = nMatches * int32_t(compared.size());
  x->ShowProgress(kDuplicatesProgress, -1, progressTotal);
  x->cancelRequested = false;
  TRY {
    for (size_t i = 0; i < compared.size() && !x->cancelRequested; ++i) {
      if (!ShowDuplicatesOne(compared[i].spec, compared[i].type)) break;
    }
    x->ShowProgress(kDuplicatesProgress, -2, nMatches);
  }
  CATCH(code) {
    x->ShowProgress(0, -2, 0);
    __ForgetHandle(&dupRowFlags);
    RERAISE;
  }
  ENDTRY
  const uint8_t* flags = reinterpret_cast<const uint8_t*>(*dupRowFlags);
  std::vector<int32_t> found;
  for (int32_t r = 0; r < nMatches; ++r) {
    if (flags[r]) found.push_back(MatchingGame(r));
  }
  __ForgetHandle(&dupRowFlags);
  __ForgetHandle(&matchList);
  __ForgetHandle(&plyList);
  dupCount = nMatches = int32_t(found.size());
  matchList = NewHandle(Size(found.size() * sizeof(int32_t)));
  FailNIL(matchList);
  std::copy(found.begin(), found.end(), reinterpret_cast<int32_t*>(*matchList));
  if (!dbWindow) return;
  dbWindow->ShowSearchResults();
  if (dupCount > 0) dbWindow->SelectGameRange(0, x->nGames - 1);
}

Boolean CDatabase::ShowDuplicatesOne(const FSSpec& spec, OSType typeCode) {
  if (typeCode == 'FOLD' || typeCode == 'TEXT') return true;
  CGameIndex* x = gameIndex;
  if (x->cancelRequested) return false;
  if (!FileExists(&spec) || !gDatabaseSaveHooks.openDatabase) return true;
  bool wasOpen = true;
  CDatabase* other = gDatabaseSaveHooks.openDatabase(spec, &wasOpen);
  if (!other) return true;
  if (other == this) return true;
  uint8_t* flags = reinterpret_cast<uint8_t*>(*dupRowFlags);
  TRY {
    x->opRunning = true;
    x->cancelRequested = false;
    MoveComparer lines;
    DuplicateCandidates theirs(other, lines);
    auto rowGame = [&](int32_t i) {
      const int32_t g = MatchingGame(i);
      return flags[i] || g < 0 || g >= x->nGames || x->IsDeleted(g) ? -1 : g;
    };
    // The lines of the games that share a signature with a game of the
    // other database are read ahead, both sides.
    std::vector<int32_t> mine, their;
    std::vector<uint32_t> shared;
    for (int32_t i = 0; i < nMatches; ++i) {
      const int32_t g = rowGame(i);
      const uint32_t hash = g < 0 ? 0 : x->GetSigHash(g);
      if (theirs.Signatures().GamesOf(hash).empty()) continue;
      mine.push_back(g);
      shared.push_back(hash);
    }
    std::sort(shared.begin(), shared.end());
    shared.erase(std::unique(shared.begin(), shared.end()), shared.end());
    for (const uint32_t hash : shared) {
      const std::span<const int32_t> same = theirs.Signatures().GamesOf(hash);
      their.insert(their.end(), same.begin(), same.end());
    }
    lines.ReadAhead(this, std::move(mine));
    lines.ReadAhead(other, std::move(their));
    for (int32_t i = 0; i < nMatches && !x->cancelRequested; ++i) {
      x->ShowProgress(kDuplicatesProgress, progressBase + i, progressTotal);
      const int32_t g = rowGame(i);
      if (g >= 0 && FoundIn(other, this, g, lines, theirs)) flags[i] = 1;
    }
    progressBase += nMatches;
    x->opRunning = false;
    if (!wasOpen) other->Close(false);
  }
  CATCH(code) {
    x->opRunning = false;
    if (!wasOpen) other->Close(false);
    RERAISE;
  }
  ENDTRY
  return true;
}
