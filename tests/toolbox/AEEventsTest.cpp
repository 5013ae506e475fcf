/*
 * Sends Apple events from this process to itself and checks when handlers run, what comes back and
 * which handler is chosen. With no reply or a queued one an event waits in the queue until Drain
 * or WaitNextEvent takes it; with kAEWaitReply the handler runs inside AESend. Handlers are plain
 * function pointers, so they leave what they saw in globals such as gSeen, which a test reads
 * afterwards. The later tests cover events that start elsewhere: quitting, launch arguments and
 * coming to the front.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "AETestSupport.h"
#include "FileTestSupport.h"
#include "toolbox/processes/Processes.h"

namespace {

// What the recording handler saw.
struct Seen {
  int calls = 0;
  AEEventClass eventClass = 0;
  AEEventID eventID = 0;
  std::string text;
  int32_t refCon = 0;
};
Seen gSeen;
// The error Record returns. A test sets it to see how a handler's failure travels.
OSErr gAnswer = noErr;

// Serves as handler for ordinary events and for answers alike, so gSeen holds the latest event of
// either kind while `calls` counts both.
OSErr Record(const AppleEvent* event, AppleEvent* reply, int32_t refCon) {
  ++gSeen.calls;
  gSeen.eventClass = AttributeOf<AEEventClass>(event, keyEventClassAttr, typeType);
  gSeen.eventID = AttributeOf<AEEventID>(event, keyEventIDAttr, typeType);
  gSeen.text = TextParam(event, keyDirectObject);
  gSeen.refCon = refCon;
  // An answer is written only when the reply is a real event; a null descriptor has nowhere to put
  // a parameter.
  if (reply->descriptorType == typeAppleEvent) {
    const std::string answer = "got " + gSeen.text;
    AEPutParamPtr(reply, keyDirectObject, typeChar, answer.data(), Size(answer.size()));
  }
  return gAnswer;
}

class AEEvents : public AETest {
 protected:
  void SetUp() override {
    AETest::SetUp();
    // The globals outlive a test, so each one starts from cleared values.
    gSeen = Seen();
    gAnswer = noErr;
  }

  // An event to this process with a text as its direct object.
  static void MakeEvent(AEEventClass eventClass, AEEventID eventID, const char* text, AppleEvent* event) {
    Desc target;
    const ProcessSerialNumber self{0, kCurrentProcess};
    // A failed ASSERT returns from this helper only, not from the test that called it. The test
    // would go on with a null event and fail at its next check.
    ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target), noErr);
    ASSERT_EQ(AECreateAppleEvent(eventClass, eventID, &target, kAutoGenerateReturnID, kAnyTransactionID, event),
              noErr);
    ASSERT_EQ(AEPutParamPtr(event, keyDirectObject, typeChar, text, Size(strlen(text))), noErr);
  }
};

TEST_F(AEEvents, SentToOurselvesWaitsInTheQueueUntilProcessed) {
  Install('test', 'echo', Record);
  Desc event, reply;
  MakeEvent('test', 'echo', "hello", &event);
  ASSERT_EQ(AESend(&event, &reply, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), noErr);
  EXPECT_EQ(reply.descriptorType, typeNull);
  // AESend has returned, yet the handler has not run: the event is still in the queue.
  EXPECT_EQ(gSeen.calls, 0);

  EventRecord e;
  // A high-level event carries the event class in its message field. The handler runs only when
  // the record is given to AEProcessAppleEvent.
  ASSERT_TRUE(WaitNextEvent(everyEvent, &e, 0, nullptr));
  EXPECT_EQ(e.what, kHighLevelEvent);
  EXPECT_EQ(e.message, uintptr_t('test'));
  EXPECT_EQ(AEProcessAppleEvent(&e), noErr);
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.text, "hello");
}

TEST_F(AEEvents, WaitingForOurOwnReplyRunsTheHandlerAtOnce) {
  Install('test', 'echo', Record);
  Desc event, reply;
  MakeEvent('test', 'echo', "now", &event);
  ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, kAENormalPriority, 60, nullptr, nullptr), noErr);
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_EQ(TextParam(&reply, keyDirectObject), "got now");
  EXPECT_EQ(ErrorParam(&reply), 0);
  EXPECT_EQ(AttributeOf<AEEventID>(&reply, keyEventIDAttr, typeType), AEEventID(kAEAnswer));
  // The reply repeats the event's return ID, which is how a sender with several events open can
  // tell which one was answered.
  EXPECT_EQ(AttributeOf<AEReturnID>(&reply, keyReturnIDAttr, typeSInt32),
            AttributeOf<AEReturnID>(&event, keyReturnIDAttr, typeSInt32));

  // A handler's error travels in the reply; a missing handler is the send's error.
  gAnswer = fnfErr;
  Desc failed, unknown, noAnswer;
  // The send itself worked, so it returns noErr, and the handler's fnfErr has to be looked for in
  // the reply.
  ASSERT_EQ(AESend(&event, &failed, kAEWaitReply, kAENormalPriority, 60, nullptr, nullptr), noErr);
  EXPECT_EQ(ErrorParam(&failed), fnfErr);
  MakeEvent('test', 'none', "x", &unknown);
  EXPECT_EQ(AESend(&unknown, &noAnswer, kAEWaitReply, kAENormalPriority, 60, nullptr, nullptr),
            errAEEventNotHandled);
  // With no handler the error appears twice, as the result of the send and inside the reply.
  EXPECT_EQ(ErrorParam(&noAnswer), errAEEventNotHandled);
  // None of these sends went through the queue, so nothing is left there.
  EXPECT_EQ(Drain(), 0);
}

TEST_F(AEEvents, QueuedReplyArrivesAsAnAnswerEvent) {
  Install('test', 'echo', Record);
  // The answer is an event of the core class and needs a handler of its own. Without this line it
  // would come in and find none.
  Install(kCoreEventClass, kAEAnswer, Record);
  Desc event, reply;
  MakeEvent('test', 'echo', "later", &event);
  ASSERT_EQ(AESend(&event, &reply, kAEQueueReply, kAENormalPriority, 60, nullptr, nullptr), noErr);
  // Handling the first event puts its answer in the queue, so one Drain meets both. The text ends
  // as "got later", the answer's direct object.
  EXPECT_EQ(Drain(), 2);  // the event, then its answer
  EXPECT_EQ(gSeen.calls, 2);
  EXPECT_EQ(gSeen.eventID, AEEventID(kAEAnswer));
  EXPECT_EQ(gSeen.text, "got later");
}

TEST_F(AEEvents, SendsAreRefusedWithoutAUsableTarget) {
  Desc noTarget, reply, stranger, target;
  ASSERT_EQ(AECreateAppleEvent('test', 'echo', nullptr, kAutoGenerateReturnID, 0, &noTarget), noErr);
  EXPECT_EQ(AESend(&noTarget, &reply, kAENoReply, 0, 60, nullptr, nullptr), procNotFound);
  // This event has no target either, but the mode is looked at first: 0 names none of the reply
  // modes.
  EXPECT_EQ(AESend(&noTarget, &reply, 0, 0, 60, nullptr, nullptr), errAEUnknownSendMode);
  const ProcessSerialNumber gone{7, 1};
  ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &gone, sizeof gone, &target), noErr);
  ASSERT_EQ(AECreateAppleEvent('test', 'echo', &target, kAutoGenerateReturnID, 0, &stranger), noErr);
  EXPECT_EQ(AESend(&stranger, &reply, kAENoReply, 0, 60, nullptr, nullptr), procNotFound);
  // A process address is a valid descriptor but not an event, and is refused as such.
  EXPECT_EQ(AESend(&target, &reply, kAENoReply, 0, 60, nullptr, nullptr), errAENotAppleEvent);
}

// The order of choice is the exact pair, then the class with any ID, then any class with the ID,
// then the handler for everything. The pair 'clas', 'evid' fits all four handlers, and refCon 1
// shows that the exact one wins.
TEST_F(AEEvents, HandlerLookupFallsBackToWildcards) {
  Install('clas', 'evid', Record, 1);
  Install('clas', typeWildCard, Record, 2);
  Install(typeWildCard, 'evid', Record, 3);
  Install(typeWildCard, typeWildCard, Record, 4);
  struct Case {
    AEEventClass eventClass;
    AEEventID eventID;
    int32_t refCon;  // after removing the handlers of the earlier rows
  } cases[] = {
      {'clas', 'evid', 1},
      {'clas', 'othr', 2},
      {'othr', 'evid', 3},
      {'othr', 'othr', 4},
  };
  // All four handlers stay installed through the loop, so each row shows the most specific one
  // that fits.
  for (const Case& c : cases) {
    Desc event, reply;
    MakeEvent(c.eventClass, c.eventID, "", &event);
    ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, 0, 60, nullptr, nullptr), noErr);
    EXPECT_EQ(gSeen.refCon, c.refCon);
  }
  // The exact pair only, for getting and removing.
  AEEventHandlerProcPtr proc = nullptr;
  int32_t refCon = 0;
  // Sending 'clas', 'othr' reaches the wildcard handler, as the table showed, but looking it up
  // does not fall back.
  EXPECT_EQ(AEGetEventHandler('clas', 'othr', &proc, &refCon, false), errAEHandlerNotFound);
  ASSERT_EQ(AEGetEventHandler('clas', typeWildCard, &proc, &refCon, false), noErr);
  EXPECT_EQ(proc, Record);
  EXPECT_EQ(refCon, 2);
  auto other = [](const AppleEvent*, AppleEvent*, int32_t) -> OSErr { return noErr; };
  // Removing needs the very function that was installed, so a caller cannot take out another's
  // handler by naming the pair.
  EXPECT_EQ(AERemoveEventHandler('clas', 'evid', other, false), errAEHandlerNotFound);
  EXPECT_EQ(AERemoveEventHandler('clas', 'evid', Record, false), noErr);
  Desc event, reply;
  MakeEvent('clas', 'evid', "", &event);
  ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, 0, 60, nullptr, nullptr), noErr);
  // With the exact handler gone, two others still fit, and the class match (2) comes before the ID
  // match (3).
  EXPECT_EQ(gSeen.refCon, 2);
}

// Reads only the direct object and reports what 'miss' says then.
AEKeyword gMissed = 0;
OSErr ReadDirectOnly(const AppleEvent* event, AppleEvent*, int32_t) {
  // The text is not used; reading the parameter is what marks it as read.
  TextParam(event, keyDirectObject);
  gMissed = 0;
  OSErr err = AEGetAttributePtr(event, keyMissedKeywordAttr, typeKeyword, nullptr, &gMissed, 4, nullptr);
  // No such attribute means that nothing was missed, which is the good case here and must not
  // become the handler's error.
  return err == errAEDescNotFound ? OSErr(noErr) : err;
}

TEST_F(AEEvents, MissedKeywordNamesARequiredParameterLeftUnread) {
  Install('test', 'miss', ReadDirectOnly);
  Desc event, reply;
  MakeEvent('test', 'miss', "x", &event);
  ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, 0, 60, nullptr, nullptr), noErr);
  EXPECT_EQ(gMissed, 0u);  // everything read

  const int32_t n = 3;
  ASSERT_EQ(AEPutParamPtr(&event, 'numb', typeSInt32, &n, sizeof n), noErr);
  // The reply is filled anew by the next send, so the old one is disposed first or its data would
  // leak.
  AEDisposeDesc(&reply);
  ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, 0, 60, nullptr, nullptr), noErr);
  EXPECT_EQ(gMissed, AEKeyword('numb'));

  Desc optional;
  const AEKeyword numb = 'numb';
  // The attribute is a list of keywords that the handler may ignore. 'numb' is still there and
  // still unread, but it no longer counts as missed.
  ASSERT_EQ(AECreateList(nullptr, 0, false, &optional), noErr);
  ASSERT_EQ(AEPutPtr(&optional, 0, typeKeyword, &numb, 4), noErr);
  ASSERT_EQ(AEPutAttributeDesc(&event, keyOptionalKeywordAttr, &optional), noErr);
  AEDisposeDesc(&reply);
  ASSERT_EQ(AESend(&event, &reply, kAEWaitReply, 0, 60, nullptr, nullptr), noErr);
  EXPECT_EQ(gMissed, 0u);
}

TEST_F(AEEvents, HostCloseAndTerminationBecomeQuitEvents) {
  Install(kCoreEventClass, kAEQuitApplication, Record);
  host.RequestQuit();
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(gSeen.calls, 1);

  // Has to come before the signal: by default SIGTERM would end the test program itself.
  AEQuitOnTermination(true);
  raise(SIGTERM);
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(gSeen.calls, 2);
  EXPECT_EQ(gSeen.eventID, AEEventID(kAEQuitApplication));
  AEQuitOnTermination(false);
  struct sigaction now {};
  // Passing null for the new action only reads the present one, to show that the default was put
  // back.
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// The files of an 'odoc' event, as names.
std::vector<std::string> gOpened;
OSErr OpenDocuments(const AppleEvent* event, AppleEvent*, int32_t) {
  Desc list;
  int32_t count = 0;
  // Coercing to a list lets the loop below treat the direct object in one way.
  if (OSErr err = AEGetParamDesc(event, keyDirectObject, typeAEList, &list)) return err;
  AECountItems(&list, &count);
  for (int32_t i = 1; i <= count; ++i) {
    FSSpec spec;
    if (OSErr err = AEGetNthPtr(&list, i, typeFSS, nullptr, nullptr, &spec, sizeof spec, nullptr)) return err;
    gOpened.push_back(PText(spec.name));
  }
  return noErr;
}

TEST_F(AEEvents, LaunchEventComesFromTheArguments) {
  // Catches each core event that has no handler of its own. Open-documents events go to the exact
  // handler installed next.
  Install(kCoreEventClass, typeWildCard, Record);
  Install(kCoreEventClass, kAEOpenDocuments, OpenDocuments);
  ASSERT_EQ(AEPostLaunchEvent(0, nullptr), noErr);
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(gSeen.eventID, AEEventID(kAEOpenApplication));

  TempFolder dir;
  WriteFileBytes(dir.Path("a.pgn"), "x");
  WriteFileBytes(dir.Path("b.pgn"), "x");
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // Relative arguments are resolved against the current folder, so the test moves into the one
  // that holds a.pgn.
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  const std::string absolute = dir.Path("b.pgn");
  const char* files[] = {"a.pgn", "missing.pgn", absolute.c_str()};  // missing files are left out
  gOpened.clear();
  // An EXPECT, not an ASSERT, so that the test gets to the line that restores the folder even when
  // this fails.
  EXPECT_EQ(AEPostLaunchEvent(3, files), noErr);
  EXPECT_EQ(chdir(cwd), 0);
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(gOpened, (std::vector<std::string>{"a.pgn", "b.pgn"}));

  // A launcher's event comes as it was made; damage is refused.
  Desc init;
  MakeEvent('test', 'init', "start", &init);
  // Writes the event's flat data as two hex digits per byte, high half first: 0x4F becomes "4F".
  const std::string hex = [&] {
    std::vector<uint8_t> bytes(size_t(AEGetDescDataSize(&init)));
    AEGetDescData(&init, bytes.data(), Size(bytes.size()));
    std::string out;
    for (uint8_t b : bytes) out += "0123456789ABCDEF"[b >> 4], out += "0123456789ABCDEF"[b & 15];
    return out;
  }();
  Install('test', 'init', Record);
  const char* launched[] = {"--launch-event", hex.c_str()};
  ASSERT_EQ(AEPostLaunchEvent(2, launched), noErr);
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(gSeen.eventID, AEEventID('init'));
  EXPECT_EQ(gSeen.text, "start");
  // An odd number of digits, an event with its last byte gone, and characters that are not hex
  // digits. None of them may leave an event in the queue, as the Drain below confirms.
  for (std::string bad : {hex.substr(1), hex.substr(0, hex.size() - 2), std::string("zz") + hex}) {
    const char* damaged[] = {"--launch-event", bad.c_str()};
    EXPECT_NE(AEPostLaunchEvent(2, damaged), noErr);
  }
  EXPECT_EQ(Drain(), 0);
}

TEST_F(AEEvents, ComingToTheFrontRaisesTheHostWindow) {
  const ProcessSerialNumber current{0, kCurrentProcess};
  EXPECT_EQ(SetFrontProcess(&current), noErr);
  EXPECT_EQ(host.Raises(), 1);
  EXPECT_EQ(AEInteractWithUser(60, nullptr, nullptr), noErr);  // always granted
  EXPECT_EQ(host.Raises(), 2);
  Desc activate, reply;
  MakeEvent(kAEMiscStandards, kAEActivate, "", &activate);  // what another copy sends
  ASSERT_EQ(AESend(&activate, &reply, kAENoReply, 0, 60, nullptr, nullptr), noErr);
  // The window comes forward when the event is handled. This test installs no handler for it, so
  // the toolbox does the work itself.
  EXPECT_EQ(Drain(), 1);
  EXPECT_EQ(host.Raises(), 3);
}

}  // namespace
