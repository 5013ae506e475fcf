// The duplicates of the current game list (command 516): every game that
// has later copies, followed by them.
#include <algorithm>
#include <utility>
#include <vector>

#include "database/CDatabase.h"
#include "database/DatabaseWindow.h"
#include "database/Duplicates.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

namespace {
constexpr int16_t kDuplicatesProgress = 13;

// Game g and the later games that duplicate it and are not listed yet;
// nothing when g was listed as a copy of an earlier game.
void CollectCopies(CDatabase* db, int32_t g, DuplicateGroups& groups, MoveComparer& lines,
                   DuplicateCandidates& candidates) {
  if (groups.listed[size_t(g)]) return;
  CGameIndex* x = db->gameIndex;
  const uint32_t hash = x->GetSigHash(g);
  GameInfo first, other;
  bool firstRead = false, matched = false;
  for (const int32_t h : candidates.Alike(hash, lines.LineOf(db, g))) {
    if (h <= g || groups.listed[size_t(h)]) continue;
    if (!firstRead) x->GetIndexInfo(g, first, false);
    firstRead = true;
    x->GetIndexInfo(h, other, false);
    if (!db->IsSameGame(first, other)) continue;
    if (!matched) groups.Add(g, false);
    matched = true;
    groups.Add(h, true);
    db->dupCount += 1;
  }
}
}  // namespace

void DuplicateGroups::Add(int32_t game, bool copy) {
  if (Full()) return;
  games.push_back(game);
  isCopy.push_back(copy);
  listed[size_t(game)] = 1;
}

void CollectDuplicates(CDatabase* db, DuplicateGroups& groups) {
  CGameIndex* x = db->gameIndex;
  MoveComparer lines;
  DuplicateCandidates candidates(db, lines);
  const int32_t rows = db->nMatches;
  x->cancelRequested = false;
  x->ShowProgress(kDuplicatesProgress, -1, rows);
  auto listedGame = [&](int32_t j) {
    const int32_t g = db->MatchingGame(j);
    return g < 0 || g >= x->nGames || x->IsDeleted(g) ? -1 : g;
  };
  std::vector<uint8_t> inList(size_t(x->nGames)), shared(size_t(x->nGames));
  for (int32_t j = 0; j < rows; ++j) {
    const int32_t g = listedGame(j);
    if (g >= 0) inList[size_t(g)] = 1;
  }
  // Most games are alone under their signature: nothing to read then. The
  // games of a signature shared with a listed game are read ahead, those
  // of one signature together.
  std::vector<int32_t> ahead;
  for (const std::span<const int32_t> run : candidates.Signatures().Shared()) {
    bool wanted = false;
    for (const int32_t g : run) {
      shared[size_t(g)] = 1;
      wanted |= inList[size_t(g)] != 0;
    }
    if (wanted) ahead.insert(ahead.end(), run.begin(), run.end());
  }
  lines.ReadAhead(db, std::move(ahead));
  for (int32_t j = 0; j < rows && !groups.Full() && !x->cancelRequested; ++j) {
    x->ShowProgress(kDuplicatesProgress, j, rows);
    const int32_t g = listedGame(j);
    if (g < 0 || !shared[size_t(g)]) continue;
    CollectCopies(db, g, groups, lines, candidates);
  }
  x->ShowProgress(kDuplicatesProgress, -2, rows);
}

Boolean CDatabase::ToggleDuplicates(Boolean allDatabases) {
  const bool wasOn = dupMode;
  dupMode = !dupMode;
  dupAllDatabases = allDatabases;
  dupCount = 0;
  if (wasOn) {
    if (dbWindow) dbWindow->RunListCommand();
    return false;
  }
  Sort(kSortFileOrder);
  return true;
}

void CDatabase::ShowDuplicates() {
  if (!ToggleDuplicates(false)) return;
  CGameIndex* x = gameIndex;
  DuplicateGroups groups(x->nGames);
  TRY {
    x->opRunning = true;
    CollectDuplicates(this, groups);
    x->opRunning = false;
  }
  CATCH(code) {
    x->ShowProgress(0, -2, 0);
    x->opRunning = false;
    RERAISE;
  }
  ENDTRY
  __ForgetHandle(&matchList);
  __ForgetHandle(&plyList);
  matchList = NewHandleCanFail(Size(groups.games.size() * sizeof(int32_t)));
  if (!matchList) {
    nMatches = 0;
    return;
  }
  std::copy(groups.games.begin(), groups.games.end(), reinterpret_cast<int32_t*>(*matchList));
  nMatches = int32_t(groups.games.size());
  if (!dbWindow) return;
  dbWindow->ShowSearchResults();
  dbWindow->UnselectList();
  for (size_t i = 0; i < groups.games.size(); ++i) {
    if (groups.isCopy[i]) dbWindow->SelectGameRange(groups.games[i], groups.games[i]);
  }
}
