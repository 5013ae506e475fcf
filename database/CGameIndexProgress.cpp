// The progress protocol of long operations: throttled reports to the
// display hook, a cancel poll and one event-loop step per passing report.
#include <algorithm>

#include "database/CGameIndex.h"
#include "database/DatabaseHooks.h"
#include "foundation/Failure.h"

namespace {
constexpr uint32_t kReportTicks = 10;
constexpr uint32_t kBackgroundReportTicks = 5;
constexpr int16_t kReportAlert = 160;
constexpr int32_t kReportSkippedDuplicates = 0x100;
constexpr int32_t kOneDuplicateMessage = 40003;
constexpr int32_t kDuplicatesMessage = 40001;
constexpr int32_t kSkippedGamesMessage = 40121;
constexpr int32_t kOneSkippedGameMessage = 40123;

// Alert 160 with the count: the message for one game or for several.
void ReportCount(int32_t count, int32_t oneMessage, int32_t message) {
  if (gDatabaseHooks.alert) gDatabaseHooks.alert(kReportAlert, count == 1 ? oneMessage : message, count);
}

uint32_t Ticks() { return gDatabaseHooks.tickCount ? gDatabaseHooks.tickCount() : 0; }
}  // namespace

void CGameIndex::BeginOperation(int16_t kind, int32_t total) {
  cancelRequested = false;
  opRunning = true;
  opKind = kind;
  dupSkipped = gamesSkipped = 0;
  ShowProgress(kind, -1, total);
  if (IsWritingOperation(kind)) BeginDBUpdate();
}

void CGameIndex::ShowProgress(int16_t kind, int32_t done, int32_t total) {
  bool background = gDatabaseHooks.inBackground && gDatabaseHooks.inBackground();
  uint32_t interval = background ? kBackgroundReportTicks : kReportTicks;
  if (done >= 0 && done < total - 1 && Ticks() < lastProgressTick + interval) return;
  if (gDatabaseHooks.showProgress) gDatabaseHooks.showProgress(this, kind, done, total);
  if (done == -1) opKind = kind;
  if (gDatabaseHooks.abortInQueue && gDatabaseHooks.abortInQueue()) cancelRequested = true;
  if (done < 0) return;
  if (gDatabaseHooks.eventStep) gDatabaseHooks.eventStep();
  lastProgressTick = Ticks();
}

void CGameIndex::EndOperation(int16_t kind, int32_t n) {
  if (IsWritingOperation(kind)) {
    if (hasOpeningFile && !isView) source->UpdateOpeningTable(openingFile);
    EndDBUpdate();
    SaveIndex();
  }
  // A failed add ends with minus its skipped duplicates: no count below 0
  // is shown.
  ShowProgress(opKind, -2, std::max<int32_t>(n, 0));
  bool report = (gDatabasePrefs.duplicateOptions & kReportSkippedDuplicates) != 0;
  if (dupSkipped > 0 && report) ReportCount(dupSkipped, kOneDuplicateMessage, kDuplicatesMessage);
  // Games lost to the copy are always told.
  if (gamesSkipped > 0) ReportCount(gamesSkipped, kOneSkippedGameMessage, kSkippedGamesMessage);
  opRunning = false;
  opKind = 0;
}

void CGameIndex::EndInterrupted(int16_t kind, int32_t n) {
  if (!opRunning) return;
  TRY { EndOperation(kind, n); }
  CATCH(code) {
    opRunning = false;
    opKind = 0;
  }
  ENDTRY
}
