/*
 * Tests the Apple event link between the program and an engine from both ends. The CHESEvents
 * tests launch or start a peer process, address it by process number, send requests through
 * SendMessage and pump events until a search answer arrives. The CHESServer tests hand events to
 * DoCHESEvent or call ChessAction in this process, so the replies and the log can be checked
 * without a second program. Expected positions and moves are worked out here with the chess code
 * itself. Hooks, tables and the return id are globals, so what a test sets must be put back.
 */
#include "chess/CHESEvents.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "AETestSupport.h"
#include "EndgameTestSupport.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "chess/CSearchObj.h"
#include "chess/EngineHooks.h"
#include "chess/HeaderFormat.h"
#include "chess/ParseSetup.h"
#include "chess/Search.h"
#include "foundation/AppFolders.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "toolbox/processes/Process.h"

namespace {

// Polls every 10 milliseconds. The condition is tried before the clock is looked at, so one that
// already holds succeeds without a wait.
bool Eventually(const std::function<bool()>& done, int seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Counts by signature rather than by process, so it shows whether a launch brought up a second
// engine.
int EnginesRunning() {
  int count = 0;
  for (const PortEntry& port : LivePorts()) count += port.signature == 'VXCE';
  return count;
}

// A process just started has no port yet, and events cannot reach it until it has one. Tests that
// start the peer themselves wait for this before they address it.
bool Listens(pid_t pid) {
  for (const PortEntry& port : LivePorts())
    if (port.pid == pid) return true;
  return false;
}

// Signal 0 delivers nothing and merely asks whether the process exists. A child that has exited
// but has not been waited for still exists, so this stays false until it is reaped.
bool Ended(pid_t pid) { return kill(pid, 0) != 0; }

// Collects what log_printf writes into the play log while it lives.
class PlayLogCapture {
 public:
  PlayLogCapture() : hooks_(gTextWindowHooks), window_(gPlayLog) {
    Text().clear();
    // The hook is a plain function pointer, so the lambda can capture nothing. That is why the
    // text lives in a static reached through Text().
    gTextWindowHooks.appendStyleText = [](CDisplayText*, const char* text, int32_t length) {
      Text().append(text, size_t(length));
    };
    // The string's address serves as the window pointer. The hook above ignores that argument and
    // writes to Text() directly.
    gPlayLog = reinterpret_cast<CDisplayText*>(&Text());
  }
  ~PlayLogCapture() {
    gTextWindowHooks = hooks_;
    gPlayLog = window_;
  }
  // A copy would put the saved hooks back a second time, possibly over those of a later capture.
  PlayLogCapture(const PlayLogCapture&) = delete;
  PlayLogCapture& operator=(const PlayLogCapture&) = delete;
  // One string is shared by every capture, which is why the constructor clears it.
  static std::string& Text() {
    static std::string text;
    return text;
  }

 private:
  TextWindowHooks hooks_;
  CDisplayText* window_;
};

int32_t gAnswerID = 0;
std::string gAnswerText;
// Installed as the handler for answer events. It keeps the id with the text, so SearchAnswer can
// tell the answer it waits for from an earlier one.
OSErr TakeAnswer(const AppleEvent* event, AppleEvent*, int32_t) {
  gAnswerID = AttributeOf<AEReturnID>(event, keyReturnIDAttr, typeSInt32);
  gAnswerText = TextParam(event, keyDirectObject);
  return noErr;
}

// The position after `moves` (or of `setup`) in the slash form.
std::string SlashForm(const char* moves, const char* setup = nullptr) {
  CChessObj* game = new CChessObj;
  if (setup) {
    Board start;
    int32_t pos = 0;
    EXPECT_TRUE(ParseSetup(setup, int32_t(std::strlen(setup)), &pos, &start));
    game->SetBoard(&start);
  }
  char word[16];
  // Reads one word of at most 15 characters, then finds it again from p to step past it: with "e4
  // e5", p moves on to " e5". The loop ends when no word is left.
  for (const char* p = moves; std::sscanf(p, "%15s", word) == 1; p = std::strstr(p, word) + std::strlen(word)) {
    MoveErr err;
    game->MakeMove(game->GetChMove(word, &err));
  }
  Board board;
  game->GetBoard(&board);
  game->PrepNotation();
  char text[kSetupTextMax];
  FormatSetup(text, &board, 1);
  game->Dispose();
  return text;
}

// The built-in engine's move in `setup`, found here.
std::string TableMove(const char* setup) {
  UseTables(TablesDir());
  CChessObj* game = new CChessObj;
  Board start;
  int32_t pos = 0;
  EXPECT_TRUE(ParseSetup(setup, int32_t(std::strlen(setup)), &pos, &start));
  game->SetBoard(&start);
  // search() takes no game, so the position has to be handed to the engine's own state first.
  game->PrepEngine();
  EXPECT_EQ(useEndgameTables(), 1);
  // Turned into text by the game, since the tests compare it with the text an engine sends back.
  const std::string move = game->PutChMove(search());
  game->Dispose();
  UseTables("");
  return move;
}

FSSpec PeerSpec(const char* path = VYX_CHES_PEER) {
  FSSpec spec{};
  EXPECT_EQ(FSPathMakeFSSpec(path, &spec), noErr);
  return spec;
}

class CHESEvents : public AETest {
 protected:
  PortFolder ports;
  Desc target;
  // Starts with a word no test expects, so a check for an empty reply fails if nothing was
  // written.
  char reply[kCHESReplyMax + 1] = "unread";

  // The base class sets up first, then the handler is installed and the last answer forgotten, so
  // an answer from an earlier test cannot match.
  void SetUp() override {
    AETest::SetUp();
    Install(kCoreEventClass, kAEAnswer, TakeAnswer);
    gAnswerID = 0;
    gAnswerText.clear();
  }
  // The idle hook and the return id are globals that tests change through their requests, so both
  // are cleared before the base class takes its part down.
  void TearDown() override {
    gAEIdleProc = nullptr;
    gReturnID = 0;
    AETest::TearDown();
  }

  void Address(const ProcessSerialNumber& psn) {
    // Setting a new address replaces the old one, so the old descriptor is disposed first.
    // CHESServer and the tests can therefore address as often as they need.
    AEDisposeDesc(&target);
    ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &psn, sizeof psn, &target), noErr);
  }
  void Address(pid_t pid) { Address(ProcessSerialNumber{kProcessIDHigh, uint32_t(pid)}); }

  OSErr Send(uint32_t message, const char* text, char* into) {
    // SendMessage wants writable text, hence the copy. A null text is passed on as null, because a
    // request without text differs from one with an empty text.
    std::string copy = text ? text : "";
    return SendMessage(&target, message, text ? copy.data() : nullptr, into);
  }

  // A request that the transport sends without waiting, asked with a wait.
  std::string Ask(AEEventClass eventClass, AEEventID eventID, AEKeyword keyword = keyDirectObject) {
    Desc event, answer;
    EXPECT_EQ(AECreateAppleEvent(eventClass, eventID, &target, kAutoGenerateReturnID, 0, &event), noErr);
    // The wait is counted in ticks of a sixtieth of a second, so 600 is ten seconds.
    EXPECT_EQ(AESend(&event, &answer, kAEWaitReply, kAENormalPriority, 600, nullptr, nullptr), noErr);
    if (keyword == keyDirectObject) return TextParam(&answer, keyword);
    // Stays -1 if the reply has no such number, which matches none of the counts the tests expect.
    int32_t number = -1;
    AEGetParamPtr(&answer, keyword, typeSInt32, nullptr, &number, sizeof number, nullptr);
    return std::to_string(number);
  }
  std::string Position() { return Ask('CHES', 'gtbd'); }

  // The answer to the search request last sent.
  std::string SearchAnswer() {
    // Read before events are handled, so the wait is for the request sent last even if a handler
    // changes the global.
    const int32_t id = gReturnID;
    EXPECT_NE(id, 0);
    EXPECT_TRUE(Eventually([&] {
      EventRecord e;
      // Handling the event is what runs TakeAnswer. Without this call the answer would stay in the
      // queue and the wait would run out.
      if (WaitNextEvent(highLevelEventMask, &e, 1, nullptr)) AEProcessAppleEvent(&e);
      return gAnswerID == id;
    }));
    return gAnswerText;
  }
};

constexpr const char* kQueenEnding = "7k/8/5K2/8/8/8/8/6Q1 w - - 0 1";

TEST_F(CHESEvents, LaunchedEngineCarriesOutEachRequest) {
  FSSpec app = PeerSpec();
  ProcessSerialNumber psn{};
  // Starts as the opposite of what is expected, so the check below shows that LaunchApp wrote it.
  Boolean wasRunning = true;
  ASSERT_EQ(LaunchApp(&app, false, &psn, &wasRunning), noErr);
  EXPECT_FALSE(wasRunning);
  const pid_t pid = pid_t(psn.lowLongOfPSN);
  Address(psn);

  // The launch event made the game object; numbers and "…" are skipped.
  EXPECT_EQ(Send('move', "1 e4 1\xC9 e5 2 Nf3", reply), noErr);
  EXPECT_STREQ(reply, "");
  EXPECT_EQ(Position(), SlashForm("e4 e5 Nf3"));
  // Sent with no reply buffer, so the call does not wait for the engine and the position has to be
  // polled. Two of the three plies are taken back, which leaves e4.
  EXPECT_EQ(Send('back', "2", nullptr), noErr);
  EXPECT_TRUE(Eventually([&] { return Position() == SlashForm("e4"); }));

  const std::string setup = SlashForm("", kQueenEnding);
  EXPECT_EQ(Send('stbd', setup.c_str(), reply), noErr);
  EXPECT_EQ(Position(), setup);
  // The search has no reply buffer either: the move comes later as an event of its own, which
  // SearchAnswer collects.
  EXPECT_EQ(Send('srch', "", nullptr), noErr);
  EXPECT_EQ(SearchAnswer(), TableMove(kQueenEnding));
  EXPECT_EQ(Send('canc', nullptr, reply), noErr);
  // Cancelling clears the id, so no answer is awaited any longer.
  EXPECT_EQ(gReturnID, 0);
  EXPECT_EQ(Send('newg', nullptr, reply), noErr);
  EXPECT_EQ(Position(), SlashForm(""));

  // Without the game object every request does nothing.
  EXPECT_EQ(Send('disp', nullptr, nullptr), noErr);
  // Without a game object the position comes back empty, which is how the test sees that the
  // request has been carried out.
  EXPECT_TRUE(Eventually([&] { return Position().empty(); }));
  EXPECT_EQ(Send('move', "e4", reply), noErr);
  EXPECT_EQ(Position(), "");

  EXPECT_EQ(Send(kAEQuitApplication, nullptr, nullptr), noErr);
  EXPECT_TRUE(Eventually([&] { return Ended(pid); }));
}

// The engine is started by hand, so LaunchApp must find the running process and report its number.
// The count of engines stays at 1 through every case.
TEST_F(CHESEvents, RunningEngineIsFoundNotLaunched) {
  ChildProcess engine;
  ASSERT_TRUE(engine.Start(VYX_CHES_PEER, {}));
  ASSERT_TRUE(Eventually([&] { return Listens(engine.Pid()); }));
  Address(engine.Pid());
  // Found through a link to it too; brought forward only when asked.
  const std::string link = TestTempDir() + "/engine link";
  ASSERT_EQ(symlink(VYX_CHES_PEER, link.c_str()), 0);
  FSSpec app = PeerSpec(), alias = PeerSpec(link.c_str());
  const struct {
    FSSpec* spec;
    Boolean toFront;
    const char* raises;
  } cases[] = {{&app, false, "0"}, {&alias, false, "0"}, {&app, true, "1"}};
  for (const auto& c : cases) {
    ProcessSerialNumber psn{};
    Boolean wasRunning = false;
    EXPECT_EQ(LaunchApp(c.spec, c.toFront, &psn, &wasRunning), noErr);
    EXPECT_TRUE(wasRunning);
    EXPECT_EQ(psn.lowLongOfPSN, uint32_t(engine.Pid()));
    // The peer's count of being brought forward adds up over the cases: 0, 0, then 1. It is polled
    // because the request to come forward may arrive after LaunchApp returns.
    EXPECT_TRUE(Eventually([&] { return Ask('test', 'frnt', 'numb') == c.raises; }));
    EXPECT_EQ(EnginesRunning(), 1);
  }

  // It got no 'init': it has no game object.
  EXPECT_EQ(Send('stbd', SlashForm("", kQueenEnding).c_str(), reply), noErr);
  EXPECT_EQ(Send('srch', "", nullptr), noErr);
  // An answer event still comes, with an empty text. SearchAnswer would fail if there were none.
  EXPECT_EQ(SearchAnswer(), "");
  EXPECT_EQ(Position(), "");

  // Events handed to it directly; it comes forward unless told not to.
  ProcessSerialNumber psn{kProcessIDHigh, uint32_t(engine.Pid())};
  // An array rather than a literal, since the call takes writable text.
  char e4[] = "e4";
  EXPECT_EQ(LaunchAppWithEventAndString(true, &app, &psn, 'CHES', 'init', keyDirectObject, nullptr, 0,
                                        launchDontSwitch),
            noErr);
  EXPECT_TRUE(Eventually([&] { return Position() == SlashForm(""); }));
  EXPECT_EQ(LaunchAppWithEventAndString(true, &app, &psn, 'CHES', 'move', keyDirectObject, e4, 0, 0), noErr);
  // Sent without launchDontSwitch, so the count goes from 1 to 2. The 'init' before it had the
  // flag and added nothing.
  EXPECT_TRUE(Eventually([&] { return Ask('test', 'frnt', 'numb') == "2"; }));
  EXPECT_EQ(Position(), SlashForm("e4"));
  EXPECT_EQ(Send(kAEQuitApplication, nullptr, nullptr), noErr);
  EXPECT_EQ(engine.Wait(5000), 0);
}

TEST_F(CHESEvents, RepliesAreCutAndSendErrorsLogged) {
  ChildProcess engine;
  ASSERT_TRUE(engine.Start(VYX_CHES_PEER, {"--echo"}));
  ASSERT_TRUE(Eventually([&] { return Listens(engine.Pid()); }));
  Address(engine.Pid());
  PlayLogCapture log;

  // Longer than a reply can hold: of the 300 characters echoed, 255 are kept.
  const std::string longText(300, 'x');
  EXPECT_EQ(Send('move', longText.c_str(), reply), noErr);
  EXPECT_EQ(reply, longText.substr(0, 255));
  EXPECT_EQ(Send('move', longText.c_str(), nullptr), noErr);
  // A refusal is the engine object's to judge.
  EXPECT_EQ(Send('stbd', "error: no such position", reply), noErr);
  EXPECT_STREQ(reply, "error: no such position");
  EXPECT_NE(log.Text().find("Sending 'stbd' \"error: no such position\"\n"
                            "Received reply \"error: no such position\"\n\n"),
            std::string::npos);

  // An engine that does not answer: the wait ends, running the idle hook.
  static int idleCalls;
  idleCalls = 0;
  // The count is never below 0 here, so the hook returns false and lets the wait go on until it
  // times out.
  gAEIdleProc = [](EventRecord*, int32_t*, RgnHandle*) -> Boolean { return ++idleCalls < 0; };
  // A stopped process keeps its port, so the event can be sent but no answer comes. That gives a
  // timeout rather than a missing process.
  kill(engine.Pid(), SIGSTOP);
  EXPECT_EQ(Send('canc', nullptr, reply), errAETimeout);
  // Woken again, since the next request needs a running engine.
  kill(engine.Pid(), SIGCONT);
  EXPECT_GT(idleCalls, 0);
  EXPECT_NE(log.Text().find("Sending 'canc'\nSend error:-1712 (Timeout - engine not responding)\n"),
            std::string::npos);

  // One that ends before it answers, and one that is gone.
  EXPECT_EQ(Send('move', "exit", reply), connectionInvalid);
  // Waiting reaps the child and confirms a normal exit before the next request is sent to the same
  // number.
  EXPECT_EQ(engine.Wait(5000), 0);
  EXPECT_EQ(Send('newg', nullptr, reply), procNotFound);
  EXPECT_NE(log.Text().find("Send error:-609\n"), std::string::npos);
  EXPECT_NE(log.Text().find("Send error:-600 (Can't find engine to launch)\n"), std::string::npos);
  // Cleared so the whole log can be compared: a quit request that finds no engine returns the
  // error but logs no error line.
  log.Text().clear();
  EXPECT_EQ(Send(kAEQuitApplication, nullptr, nullptr), procNotFound);
  EXPECT_EQ(log.Text(), "Sending quit\n");
}

TEST_F(CHESEvents, SendErrorLines) {
  PlayLogCapture log;
  // Three codes have an explanation after the number; the last shows that any other is logged as
  // the bare number.
  const struct {
    OSErr err;
    const char* line;
  } cases[] = {
      {errAEDescNotFound, "Send error:-1701 (Engine doesn't understand message)\n"},
      {procNotFound, "Send error:-600 (Can't find engine to launch)\n"},
      {errAETimeout, "Send error:-1712 (Timeout - engine not responding)\n"},
      {errAEEventNotHandled, "Send error:-1708\n"},
  };
  for (const auto& c : cases) {
    log.Text().clear();
    LogSendError(c.err);
    EXPECT_EQ(log.Text(), c.line);
  }
}

TEST_F(CHESEvents, LaunchFailureRaisesTheLaunchError) {
  FSSpec missing{};
  // A missing file still gives a usable FSSpec along with fnfErr, and that spec is what LaunchApp
  // is asked to open.
  EXPECT_EQ(FSPathMakeFSSpec((TestTempDir() + "/no engine").c_str(), &missing), fnfErr);
  ProcessSerialNumber psn{};
  Boolean wasRunning = true;
  int16_t caught = 0;
  // The failure is raised rather than returned, so caught keeps its 0 unless the CATCH part runs.
  TRY { LaunchApp(&missing, false, &psn, &wasRunning); }
  CATCH(code) { caught = code; }
  ENDTRY
  EXPECT_EQ(caught, fnfErr);
}

TEST_F(CHESEvents, IdleAndFilterHandOverToTheirHooks) {
  EventRecord e{};
  int32_t sleep = 0;
  RgnHandle mouseRgn = nullptr;
  // With no hook set, the idle procedure returns false and so does not end the wait, and the
  // filter accepts every event.
  EXPECT_FALSE(AEIdleProc(&e, &sleep, &mouseRgn));
  EXPECT_TRUE(AEFilterProc(&e, 1, 0, nullptr));
  gAEIdleProc = [](EventRecord*, int32_t*, RgnHandle*) -> Boolean { return true; };
  gAEFilterProc = [](EventRecord*, int32_t returnID, int32_t, const AEDesc*) -> Boolean { return returnID == 7; };
  EXPECT_TRUE(AEIdleProc(&e, &sleep, &mouseRgn));
  EXPECT_FALSE(AEFilterProc(&e, 1, 0, nullptr));
  EXPECT_TRUE(AEFilterProc(&e, 7, 0, nullptr));
  // TearDown clears the idle hook but not this one, so it has to be reset here.
  gAEFilterProc = nullptr;
}

// The server side, handed events in this process.
class CHESServer : public CHESEvents {
 protected:
  void SetUp() override {
    CHESEvents::SetUp();
    // The target is this process itself, so the events built by Serve have a valid address
    // although they are never sent.
    Address(ProcessSerialNumber{0, kCurrentProcess});
    Act('init');
  }
  // The game object is disposed of before the base class takes down the event support.
  void TearDown() override {
    Act('disp');
    CHESEvents::TearDown();
  }
  // Calls the action directly, without an event. Its answer is left in the fixture's reply buffer,
  // so each call overwrites the one before.
  void Act(int32_t message, const char* text = "") {
    std::string copy = text;
    ChessAction(message, copy.data(), reply);
  }
  // DoCHESEvent's result for a request; its reply text in `answer`.
  OSErr Serve(AEEventID request, const std::string* text, std::string* answer = nullptr,
              int32_t* returnID = nullptr) {
    Desc event, replyEvent;
    EXPECT_EQ(AECreateAppleEvent('CHES', request, &target, kAutoGenerateReturnID, 0, &event), noErr);
    if (text) {
      EXPECT_EQ(AEPutParamPtr(&event, keyDirectObject, typeChar, text->data(), Size(text->size())), noErr);
    }
    // Without `answer` the reply is the null descriptor, which takes nothing.
    if (answer) {
      EXPECT_EQ(AECreateAppleEvent(kCoreEventClass, kAEAnswer, nullptr, 0, 0, &replyEvent), noErr);
    }
    // Read from the event as built, so a test can compare it with the id that a search request
    // leaves in gReturnID.
    if (returnID) *returnID = AttributeOf<AEReturnID>(&event, keyReturnIDAttr, typeSInt32);
    const OSErr err = DoCHESEvent(&event, &replyEvent, 0);
    if (answer) *answer = TextParam(&replyEvent, keyDirectObject);
    return err;
  }
};

TEST_F(CHESServer, RequestsAreLoggedAndTheirTextBounded) {
  PlayLogCapture log;
  std::string answer;
  const std::string moves = "1. e4 e5 2. Nf3", none;
  EXPECT_EQ(Serve('move', &moves, &answer), noErr);
  EXPECT_EQ(answer, "");
  EXPECT_EQ(log.Text(), "Received: move \"1. e4 e5 2. Nf3\"\nReplying: \"\"\n");
  log.Text().clear();
  // A request without text is logged with empty quotes, the same as one whose text is empty.
  EXPECT_EQ(Serve('gtbd', nullptr, &answer), noErr);
  EXPECT_EQ(answer, SlashForm("e4 e5 Nf3"));
  EXPECT_EQ(log.Text(), "Received: gtbd \"\"\nReplying: \"" + answer + "\"\n");

  log.Text().clear();
  int32_t returnID = 0;
  EXPECT_EQ(Serve('srch', &none, &answer, &returnID), noErr);
  // The server keeps the id of the search request, because its answer is sent later and must carry
  // that id.
  EXPECT_EQ(gReturnID, returnID);
  EXPECT_EQ(log.Text(), "\xA5\xA5\xA5\xA5\xA5" "Err=0, ReturnID = " + std::to_string(returnID) +
                            "\nReceived: srch \"\"\nReplying: \"\"\n");

  // Texts past 4000 bytes are cut; no text where one is needed, or a reply
  // that cannot take the answer, is the sender's error.
  log.Text().clear();
  const std::string longText(5000, 'z');
  EXPECT_EQ(Serve('move', &longText, &answer), noErr);
  EXPECT_EQ(log.Text(), "Received: move \"" + longText.substr(0, 4000) + "\"\nReplying: \"\"\n");
  for (AEEventID request : {'move', 'back', 'stbd', 'srch'}) EXPECT_EQ(Serve(request, nullptr), errAEDescNotFound);
  // No text is needed here, but the position has to go into a reply, and the null descriptor
  // cannot hold it.
  EXPECT_NE(Serve('gtbd', nullptr), noErr);
}

TEST_F(CHESServer, GameObjectFollowsTheRequests) {
  const struct {
    int32_t message;
    const char* text;
    std::string position;
  } steps[] = {
      {'move', "1 e4 1\xC9 e5 2 Nf3 Nc6 1-0", SlashForm("e4 e5 Nf3 Nc6")},
      {'move', "Nf3 Bb5 averyveryverylongword", SlashForm("e4 e5 Nf3 Nc6 Bb5")},
      {'back', "3", SlashForm("e4 e5")},
      {'back', "2000000000", SlashForm("")},
      {'stbd', kQueenEnding, SlashForm("", kQueenEnding)},
      {'stbd', "no position", SlashForm("", kQueenEnding)},
      {'newg', "", SlashForm("")},
  };
  // Each step goes on from the one before. Nf3 cannot be played again and is passed over, yet Bb5
  // after it is made. Taking back 3 of 5 plies leaves e4 e5, a count far too large stops at the
  // start, and a setup that cannot be read leaves the board alone.
  for (const auto& s : steps) {
    Act(s.message, s.text);
    EXPECT_STREQ(reply, "") << s.text;
    Act('gtbd');
    EXPECT_EQ(reply, s.position) << s.text;
  }
  // The built-in engine answers only where the tables reach.
  Act('srch');
  // No tables are in use yet, so the search gives an empty answer. The same request succeeds below
  // once they are.
  EXPECT_STREQ(reply, "");
  UseTables(TablesDir());
  Act('stbd', kQueenEnding);
  Act('srch');
  EXPECT_EQ(reply, TableMove(kQueenEnding));
  UseTables("");
}

// An engine application chosen for a game: the game object launches it,
// sets the position up, and its answer comes back as an event carrying the
// id the game waits for.
TEST_F(CHESEvents, AnEngineApplicationPlaysThroughTheGameObject) {
  const std::string folder = TestTempDir() + "/Engines";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(VYX_CHES_PEER, folder + "/Peer");  // a file of its own, typed as an application
  FSSpec peer = PeerSpec((folder + "/Peer").c_str());
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&peer, &info), noErr);
  info.fdType = 'APPL';
  ASSERT_EQ(FSpSetFInfo(&peer, &info), noErr);
  const FSSpec savedFolder = gEnginesUserFolder;
  // The folder is named by the volume and parent of the copied file with an empty name, so it
  // stands for the folder that holds Peer.
  gEnginesUserFolder = {peer.vRefNum, peer.parID, {0}};
  gEngineHooks.inEngineMenu = [](ConstStr255Param name) -> Boolean {
    // The name is a Pascal string: its first byte is the length and the characters follow.
    return std::string(reinterpret_cast<const char*>(name) + 1, name[0]) == "Peer";
  };

  CChessObj* game = new CChessObj;
  Board start;
  int32_t pos = 0;
  ASSERT_TRUE(ParseSetup(kQueenEnding, int32_t(std::strlen(kQueenEnding)), &pos, &start));
  game->SetBoard(&start);
  const unsigned char name[] = "\x04Peer";
  game->SetEngines(name, name);
  ASSERT_NE(game->whiteEngine, nullptr);
  // Not a UCI engine, so this game talks to it through Apple events.
  EXPECT_FALSE(game->whiteEngine->isUCI);
  char answer[256] = "unread";
  game->Search(false, 1, "5", answer);
  // Search returns with an empty answer, as the move is still to come. The game notes the id it
  // waits for in pendingSearch.
  EXPECT_STREQ(answer, "");
  EXPECT_NE(game->pendingSearch, 0);
  EXPECT_EQ(game->pendingSearch, gReturnID);
  // Copied before events are handled, so the comparison does not depend on what the game does with
  // the field later.
  const int32_t waited = game->pendingSearch;
  const std::string text = SearchAnswer();
  EXPECT_EQ(gAnswerID, waited);
  EXPECT_EQ(text, TableMove(kQueenEnding));
  Move moves[12];
  int32_t score = 0;
  int16_t result = 0;
  // The answer's text is read back by the game, which must find a real move in it.
  EXPECT_EQ(game->SearchResult(text.data(), moves, &score, &result), 1);
  EXPECT_NE(moves[0], 0);
  ProcessSerialNumber psn{};
  // The process number is taken out while the engine object still exists, because it is needed
  // after the game and its engine are gone.
  ASSERT_EQ(AEGetDescData(&game->whiteEngine->itsTarget, &psn, sizeof psn), noErr);
  game->Dispose();  // the engine goes with its last game and is told to quit
  EXPECT_TRUE(Eventually([&] { return Ended(pid_t(psn.lowLongOfPSN)); }));
  // The hooks and the engines folder are globals, so both are put back for the tests that follow.
  gEngineHooks = {};
  gEnginesUserFolder = savedFolder;
}

}  // namespace
