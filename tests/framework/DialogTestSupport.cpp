/*
 * Keeps dialog tests from hanging in the modal loop when their scripted input runs out. A
 * StallWatch runs as an idle chore of the application and counts quiet steps; at the third in a
 * row it ends a dialog with kStalled and adds one to the fixture's stall count. RunModal ties a
 * watch to one dialog for a single call, while the watch of WatchForStalls follows the front
 * window until TearDown.
 */
#include "DialogTestSupport.h"

#include "foundation/Strings.h"
#include "framework/CAbstractText.h"
#include "framework/CChore.h"
#include "framework/CDesktop.h"
#include "framework/CPane.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"

namespace {

// Ends the dialog (or the one in front when none is given) once nothing
// has come for a few idle steps while it was in front.
class StallWatch : public CChore {
  DECLARE_CLASS(StallWatch)

 public:
  HeadlessHost* host = nullptr;
  CDialogDir* dir = nullptr;
  int* stalls = nullptr;
  int idleSteps = 0;
  CWindow* front = nullptr;

  // EventAvail only peeks, so a waiting event stays in the queue for the dialog. As front begins
  // null, the first step that finds a window merely adopts it; the next three quiet steps count 1,
  // 2, 3 and end the dialog.
  void Perform(int32_t*) override {
    EventRecord pending;
    CWindow* nowFront = gDesktop->GetTopWindow();
    if (host->InputPending() || EventAvail(everyEvent, &pending) || nowFront != front) {
      idleSteps = 0;
      front = nowFront;
    } else if (++idleSteps >= 3) {
      idleSteps = 0;
      if (CDialogDir* ending = dir ? dir : FrontDialog()) {
        ending->EndDialog(kStalled, false);
        ++*stalls;
      }
    }
  }

 private:
  // Null when no window is in front or its supervisor is not a dialog director; the count then
  // starts over and no stall is recorded.
  CDialogDir* FrontDialog() const {
    CBureaucrat* director = front ? front->GetSupervisor() : nullptr;
    return director && member(director, CDialogDir) ? static_cast<CDialogDir*>(director) : nullptr;
  }
};

REGISTER_CLASS(StallWatch, CChore);

}  // namespace

void DialogTest::SetUp() {
  AppTest::SetUp();
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec(VYX_DIALOG_TEST_RESOURCES, &spec), noErr);
  dialogResources = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(dialogResources, 0);
}

// The watch is cancelled while the application still exists, and the resource file is closed last.
void DialogTest::TearDown() {
  if (frontWatch) {
    app->CancelIdleChore(frontWatch);
    frontWatch->Dispose();
  }
  AppTest::TearDown();
  if (dialogResources > 0) CloseResFile(dialogResources);
}

CDialogDir* DialogTest::NewDialog(int16_t id) {
  auto* dir = new CDialogDir;
  dir->IDialogDir(app, id);
  return dir;
}

void DialogTest::WatchForStalls() {
  auto* watch = new StallWatch;
  watch->host = &host;
  watch->stalls = &stalls;
  app->AssignIdleChore(watch);
  frontWatch = watch;
}

// Needs an earlier WatchForStalls, which sets frontWatch.
void DialogTest::RestartStallWatch() {
  auto* watch = static_cast<StallWatch*>(frontWatch);
  watch->idleSteps = 0;
  watch->front = nullptr;
}

int32_t DialogTest::RunModal(CDialogDir* dir, int32_t defaultCmd) {
  auto* watch = new StallWatch;
  watch->host = &host;
  watch->dir = dir;
  watch->stalls = &stalls;
  app->AssignIdleChore(watch);
  int32_t command = dir->DoModalDialog(defaultCmd);
  // Cancelled before disposal, so the idle chores keep no pointer to a dead watch.
  app->CancelIdleChore(watch);
  watch->Dispose();
  return command;
}

void DialogTest::Press(uint8_t keyCode, uint8_t character, uint16_t modifiers) {
  host.KeyDown(keyCode, character, modifiers);
  host.KeyUp(keyCode, character, modifiers);
}

// Point takes v before h, so the vertical middle comes first.
Point DialogTest::Centre(CView* view) {
  LongRect frame;
  view->GetFrame(&frame);
  Rect global;
  view->FrameToGlobalR(&frame, &global);
  return Point{int16_t((global.top + global.bottom) / 2), int16_t((global.left + global.right) / 2)};
}

std::string DialogTest::TextOf(CView* view) {
  Handle h = static_cast<CAbstractText*>(view)->GetTextHandle();
  return std::string(*h, size_t(GetHandleSize(h)));
}

void DialogTest::SetText(CView* view, const char* text) {
  Str255 pascal;
  CopyCToPString(text, pascal);
  static_cast<CAbstractText*>(view)->SetTextString(pascal);
}
