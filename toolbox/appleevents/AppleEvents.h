// The Apple Event Manager: descriptors, lists and records, Apple events,
// their handlers, and sending them to this process or to another running
// copy of the program.
//
// A descriptor is a type and a handle of data; the null descriptor has type
// 'null' and no handle. Lists, records and Apple events keep their items in
// their handle in a flat big-endian form (see DescData.h), which is also
// what travels between processes.
//
// Events to this process wait in the event queue as high-level events until
// the application hands them to AEProcessAppleEvent. Events to another
// process travel over a Unix domain socket in the user's runtime folder
// (see AEPorts.h); only processes of the same user are answered.
#pragma once

#include <cstdint>

#include "toolbox/events/Events.h"
#include "toolbox/memory/MacTypes.h"

typedef uint32_t DescType;
typedef uint32_t AEKeyword;
typedef uint32_t AEEventClass;
typedef uint32_t AEEventID;
typedef int32_t AEReturnID;
typedef int32_t AETransactionID;
typedef int32_t AESendMode;
typedef int16_t AESendPriority;
typedef Handle AEDataStorage;

struct AEDesc {
  DescType descriptorType;
  AEDataStorage dataHandle;
};
typedef AEDesc AEDescList;
typedef AEDesc AERecord;
typedef AEDesc AEAddressDesc;
typedef AEDesc AppleEvent;

enum : DescType {
  typeNull = 'null',
  typeWildCard = '****',
  typeBoolean = 'bool',
  typeTrue = 'true',
  typeFalse = 'fals',
  typeSInt16 = 'shor',
  typeIEEE64BitFloatingPoint = 'doub',
  typeChar = 'TEXT',
  typeUTF8Text = 'utf8',  // also a POSIX path where a file is wanted
  typeEnumerated = 'enum',
  typeType = 'type',
  typeKeyword = 'keyw',
  typeAEList = 'list',
  typeAERecord = 'reco',
  typeAppleEvent = 'aevt',
  typeFSS = 'fss ',
  typeFSRef = 'fsrf',
  typeProcessSerialNumber = 'psn ',
  typeAppParameters = 'appa',
};

enum : AEKeyword {
  keyDirectObject = '----',
  keyErrorNumber = 'errn',
  keyErrorString = 'errs',
  keyEventClassAttr = 'evcl',
  keyEventIDAttr = 'evid',
  keyAddressAttr = 'addr',
  keyOriginalAddressAttr = 'from',  // the sender, set on arrival
  keyReturnIDAttr = 'rtid',
  keyTransactionIDAttr = 'tran',
  keyMissedKeywordAttr = 'miss',
  keyOptionalKeywordAttr = 'optk',  // a list of the parameters the handler may leave unread
};

enum : AEEventClass {
  kCoreEventClass = 'aevt',
  kAEMiscStandards = 'misc',
};

enum : AEEventID {
  kAEOpenApplication = 'oapp',
  kAEOpenDocuments = 'odoc',
  kAEPrintDocuments = 'pdoc',
  kAEQuitApplication = 'quit',
  kAEAnswer = 'ansr',
  kAEActivate = 'actv',  // 'misc': come to the front
};

enum : AESendMode {
  kAENoReply = 0x01,
  kAEQueueReply = 0x02,  // the reply comes later as an 'aevt' 'ansr' event
  kAEWaitReply = 0x03,
  kAEReplyModeMask = 0x03,
  kAENeverInteract = 0x10,
  kAECanInteract = 0x20,
  kAEAlwaysInteract = 0x30,
  kAECanSwitchLayer = 0x40,
};

enum : AESendPriority { kAENormalPriority = 0, kAEHighPriority = 1 };

enum : int32_t {
  kAEDefaultTimeout = -1,  // about a minute
  kNoTimeOut = -2,
};

enum : AEReturnID { kAutoGenerateReturnID = -1 };
enum : AETransactionID { kAnyTransactionID = 0 };

constexpr OSErr procNotFound = -600;
constexpr OSErr connectionInvalid = -609;
constexpr OSErr errAEDescNotFound = -1701;
constexpr OSErr errAECorruptData = -1702;
constexpr OSErr errAEWrongDataType = -1703;
constexpr OSErr errAENotAppleEvent = -1707;
constexpr OSErr errAEEventNotHandled = -1708;
constexpr OSErr errAEUnknownSendMode = -1710;
constexpr OSErr errAEWaitCanceled = -1711;
constexpr OSErr errAETimeout = -1712;
constexpr OSErr errAEUnknownAddressType = -1716;
constexpr OSErr errAEHandlerNotFound = -1717;
constexpr OSErr errAEIllegalIndex = -1719;

typedef OSErr (*AEEventHandlerProcPtr)(const AppleEvent* event, AppleEvent* reply, int32_t refCon);
// Called while a send waits for its reply, with the update, activate and
// operating-system events that come meanwhile and null events otherwise;
// true cancels the wait.
typedef Boolean (*AEIdleProcPtr)(EventRecord* event, int32_t* sleepTime, RgnHandle* mouseRgn);
// Decides whether a high-level event that comes while a send waits is
// handled at once (true) or waits in the queue until the send is over.
typedef Boolean (*AEFilterProcPtr)(EventRecord* event, int32_t returnID, int32_t transactionID,
                                   const AEAddressDesc* sender);

// ---- Descriptors ----

OSErr AECreateDesc(DescType type, const void* data, Size size, AEDesc* result);
// Leaves the null descriptor behind.
OSErr AEDisposeDesc(AEDesc* desc);
OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result);
Size AEGetDescDataSize(const AEDesc* desc);
OSErr AEGetDescData(const AEDesc* desc, void* data, Size maxSize);
// The descriptor converted to `toType` (a copy when it already is that type
// or toType is '****'); errAECoercionFail when there is no way.
OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result);
OSErr AECoercePtr(DescType type, const void* data, Size size, DescType toType, AEDesc* result);

// ---- Lists and records ----
// Items are counted from 1. Index 0 (or count + 1) appends to a list.

OSErr AECreateList(const void* factoringPtr, Size factoredSize, Boolean isRecord, AEDescList* result);
OSErr AECountItems(const AEDescList* list, int32_t* count);
OSErr AEPutPtr(AEDescList* list, int32_t index, DescType type, const void* data, Size size);
OSErr AEPutDesc(AEDescList* list, int32_t index, const AEDesc* desc);
// Copies at most maxSize bytes of the item converted to desiredType;
// *actualSize is the whole size. A record's items give their keyword.
OSErr AEGetNthPtr(const AEDescList* list, int32_t index, DescType desiredType, AEKeyword* keyword,
                  DescType* typeCode, void* data, Size maxSize, Size* actualSize);
OSErr AEGetNthDesc(const AEDescList* list, int32_t index, DescType desiredType, AEKeyword* keyword,
                   AEDesc* result);
OSErr AESizeOfNthItem(const AEDescList* list, int32_t index, DescType* typeCode, Size* size);

// ---- Parameters (of records and Apple events) and attributes ----

OSErr AEPutParamPtr(AppleEvent* event, AEKeyword keyword, DescType type, const void* data, Size size);
OSErr AEPutParamDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc);
OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* typeCode,
                    void* data, Size maxSize, Size* actualSize);
OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result);
OSErr AESizeOfParam(const AppleEvent* event, AEKeyword keyword, DescType* typeCode, Size* size);
OSErr AEDeleteParam(AppleEvent* event, AEKeyword keyword);

// keyMissedKeywordAttr: the first parameter of an event being handled that
// the handler has not read and that keyOptionalKeywordAttr does not list;
// errAEDescNotFound when every such parameter was read.
OSErr AEPutAttributePtr(AppleEvent* event, AEKeyword keyword, DescType type, const void* data, Size size);
OSErr AEPutAttributeDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc);
OSErr AEGetAttributePtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType,
                        DescType* typeCode, void* data, Size maxSize, Size* actualSize);
OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result);
OSErr AESizeOfAttribute(const AppleEvent* event, AEKeyword keyword, DescType* typeCode, Size* size);

// ---- Events ----

// The target is an address descriptor of type 'psn '. A return ID of
// kAutoGenerateReturnID is replaced by a new one.
OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result);

// One handler per class and ID; '****' stands for every class or every ID.
// A lookup tries the exact pair, then the class with '****', then '****'
// with the ID, then '****' twice. System handlers are kept with the others.
OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler,
                            int32_t refCon, Boolean isSysHandler);
OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler,
                           Boolean isSysHandler);
// The handler installed for exactly this pair.
OSErr AEGetEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr* handler,
                        int32_t* refCon, Boolean isSysHandler);

// Handles a kHighLevelEvent taken from the event queue: finds the handler,
// runs it and answers the sender. A handler's non-zero result goes into the
// reply as 'errn' unless the handler put one there. 'misc' 'actv' brings
// this process to the front.
OSErr AEProcessAppleEvent(const EventRecord* event);

// Sends an event. reply becomes the answer ('aevt' 'ansr') for kAEWaitReply
// and the null descriptor otherwise. Time-out in ticks (kAEDefaultTimeout,
// kNoTimeOut). Results: errAETimeout, errAEWaitCanceled (the idle proc said
// so), errAEEventNotHandled (the target has no handler; any other handler
// error travels in the reply's 'errn'), procNotFound (no such process),
// connectionInvalid (the target went away before it answered).
// A wait for this process's own event runs its handler at once.
OSErr AESend(const AppleEvent* event, AppleEvent* reply, AESendMode sendMode, AESendPriority priority,
             int32_t timeOutInTicks, AEIdleProcPtr idleProc, AEFilterProcPtr filterProc);

// Asking to interact with the user: always granted, this process comes to
// the front.
OSErr AEInteractWithUser(int32_t timeOutInTicks, void* notification, AEIdleProcPtr idleProc);

// ---- Launch and termination ----

// The event this process was started for, from its command-line arguments
// (without the program's own name): the event a launcher passed with
// --launch-event, else 'aevt' 'odoc' with the named files as a list of
// 'fss ', else 'aevt' 'oapp'. Queued for AEProcessAppleEvent.
OSErr AEPostLaunchEvent(int argc, const char* const* argv);
// While on, SIGTERM queues 'aevt' 'quit'; off gives SIGTERM its default
// action back.
void AEQuitOnTermination(Boolean on);
