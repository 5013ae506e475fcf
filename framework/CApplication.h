// The application object: it builds the framework's single instances at
// start-up, owns the switchboard, the chores and the memory reserve, runs
// the event loop until the user quits, and stands at the top of the chain
// of command, where whatever no other bureaucrat handles ends.
#pragma once

#include "framework/CDirectorOwner.h"
#include "toolbox/appleevents/AppleEvents.h"

class CAppleEvent;
class CChore;
class CList;
class CSwitchboard;
class CTask;
struct FSSpec;

// The platform's capabilities, filled once at start-up.
struct SystemRecord {
  uint8_t flags;
  uint8_t flags2;
  uint8_t flags3;
  int16_t scriptCount;
  int16_t systemVersion;
};
enum : uint8_t {
  kSystemAppearance = 0x10,  // flags
  kSystemAquaMenus = 0x20,
  kSystemNavigation = 0x80,  // flags2
};

class CApplication : public CDirectorOwner {
  DECLARE_CLASS(CApplication)

 public:
  static constexpr int32_t cMaxSleepTime = 600;  // ticks one wait may sleep at most

  CSwitchboard* itsSwitchboard;  // owned
  CList* itsIdleChores;       // not owned
  CList* itsUrgentChores;    // owned until performed
  Boolean urgentsToDo;
  Boolean running;  // until a quit succeeds
  int16_t phase;    // 0 starting, 1 in the loop, 2 after it
  int32_t rainyDayFund;
  int32_t criticalBalance;
  int32_t toolboxBalance;
  Handle rainyDay;  // the memory reserve
  Boolean canFail;  // a failed allocation returns null instead of raising
  Boolean criticalOperation;
  CTask* lastTask;  // owned until the end of the loop step

  // The start-up steps in order; the application becomes the gopher.
  void IApplication(int16_t masters, int32_t aRainyDayFund, int32_t aCriticalBalance, int32_t aToolboxBalance);
  // The chore lists, empty.
  void MakeChoreLists();
  // Releases what start-up made, so that a test leaves nothing behind.
  void Dispose() override;

  virtual void PerformUrgents();
  virtual void InitToolbox() {}
  // The reserve block; -108 when it cannot be had.
  virtual void InitMemory(int16_t masters, int32_t aRainyDayFund, int32_t aCriticalBalance, int32_t aToolboxBalance);
  virtual void InstallPatches() {}
  virtual void RemovePatches() {}
  virtual void InspectSystem();
  virtual void MakeDesktop();
  // gClipboard, with its window.
  virtual void MakeClipboard();
  virtual void MakeDecorator();
  virtual void MakeSwitchboard();
  // From menu bar 1.
  virtual void MakeBartender();
  virtual void MakeError();
  virtual void SetUpFileParameters() {}
  // The bartender; menu 1 is never dimmed.
  virtual void SetUpMenus();
  virtual void ForceClassReferences() {}
  // A new wrapper for one received event.
  virtual CAppleEvent* PackageAppleEvent(const AppleEvent* event, const AppleEvent* reply, int32_t refCon,
                                         AEEventClass eventClass, AEEventID eventID);
  virtual void RequestMemory(Boolean fCanFail) { canFail = fCanFail; }
  virtual void SetCriticalOperation(Boolean critical) { criticalOperation = critical; }
  // Returns when the loop has ended.
  virtual void Run();
  virtual void Process1Event();
  virtual void Preload();
  // Discards the pending events but disk events.
  virtual void StartUpAction(int16_t numPreloads);
  virtual void SwitchToDA() { Suspend(); }
  virtual void SwitchFromDA() { Resume(); }
  // The idle step: gSleepTime becomes the least sleep wished by the chain
  // from the gopher up and by the idle chores, at most cMaxSleepTime.
  virtual void Idle(EventRecord* event);
  virtual void Exit() {}
  // Leaves whatever runs for the loop, silently.
  [[noreturn]] virtual void JumpToEventLoop();
  virtual int16_t GetPhase() const { return phase; }
  virtual void CreateDocument() {}
  virtual void OpenDocument(FSSpec* spec);
  virtual Boolean ChooseFile(FSSpec* spec);
  // Opens, and for 'pdoc' prints and closes, each file of the event.
  virtual void DoOpenOrPrintDocEvent(CAppleEvent* event);
  // The assigner keeps the chore and cancels it before disposing it. The
  // next wait for an event polls.
  virtual void AssignIdleChore(CChore* chore);
  // Safe inside any chore's Perform.
  virtual void CancelIdleChore(CChore* chore);
  // The application takes the chore, runs it once after the current event
  // and disposes it.
  virtual void AssignUrgentChore(CChore* chore);

  // A task that no document keeps ends here and is disposed at the end of
  // the loop step; the task it replaces goes at once.
  void Notify(CTask* task) override;
  void NotifyClean(CTask* task) override;
  // Keys end here.
  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  void DoAutoKey(char character, unsigned char keyCode, EventRecord* event) override;
  void DoKeyUp(char character, unsigned char keyCode, EventRecord* event) override;
  // 1 quits, 2 makes a document, 3 opens one, 22 shows or hides the
  // clipboard.
  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  // The core events of class 'aevt'; others stay unhandled (-1708).
  void DoAppleEvent(CAppleEvent* event) override;
  void Suspend() override;
  void Resume() override;
  // Closes the windows from the front; false when a director refuses or a
  // window stays on top although its director agreed.
  Boolean Quit() override;
};

extern CApplication* gApplication;
// Ticks the next wait for an event may sleep; 0 polls.
extern int32_t gSleepTime;
extern Boolean gInBackground;
extern OSType gSignature;  // defined by the foundation (AppFolders)
extern SystemRecord gSystem;
extern CursHandle gIBeamCursor;
extern CursHandle gWatchCursor;
extern RgnHandle gUtilRgn;

// Shows the watch cursor, once start-up has loaded it.
void ShowWatch();
