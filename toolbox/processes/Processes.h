// The Process Manager: this process and the other running copies of the
// program that listen for Apple events (see AEPorts.h). A process serial
// number is {1, process id}; {0, 2} stands for this process and {0, 0}
// starts a walk over the processes.
#pragma once

#include <cstdint>

#include "toolbox/files/Files.h"

struct ProcessSerialNumber {
  uint32_t highLongOfPSN;
  uint32_t lowLongOfPSN;
};
typedef ProcessSerialNumber* ProcessSerialNumberPtr;

enum : uint32_t { kNoProcess = 0, kCurrentProcess = 2 };
// The high word of a running process's number; the low word is its id.
constexpr uint32_t kProcessIDHigh = 1;

struct ProcessInfoRec {
  uint32_t processInfoLength;
  StringPtr processName;  // null: not wanted
  ProcessSerialNumber processNumber;
  OSType processType;
  OSType processSignature;
  uint32_t processMode;
  Ptr processLocation;
  uint32_t processSize;
  uint32_t processFreeMem;
  ProcessSerialNumber processLauncher;
  uint32_t processLaunchDate;  // ticks
  uint32_t processActiveTime;
  FSSpecPtr processAppSpec;  // null: not wanted
};
typedef ProcessInfoRec* ProcessInfoRecPtr;

// The event a program is launched with, as an Apple event coerced to
// 'appa' holds it: this length, then that many bytes of the event's flat
// form.
struct AppParameters {
  uint32_t messageLength;
};
typedef AppParameters* AppParametersPtr;

enum : uint16_t {
  launchContinue = 0x4000,
  launchNoFileFlags = 0x0800,
  launchDontSwitch = 0x0200,
};

struct LaunchParamBlockRec {
  uint32_t reserved1;
  uint16_t reserved2;
  uint16_t launchBlockID;
  uint32_t launchEPBLength;
  uint16_t launchFileFlags;
  uint16_t launchControlFlags;
  FSSpecPtr launchAppSpec;
  ProcessSerialNumber launchProcessSN;  // out
  uint32_t launchPreferredSize;
  uint32_t launchMinimumSize;
  uint32_t launchAvailableSize;  // out
  AppParametersPtr launchAppParameters;  // null: none
};
typedef LaunchParamBlockRec* LaunchPBPtr;

OSErr GetCurrentProcess(ProcessSerialNumber* psn);
// procNotFound for a process that is not running (or not ours to see).
// Name and application file come from the program file.
OSErr GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info);
// From {0, 0}: this process first, then the other copies by process id;
// procNotFound after the last.
OSErr GetNextProcess(ProcessSerialNumber* psn);
OSErr SameProcess(const ProcessSerialNumber* a, const ProcessSerialNumber* b, Boolean* result);
// This process: its window comes to the front. Another: it is asked to
// come to the front ('misc' 'actv').
OSErr SetFrontProcess(const ProcessSerialNumber* psn);
// Starts the program of launchAppSpec without waiting for it; with launch
// parameters it gets that event (and no 'oapp') as it starts. The program
// is reaped when it ends.
OSErr LaunchApplication(LaunchParamBlockRec* params);
