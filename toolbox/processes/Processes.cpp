/*
 * Maps process serial numbers to Unix process ids and, through them, describes, walks, activates
 * and launches processes. ProcessOf decides which numbers GetProcessInformation accepts: this
 * process, or one listed by LivePorts(); ProgramFile then finds its file through /proc.
 * GetNextProcess keeps no state between calls, as the number passed in is the position.
 * SetFrontProcess asks the host for this process and sends an Apple event to another, while
 * LaunchApplication turns a file specification into a path for StartDetached.
 */
#include "toolbox/processes/Processes.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "toolbox/appleevents/AEInternal.h"
#include "toolbox/appleevents/AEPorts.h"
#include "toolbox/hosts/Host.h"
#include "toolbox/processes/Process.h"

namespace {

// The process a number stands for, when it runs and is ours to see: 0 when not.
pid_t ProcessOf(const ProcessSerialNumber* psn, OSType* signature) {
  if (psn->highLongOfPSN == 0 && psn->lowLongOfPSN == kCurrentProcess) {
    *signature = AEListeningSignature();
    return getpid();
  }
  if (psn->highLongOfPSN != kProcessIDHigh) return 0;
  const pid_t pid = pid_t(psn->lowLongOfPSN);
  // Checked before the ports, so this process is found whether or not LivePorts() lists it.
  if (pid == getpid()) {
    *signature = AEListeningSignature();
    return pid;
  }
  for (const PortEntry& port : LivePorts())
    if (port.pid == pid) {
      *signature = port.signature;
      return pid;
    }
  return 0;
}

OSErr ProgramFile(pid_t pid, FSSpec* spec) {
  char path[PATH_MAX];
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  // readlink writes no terminating zero. One byte is held back so that path[n] stays inside the
  // array even when the link fills the buffer.
  const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
  if (n <= 0) return procNotFound;
  path[n] = 0;
  *spec = FSSpec{};
  return FSPathMakeFSSpec(path, spec);
}

}  // namespace

OSErr GetCurrentProcess(ProcessSerialNumber* psn) {
  if (!psn) return paramErr;
  *psn = ProcessSerialNumber{kProcessIDHigh, uint32_t(getpid())};
  return noErr;
}

OSErr GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info) {
  if (!psn || !info) return paramErr;
  OSType signature = 0;
  const pid_t pid = ProcessOf(psn, &signature);
  if (!pid) return procNotFound;
  FSSpec file;
  // Both lookups come before the first write to info, so a failure leaves the caller's record as
  // it was.
  if (OSErr err = ProgramFile(pid, &file)) return err;
  info->processNumber = ProcessSerialNumber{kProcessIDHigh, uint32_t(pid)};
  info->processType = 'APPL';
  info->processSignature = signature;
  info->processMode = 0;
  info->processLocation = nullptr;
  info->processSize = 0;
  info->processFreeMem = 0;
  info->processLauncher = ProcessSerialNumber{0, kNoProcess};
  info->processLaunchDate = 0;
  info->processActiveTime = 0;
  // The name starts with its length byte, hence the + 1: a name of 5 characters copies 6 bytes,
  // and the caller's buffer must have room for them.
  if (info->processName) std::memcpy(info->processName, file.name, size_t(file.name[0]) + 1);
  if (info->processAppSpec) *info->processAppSpec = file;
  return noErr;
}

// With own id 500 and ports 300 and 700, the walk from {0, 0} gives 500, 300, 700 and then
// procNotFound. The first larger id ends the search, so LivePorts() has to be in ascending order
// for none to be passed over.
OSErr GetNextProcess(ProcessSerialNumber* psn) {
  if (!psn) return paramErr;
  const bool start = psn->highLongOfPSN == 0 && psn->lowLongOfPSN == kNoProcess;
  if (start) return GetCurrentProcess(psn);
  Boolean self = false;
  const ProcessSerialNumber current{0, kCurrentProcess};
  SameProcess(psn, &current, &self);
  // After this process come the others, by process id.
  const uint32_t after = self ? 0 : psn->lowLongOfPSN;
  if (!self && psn->highLongOfPSN != kProcessIDHigh) return procNotFound;
  for (const PortEntry& port : LivePorts())
    if (uint32_t(port.pid) > after) {
      *psn = ProcessSerialNumber{kProcessIDHigh, uint32_t(port.pid)};
      return noErr;
    }
  return procNotFound;
}

OSErr SameProcess(const ProcessSerialNumber* a, const ProcessSerialNumber* b, Boolean* result) {
  if (!a || !b || !result) return paramErr;
  // Takes its number by value, so {0, 2} is replaced by the real id in a copy and the caller's
  // number stays unchanged.
  auto normal = [](ProcessSerialNumber psn) {
    if (psn.highLongOfPSN == 0 && psn.lowLongOfPSN == kCurrentProcess) GetCurrentProcess(&psn);
    return psn;
  };
  const ProcessSerialNumber x = normal(*a), y = normal(*b);
  *result = x.highLongOfPSN == y.highLongOfPSN && x.lowLongOfPSN == y.lowLongOfPSN;
  return noErr;
}

OSErr SetFrontProcess(const ProcessSerialNumber* psn) {
  if (!psn) return paramErr;
  Boolean self = false;
  const ProcessSerialNumber current{0, kCurrentProcess};
  SameProcess(psn, &current, &self);
  if (self) {
    GetHost()->BringToFront();
    return noErr;
  }
  // Both descriptors start without data because the two disposals at the end run on every path,
  // also when a creation step failed.
  AEAddressDesc target{typeProcessSerialNumber, nullptr};
  AppleEvent event{typeNull, nullptr};
  OSErr err = AECreateDesc(typeProcessSerialNumber, psn, sizeof *psn, &target);
  if (!err)
    err = AECreateAppleEvent(kAEMiscStandards, kAEActivate, &target, kAutoGenerateReturnID, kAnyTransactionID,
                             &event);
  // No reply is asked for, so noErr tells that the request was sent, not that the other process
  // has come forward.
  if (!err) err = AESend(&event, nullptr, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr);
  AEDisposeDesc(&event);
  AEDisposeDesc(&target);
  return err;
}

OSErr LaunchApplication(LaunchParamBlockRec* params) {
  if (!params || !params->launchAppSpec) return paramErr;
  FSRef ref;
  uint8_t path[PATH_MAX];
  OSErr err = FSpMakeFSRef(params->launchAppSpec, &ref);
  if (!err) err = FSRefMakePath(&ref, path, sizeof path);
  if (err) return err;
  std::vector<std::string> args;
  // The event's bytes begin right behind the length field, at event + 1. They pass through HexOf
  // because a program argument ends at its first zero byte, which raw event data may contain.
  if (const AppParameters* event = params->launchAppParameters)
    args = {kLaunchEventOption, HexOf(reinterpret_cast<const uint8_t*>(event + 1), event->messageLength)};
  const pid_t pid = StartDetached(reinterpret_cast<const char*>(path), args, {});
  if (pid <= 0) return fnfErr;
  params->launchProcessSN = ProcessSerialNumber{kProcessIDHigh, uint32_t(pid)};
  params->launchAvailableSize = 0;
  return noErr;
}
