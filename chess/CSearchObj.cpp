// Engine objects: finding the shared object of a menu name, the engine's
// file and kind, launching, and the end of a child process.
#include "chess/CSearchObj.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

#include "chess/CHESEvents.h"
#include "chess/EngineHooks.h"
#include "foundation/AppFolders.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "foundation/Strings.h"
#include "toolbox/appleevents/AppleEvents.h"

// Turns an engine-menu name into a shared engine object and manages the process behind it.
// ISearchObj locates the file and chooses between a UCI child on pipes and an application driven
// by Apple events; LaunchEngine starts either kind. The flags isRunning, hasGame and needsSetup
// record what the engine still has to be sent. StopChild ends a child for the destructor, Abandon,
// PollChild and a failed launch alike.
REGISTER_CLASS(CSearchObj, CChessObj);

CList* gEngineList = nullptr;
EngineHooks gEngineHooks;

namespace {

constexpr int16_t kCoordinateStyle = 4;
constexpr int16_t kEngineMenuStyle = 7;
constexpr int32_t kBuiltInEngineName = 34001;
constexpr int kQuitWaitMs = 2000;  // an engine still running after 'quit' then is killed

}  // namespace

Boolean Match_Filename(CObject* engine, intptr_t name) {
  return pstrcmp(static_cast<CSearchObj*>(engine)->itsName, reinterpret_cast<const unsigned char*>(name)) == 0;
}

CSearchObj* NewEngine(ConstStr255Param name) {
  if (!name || !name[0]) return nullptr;
  Str255 file;
  pstrcpy(file, name);
  // Only the menu check takes the name without its '%'. The list search and ISearchObj get it in
  // full, so "Abc" and "Abc%" are two engines.
  if (file[file[0]] == '%') --file[0];
  if (!file[0] || !gEngineHooks.inEngineMenu || !gEngineHooks.inEngineMenu(file)) return nullptr;
  Str255 builtIn;
  if (pstrcmp(name, PStrX(builtIn, kBuiltInEngineName)) == 0) return nullptr;
  if (gEngineList) {
    if (auto* shared = static_cast<CSearchObj*>(gEngineList->FirstSuccess1(Match_Filename, intptr_t(name)))) {
      ++shared->refCount;
      return shared;
    }
  }
  auto* engine = new CSearchObj;
  TRY { engine->ISearchObj(name); }
  CATCH(code) {
    // The constructor has already put the object in gEngineList, so a failed ISearchObj must
    // dispose of it, or a later NewEngine could share a half-built engine.
    engine->Dispose();
    RERAISE;
  }
  ENDTRY
  engine->refCount = 1;
  return engine;
}

CSearchObj::CSearchObj() {
  if (!gEngineList) {
    gEngineList = new CList;
    gEngineList->IList();
  }
  gEngineList->Append(this);
  needsSetup = true;
}

CSearchObj::~CSearchObj() {
  if (isRunning) {
    // These messages need the pipes or itsTarget, so they go out before both are given up. An
    // application already running before LaunchEngine is not told to quit.
    if (hasGame) SendChMessage(kMsgDispose, nullptr, nullptr);
    hasGame = false;
    needsSetup = true;
    if (!wasRunning) SendChMessage(kMsgQuit, nullptr, nullptr);
  }
  StopChild();
  AEDisposeDesc(&itsTarget);
  if (gEngineList) gEngineList->Remove(this);
}

void CSearchObj::ISearchObj(ConstStr255Param name) {
  pstrcpy(itsName, name);
  if (itsName[0] > 63) itsName[0] = 63;
  Str255 file;
  pstrcpy(file, itsName);
  const bool ownFolder = file[file[0]] == '%';
  if (ownFolder) --file[0];
  const FSSpec& folder = ownFolder ? gEnginesFolder : gEnginesUserFolder;
  // One item of the Engines folder, never a path to elsewhere.
  if (std::memchr(file + 1, ':', file[0])) FailOSErr(bdNamErr);
  OSErr err = FSMakeFSSpec(folder.vRefNum, folder.parID, file, &itsSpec);
  Boolean isFolder = false, aliased = false;
  // itsSpec now names an alias's target, so the type and ".app" checks see the target, while the
  // letter checks below read the menu name.
  if (err == noErr) err = ResolveAliasFile(&itsSpec, true, &isFolder, &aliased);
  CInfoPBRec pb{};
  if (err == noErr) err = FSCatInfo(&itsSpec, 0, &pb);
  FailOSErr(err);

  const bool isFolderItem = (pb.ioFlAttrib & 0x10) != 0;
  const int n = itsSpec.name[0];
  const bool appFolder = isFolderItem && n >= 4 && strncasecmp(reinterpret_cast<const char*>(itsSpec.name) + 1 + n - 4,
                                                               ".app", 4) == 0;
  const bool application = (!isFolderItem && pb.ioFlFndrInfo.fdType == 'APPL') || appFolder;
  // A lower-case first letter makes even an application a UCI engine: "engine.app" is UCI,
  // "Engine.app" gets Apple events. A final '_' only switches the latter to coordinate moves.
  isUCI = std::islower(file[1]) || !application;
  coordNotation = isUCI || file[file[0]] == '_';
  SetMoveStyle(coordNotation ? kCoordinateStyle : kEngineMenuStyle, 0);
}

void CSearchObj::Remove() {
  if (--refCount > 0) return;
  Dispose();
}

void CSearchObj::Reset() {
  hasGame = false;
  needsSetup = true;
  CChessObj::Reset();
}

OSErr CSearchObj::LaunchEngine() {
  if (isRunning) return noErr;
  char path[2048];
  if (GetPosixPath(&itsSpec, path, sizeof path) != noErr) return kEngineLaunchErr;
  log_printf("\nLaunching %s\n", path);
  if (isUCI) {
    // A failed message can clear isRunning and leave the old child behind, so it is ended first.
    // Its unread bytes and UCI_Chess960 setting mean nothing to the new process, hence the resets.
    StopChild();
    reader = EngineLineReader{};
    chess960Sent = false;
    if (!LaunchChild(path, &child, &toChild, &fromChild)) return kEngineLaunchErr;
    wasRunning = false;
    isRunning = true;
    const OSErr err = SendChMessage(kMsgInit, nullptr, nullptr);
    if (err != noErr) {
      // SendChMessage leaves isRunning set after a timeout, so it is cleared here for that case
      // too.
      isRunning = false;
      StopChild();
    }
    return err;
  }
  ProcessSerialNumber process{};
  Boolean wasAlready = false;
  OSErr err = LaunchApp(&itsSpec, false, &process, &wasAlready);
  AEDisposeDesc(&itsTarget);
  if (err == noErr) err = AECreateDesc('psn ', &process, sizeof process, &itsTarget);
  if (err != noErr) return err;
  wasRunning = wasAlready;
  isRunning = true;
  return noErr;
}

// Closes our pipe ends, so the engine sees the end of its input, and reaps
// the child, killing it when it outlives kQuitWaitMs.
void CSearchObj::StopChild() {
  child.CloseInput();
  if (fromChild >= 0) close(fromChild);
  toChild = fromChild = -1;
  child.Wait(kQuitWaitMs);
}

void CSearchObj::Abandon() {
  if (!isUCI || !isRunning) return;
  log_printf("\nEngine %.*s did not stop and is ended\n", itsName[0], reinterpret_cast<const char*>(itsName) + 1);
  isRunning = hasGame = answerOwed = false;
  needsSetup = true;
  StopChild();
}

void CSearchObj::PollChild() {
  if (!isUCI || !child.Running() || !child.Ended()) return;
  log_printf("\nEngine %.*s ended\n", itsName[0], reinterpret_cast<const char*>(itsName) + 1);
  isRunning = false;
  StopChild();
  // Search sets -1 while a UCI answer is awaited; an Apple event's return id is left alone.
  if (itsGame && itsGame->pendingSearch == -1) itsGame->pendingSearch = 0;
}
