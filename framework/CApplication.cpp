/*
 * Starts the framework up, runs its event loop and handles the commands, Apple events and tasks
 * that reach the top of the command chain. IApplication has to come before Run, which repeats
 * Process1Event while running is set; a failure raised in a step is reported and the loop goes on.
 * After an event the step runs the urgent chores and then disposes the last task. Idle asks the
 * gopher chain and the idle chores how long they can wait and leaves the answer in gSleepTime.
 * Quit ends the loop by clearing running, and Dispose takes the start-up objects down.
 */
#include "framework/CApplication.h"

#include <algorithm>

#include "foundation/Alerts.h"
#include "foundation/CArray.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CAppleEvent.h"
#include "framework/CBartender.h"
#include "framework/CChore.h"
#include "framework/CClipboard.h"
#include "framework/CDecorator.h"
#include "framework/CDesktop.h"
#include "framework/CDialogDir.h"
#include "framework/CDirector.h"
#include "framework/CSwitchboard.h"
#include "framework/CTask.h"
#include "framework/CWindow.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/processes/Gestalt.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/quickdraw/Regions.h"

REGISTER_CLASS(CApplication, CDirectorOwner);

namespace {

constexpr OSType kUnknownSignature = 0x3F3F3F3F;  // four question marks
constexpr int32_t kNoWish = 0x7FFFFFFF;
constexpr int32_t kForever = 0x7FFFFFFF;  // ticks an interaction request may wait

// Plain functions that can be stored as hooks. They look up gApplication at the time of the call,
// so they may run only while it is set; Dispose clears both together.
Boolean ApplicationMemoryMode() { return gApplication->canFail; }
void RequestApplicationMemory(Boolean canFail) { gApplication->RequestMemory(canFail); }
void QuitApplication() { gApplication->Quit(); }
void ExitApplication() { gApplication->Exit(); }

}  // namespace

CApplication* gApplication = nullptr;
int32_t gSleepTime = 0;
Boolean gInBackground = false;
SystemRecord gSystem{};
CursHandle gIBeamCursor = nullptr;
CursHandle gWatchCursor = nullptr;
RgnHandle gUtilRgn = nullptr;

void ShowWatch() {
  if (gWatchCursor) SetCursor(*gWatchCursor);
}

// The order matters. The pointer and the hooks come first, because the hooks reach the application
// through gApplication. The memory reserve is taken before the framework's own objects are built,
// and the menus exist before the application becomes the gopher.
void CApplication::IApplication(int16_t masters, int32_t aRainyDayFund, int32_t aCriticalBalance,
                                int32_t aToolboxBalance) {
  gApplication = this;
  phase = 0;
  gMemoryModeHooks = MemoryModeHooks{ApplicationMemoryMode, RequestApplicationMemory};
  gApplicationHooks = ApplicationHooks{QuitApplication, ExitApplication, DialogAlert};
  InitToolbox();
  InitMemory(masters, aRainyDayFund, aCriticalBalance, aToolboxBalance);
  IDirectorOwner(nullptr);
  InspectSystem();
  InstallPatches();
  MakeSwitchboard();
  MakeChoreLists();
  running = true;
  lastTask = nullptr;
  gSignature = kUnknownSignature;
  gSleepTime = 0;
  MakeError();
  gIBeamCursor = GetCursor(iBeamCursor);
  gWatchCursor = GetCursor(watchCursor);
  gUtilRgn = NewRgn();
  MakeDesktop();
  MakeClipboard();
  MakeDecorator();
  SetUpFileParameters();
  SetUpMenus();
  gGopher = this;
  gLastViewHit = nullptr;
  gLastMouseUp.when = 0;
  gClicks = 0;
  ForceClassReferences();
}

// Both lists are built in locals and stored only when the second is ready, so a failure there
// leaves the members as they were.
void CApplication::MakeChoreLists() {
  CList* idle = new CList;
  idle->IList();
  CList* urgent = new CList;
  TRY { urgent->IList(); }
  CATCH(code) {
    idle->Dispose();
    RERAISE;
  }
  ENDTRY
  itsIdleChores = idle;
  itsUrgentChores = urgent;
  urgentsToDo = false;
}

void CApplication::Dispose() {
  if (gGopher == this) gGopher = nullptr;
  // The directors first: their windows leave the desktop.
  while (itsDirectors) static_cast<CDirector*>(itsDirectors->FirstItem())->Dispose();
  // Urgent chores still queued belong to the application and go with their list. Idle chores
  // belong to whoever assigned them, so below only the list goes. The member is cleared first, so
  // that nothing reached from DisposeAll finds a list on its way out.
  if (CList* urgent = itsUrgentChores) {
    itsUrgentChores = nullptr;
    urgent->DisposeAll();
  }
  __ForgetObject(itsIdleChores);
  __ForgetObject(lastTask);
  __ForgetObject(gBartender);
  __ForgetObject(gDecorator);
  __ForgetObject(gDesktop);
  __ForgetObject(gError);
  __ForgetObject(itsSwitchboard);
  if (gUtilRgn) DisposeRgn(gUtilRgn);
  gUtilRgn = nullptr;
  if (rainyDay) DisposeHandle(rainyDay);
  rainyDay = nullptr;
  if (gApplication == this) {
    gApplication = nullptr;
    gMemoryModeHooks = MemoryModeHooks{};
    gApplicationHooks = ApplicationHooks{};
  }
  CDirectorOwner::Dispose();
  // Tested again, because the disposals in between could have made this object the gopher once
  // more, and the global must not outlive it.
  if (gGopher == this) gGopher = nullptr;
}

void CApplication::InitMemory(int16_t, int32_t aRainyDayFund, int32_t aCriticalBalance, int32_t aToolboxBalance) {
  ASSERT(aRainyDayFund >= aCriticalBalance);
  ASSERT(aCriticalBalance >= aToolboxBalance);
  rainyDayFund = aRainyDayFund;
  criticalBalance = aCriticalBalance;
  toolboxBalance = aToolboxBalance;
  canFail = criticalOperation = false;
  rainyDay = NewHandleCanFail(aRainyDayFund);
  if (!rainyDay) Failure(memFullErr, 0);
}

namespace {

// A capability bit: set when the selector answers and, unless the mask is
// 0, its answer has one of the mask's bits.
struct Capability {
  OSType selector;
  int32_t mask;
  uint8_t SystemRecord::*field;
  uint8_t bit;
};
constexpr Capability kCapabilities[] = {
    {'edtn', 0, &SystemRecord::flags, 0x01},     {'help', 0, &SystemRecord::flags, 0x02},
    {'appr', 0x01, &SystemRecord::flags, kSystemAppearance},
    {'menu', 0x02, &SystemRecord::flags, kSystemAquaMenus},
    {'qtim', 0, &SystemRecord::flags, 0x40},     {'snd ', 0x20, &SystemRecord::flags, 0x80},
    {'ttsc', 0x01, &SystemRecord::flags2, 0x01}, {'tmTE', 0x01, &SystemRecord::flags2, 0x04},
    {'thds', 0x01, &SystemRecord::flags2, 0x40},
};

bool Answers(OSType selector, int32_t* response) { return Gestalt(selector, response) == noErr; }

}  // namespace

// The platform layer always has the file dialogs.
void CApplication::InspectSystem() {
  gSystem = SystemRecord{};
  gSystem.flags = 0x04 | 0x08;
  gSystem.flags2 = kSystemNavigation;
  int32_t response = 0, other = 0;
  // Each row names its target byte through field, so one loop fills both flags and flags2. For
  // 'ttsc' with mask 1, an answer of 2 sets nothing, while 3 sets bit 0x01 of flags2.
  for (const Capability& c : kCapabilities)
    if (Answers(c.selector, &response) && (c.mask == 0 || (response & c.mask))) gSystem.*c.field |= c.bit;
  if (Answers('tsmv', &response) && response > 0) gSystem.flags2 |= 0x02;
  if (Answers('drag', &response) && (response & 1) && Answers('teat', &other) && (other & 1)) gSystem.flags2 |= 0x08;
  if (Answers('help', &response) && response < 0) gSystem.flags2 |= 0x20;
  if (Answers('scr#', &response)) gSystem.scriptCount = int16_t(response);
  if (Answers('sysv', &response)) gSystem.systemVersion = int16_t(response);
}

void CApplication::MakeDesktop() {
  auto* desktop = new CDesktop;
  gDesktop = desktop;
  desktop->IDesktop(this);
}

void CApplication::MakeClipboard() {
  auto* clipboard = new CClipboard;
  gClipboard = clipboard;
  clipboard->IClipboard(this, true);
}

void CApplication::MakeDecorator() {
  auto* decorator = new CDecorator;
  gDecorator = decorator;
  decorator->IDecorator();
}

void CApplication::MakeSwitchboard() {
  auto* switchboard = new CSwitchboard;
  itsSwitchboard = switchboard;
  switchboard->ISwitchboard();
}

void CApplication::MakeBartender() {
  auto* bartender = new CBartender;
  gBartender = bartender;
  bartender->IBartender(1);
}

void CApplication::MakeError() { gError = new CError; }

void CApplication::SetUpMenus() {
  MakeBartender();
  gBartender->SetDimOption(1, dimNone);
}

void CApplication::Run() {
  Preload();
  phase = 1;
  while (running) {
    // A failure leaves the inner loop and the outer one enters TRY again, so one failed event
    // doesn't end the program. Preload runs outside TRY, so a failure there goes to the caller of
    // Run.
    TRY {
      while (running) Process1Event();
    }
    CATCH(code) {
      FailureError();
      HiliteMenu(0);
    }
    ENDTRY
  }
  phase = 2;
  RemovePatches();
}

void CApplication::Process1Event() {
  // Taken before the event so that the step can tell a change: a system window arriving in front
  // suspends the application, and its leaving resumes it. When ProcessEvent raises, the rest of
  // the step is skipped, and the queued chores wait for a later one.
  Boolean wasSystem = IsSystemWindow(FrontWindow());
  itsSwitchboard->ProcessEvent();
  SetCriticalOperation(false);
  gLastError = 0;
  gLastMessage = 0;
  PerformUrgents();
  if (IsSystemWindow(FrontWindow())) {
    gSleepTime = 0;
    if (!wasSystem) SwitchToDA();
  } else if (wasSystem) {
    SwitchFromDA();
  }
  CView::ForceNextPrepare();
  __ForgetObject(lastTask);
}

void CApplication::Preload() { StartUpAction(0); }

void CApplication::StartUpAction(int16_t) { FlushEvents(everyEvent & ~diskMask, 0); }

// A failing chore strands none of those queued behind it: they all run,
// and the first failure is passed on afterwards.
void CApplication::PerformUrgents() {
  if (!urgentsToDo) return;
  // Cleared before the chores run, so that a chore which assigns another sets it again for the
  // next step.
  urgentsToDo = false;
  Boolean failed = false;
  int16_t failure = 0;
  int32_t failureMessage = 0;
  // The count is fixed at the start: with three chores queued and the first adding a fourth, three
  // run now and the fourth waits.
  for (int32_t n = itsUrgentChores->GetNumItems(); n > 0; --n) {
    auto* chore = static_cast<CChore*>(itsUrgentChores->NthItem(1));
    // Off the list before it runs, so a failure can't leave it there to be performed a second
    // time.
    itsUrgentChores->DeleteItem(1);
    int32_t ignored = kNoWish;
    TRY { chore->Perform(&ignored); }
    CATCH(code) {
      if (!failed) {
        failed = true;
        failure = code;
        failureMessage = gLastMessage;
      }
    }
    ENDTRY
    chore->Dispose();
  }
  if (!failed) return;
  gLastError = failure;
  gLastMessage = failureMessage;
  ReRaise(failure);
}

// A wish left at kNoWish, the largest int32_t, drops out of std::min. If the chain wishes 60 and
// 20 ticks and a chore 45, gSleepTime becomes 20; with no wishes it becomes 600. A failure leaves
// the former gSleepTime in place.
void CApplication::Idle(EventRecord*) {
  int32_t sleep = cMaxSleepTime;
  for (CBureaucrat* b = gGopher; b; b = b->GetSupervisor()) {
    int32_t wish = kNoWish;
    b->Dawdle(&wish);
    sleep = std::min(sleep, wish);
  }
  // A copy, so that a chore may cancel itself or others while they run.
  CList* chores = static_cast<CList*>(itsIdleChores->Copy());
  TRY {
    for (int32_t i = 1; i <= chores->GetNumItems(); ++i) {
      int32_t wish = kNoWish;
      static_cast<CChore*>(chores->NthItem(i))->Perform(&wish);
      sleep = std::min(sleep, wish);
    }
  }
  CATCH(code) {
    chores->Dispose();
    RERAISE;
  }
  ENDTRY
  chores->Dispose();
  gSleepTime = sleep;
}

CAppleEvent* CApplication::PackageAppleEvent(const AppleEvent* event, const AppleEvent* reply, int32_t refCon,
                                             AEEventClass eventClass, AEEventID eventID) {
  auto* object = new CAppleEvent;
  object->IAppleEvent(event, reply, refCon, eventClass, eventID);
  return object;
}

void CApplication::DoAppleEvent(CAppleEvent* event) {
  // Paths that end without SetErrorResult leave the event's starting result, not handled, for the
  // sender.
  if (event->GetEventClass() != kCoreEventClass) return;
  switch (event->GetEventID()) {
    case kAEOpenApplication:
      if (!event->GotRequiredParams()) break;
      gGopher->DoCommand(cmdNew);
      event->SetErrorResult(noErr);
      break;
    case kAEOpenDocuments: DoOpenOrPrintDocEvent(event); break;
    case kAEPrintDocuments:
      if (OSErr err = event->RequestInteraction(kForever)) {
        event->SetErrorResult(err);
        break;
      }
      DoOpenOrPrintDocEvent(event);
      break;
    case kAEQuitApplication: {
      if (!event->GotRequiredParams()) break;
      OSErr err = event->RequestInteraction(kForever);
      if (err == noErr) Quit();
      event->SetErrorResult(err);
      break;
    }
    default: break;
  }
}

// The files' specifications are items of the layer's FSSpec size.
void CApplication::DoOpenOrPrintDocEvent(CAppleEvent* event) {
  ShowWatch();
  // The list must be read before GotRequiredParams is asked, which would otherwise report the
  // direct object as missed. The call stays outside TRY, since its failure leaves no array to
  // dispose.
  CArray* files = event->ExtractFromDescList(keyDirectObject, typeFSS, int32_t(sizeof(FSSpec)));
  TRY {
    if (event->GotRequiredParams()) {
      Boolean print = event->GetEventID() == kAEPrintDocuments;
      for (int32_t i = 1; i <= files->GetNumItems(); ++i) {
        FSSpec spec;
        files->GetArrayItem(&spec, i);
        OpenDocument(&spec);
        if (!print) continue;
        // Draws the new window before printing. The print and close commands go to the gopher, so
        // they rely on OpenDocument having brought the new document into the chain.
        gDesktop->UpdateWindows();
        gGopher->DoCommand(cmdPrint);
        gGopher->DoCommand(cmdClose);
      }
      event->SetErrorResult(noErr);
    }
  }
  CATCH(code) {
    files->Dispose();
    RERAISE;
  }
  ENDTRY
  files->Dispose();
}

// Raised as a failure, so that the CATCH blocks on the way can release what they hold before Run
// takes over.
void CApplication::JumpToEventLoop() { Failure(kFailCancelled, 0); }

void CApplication::OpenDocument(FSSpec*) {}

Boolean CApplication::ChooseFile(FSSpec*) { return false; }

void CApplication::AssignIdleChore(CChore* chore) {
  itsIdleChores->Append(chore);
  gSleepTime = 0;
}

void CApplication::CancelIdleChore(CChore* chore) { itsIdleChores->Remove(chore); }

void CApplication::AssignUrgentChore(CChore* chore) {
  itsUrgentChores->Append(chore);
  urgentsToDo = true;
}

void CApplication::Notify(CTask* task) { NotifyClean(task); }

void CApplication::NotifyClean(CTask* task) {
  // A task notified twice in a row must not be disposed, since it is also the one being kept.
  if (lastTask != task) __ForgetObject(lastTask);
  lastTask = task;
}

void CApplication::DoKeyDown(char, unsigned char, EventRecord*) {}
void CApplication::DoAutoKey(char, unsigned char, EventRecord*) {}
void CApplication::DoKeyUp(char, unsigned char, EventRecord*) {}

void CApplication::DoCommand(int32_t command) {
  switch (command) {
    case cmdQuit: Quit(); break;
    case cmdNew:
      ShowWatch();
      CreateDocument();
      break;
    case cmdOpen: {
      FSSpec spec{};
      if (!ChooseFile(&spec)) break;
      ShowWatch();
      OpenDocument(&spec);
      break;
    }
    case cmdToggleClipboard:
      if (gClipboard) gClipboard->Toggle();
      break;
    default: break;
  }
}

void CApplication::UpdateMenus() {
  CWindow* top = gDesktop ? gDesktop->GetTopWindow() : nullptr;
  Boolean modal = top && top->IsModal();
  gBartender->EnableCmd(cmdQuit);
  if (gInBackground)
    for (int32_t command : {cmdClose, cmdUndo, cmdCut, cmdCopy, cmdPaste, cmdClear}) gBartender->EnableCmd(command);
  else if (!modal)
    gBartender->EnableCmd(cmdToggleClipboard);
  if (!modal) {
    gBartender->EnableCmd(cmdNew);
    gBartender->EnableCmd(cmdOpen);
  }
  Str255 undo;
  GetIndString(undo, kFrameworkTexts, kUndoPrefix);
  if (undo[0] > 0) gBartender->SetCmdText(cmdUndo, undo);
}

void CApplication::Suspend() {
  if (gInBackground) return;
  CDirectorOwner::Suspend();
  // Set after the directors are suspended, and cleared by Resume before they are resumed, so the
  // flag is false during both passes.
  gInBackground = true;
  BecomeGopher(true);
}

void CApplication::Resume() {
  CView::ForceNextPrepare();
  if (!gInBackground || IsSystemWindow(FrontWindow())) return;
  gInBackground = false;
  CDirectorOwner::Resume();
}

Boolean CApplication::Quit() {
  // Cleared first and set again on a refusal. With three windows of three directors and a refusal
  // by the second, the first window stays closed and the loop goes on.
  running = false;
  while (CWindow* top = gDesktop->GetTopWindow()) {
    CDirector* director = top->Director();
    // A director that agrees but leaves its window on top would be asked
    // for ever.
    if (!director || !director->Quit() || gDesktop->GetTopWindow() == top) {
      running = true;
      return false;
    }
  }
  return true;
}
