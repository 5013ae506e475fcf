// Apple events at the application: engine replies reach the game that waits
// for them and no other; replies for a game that is gone are dropped; UCI
// lines go by engine; requests to the program as an engine are logged and
// answered; only processes of the same user are answered at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppSession.h"
#include "app/CGameDoc.h"
#include "framework/CDisplayText.h"
#include "chess/CChessObj.h"
#include "chess/CSearchObj.h"
#include "framework/CAbstractText.h"
#include "framework/CAppleEvent.h"
#include "framework/CWASTEText.h"
#include "foundation/Logging.h"
#include "toolbox/appleevents/AEPorts.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/processes/Processes.h"

namespace {

constexpr AEKeyword kStatusID = 'stat', kAnswerID = 'ansr';

// A game document that records the replies it is given.
class RecordingGameDoc : public CGameDoc {
 public:
  std::vector<std::string>* log = nullptr;
  const char* name = "";
  void DoSearchResponseEvent(uint32_t eventID, char* text) override {
    char entry[300];
    std::snprintf(entry, sizeof entry, "%s %c%c%c%c %s", name, char(eventID >> 24), char(eventID >> 16),
                  char(eventID >> 8), char(eventID), text);
    log->push_back(entry);
  }
};

class AppleEventsTest : public testing::Test {
 protected:
  TempHome home;
  AppSession session{home};
  std::vector<std::string> log;

  void SetUp() override { session.Start(); }

  RecordingGameDoc* NewGame(const char* name, int32_t waitingFor, CSearchObj* engine) {
    auto* doc = new RecordingGameDoc;
    doc->IGameDoc(session.app, false);
    doc->OpenFile(nullptr);
    doc->log = &log;
    doc->name = name;
    doc->itsGame->pendingSearch = waitingFor;
    doc->itsGame->activeEngine = engine;
    return doc;
  }

  // Gives the application an engine reply: 'CHES' 'stat' with the id as
  // attribute '-id-', 'aevt' 'ansr' with it as parameter 'rtid'; id 0 for
  // none. Its result.
  int16_t Reply(AEEventID eventID, int32_t id, const char* text, AEEventClass eventClass = 0) {
    if (!eventClass) eventClass = eventID == kStatusID ? 'CHES' : 'aevt';
    AppleEvent event{typeNull, nullptr}, reply{typeNull, nullptr};
    AEAddressDesc self{typeNull, nullptr};
    const ProcessSerialNumber current{0, kCurrentProcess};
    EXPECT_EQ(AECreateDesc(typeProcessSerialNumber, &current, sizeof current, &self), noErr);
    EXPECT_EQ(AECreateAppleEvent(eventClass, eventID, &self, kAutoGenerateReturnID, kAnyTransactionID, &event), noErr);
    EXPECT_EQ(AECreateAppleEvent('aevt', 'ansr', &self, kAutoGenerateReturnID, kAnyTransactionID, &reply), noErr);
    OSErr err = noErr;
    if (id && eventID == kStatusID) err = AEPutAttributePtr(&event, '-id-', 'long', &id, sizeof id);
    if (id && eventID == kAnswerID) err = AEPutParamPtr(&event, 'rtid', 'long', &id, sizeof id);
    if (text && !err) err = AEPutParamPtr(&event, keyDirectObject, typeChar, text, Size(std::strlen(text)));
    EXPECT_EQ(err, noErr);
    CAppleEvent* wrapped = session.app->PackageAppleEvent(&event, &reply, 0, eventClass, eventID);
    session.app->DoAppleEvent(wrapped);
    const int16_t result = wrapped->GetErrorResult();
    wrapped->Dispose();
    AEDisposeDesc(&event);
    AEDisposeDesc(&reply);
    AEDisposeDesc(&self);
    return result;
  }
};

TEST_F(AppleEventsTest, EachReplyReachesTheGameWaitingForItsRequest) {
  RecordingGameDoc* first = NewGame("first", 11, nullptr);
  NewGame("second", 22, nullptr);
  EXPECT_EQ(Reply(kStatusID, 22, "depth 12 e4"), noErr);
  EXPECT_EQ(Reply(kStatusID, 11, "depth 9 d4"), noErr);
  EXPECT_EQ(Reply(kAnswerID, 22, "e2e4"), noErr);
  EXPECT_EQ(log, (std::vector<std::string>{"second stat depth 12 e4", "first stat depth 9 d4", "second ansr e2e4"}));

  // The game is closed: its answer finds nobody and is dropped.
  EXPECT_TRUE(first->Close(false));
  log.clear();
  EXPECT_EQ(Reply(kAnswerID, 11, "d2d4"), noErr);
  EXPECT_TRUE(log.empty());
}

TEST_F(AppleEventsTest, AReplyWithoutItsIdOrTextIsRefused) {
  NewGame("game", 11, nullptr);
  EXPECT_NE(Reply(kStatusID, 0, "depth 1"), noErr);
  EXPECT_NE(Reply(kAnswerID, 11, nullptr), noErr);
  EXPECT_TRUE(log.empty());
}

TEST_F(AppleEventsTest, UCILinesGoToTheGameWhoseEngineSentThem) {
  CSearchObj* engines[2] = {reinterpret_cast<CSearchObj*>(&log), reinterpret_cast<CSearchObj*>(&session)};
  RecordingGameDoc* a = NewGame("a", -1, engines[0]);
  RecordingGameDoc* b = NewGame("b", -1, engines[1]);
  char line[] = "info depth 3";
  session.app->DoUCIEvent(kStatusID, line, reinterpret_cast<CObject*>(engines[1]));
  session.app->DoUCIEvent(kAnswerID, line, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"b stat info depth 3"});
  a->itsGame->activeEngine = b->itsGame->activeEngine = nullptr;
}

TEST_F(AppleEventsTest, ARequestToTheProgramAsAnEngineIsLoggedAndAnswered) {
  EXPECT_EQ(Reply('init', 0, "", 'CHES'), noErr);
  EXPECT_EQ(Reply('disp', 0, "", 'CHES'), noErr);
  Handle text = gPlayLog->TextPane()->GetTextHandle();
  const std::string logged(*text, size_t(GetHandleSize(text)));
  EXPECT_NE(logged.find("Received 'CHES' / 'init'"), std::string::npos) << logged;
}

TEST(AppleEventsServerTest, OnlyProcessesOfTheSameUserAreAnswered) {
  EXPECT_TRUE(PeerAllowed(getuid(), getpid()));
  EXPECT_FALSE(PeerAllowed(getuid() + 1, getpid()));
  EXPECT_FALSE(PeerAllowed(getuid(), 0));
}

}  // namespace
