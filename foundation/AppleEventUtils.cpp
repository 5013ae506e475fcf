/*
 * Wraps process and Apple event calls to find, address and message an application, and leaves
 * opening and copying files to external programs. To reach an application by signature, the
 * process list is walked for a match, whose serial number becomes the event's target; sending is a
 * separate step. Temporary descriptors are disposed on success and failure alike.
 */
#include "foundation/AppleEventUtils.h"

#include <string>

#include "foundation/AppFolders.h"
#include "foundation/FileUtils.h"
#include "toolbox/processes/Process.h"

OSErr MoreProcGetProcessInformation(const ProcessSerialNumber* process, ProcessInfoRec* info) {
  if (!info) return paramErr;
  const ProcessSerialNumber current{0, kCurrentProcess};
  info->processInfoLength = 60;
  info->processName = nullptr;
  info->processAppSpec = nullptr;
  return GetProcessInformation(process ? process : &current, info);
}

OSErr MoreProcFindProcessBySignature(OSType signature, OSType fileType, ProcessSerialNumber* process) {
  if (!process) return paramErr;
  *process = ProcessSerialNumber{0, kNoProcess};
  // Starting from kNoProcess makes GetNextProcess begin at the first process. The walk ends on a
  // match or on the first error, the end of the list included.
  for (;;) {
    if (OSErr err = GetNextProcess(process)) return err;
    ProcessInfoRec info{};
    if (OSErr err = MoreProcGetProcessInformation(process, &info)) return err;
    if (info.processSignature == signature && info.processType == fileType) return noErr;
  }
}

OSErr MoreAEDisposeDesc(AEDesc* desc) {
  // The descriptor is reset even when disposal fails, so a second call does not free the same data
  // again.
  const OSErr err = AEDisposeDesc(desc);
  *desc = AEDesc{typeNull, nullptr};
  return err;
}

OSErr MoreAECreateAppleEventProcessTarget(const ProcessSerialNumber* process, AEEventClass eventClass,
                                          AEEventID eventID, AppleEvent* event) {
  AEAddressDesc target{typeNull, nullptr};
  OSErr err = AECreateDesc(typeProcessSerialNumber, process, sizeof *process, &target);
  if (!err) err = AECreateAppleEvent(eventClass, eventID, &target, kAutoGenerateReturnID, kAnyTransactionID, event);
  MoreAEDisposeDesc(&target);
  return err;
}

// The type comes before the signature here but after it in MoreProcFindProcessBySignature; both
// are OSType, so the compiler accepts a swap.
OSErr MoreAECreateAppleEventSignatureTarget(OSType fileType, OSType signature, AEEventClass eventClass,
                                            AEEventID eventID, AppleEvent* event) {
  ProcessSerialNumber process;
  OSErr err = MoreProcFindProcessBySignature(signature, fileType, &process);
  return err ? err : MoreAECreateAppleEventProcessTarget(&process, eventClass, eventID, event);
}

OSErr MoreAESendEventNoReturnValue(AEIdleProcPtr idle, const AppleEvent* event) {
  AppleEvent reply{typeNull, nullptr};
  const AESendMode mode = idle ? kAEWaitReply : kAENoReply;
  OSErr err = AESend(event, &reply, mode, kAENormalPriority, kAEDefaultTimeout, idle, nullptr);
  // An event that was sent can still have failed in the receiver, so the reply's error number
  // replaces err; without one, err stays noErr.
  if (!err && idle && reply.descriptorType != typeNull) {
    int16_t replyErr = 0;
    if (AEGetParamPtr(&reply, keyErrorNumber, typeSInt16, nullptr, &replyErr, sizeof replyErr, nullptr) ==
        noErr)
      err = replyErr;
  }
  MoreAEDisposeDesc(&reply);
  return err;
}

OSErr FinderOpenObject(const FSSpec* spec, Boolean) {
  const std::string opener = FindProgram("xdg-open");
  if (opener.empty()) return procNotFound;
  char path[1024];
  if (OSErr err = GetPosixPath(spec, path, sizeof path)) return err;
  return StartDetached(opener, {path}) > 0 ? OSErr(noErr) : OSErr(procNotFound);
}

// Both paths must resolve before cp runs; "--" keeps a path that begins with a dash from being
// read as an option.
void CopySampleGames() {
  char from[1024], to[1024];
  if (GetPosixPath(&gSampleGamesFolder, from, sizeof from) || GetPosixPath(&gGamesFolder, to, sizeof to)) return;
  // "folder/." copies what the folder holds, hidden sidecars included.
  RunProgram("/bin/cp", {"-R", "-p", "--", std::string(from) + ".", to});
}
