// Sending chess-engine Apple events, and finding or launching the engine.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "chess/CHESCode.h"
#include "chess/CHESEvents.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"

// Sends text messages to an engine application as Apple events, and finds or launches that
// application. SendMessage picks a send mode and timeout by message code, then either waits and
// hands back the reply's text, or leaves the event's return ID in gReturnID so that a reply
// arriving later can be matched to it. LaunchApp compares the running processes with the wanted
// file first, and only without a match launches it, with an 'init' event as its launch parameters.
int32_t gReturnID = 0;
AEIdleProcPtr gAEIdleProc = nullptr;
AEFilterProcPtr gAEFilterProc = nullptr;

namespace {

constexpr AEEventClass kChessClass = 'CHES';
constexpr int32_t kQuitTicks = 60;

struct SendRule {
  uint32_t message;
  AESendMode mode;
  int32_t ticks;
};

// Timeouts are in ticks of a sixtieth of a second, so 600 waits up to ten seconds. 'srch' does not
// wait for its answer: the reply comes in later through the event queue.
constexpr SendRule kSendRules[] = {
    {'newg', kAEWaitReply, 600}, {'stbd', kAEWaitReply, 600},  {'move', kAEWaitReply, 300},
    {'canc', kAEWaitReply, 300}, {'srch', kAEQueueReply, 300},
};
// The 0 is never compared, because RuleOf returns this rule only after the table has no match.
// Under kAENoReply, SendMessage leaves the caller's reply buffer untouched.
constexpr SendRule kOtherMessages{0, kAENoReply, 300};

SendRule RuleOf(uint32_t message) {
  for (const SendRule& rule : kSendRules)
    if (rule.message == message) return rule;
  return kOtherMessages;
}

void Dispose(std::initializer_list<AEDesc*> descs) {
  for (AEDesc* desc : descs) AEDisposeDesc(desc);
}

// Quit belongs to the core event class, not to 'CHES', so it is built apart from the other
// messages. It asks for no reply, so success means only that the event was sent.
OSErr SendQuit(const AEDesc* target) {
  AppleEvent quit{typeNull, nullptr};
  OSErr err =
      AECreateAppleEvent(kCoreEventClass, kAEQuitApplication, target, kAutoGenerateReturnID, kAnyTransactionID, &quit);
  if (!err) {
    log_printf("Sending quit\n");
    err = AESend(&quit, nullptr, kAENoReply, kAENormalPriority, kQuitTicks, nullptr, nullptr);
  }
  AEDisposeDesc(&quit);
  return err;
}

// The reply's text, cut to kCHESReplyMax bytes.
OSErr ReadReply(const AppleEvent* answer, char* reply) {
  char scratch[kCHESReplyMax + 1];
  // The scratch buffer lets a reply be read and logged when the caller passes null. A caller's own
  // buffer needs kCHESReplyMax + 1 bytes.
  char* text = reply ? reply : scratch;
  Size size = 0;
  const OSErr err = AEGetParamPtr(answer, keyDirectObject, typeChar, nullptr, text, kCHESReplyMax, &size);
  // The size reported is that of the whole parameter, which can exceed what was copied. With 10
  // bytes more than kCHESReplyMax, the clamp puts the zero at index kCHESReplyMax, the last byte
  // of the buffer.
  text[err ? 0 : std::clamp<Size>(size, 0, kCHESReplyMax)] = 0;
  if (!err) log_printf("Received reply \"%s\"\n\n", text);
  return err;
}

// The application file of a running process is `app`.
bool RunsFile(const ProcessSerialNumber* process, const FSSpec& app) {
  FSSpec file{};
  ProcessInfoRec info{};
  info.processInfoLength = sizeof info;
  info.processAppSpec = &file;
  const OSErr err = GetProcessInformation(process, &info);
  if (err == procNotFound) return false;  // ended since the walk listed it
  FailOSErr(err);
  // The names are Pascal strings, so the count takes in the length byte: a name of 5 characters
  // compares 6 bytes, and names of different length differ at the first.
  return file.vRefNum == app.vRefNum && file.parID == app.parID &&
         std::memcmp(file.name, app.name, size_t(app.name[0]) + 1) == 0;
}

bool FindRunning(const FSSpec& app, ProcessSerialNumber* process) {
  // Starting from kNoProcess makes GetNextProcess begin at the head of the process list; its error
  // at the end of the list stops the loop.
  ProcessSerialNumber psn{0, kNoProcess};
  while (GetNextProcess(&psn) == noErr)
    if (RunsFile(&psn, app)) {
      *process = psn;
      return true;
    }
  return false;
}

OSErr LaunchWithEvent(const AppleEvent* event, FSSpec* spec, ProcessSerialNumber* process, uint16_t fileFlags,
                      uint16_t control) {
  AEDesc parameters{typeNull, nullptr};
  OSErr err = AECoerceDesc(event, typeAppParameters, &parameters);
  if (!err) {
    LaunchParamBlockRec launch{};
    launch.launchFileFlags = fileFlags;
    launch.launchControlFlags = control;
    launch.launchAppSpec = spec;
    // This points straight into the descriptor's data, so `parameters` may be disposed only after
    // LaunchApplication has returned.
    launch.launchAppParameters = reinterpret_cast<AppParametersPtr>(*parameters.dataHandle);
    err = LaunchApplication(&launch);
    if (!err) *process = launch.launchProcessSN;
  }
  AEDisposeDesc(&parameters);
  return err;
}

}  // namespace

void LogSendError(OSErr err) {
  switch (err) {
    case errAEDescNotFound: log_printf("Send error:%d (Engine doesn't understand message)\n", err); break;
    case procNotFound: log_printf("Send error:%d (Can't find engine to launch)\n", err); break;
    case errAETimeout: log_printf("Send error:%d (Timeout - engine not responding)\n", err); break;
    default: log_printf("Send error:%d\n", err); break;
  }
}

OSErr SendMessage(AEDesc* target, uint32_t message, char* text, char* reply) {
  // Cleared first, so that after a failed send, or one without a queued reply, no ID of an earlier
  // search is left.
  gReturnID = 0;
  if (message == kAEQuitApplication) return SendQuit(target);
  const SendRule rule = RuleOf(message);
  AppleEvent event{typeNull, nullptr}, answer{typeNull, nullptr};
  OSErr err = AECreateAppleEvent(kChessClass, message, target, kAutoGenerateReturnID, kAnyTransactionID, &event);
  if (!err && text) err = AEPutParamPtr(&event, keyDirectObject, typeChar, text, Size(std::strlen(text)));
  if (!err) {
    if (text)
      log_printf("Sending '%.4s' \"%s\"\n", CodeChars(message).text, text);
    else
      log_printf("Sending '%.4s'\n", CodeChars(message).text);
    err = AESend(&event, &answer, rule.mode, kAENormalPriority, rule.ticks, AEIdleProc, AEFilterProc);
    if (err) LogSendError(err);
  }
  if (!err && rule.mode == kAEQueueReply)
    err = AEGetAttributePtr(&event, keyReturnIDAttr, typeSInt32, nullptr, &gReturnID, sizeof gReturnID, nullptr);
  if (!err && rule.mode == kAEWaitReply) err = ReadReply(&answer, reply);
  // Both descriptors start out as typeNull without data, so disposing them is right even when
  // creating the event failed.
  Dispose({&event, &answer});
  return err;
}

OSErr LaunchApp(FSSpec* spec, Boolean toFront, ProcessSerialNumber* process, Boolean* wasRunning) {
  // The alias is resolved in a copy, which leaves the caller's spec as it was.
  FSSpec app = *spec;
  Boolean isFolder = false, wasAlias = false;
  ResolveAliasFile(&app, true, &isFolder, &wasAlias);
  if (FindRunning(app, process)) {
    *wasRunning = true;
    return toFront ? SetFrontProcess(process) : OSErr(noErr);
  }
  *wasRunning = false;
  const uint16_t control = launchContinue | launchNoFileFlags | (toFront ? 0 : launchDontSwitch);
  FailOSErr(LaunchAppWithEventAndString(false, &app, process, kChessClass, 'init', keyDirectObject, nullptr, 0,
                                        control));
  return noErr;
}

// When `running`, `process` is the input that addresses the event; otherwise it is an output, set
// after a successful launch. In that case the event is not sent but handed over as launch
// parameters, and the kNoProcess address only fills the place of a target.
OSErr LaunchAppWithEventAndString(Boolean running, FSSpec* spec, ProcessSerialNumber* process,
                                  uint32_t eventClass, uint32_t eventID, uint32_t keyword, char* text,
                                  uint16_t launchFileFlags, uint16_t launchControl) {
  const ProcessSerialNumber none{0, kNoProcess};
  AEAddressDesc address{typeNull, nullptr};
  AppleEvent event{typeNull, nullptr};
  OSErr err = AECreateDesc(typeProcessSerialNumber, running ? process : &none, sizeof none, &address);
  if (!err) err = AECreateAppleEvent(eventClass, eventID, &address, kAutoGenerateReturnID, kAnyTransactionID, &event);
  if (!err && text) err = AEPutParamPtr(&event, keyword, typeChar, text, Size(std::strlen(text)));
  if (!err && running) {
    err = AESend(&event, nullptr, kAENoReply, kAENormalPriority, kNoTimeOut, nullptr, nullptr);
    if (!err && !(launchControl & launchDontSwitch)) err = SetFrontProcess(process);
  } else if (!err) {
    err = LaunchWithEvent(&event, spec, process, launchFileFlags, launchControl);
  }
  Dispose({&address, &event});
  return err;
}

Boolean AEIdleProc(EventRecord* event, int32_t* sleep, RgnHandle* mouseRgn) {
  // Without a hook, false lets AESend go on waiting; true would cancel the wait.
  return gAEIdleProc ? gAEIdleProc(event, sleep, mouseRgn) : false;
}

Boolean AEFilterProc(EventRecord* event, int32_t returnID, int32_t transactionID, const AEDesc* sender) {
  return gAEFilterProc ? gAEFilterProc(event, returnID, transactionID, sender) : true;
}
