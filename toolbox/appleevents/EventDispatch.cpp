// Apple events: creation, the handler table, the queue of events for this
// process, and sending.
#include <unistd.h>

#include <deque>
#include <map>
#include <utility>

#include "toolbox/appleevents/AEInternal.h"
#include "toolbox/appleevents/DescData.h"
#include "toolbox/processes/Processes.h"

namespace {

// One entry of the handler table: the function to call and the number it receives back unchanged
// on each call. Installing again for the same class and ID overwrites both.
struct Handler {
  AEEventHandlerProcPtr proc;
  int32_t refCon;
};

// An event waiting for its turn. The entry owns its descriptor until AEProcessAppleEvent takes it
// out and disposes of it. A replyFd of -1 means that no sender waits on a descriptor; queueReply
// asks for the answer to come back through this same queue.
struct Pending {
  AppleEvent event;
  int replyFd;
  bool queueReply;
};

std::map<std::pair<AEEventClass, AEEventID>, Handler>& Handlers() {
  static std::map<std::pair<AEEventClass, AEEventID>, Handler> handlers;
  return handlers;
}

// Kept to the end of the process: events still waiting at exit stay reachable.
std::deque<Pending>& Queue() {
  static auto* queue = new std::deque<Pending>;
  return *queue;
}

// A tick is a sixtieth of a second, so this is one minute.
constexpr int32_t kDefaultTimeoutTicks = 3600;

AEReturnID NewReturnID() {
  static AEReturnID last = 0;
  // Zero and negative results are replaced by 1, so a generated ID is positive and the first one
  // is 1.
  if (++last <= 0) last = 1;
  return last;
}

// Reads an attribute as a plain value. The error is dropped, so a caller cannot tell a failed read
// from a real value; starting from zero keeps the result defined when nothing is written.
template <typename T>
T Attribute(const AppleEvent* event, AEKeyword keyword, DescType type) {
  T value{};
  AEGetAttributePtr(event, keyword, type, nullptr, &value, sizeof value, nullptr);
  return value;
}

// A high-level event record carries its event ID in the mouse position: v is the upper half, h the
// lower. With v 0x6F61 and h 0x7070 the result is 0x6F617070, 'oapp'. The uint16_t casts stop a
// negative h from spreading its sign over the upper half.
AEEventID RecordEventID(const EventRecord* e) {
  return uint32_t(uint16_t(e->where.v)) << 16 | uint16_t(e->where.h);
}

// The queued event an event record stands for: the first of its class and ID.
std::deque<Pending>::iterator FindPending(const EventRecord* e) {
  // Records hold no link to a particular entry, so two waiting events with the same class and ID
  // are taken in the order they were queued.
  auto& queue = Queue();
  for (auto it = queue.begin(); it != queue.end(); ++it)
    if (Attribute<AEEventClass>(&it->event, keyEventClassAttr, typeType) == e->message &&
        Attribute<AEEventID>(&it->event, keyEventIDAttr, typeType) == RecordEventID(e))
      return it;
  return queue.end();
}

// Tries the exact pair first, then the class with any ID, then any class with the ID, then the
// entry for everything, so the more specific handler wins. The pointer leads into the map and
// holds only until that entry is removed.
const Handler* FindHandler(AEEventClass eventClass, AEEventID eventID) {
  const auto& handlers = Handlers();
  for (auto key : {std::pair{eventClass, eventID}, std::pair{eventClass, AEEventID(typeWildCard)},
                   std::pair{AEEventClass(typeWildCard), eventID},
                   std::pair{AEEventClass(typeWildCard), AEEventID(typeWildCard)}}) {
    auto it = handlers.find(key);
    if (it != handlers.end()) return &it->second;
  }
  return nullptr;
}

// The reply takes over the return ID and the transaction ID of the event, which is what ties an
// answer to its request.
OSErr MakeReply(const AppleEvent* event, AppleEvent* reply) {
  const AEReturnID returnID = Attribute<AEReturnID>(event, keyReturnIDAttr, typeSInt32);
  const AETransactionID transaction = Attribute<AETransactionID>(event, keyTransactionIDAttr, typeSInt32);
  return AECreateAppleEvent(kCoreEventClass, kAEAnswer, nullptr, returnID, transaction, reply);
}

// Runs the handler of the event; its error goes into the reply.
OSErr Dispatch(const AppleEvent* event, AppleEvent* reply) {
  const auto eventClass = Attribute<AEEventClass>(event, keyEventClassAttr, typeType);
  const auto eventID = Attribute<AEEventID>(event, keyEventIDAttr, typeType);
  OSErr err = errAEEventNotHandled;
  // Activation is answered here, ahead of the table, so a handler installed for this pair is not
  // called.
  if (eventClass == kAEMiscStandards && eventID == kAEActivate) {
    ProcessSerialNumber self{0, kCurrentProcess};
    err = SetFrontProcess(&self);
  } else if (const Handler* handler = FindHandler(eventClass, eventID)) {
    TrackParameterReads(event, true);
    // The refCon is read before the call and the entry is not touched afterwards, so a handler may
    // remove itself while it runs.
    err = handler->proc(event, reply, handler->refCon);
    TrackParameterReads(event, false);
  }
  // Without a wanted reply the descriptor is null and the error goes only to the caller. An error
  // number that the handler has put in itself is kept. An event that nobody handled gets its error
  // recorded here too.
  if (err && reply->descriptorType == typeAppleEvent &&
      AESizeOfParam(reply, keyErrorNumber, nullptr, nullptr) == errAEDescNotFound)
    AEPutParamPtr(reply, keyErrorNumber, typeSInt16, &err, sizeof err);
  return err;
}

// Marks the event as coming from this process. IdleWhileWaiting reads the same attribute back to
// tell the filter who sent an event.
OSErr SetSender(AppleEvent* event) {
  AEAddressDesc self;
  if (OSErr err = ProcessAddress(getpid(), &self)) return err;
  OSErr err = AEPutAttributeDesc(event, keyOriginalAddressAttr, &self);
  AEDisposeDesc(&self);
  return err;
}

}  // namespace

// Takes over the descriptor, so the caller must not dispose of it afterwards. The entry goes in
// before the record is posted: the record carries just class and ID, and FindPending needs the
// entry to recover the rest.
void QueueAppleEvent(AppleEvent event, int replyFd, bool queueReply) {
  Queue().push_back(Pending{event, replyFd, queueReply});
  PostHighLevelEvent(Attribute<AEEventClass>(&event, keyEventClassAttr, typeType),
                     Attribute<AEEventID>(&event, keyEventIDAttr, typeType));
}

OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result) {
  if (!result) return paramErr;
  *result = AEDesc{typeNull, nullptr};
  // The automatic value is replaced before the attributes are written, so the event stores a real
  // ID that a reply can repeat.
  if (returnID == kAutoGenerateReturnID) returnID = NewReturnID();
  EventItems items;
  auto bytes = [](const auto& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    return std::vector<uint8_t>(p, p + sizeof value);
  };
  PutItem(items.attributes, keyEventClassAttr, typeType, bytes(eventClass));
  PutItem(items.attributes, keyEventIDAttr, typeType, bytes(eventID));
  // An absent or null target leaves the address attribute out altogether; AESend then answers
  // procNotFound for such an event.
  if (target && target->descriptorType != typeNull)
    PutItem(items.attributes, keyAddressAttr, target->descriptorType, DescBytes(target));
  PutItem(items.attributes, keyReturnIDAttr, typeSInt32, bytes(returnID));
  PutItem(items.attributes, keyTransactionIDAttr, typeSInt32, bytes(transactionID));
  return StoreEvent(items, result);
}

OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler,
                            int32_t refCon, Boolean) {
  if (!handler) return paramErr;
  Handlers()[{eventClass, eventID}] = Handler{handler, refCon};
  return noErr;
}

OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler,
                           Boolean) {
  auto it = Handlers().find({eventClass, eventID});
  // A null handler removes whatever is installed; otherwise the installed function must be the one
  // given. Wildcards are matched literally here, as keys of their own.
  if (it == Handlers().end() || (handler && it->second.proc != handler)) return errAEHandlerNotFound;
  Handlers().erase(it);
  return noErr;
}

OSErr AEGetEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr* handler,
                        int32_t* refCon, Boolean) {
  auto it = Handlers().find({eventClass, eventID});
  if (it == Handlers().end()) return errAEHandlerNotFound;
  if (handler) *handler = it->second.proc;
  if (refCon) *refCon = it->second.refCon;
  return noErr;
}

OSErr AEProcessAppleEvent(const EventRecord* e) {
  if (!e || e->what != kHighLevelEvent) return errAENotAppleEvent;
  Pending pending{AEDesc{typeNull, nullptr}, -1, false};
  auto it = FindPending(e);
  if (it != Queue().end()) {
    // The entry leaves the queue before its handler runs, so a handler that processes further
    // events cannot meet this one again. From here the local copy owns the descriptor.
    pending = *it;
    Queue().erase(it);
  } else if (OSErr err = AECreateAppleEvent(AEEventClass(e->message), RecordEventID(e), nullptr,
                                            kAutoGenerateReturnID, kAnyTransactionID, &pending.event)) {
    return err;  // a bare event posted by the host
  }
  AppleEvent reply{typeNull, nullptr};
  // A reply is built only when someone will receive it; otherwise the handler is given a null
  // descriptor.
  if (pending.replyFd >= 0 || pending.queueReply) MakeReply(&pending.event, &reply);
  const OSErr err = Dispatch(&pending.event, &reply);
  if (pending.replyFd >= 0) AnswerSender(pending.replyFd, &reply);
  AEDisposeDesc(&pending.event);
  // The queue takes over the reply. It is queued with no descriptor and no wish for an answer, so
  // a reply never produces another reply.
  if (pending.queueReply && reply.descriptorType == typeAppleEvent) QueueAppleEvent(reply, -1, false);
  else AEDisposeDesc(&reply);
  return err;
}

OSErr AESend(const AppleEvent* event, AppleEvent* reply, AESendMode sendMode, AESendPriority,
             int32_t timeOutInTicks, AEIdleProcPtr idleProc, AEFilterProcPtr filterProc) {
  if (reply) *reply = AEDesc{typeNull, nullptr};
  const AESendMode replyMode = sendMode & kAEReplyModeMask;
  if (replyMode == 0) return errAEUnknownSendMode;
  if (replyMode == kAEWaitReply && !reply) return paramErr;
  if (!event || event->descriptorType != typeAppleEvent) return errAENotAppleEvent;
  ProcessSerialNumber target;
  OSErr err = AEGetAttributePtr(event, keyAddressAttr, typeProcessSerialNumber, nullptr, &target,
                                sizeof target, nullptr);
  // A missing address means that there is no process to send to; an address that cannot be read as
  // a process serial number is reported as an unknown type.
  if (err) return err == errAEDescNotFound ? OSErr(procNotFound) : OSErr(errAEUnknownAddressType);
  const ProcessSerialNumber self{0, kCurrentProcess};
  Boolean local = false;
  SameProcess(&target, &self, &local);
  if (!local) {
    // For another process the low half of the serial number is its process ID, marked by a fixed
    // high half.
    if (target.highLongOfPSN != kProcessIDHigh || target.lowLongOfPSN == 0) return procNotFound;
    if (timeOutInTicks == kAEDefaultTimeout) timeOutInTicks = kDefaultTimeoutTicks;
    return SendToProcess(pid_t(target.lowLongOfPSN), event, replyMode, timeOutInTicks, idleProc, filterProc,
                         reply);
  }
  AppleEvent copy;
  // The sender's address goes onto a copy, so the caller's event stays unchanged and remains the
  // caller's to dispose of.
  if ((err = AEDuplicateDesc(event, &copy)) || (err = SetSender(&copy))) {
    AEDisposeDesc(&copy);
    return err;
  }
  // Without waiting, the handler runs later, when the queued event is processed, so noErr here
  // says nothing about its outcome.
  if (replyMode != kAEWaitReply) {
    QueueAppleEvent(copy, -1, replyMode == kAEQueueReply);
    return noErr;
  }
  // Waiting for an answer from this very process would block the code that has to give it, so the
  // handler is called directly, ahead of anything queued.
  err = MakeReply(&copy, reply);
  if (!err) err = Dispatch(&copy, reply);
  AEDisposeDesc(&copy);
  // A handler's own error is found in the reply; the return value reports only that no handler
  // took the event.
  return err == errAEEventNotHandled ? err : OSErr(noErr);
}

OSErr AEInteractWithUser(int32_t, void*, AEIdleProcPtr) {
  const ProcessSerialNumber self{0, kCurrentProcess};
  return SetFrontProcess(&self);
}

bool IdleWhileWaiting(AEIdleProcPtr idleProc, AEFilterProcPtr filterProc) {
  EventRecord e;
  // EventAvail only looks. An event that the filter refuses therefore stays waiting and ends the
  // loop, while an accepted one is removed by GetNextEvent and handled at once.
  while (filterProc && EventAvail(highLevelEventMask, &e)) {
    auto it = FindPending(&e);
    if (it == Queue().end()) break;
    AEAddressDesc sender{typeNull, nullptr};
    AEGetAttributeDesc(&it->event, keyOriginalAddressAttr, typeWildCard, &sender);
    const bool accepted = filterProc(&e, Attribute<int32_t>(&it->event, keyReturnIDAttr, typeSInt32),
                                     Attribute<int32_t>(&it->event, keyTransactionIDAttr, typeSInt32), &sender);
    AEDisposeDesc(&sender);
    if (!accepted) break;
    GetNextEvent(highLevelEventMask, &e);
    AEProcessAppleEvent(&e);
  }
  if (!idleProc) return false;
  // High-level events are left out of the mask, so they stay for the filter loop. With nothing
  // waiting, the idle function still gets a null event.
  GetNextEvent(updateMask | activMask | osMask, &e);
  int32_t sleep = 0;
  RgnHandle mouseRgn = nullptr;
  return idleProc(&e, &sleep, &mouseRgn);
}
