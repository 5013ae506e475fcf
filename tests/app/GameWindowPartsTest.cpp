// The game window's parts in the real application: its size rules and
// placement, the optional panes, the status line, the title, the buttons,
// the clocks, the tooltips and the wheel's failure path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameSession.h"
#include "app/BoardPrefs.h"
#include "app/CBoardPane.h"
#include "app/CChessText.h"
#include "app/CClock.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/CTooltip.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/FenBoard.h"
#include "framework/CEditText.h"
#include "framework/CScrollPane.h"
#include "framework/widgets/CIconButton.h"
#include "toolbox/memory/MacMemory.h"

namespace {


// A line without a text handle reads as empty. The length comes from the handle's size because the
// text carries no terminating zero.
std::string Text(CEditText* line) {
  Handle h = line->GetTextHandle();
  return h ? std::string(*h, size_t(GetHandleSize(h))) : std::string();
}

// The title is a Pascal string: its length is in byte 0 and the characters start at byte 1.
std::string Title(CGameWindow* window) {
  Str255 title;
  window->GetTitle(title);
  return std::string(reinterpret_cast<char*>(title + 1), title[0]);
}

// Each test gets its own session, so window slots and documents start afresh, and the session's
// destructor fails the test for any alert left in the log.
class GameWindowPartsTest : public testing::Test {
 protected:
  GameSession g;

  CGameDoc* GameAt(const char* fen) {
    CGameDoc* doc = g.NewGame();
    Board board;
    EXPECT_TRUE(FenToBoard(fen, &board)) << fen;
    // The board is set directly on the game, behind the document's back, so the window has to be
    // told to show the new position.
    doc->itsGame->SetBoard(&board);
    doc->GameWindow()->ShowPosition();
    return doc;
  }
};

TEST_F(GameWindowPartsTest, TheWorkedExampleOnARealWindow) {
  CGameWindow* window = g.NewGame()->GameWindow();
  // The request yields squares of 42, so the board pane is 8 * 42 + 2 = 338. The notation begins
  // at 361 and takes the remaining 239 pixels.
  window->ChangeSize(500, 400);
  LongRect interior;
  window->GetInterior(&interior);
  EXPECT_EQ(interior.right, 600);
  EXPECT_EQ(interior.bottom, 392);
  EXPECT_EQ(window->boardPane->width, 338);
  EXPECT_EQ(window->boardPane->height, 338);
  EXPECT_EQ(window->notationPane->hEncl, 338 + 22 + 1) << "one pixel right of the board's ring";
  EXPECT_EQ(window->notationPane->hEncl + window->notationPane->width, 600);
}

TEST_F(GameWindowPartsTest, NewWindowsCascadeAndAFreedSlotIsTakenAgain) {
  CGameDoc* a = g.NewGame();
  CGameDoc* b = g.NewGame();
  CGameDoc* c = g.NewGame();
  EXPECT_EQ(a->GameWindow()->placementSlot, 0);
  EXPECT_EQ(b->GameWindow()->placementSlot, 1);
  EXPECT_EQ(c->GameWindow()->placementSlot, 2);
  const Point first = a->GameWindow()->ContentTopLeft(), second = b->GameWindow()->ContentTopLeft();
  EXPECT_EQ(second.v - first.v, 16);
  EXPECT_EQ(second.h - first.h, -4);
  // Slots 0 and 2 stay taken, so the next window must fill the gap at 1 instead of going on to 3.
  ASSERT_TRUE(b->Close(false));
  EXPECT_EQ(g.NewGame()->GameWindow()->placementSlot, 1);
}

TEST_F(GameWindowPartsTest, TheFootOfTheNotationHoldsOnePaneAtATime) {
  CGameDoc* doc = g.NewGame();
  CGameWindow* window = doc->GameWindow();
  CScrollPane* scroll = window->notationText->ScrollPane();
  // The height with the foot empty. Later heights are compared with this one and not with each
  // other, which proves that a pane's space is given back before the other takes its own.
  const int16_t full = scroll->height;
  window->DoCommand(cmdCapturedPieces);
  ASSERT_NE(window->capPane, nullptr);
  EXPECT_EQ(scroll->height, full - 37);
  EXPECT_EQ(GetPref(kPrefCapturedPane), 1);
  // The engine's status line takes the place of the captured pieces.
  std::strcpy(doc->engineStatus, "depth 12 +0.31 e4 e5");
  // The status is plain text in the document; the window picks it up when ShowMessage runs.
  window->ShowMessage();
  EXPECT_EQ(window->capPane, nullptr);
  EXPECT_TRUE(window->analysisLine->IsVisible());
  EXPECT_EQ(Text(window->analysisLine), "depth 12 +0.31 e4 e5");
  EXPECT_EQ(scroll->height, full - 28);
  doc->engineStatus[0] = 0;
  window->ShowMessage();
  EXPECT_FALSE(window->analysisLine->IsVisible());
  EXPECT_EQ(scroll->height, full);
  // The captured pieces did not come back by themselves when the engine's line went, so the first
  // command opens them and the second closes them again.
  window->DoCommand(cmdCapturedPieces);
  window->DoCommand(cmdCapturedPieces);
  EXPECT_EQ(window->capPane, nullptr);
  EXPECT_EQ(scroll->height, full);
  EXPECT_EQ(GetPref(kPrefCapturedPane), 0);
}

TEST_F(GameWindowPartsTest, TheStatusLineByItsFirstRule) {
  struct Case {
    const char* fen;
    const char* message;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "White to move"},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", "Black to move"},
      {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "Check"},
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "Checkmate"},
      {"7k/8/6QK/8/8/8/8/8 b - - 0 1", "Stalemate"},
      {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", "Draw: not enough material"},
  };
  // Several positions fit more than one message, and the more specific one must win: a mate is
  // also a check, and the bare kings also have White to move. In the check position the rook on e2
  // is unprotected, so the king can take it and it is not mate.
  for (const Case& c : cases) {
    CGameDoc* doc = GameAt(c.fen);
    EXPECT_EQ(Text(doc->GameWindow()->messageLine), c.message) << c.fen;
    ASSERT_TRUE(doc->Close(false));
  }
  CGameDoc* doc = g.NewGame();
  doc->GameWindow()->notationText->SetEditing(true);
  // Only the beginning is compared; the rest of the message is left open.
  EXPECT_EQ(Text(doc->GameWindow()->messageLine).rfind("Editing", 0), 0u) << "editing comes first";
}

TEST_F(GameWindowPartsTest, TheTitleShowsChangesAndTheResult) {
  CGameDoc* doc = g.NewGame();
  CChessObj* game = doc->itsGame;
  std::strcpy(game->info.white, "Tal, Mikhail");
  std::strcpy(game->info.black, "SMYSLOV");
  // The move makes the document dirty, which the mark tested below depends on.
  doc->MakeUserMove(CoordinateMove(game, "e2e4"));
  SetPref(kPrefMarkDirtyTitles, 0);
  SetPref(kPrefNoCurrentMark, 0);
  // Changing a preference does not redraw the title, so it is rebuilt by hand here; SetDirty
  // further down updates it without help.
  doc->GameWindow()->SetWindowTitle();
  // The surname is what stands before the comma, and a name in capitals is put into mixed case.
  EXPECT_EQ(Title(doc->GameWindow()), "Tal - Smyslov");
  SetPref(kPrefMarkDirtyTitles, 1);
  doc->GameWindow()->SetWindowTitle();
  // A5 is the bullet in Mac Roman. The hex escape ends at the T; a name starting with A to F would
  // be swallowed into it.
  EXPECT_EQ(Title(doc->GameWindow()), "\xA5Tal - Smyslov");
  doc->SetDirty(false);
  EXPECT_EQ(Title(doc->GameWindow()), "Tal - Smyslov") << "a save or a clean state drops the mark";
  game->info.result = kEvalWhiteWins;
  // Ply 81 is White's 41st move, (81 + 1) / 2, and the title counts in moves.
  game->info.resultPly = 81;
  SetPref(kPrefNoCurrentMark, 1);
  doc->GameWindow()->SetWindowTitle();
  EXPECT_EQ(Title(doc->GameWindow()), "Tal - Smyslov  (1-0 41)");
}

TEST_F(GameWindowPartsTest, TheButtonsFollowThePlaceInTheGame) {
  CGameDoc* doc = g.NewGame();
  CGameWindow* window = doc->GameWindow();
  CChessObj* game = doc->itsGame;
  auto enabled = [&](int16_t id) {
    int32_t sleep = 60;
    // Button states are brought up to date in the window's idle work, so it is run once before the
    // state is read.
    window->Dawdle(&sleep);
    return bool(window->Button(id)->wantsClicks);
  };
  doc->MakeUserMove(CoordinateMove(game, "e2e4"));
  doc->MakeUserMove(CoordinateMove(game, "e7e5"));
  EXPECT_TRUE(enabled(1121));
  EXPECT_FALSE(enabled(1122)) << "at the line's end";
  EXPECT_FALSE(enabled(1124)) << "no alternatives";
  doc->GotoPly(1);
  // Looked up before c5 is played, while Black is still to move; afterwards the move list would be
  // White's.
  const Move e5 = CoordinateMove(game, "e7e5");
  doc->MakeUserMove(CoordinateMove(game, "c7c5"));
  EXPECT_TRUE(enabled(1124));
  EXPECT_TRUE(enabled(1125));
  // c5 is the sole alternative to e5, so one step on wraps round to the main line.
  window->DoCommand(cmdNextVariation);
  EXPECT_EQ(game->PreviousMove(), e5) << "after the last alternative the main move";
  doc->GotoPly(0);
  EXPECT_FALSE(enabled(1120));
  EXPECT_TRUE(enabled(1123));
  EXPECT_FALSE(enabled(1040)) << "no list";
  EXPECT_TRUE(enabled(1013)) << "engine move";
  // No engine is started; the field alone makes the window treat the game as being searched. It is
  // cleared again before the session closes.
  game->pendingSearch = 1;
  EXPECT_FALSE(enabled(1013)) << "not while the engine thinks";
  EXPECT_FALSE(enabled(1123));
  game->pendingSearch = 0;
}

TEST(ClockTest, FormatTime) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0:00:00"},        {59, "0:00:00"},          {60, "0:00:01"},         {59 * 60, "0:00:59"},
      {60 * 60, "0:01:00"},  {3599 * 60, "0:59:59"},   {3600 * 60, "1:00:00"},  {35999 * 60, "9:59:59"},
      {36000 * 60, "0:00:00"}, {-60, "0:00:00"},
  };
  for (auto [ticks, text] : cases) {
    // One hour digit makes the text seven characters plus the zero byte, just filling the buffer.
    // Ten hours, 36000 seconds, and negative times therefore come out as zero, and part seconds
    // are cut off: 59 ticks still read 0:00:00.
    char out[8];
    CClock::FormatTime(ticks, out);
    EXPECT_STREQ(out, text) << ticks;
  }
}

TEST_F(GameWindowPartsTest, ClocksCountWhileTheyRun) {
  CGameDoc* doc = g.NewGame();
  CGameWindow* window = doc->GameWindow();
  window->ShowClocks(true);
  CClock* white = window->clocks[0];
  CClock* black = window->clocks[1];
  EXPECT_TRUE(white->IsVisible());
  EXPECT_TRUE(white->running);
  EXPECT_FALSE(black->running);
  g.session.host.AdvanceClock(600);
  // Comparing whole seconds lets a few extra ticks pass without failing the test.
  EXPECT_EQ(white->GetTime() / 60, 10);
  doc->MakeUserMove(CoordinateMove(doc->itsGame, "e2e4"));
  // Making the move through the document is followed by an explicit toggle, which hands the
  // running clock from White to Black.
  window->ToggleClocks();
  EXPECT_FALSE(white->running);
  EXPECT_TRUE(black->running);
  const int32_t kept = white->GetTime();
  g.session.host.AdvanceClock(300);
  EXPECT_EQ(white->GetTime(), kept) << "a stopped clock keeps its time";
  window->StopClocks();
  // The second stop must not add the elapsed time again: Black stays at 300 ticks, 5 seconds.
  window->StopClocks();
  EXPECT_EQ(black->GetTime() / 60, 5);
  white->Run(true);
  g.session.host.AdvanceClock(120);
  EXPECT_EQ(white->GetTime(), kept + 120) << "starting again adds to the time kept";
  window->ShowClocks(false);
  EXPECT_FALSE(white->IsVisible());
}

TEST_F(GameWindowPartsTest, TooltipsAgainstTheTickClock) {
  CTooltip* tip = g.NewGame()->GameWindow()->tooltip;
  auto& host = g.session.host;
  SetPref(kPrefShowTooltips, 1);
  // The first call starts the hover. The window's repeated calls are played by hand: after the
  // clock is advanced, ShowHelp is called again so that the tip can look at the time.
  tip->ShowHelp(0, 30, 27);
  host.AdvanceClock(60);
  tip->ShowHelp(0, 30, 27);
  EXPECT_FALSE(tip->IsVisible()) << "60 ticks are not yet past the hover delay";
  host.AdvanceClock(1);
  tip->ShowHelp(0, 30, 27);
  ASSERT_TRUE(tip->IsVisible());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(tip->helpText + 1), tip->helpText[0]), "Game header");
  const int16_t shortWidth = tip->width;
  // The tip came up at tick 61 of the hover. It is still there 90 ticks later and gone after one
  // more.
  host.AdvanceClock(90);
  tip->ShowHelp(0, 30, 27);
  EXPECT_TRUE(tip->IsVisible());
  host.AdvanceClock(1);
  tip->ShowHelp(0, 30, 27);
  EXPECT_FALSE(tip->IsVisible()) << "shown until 150 ticks after the hover began";
  tip->ShowHelp(6, 182, 27);
  EXPECT_TRUE(tip->IsVisible()) << "the next button's tip comes at once";
  EXPECT_GT(tip->width, shortWidth) << "a longer text, a wider tip";
  tip->ShowHelp(-1, 0, 0);
  EXPECT_FALSE(tip->IsVisible()) << "leaving hides at once";
  host.AdvanceClock(20);
  tip->ShowHelp(7, 206, 27);
  EXPECT_TRUE(tip->IsVisible()) << "within 30 ticks another tip is quick";
  tip->ShowHelp(-1, 0, 0);
  // Just past the 30 ticks of grace. The call with -1 lets the tip notice this before the pointer
  // reaches the next button.
  host.AdvanceClock(31);
  tip->ShowHelp(-1, 0, 0);
  tip->ShowHelp(8, 242, 27);
  host.AdvanceClock(60);
  tip->ShowHelp(8, 242, 27);
  EXPECT_FALSE(tip->IsVisible()) << "after half a second away, the full delay again";
  host.AdvanceClock(1);
  tip->ShowHelp(8, 242, 27);
  EXPECT_TRUE(tip->IsVisible());
  // Switched off: never shown, but timed.
  tip->ShowHelp(-1, 0, 0);
  // Long enough away to end the quick mode, so the hover that follows is timed from the start.
  host.AdvanceClock(100);
  tip->ShowHelp(-1, 0, 0);
  SetPref(kPrefShowTooltips, 0);
  tip->ShowHelp(1, 50, 27);
  // With the preference on, 61 ticks would have brought the tip up.
  host.AdvanceClock(61);
  tip->ShowHelp(1, 50, 27);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_EQ(tip->helpItem, 1) << "the hover was timed";
}

// A failure while the wheel's steps play is returned to the event system;
// the glide speed is back to the preference's and nothing was written.
TEST_F(GameWindowPartsTest, AFailureInTheWheelLoopLeavesThePreferencesAlone) {
  CGameDoc* doc = g.OpenGameFile(g.CopySampleGame("Annotated Game.pgn"));
  CGameWindow* window = doc->GameWindow();
  const int16_t percent = GetPref(kPrefGlidePercent);
  const Point board = GameSession::SquarePoint(window, 28);
  // Allocations fail only around this one wheel turn: the game has to be open before, and the
  // second turn below needs memory again.
  TBFailAllocations(0, 1000000);
  g.session.host.Wheel(board, 1, -1);
  g.session.host.ScriptWait(2);
  EventRecord e;
  // The mask is 0, so no event is asked for; the call serves to let the queued wheel turn be
  // handled outside the application's own loop, which g.Wheel would run.
  WaitNextEvent(0, &e, 1, nullptr);
  TBFailAllocations(-1, 0);
  EXPECT_EQ(GetPref(kPrefGlidePercent), percent);
  EXPECT_EQ(GlidePercent(), percent);
  // Read after the failed turn, so the check below measures the second turn alone, wherever the
  // first one left the game.
  const int16_t ply = doc->itsGame->curPly;
  g.Wheel(board, -1);
  EXPECT_EQ(doc->itsGame->curPly, ply + 1) << "the wheel works again";
}

}  // namespace
