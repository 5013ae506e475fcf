// The program itself under a virtual X server, playing against Debian's
// stockfish as a person would: a game file opens, a move is dragged on the
// board, and Engine Move (Command-M) turns play mode on and has the engine
// answer on the board. Screenshots go to the test's output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "PointerDriver.h"
#include "Stockfish.h"
#include "XvfbProgram.h"
#include "XvfbRun.h"
#include "toolbox/processes/Process.h"

namespace {

constexpr uint32_t kToolbar = 0xBEBEFF;

// Where the board stands in a shot: the first row below `top` whose
// pixels run as eight equal runs of two alternating colours (the top edge
// of the back rank's squares, which the pieces do not reach).
struct BoardPlace {
  int left = -1, top = -1, square = 0;
  // The middle of a square by name ("e2"), White at the bottom.
  int X(const char* sq) const { return left + (sq[0] - 'a') * square + square / 2; }
  int Y(const char* sq) const { return top + ('8' - sq[1]) * square + square / 2; }
};

bool FindBoard(const Shot& s, int below, BoardPlace* board) {
  for (int v = below; v < s.height; ++v) {
    int h = 0;
    while (h < s.width) {
      // Runs from h: lengths and colours.
      int runs = 0, length = 0, x = h;
      uint32_t colours[2] = {s.At(h, v), 0};
      while (runs < 8 && x < s.width) {
        const uint32_t c = s.At(x, v);
        int end = x;
        while (end < s.width && s.At(end, v) == c) ++end;
        const int run = end - x;
        const bool colourFits = runs == 0 || (runs == 1 ? c != colours[0] : c == colours[runs % 2]);
        const bool fits = run >= 16 && (runs == 0 || std::abs(run - length) <= 1) && colourFits;
        if (!fits) break;
        if (runs == 0) length = run;
        if (runs == 1) colours[1] = c;
        ++runs;
        x = end;
      }
      if (runs == 8) {
        *board = BoardPlace{h, v, length};
        return true;
      }
      int next = h;
      while (next < s.width && s.At(next, v) == s.At(h, v)) ++next;
      h = next;
    }
  }
  return false;
}

int Differing(const Shot& a, const Shot& b, int left, int top, int size) {
  int n = 0;
  for (int v = top; v < top + size && v < a.height; ++v)
    for (int h = left; h < left + size && h < a.width; ++h) n += a.At(h, v) != b.At(h, v);
  return n;
}

}  // namespace

TEST(EngineXvfbTest, TheUserMovesAndTheEngineAnswersOnTheBoard) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    if (StockfishPath().empty()) GTEST_SKIP() << "stockfish is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("EngineXvfbTest.*", 300000, &output), 0) << output;
    return;
  }
  const std::string out = XvfbOutputFolder("EngineXvfbTest.play");
  const std::string home = out + "/home", game = SampleGamesCopy(out, "Annotated Game.pgn");
  Point title, quit;
  QuitPlaces(&title, &quit);
  ChildProcess program;
  ASSERT_TRUE(StartProgram(&program, home, {game}, out + "/program.log"));
  int toolbarY = -1;
  Shot opened;
  ASSERT_TRUE(WaitForScreen(&opened, [&](const Shot& s) {
    for (int v = 30; v < s.height / 2; ++v)
      for (int h = 0; h < s.width / 2; ++h)
        if (s.At(h, v) == kToolbar) {
          toolbarY = v;
          return true;
        }
    return false;
  })) << "the game window";
  usleep(500000);
  opened.Grab();
  opened.Save(out + "/opened.png");
  BoardPlace board;
  ASSERT_TRUE(FindBoard(opened, toolbarY, &board)) << "see " << out << "/opened.png";

  // The user drags White's king's pawn two squares.
  PointerDriver pointer;
  ASSERT_TRUE(pointer.Open(kProgramWindow));
  pointer.MoveTo(board.X("e2"), board.Y("e2"));
  usleep(200000);
  pointer.Press();
  for (int step = 1; step <= 8; ++step) {
    pointer.MoveTo(board.X("e2"), board.Y("e2") - step * 2 * board.square / 8);
    usleep(40000);
  }
  pointer.Release();
  Shot moved;
  const bool userMoved = WaitForScreen(&moved, [&](const Shot& s) {
    return Differing(s, opened, board.X("e4") - board.square / 2, board.Y("e4") - board.square / 2, board.square) > 50;
  });
  usleep(500000);
  moved.Grab();
  moved.Save(out + "/user-moved.png");
  ASSERT_TRUE(userMoved) << "the pawn stands on e4: see " << out << "/user-moved.png";

  // Engine Move: the engine answers with one of Black's pieces.
  pointer.CommandKey("m");
  Shot answered;
  const bool engineMoved = WaitForScreen(&answered, [&](const Shot& s) {
    return Differing(s, moved, board.left, board.top, 2 * board.square) > 0 ||
           Differing(s, moved, board.left + 2 * board.square, board.top, 2 * board.square) > 0 ||
           Differing(s, moved, board.left + 4 * board.square, board.top, 2 * board.square) > 0 ||
           Differing(s, moved, board.left + 6 * board.square, board.top, 2 * board.square) > 0;
  });
  usleep(1500000);
  answered.Grab();
  answered.Save(out + "/engine-answered.png");
  EXPECT_TRUE(engineMoved) << "Black's pieces moved: see " << out << "/engine-answered.png";
  // The changed game is offered for saving on the way out: Return saves it.
  ASSERT_TRUE(QuitFromTheMenu(title, quit, out + "/menu.png"));
  sleep(2);
  if (program.Ended()) return;
  Shot asked;
  asked.Grab();
  asked.Save(out + "/quit-asks.png");
  pointer.Key("Return");
  EXPECT_EQ(program.Wait(60000), 0) << "see " << out << "/quit-asks.png";
}
