// The commands of a view database: deleting in the view alone or in the
// members too, undeleting, showing a game in its member's window, and the
// members' indexes rebuilt or removed.
#include <vector>

#include "database/DatabaseHooks.h"
#include "database/DatabaseWindow.h"
#include "database/SaveHooks.h"
#include "database/formats/CViewBase.h"
#include "foundation/Alerts.h"
#include "foundation/Failure.h"
#include "framework/CBartender.h"
#include "framework/Commands.h"

namespace {

enum : int32_t {
  kCmdDelete = 313,
  kCmdUndelete = 314,
  kCmdShowInDatabase = 511,
  kCmdRebuildIndex = 523,
  kCmdRemoveIndex = 525,
};
constexpr int16_t kQuestionAlert = 170;
constexpr int32_t kRemoveIndexMessage = 41005;
constexpr int16_t kRebuildButton = 100;

void UpdateDatabaseViews(bool filterDeleted) {
  if (gDatabaseHooks.updateDatabaseViews) gDatabaseHooks.updateDatabaseViews(filterDeleted);
}

bool OptionKeyDown() { return gDatabaseHooks.optionKeyDown && gDatabaseHooks.optionKeyDown(); }

}  // namespace

void CViewBase::DoCommand(int32_t command) {
  const bool refused = gameIndex && gameIndex->opRunning;
  switch (command) {
    case cmdCut:
    case cmdClear:
    case kCmdDelete:
      if (!refused) DeleteCommand(command);
      break;
    case kCmdUndelete:
      if (!refused) UndeleteSelected();
      break;
    case cmdPaste: break;
    case kCmdShowInDatabase:
      if (!refused) ShowInMember();
      break;
    case kCmdRebuildIndex:
      if (!refused) RebuildMembers();
      break;
    case kCmdRemoveIndex:
      // The view may be gone afterwards.
      if (!refused) RemoveMemberIndexes();
      break;
    default: CDatabase::DoCommand(command);
  }
}

void CViewBase::UpdateMenus() {
  CDatabase::UpdateMenus();
  if (gameIndex && !gameIndex->opRunning && !SelectedGamesOf(this).empty()) gBartender->EnableCmd(kCmdShowInDatabase);
}

// The database's command, with the members' games deleted too while
// Option is down; the view deletes in itself alone again afterwards,
// whatever happened.
void CViewBase::DeleteCommand(int32_t command) {
  TRY {
    if (OptionKeyDown()) deleteInViewOnly = false;
    CDatabase::DoCommand(command);
  }
  CATCH(code) {
    deleteInViewOnly = true;
    RERAISE;
  }
  ENDTRY
  deleteInViewOnly = true;
  UpdateDatabaseViews(true);
}

void CViewBase::UndeleteSelected() {
  for (int32_t n : SelectedGamesOf(this)) UndeleteGame(n);
  DoSave();
  UpdateDatabaseViews(false);
}

// The member's window lists its games with the game selected, in front.
void CViewBase::ShowInMember() {
  const std::vector<int32_t> games = SelectedGamesOf(this);
  if (games.empty()) return;
  const int32_t real = OpenGameNo(games.front());
  if (real < 0) return;
  openMember->MakeWindow();
  DatabaseWindow* window = openMember->dbWindow;
  if (!window) return;
  window->RunListCommand();
  window->SelectGameRange(real, real);
  window->Select();
}

// Every member that opens and runs no operation rebuilds its index, the
// rebuild question asked once; a member opened for it is closed again. A
// refused question or a cancelled rebuild ends the walk.
void CViewBase::RebuildMembers() {
  bool asked = false;
  for (int16_t k = 0; k < memberCount; ++k) {
    bool wasOpen;
    CDatabase* member = OpenMemberDB(k, &wasOpen);
    if (!member || member->gameIndex->opRunning) continue;
    bool go = true;
    TRY {
      if (!asked) {
        asked = true;
        go = DoRebuildAlert(kIndexReady) == kRebuildButton;
      }
      if (go) {
        member->gameIndex->indexState = kIndexRebuildRequested;
        member->gameIndex->DoRebuildIndex();
        gameIndex->cancelRequested = member->gameIndex->cancelRequested;
      }
    }
    CATCH(code) {
      if (!wasOpen) member->Close(false);
      RERAISE;
    }
    ENDTRY
    if (!wasOpen) member->Close(false);
    if (!go || gameIndex->cancelRequested) return;
  }
}

// After the user's confirmation every member that opens loses its index
// (those opened for it stay open), and the view closes.
void CViewBase::RemoveMemberIndexes() {
  if (DoMyAlert(kQuestionAlert, kRemoveIndexMessage) != 1) return;
  for (int16_t k = 0; k < memberCount; ++k) {
    bool wasOpen;
    if (CDatabase* member = OpenMemberDB(k, &wasOpen)) member->gameIndex->RemoveIndex();
  }
  Close(false);
}
