// UCI engines that misbehave, played by the scripted engine: no "uciok",
// silence, a crash mid-search, over-long lines, garbage and illegal moves,
// mate scores and "bestmove (none)".
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EngineTestSupport.h"

namespace {

constexpr const char* kUci = "uci: id name Fake | uciok\n";

class FakeEngine : public EngineTest {
 protected:
  // A new game whose both sides play the scripted engine with these rules.
  void Start(const std::string& script) {
    game.reset(new CChessObj);
    if (menu.count("fake"))
      SetScript(script);
    else
      AddFakeEngine(script);
    SetEngines(game.get(), "fake", "fake");
    ASSERT_NE(game->whiteEngine, nullptr);
  }

  std::vector<std::string> Reports(uint32_t kind) const {
    std::vector<std::string> texts;
    for (const EngineReport& r : reports)
      if (r.kind == kind) texts.push_back(r.text);
    return texts;
  }

  std::unique_ptr<CChessObj, void (*)(CChessObj*)> game = NewGame();
  char answer[kEngineAnswerMax];
};

TEST_F(FakeEngine, ReportsLinesAndAnswers) {
  Start(std::string(kUci) +
        "go: info currmove e2e4 currmovenumber 1 | info depth 12 score mate -3 pv e2e4 e7e5 | "
        "info depth 13 score cp 20 pv d2d4 | bestmove e2e4 ponder e7e5\n");
  ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
  EXPECT_EQ(game->pendingSearch, -1);
  EXPECT_STREQ(answer, "");
  const EngineReport* got = PollForAnswer(game.get(), 3000);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(Reports(kMsgStatus), std::vector<std::string>{"1 e4 {-327.65} 1\xC9 e5"});
  EXPECT_EQ(got->text, "1 e4 {book}") << "the last line began with d4: the best move alone";
  EXPECT_NE(playLog.find("Sending 'move' \"position startpos\"") , std::string::npos) << playLog;
  EXPECT_NE(playLog.find("go movetime 1000"), std::string::npos);
  EXPECT_NE(playLog.find(".<grey>< info depth 12"), std::string::npos) << "currmove lines show as dots";
  Move moves[12];
  int32_t score;
  int16_t result;
  EXPECT_TRUE(game->SearchResult(got->text.c_str(), moves, &score, &result));
  EXPECT_EQ(score, 200000);
  EXPECT_EQ(game->pendingSearch, 0);
}

TEST_F(FakeEngine, MateScoresReachTheAnswer) {
  Start(std::string(kUci) + "go: info depth 5 score mate 2 pv a1a6 b7a6 b6b7 | bestmove a1a6\n");
  Board b;
  ASSERT_TRUE(FenToBoard("kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1", &b));
  game->SetBoard(&b);
  ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
  const EngineReport* got = PollForAnswer(game.get(), 3000);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->text, "1 Ra6 {+327.66} 1\xC9 bxa6 2 b7#");
  Move moves[12];
  int32_t score;
  int16_t result;
  EXPECT_TRUE(game->SearchResult(got->text.c_str(), moves, &score, &result));
  EXPECT_EQ(score, 32766);
  EXPECT_NE(moves[2], kNoMove);
}

// Garbage, an unreadable "pv" and unreadable best moves are logged and
// dropped; the answer after them still comes.
TEST_F(FakeEngine, GarbageAndIllegalMovesAreDropped) {
  Start(std::string(kUci) +
        "go: \x01\x02 garbage | info score | info depth | info pv e2e5 | bestmove | bestmove e2e5 | "
        "bestmove zz | info score cp 12 pv g1f3 g8f6 | bestmove g1f3\n");
  ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
  const EngineReport* got = PollForAnswer(game.get(), 3000);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->text, "1 Nf3 {+0.12} 1\xC9 Nf6");
  EXPECT_EQ(Reports(kMsgAnswer).size(), 1u);
  EXPECT_NE(playLog.find("Received error (code 2, move 'e2e5')"), std::string::npos) << playLog;
  EXPECT_NE(playLog.find("Received error\n"), std::string::npos);
}

// A line longer than the read buffer is skipped; the engine is not deaf
// to the lines after it.
TEST_F(FakeEngine, OverLongLinesAreSkipped) {
  for (int length : {1022, 1023, 1024, 3000, 70000}) {
    reports.clear();
    Start(std::string(kUci) + "go: !long " + std::to_string(length) +
          " | info score cp 7 pv d2d4 d7d5 | bestmove d2d4\n");
    ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
    const EngineReport* got = PollForAnswer(game.get(), 3000);
    ASSERT_NE(got, nullptr) << length;
    EXPECT_EQ(got->text, "1 d4 {+0.07} 1\xC9 d5") << length;
  }
}

TEST_F(FakeEngine, NoLegalMoveGivesAnEmptyAnswer) {
  Start(std::string(kUci) + "go: bestmove (none)\n");
  ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
  const EngineReport* got = PollForAnswer(game.get(), 3000);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->text, "");
}

// An engine that never says "uciok", or ends before it, fails the search;
// the next search launches it again.
TEST_F(FakeEngine, MissingUciokFailsTheSearch) {
  for (const char* script : {"uci: id name Fake\n", "uci: id name Fake | !crash\n"}) {
    Start(script);
    EXPECT_EQ(TrySearch(game.get(), "1", answer), kEngineTimeout) << script;
    EXPECT_FALSE(game->whiteEngine->isRunning);
    EXPECT_FALSE(game->whiteEngine->child.Running()) << "reaped";
    EXPECT_EQ(game->pendingSearch, 0);
  }
}

// The engine ends in the middle of a search: the idle poll reaps it, the
// game stops waiting, and the next search starts it anew.
TEST_F(FakeEngine, ACrashMidSearchIsNoticed) {
  Start(std::string(kUci) + "go: info depth 1 score cp 5 pv e2e4 e7e5 | !crash\n");
  ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
  const pid_t first = game->whiteEngine->child.Pid();
  EXPECT_EQ(PollForAnswer(game.get(), 3000), nullptr);
  EXPECT_EQ(game->pendingSearch, 0);
  EXPECT_FALSE(game->whiteEngine->isRunning);
  EXPECT_FALSE(game->whiteEngine->child.Running());
  EXPECT_EQ(Reports(kMsgStatus).size(), 1u);
  ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
  EXPECT_NE(game->whiteEngine->child.Pid(), first);
}

// A silent engine leaves the game waiting until it is cancelled: the
// first cancel asks it to stop, the second stops waiting and has the
// engine set up anew. A stop that is never answered does not hang the
// program.
TEST_F(FakeEngine, ASilentEngineCanBeCancelled) {
  for (Boolean forget : {false, true}) {
    Start(std::string(kUci) + "go: !hang\n");
    ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
    EXPECT_EQ(PollForAnswer(game.get(), 300), nullptr);
    EXPECT_EQ(game->pendingSearch, -1);
    game->CancelSearch(forget);
    EXPECT_TRUE(game->stopSent);
    EXPECT_EQ(game->pendingSearch, forget ? 0 : -1);
    EXPECT_FALSE(game->whiteEngine->needsSetup);
    game->CancelSearch(false);
    EXPECT_EQ(game->pendingSearch, 0);
    EXPECT_EQ(game->whiteEngine->needsSetup, !forget) << "set up anew after a second cancel";
    EXPECT_EQ(game->whiteEngine->isRunning, forget) << "an engine that did not stop is ended";
  }
}

// The answer to a forgotten search is consumed with the stop, so the next
// search does not take it for its own.
TEST_F(FakeEngine, ALateAnswerIsNotTakenForTheNextOne) {
  Start(std::string(kUci) + "go: info depth 1\nstop: bestmove a2a3\n");
  ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
  game->CancelSearch(true);
  EXPECT_NE(playLog.find("< bestmove a2a3"), std::string::npos) << "read with the stop";
  ASSERT_EQ(TrySearch(game.get(), "1", answer), 0);
  EXPECT_EQ(PollForAnswer(game.get(), 300), nullptr);
  EXPECT_TRUE(reports.empty());
}

// Writing to an engine that has ended is a failure, not the end of the
// program.
TEST_F(FakeEngine, WritingToAnEndedEngineFails) {
  Start("uci: uciok | !exit\n");
  CSearchObj* engine = game->whiteEngine;
  ASSERT_EQ(engine->LaunchEngine(), noErr);
  char line[kEngineLineMax];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!engine->reader.ended && std::chrono::steady_clock::now() < deadline)
    UCIReadLine(engine->fromChild, line, &engine->reader, 100);
  ASSERT_TRUE(engine->reader.ended);
  siginfo_t info{};  // until it has ended altogether, left for the engine to reap
  ASSERT_EQ(waitid(P_PID, id_t(engine->child.Pid()), &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(engine->SendChMessage(kMsgMove, "position startpos\n", nullptr), kEngineWriteErr);
  EXPECT_FALSE(engine->isRunning);
  EXPECT_EQ(fcntl(engine->toChild, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC) << "pipe ends are close-on-exec";
  EXPECT_EQ(fcntl(engine->fromChild, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
}

}  // namespace
