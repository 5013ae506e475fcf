// The stockfish oracle's own contract: a missing program makes the tests
// that need it skip; a program that does not answer makes them fail.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Stockfish.h"

namespace {

// Checks that the engine wrapper tells an absent program from one that starts but does not
// complete the UCI handshake. The first is missing; the second is neither missing nor ready and
// carries a failure text. Tests of failing paths pass this short limit to the constructor so that
// a silent program is given up quickly, while the installed engine runs with the default
// arguments.
constexpr int kShortTimeoutMs = 300;

TEST(StockfishOracle, AnEngineThatDoesNotAnswerFailsWithATimeout) {
  struct Case {
    std::string path;
    const char* failure;
  } cases[] = {
      {VYX_SOURCE_DIR "/tests/fixtures/silent-engine", "timed out: no answer to \"uci\""},
      {"/bin/cat", "timed out: no answer to \"uci\""},  // echoes, never says uciok
      {"/bin/true", "the engine ended"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto start = std::chrono::steady_clock::now();
    Stockfish engine(false, c.path, kShortTimeoutMs);
    EXPECT_FALSE(engine.missing());
    EXPECT_FALSE(engine.ready());
    // A prefix test: rfind with position 0 can match only at the start, so the wrapper may append
    // details.
    EXPECT_EQ(engine.failure().rfind(c.failure, 0), 0u) << engine.failure();
    int mate = 0;
    EXPECT_FALSE(engine.MateScore("startpos", 1, &mate));
    EXPECT_FALSE(engine.Perft("startpos", 1).ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

TEST(StockfishOracle, OnlyAMissingProgramIsMissing) {
  Stockfish absent(false, VYX_SOURCE_DIR "/tests/fixtures/no-such-engine", kShortTimeoutMs);
  EXPECT_TRUE(absent.missing());
  EXPECT_FALSE(absent.ready());
  EXPECT_EQ(Stockfish(false, "", kShortTimeoutMs).missing(), true);
  // The skip comes after the absent-program checks, so those still run where stockfish is not
  // installed.
  if (StockfishPath().empty()) GTEST_SKIP() << "stockfish is not installed";
  Stockfish installed;
  EXPECT_FALSE(installed.missing());
  ASSERT_TRUE(installed.ready()) << installed.failure();
  EXPECT_EQ(installed.failure(), "");
  EXPECT_EQ(installed.Perft("startpos", 3).nodes, 8902u);
}

}  // namespace
