// Apple events through the switchboard's handler: the core events, errors
// going back to the sender, and events that nobody answers.
#include <cstring>

#include "AppTestSupport.h"
#include "framework/CClipboard.h"
#include "foundation/Failure.h"
#include "framework/CAppleEvent.h"
#include "framework/CDesktop.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/processes/Processes.h"

namespace {

// A descriptor that disposes itself.
struct Desc : AEDesc {
  // Starting from a null descriptor makes the destructor harmless when the event or list was never
  // created.
  Desc() : AEDesc{typeNull, nullptr} {}
  ~Desc() { AEDisposeDesc(this); }
  // A copy would hold the same data handle, and both destructors would dispose it.
  Desc(const Desc&) = delete;
  Desc& operator=(const Desc&) = delete;
};

// Answers everything that reaches it with a failure.
class Failing : public CBureaucrat {
  // Once it is the gopher it receives events before the application does, which lets a test raise
  // a failure in the middle of handling one.
  DECLARE_CLASS(Failing)

 public:
  void DoAppleEvent(CAppleEvent*) override { Failure(fnfErr, 0); }
};
REGISTER_CLASS(Failing, CBureaucrat);

class AppleEventsTest : public AppTest {
 protected:
  // An event to this program.
  static void Make(AEEventClass eventClass, AEEventID eventID, AppleEvent* event) {
    // The event is addressed to the current process. An ASSERT that fails here returns from this
    // helper only, so the calling test runs on with an event that was not made.
    Desc target;
    const ProcessSerialNumber self{0, kCurrentProcess};
    ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target), noErr);
    ASSERT_EQ(AECreateAppleEvent(eventClass, eventID, &target, kAutoGenerateReturnID, kAnyTransactionID, event),
              noErr);
  }
  // A list of files as the direct object.
  static void PutFiles(AppleEvent* event, std::initializer_list<const char*> names) {
    Desc list;
    ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
    for (const char* name : names) {
      // Only the name is filled in; volume and folder stay zero, which is enough because the test
      // application logs the name and opens no file.
      FSSpec spec{};
      spec.name[0] = uint8_t(std::strlen(name));
      std::memcpy(spec.name + 1, name, spec.name[0]);
      // Index 0 appends to the list, so the files keep the order of the names.
      ASSERT_EQ(AEPutPtr(&list, 0, typeFSS, &spec, sizeof spec), noErr);
    }
    ASSERT_EQ(AEPutParamDesc(event, keyDirectObject, &list), noErr);
  }
  // Sends the event and waits: the handler runs at once. The error the
  // sender gets (an event left unhandled fails the send itself), 0 when
  // none.
  static int16_t Send(const AppleEvent* event) {
    Desc reply;
    // An error can come back in two ways: as the result of the send, or as a parameter in the
    // reply.
    if (OSErr sent = AESend(event, &reply, kAEWaitReply, kAENormalPriority, 60, nullptr, nullptr)) return sent;
    int16_t err = 0;
    // The result is ignored on purpose: without an error parameter err keeps its 0, which means
    // success.
    AEGetParamPtr(&reply, keyErrorNumber, typeSInt16, nullptr, &err, sizeof err, nullptr);
    return err;
  }
};

TEST_F(AppleEventsTest, OpenApplicationMakesADocument) {
  Desc event;
  Make(kCoreEventClass, kAEOpenApplication, &event);
  EXPECT_EQ(Send(&event), 0);
  EXPECT_EQ(app->documents, 1);

  // A parameter the sender required and nobody read: not handled.
  Desc extra;
  Make(kCoreEventClass, kAEOpenApplication, &extra);
  ASSERT_EQ(AEPutParamPtr(&extra, 'xtra', typeChar, "x", 1), noErr);
  EXPECT_EQ(Send(&extra), errAEEventNotHandled);
  // The count has not moved, so the refused event made no document before the leftover parameter
  // was noticed.
  EXPECT_EQ(app->documents, 1);
}

TEST_F(AppleEventsTest, OpenAndPrintDocumentsTakeEachFile) {
  Desc none;
  Make(kCoreEventClass, kAEOpenDocuments, &none);
  // An empty list is a valid request: it succeeds and opens nothing.
  PutFiles(&none, {});
  EXPECT_EQ(Send(&none), 0);
  EXPECT_TRUE(app->log.empty());

  Desc open;
  Make(kCoreEventClass, kAEOpenDocuments, &open);
  PutFiles(&open, {"One", "Two"});
  EXPECT_EQ(Send(&open), 0);
  EXPECT_EQ(app->log, (std::vector<std::string>{"app:open One", "app:open Two"}));

  app->log.clear();
  Desc print;
  Make(kCoreEventClass, kAEPrintDocuments, &print);
  PutFiles(&print, {"Three", "Four"});
  // Each file is opened, printed and closed before the next is opened. Command 9 is logged by the
  // document and then by the application, while command 4 stops at the document, which closes.
  EXPECT_EQ(Send(&print), 0);
  // Print goes up the chain: these documents have no printer.
  EXPECT_EQ(app->log, (std::vector<std::string>{"app:open Three", "Three:command 9", "app:command 9",
                                                "Three:command 4", "Three:closed", "app:open Four",
                                                "Four:command 9", "app:command 9", "Four:command 4",
                                                "Four:closed"}));
}

TEST_F(AppleEventsTest, AFileThatCannotBeReadFailsTheWholeEvent) {
  Desc event;
  Make(kCoreEventClass, kAEOpenDocuments, &event);
  Desc list;
  ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
  // The bad entry is the third of five. The empty log shows that the whole list is read before the
  // first file is opened; otherwise two documents would already exist when the coercion fails.
  for (int i = 1; i <= 5; ++i) {
    FSSpec spec{};
    int16_t number = int16_t(i);
    if (i == 3)
      ASSERT_EQ(AEPutPtr(&list, 0, typeSInt16, &number, sizeof number), noErr);  // no file
    else
      ASSERT_EQ(AEPutPtr(&list, 0, typeFSS, &spec, sizeof spec), noErr);
  }
  ASSERT_EQ(AEPutParamDesc(&event, keyDirectObject, &list), noErr);
  EXPECT_EQ(Send(&event), errAECoercionFail);
  EXPECT_TRUE(app->log.empty()) << "nothing opened";
}

TEST_F(AppleEventsTest, QuitClosesTheWindowsAndEndsTheLoop) {
  NewDocument("doc");
  Desc event;
  Make(kCoreEventClass, kAEQuitApplication, &event);
  EXPECT_EQ(Send(&event), 0);
  EXPECT_FALSE(app->running);
  // The clipboard's window is hidden rather than closed, so it still counts after the document has
  // gone.
  EXPECT_EQ(gDesktop->NumWindows(), 1);  // the clipboard's, hidden
  EXPECT_FALSE(gClipboard->GetWindow()->IsVisible());
}

TEST_F(AppleEventsTest, TheHostsQuitRequestEndsTheRun) {
  host.ScriptWait(2);
  // The request is queued before Run, which returns only when something ends the loop.
  host.RequestQuit();
  app->Run();
  EXPECT_FALSE(app->running);
  EXPECT_EQ(app->GetPhase(), 2);
}

TEST_F(AppleEventsTest, FailuresAndUnansweredEventsGoBackToTheSender) {
  Desc unknown;
  // No object in the chain knows this class and ID, so the error result stays at its starting
  // value and reaches the sender.
  Make('zzzz', 'what', &unknown);
  EXPECT_EQ(Send(&unknown), errAEEventNotHandled);

  auto* failing = new Failing;
  failing->IBureaucrat(app);
  ASSERT_TRUE(failing->BecomeGopher(true));
  Desc event;
  Make(kCoreEventClass, kAEOpenApplication, &event);
  EXPECT_EQ(Send(&event), fnfErr);
  // A failure inside an event belongs to the sender, so it travels back as fnfErr in the reply
  // instead of raising an alert.
  EXPECT_TRUE(ScriptedAlerts::log.empty()) << "nothing is shown";
  failing->Dispose();
}

TEST_F(AppleEventsTest, AnEventAsksToInteractOnce) {
  Desc event;
  Make(kCoreEventClass, kAEOpenApplication, &event);
  AEDesc reply{typeNull, nullptr};
  // The object is packaged by hand and never dispatched, so its first state can be seen: the
  // result is "not handled" until something handles the event.
  auto* object = app->PackageAppleEvent(&event, &reply, 0, kCoreEventClass, kAEOpenApplication);
  EXPECT_EQ(object->GetErrorResult(), errAEEventNotHandled);
  EXPECT_EQ(object->RequestInteraction(60), noErr);
  EXPECT_TRUE(object->interacted);
  // A second request succeeds as well, with the interacted flag already set by the first.
  EXPECT_EQ(object->RequestInteraction(60), noErr);
  object->Dispose();
}

}  // namespace
