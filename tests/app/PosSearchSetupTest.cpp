// The position-search set-up of a database window on the headless host:
// opened from the window's command with its defaults, moves played on its
// board with the mouse and searched, the linked pop-ups, Cancel keeping the
// earlier search, and marked squares kept through the board's set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "BoardTestSupport.h"
#include "DBWindowSession.h"
#include "app/CBoardPane.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/CPosGameDoc.h"
#include "app/CPosPane.h"
#include "app/CPosSearchWindow.h"
#include "app/CSetupPane.h"
#include "app/DBWindowTables.h"
#include "app/GameCommands.h"
#include "chess/CChessObj.h"
#include "chess/GameInfo.h"
#include "chess/Position.h"
#include "database/CDatabase.h"
#include "database/PosFilter.h"
#include "framework/CBartender.h"
#include "framework/CButton.h"
#include "framework/CControl.h"
#include "framework/CDesktop.h"

namespace {

// A control's view ID is this base plus its item number: the set-up button, item 9, is found as
// 5509.
constexpr int32_t kIDBase = 5500;
enum : int16_t { kWhiteMode = 5, kBlackMode = 6, kSetUp = 9, kWhiteCastling = 13, kBlackCastling = 14, kFeature = 15 };

// Each test gets its own session and database window. The helpers reach the set-up's controls by
// item number and its board by square name, and the mouse helpers run the session's steps before
// they return, so a check can follow directly.
class PosSearchSetupTest : public testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can rely on an open window
  // whose search command is enabled.
  void SetUp() override {
    window = s.Open(s.Copy("pgn/real-tags.pgn"));
    ASSERT_NE(window, nullptr);
    bool pressed;
    ASSERT_TRUE(window->CommandState(kCmdPositionSearch, &pressed)) << "the database has a position index";
  }

  // Null when the command opened no set-up, so callers assert on the result. The window's posSetup
  // is null again once Search or Cancel has closed it.
  CPosSearchWindow* OpenSetup() {
    s.Command(window, kCmdPositionSearch);
    return window->posSetup ? window->posSetup->Window() : nullptr;
  }
  // The cast is unchecked: the item has to be a control.
  CControl* Control(CPosSearchWindow* setup, int16_t item) {
    return static_cast<CControl*>(setup->posPane->FindViewByID(kIDBase + item));
  }
  void ClickItem(CPosSearchWindow* setup, int16_t item) {
    s.session.host.Click(DBWindowSession::Middle(static_cast<CPane*>(setup->posPane->FindViewByID(kIDBase + item))));
    s.session.RunSteps();
  }
  // A pop-up's item chosen, as its menu sends it.
  void Choose(CPosSearchWindow* setup, int16_t item, int16_t value, int32_t clickCmd) {
    // Setting the value alone does not run the pane's command, so the linked choices are copied
    // only when clickCmd is sent; 0 leaves the other side alone.
    Control(setup, item)->SetValue(value);
    if (clickCmd) setup->posPane->DoCommand(clickCmd);
  }
  Point SquarePoint(CPosSearchWindow* setup, const char* name) {
    CBoardPane* board = setup->boardPane;
    // The board has a border of one pixel on each side, hence the 2 taken off before dividing by
    // 8. Rank 8 is at the top, so ranks are counted downwards. On a board 258 high a square is 32
    // wide: e2 has left 1 + 4 * 32 = 129 and top 1 + 6 * 32 = 193, and its middle is 209 down and
    // 145 across.
    const int16_t side = int16_t((board->height - 2) / 8), sq = Sq(name);
    const int32_t left = 1 + FileOf(sq) * side, top = 1 + (7 - RankOf(sq)) * side;
    const LongRect box{top, left, top + side, left + side};
    Rect r;
    board->FrameToGlobalR(&box, &r);
    return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
  }
  void DragMove(CPosSearchWindow* setup, const char* from, const char* to) {
    // Press, move and release are scripted with waits between them, and the program handles them
    // when the steps run.
    s.session.host.MouseDown(SquarePoint(setup, from));
    s.session.host.ScriptWait(2);
    s.session.host.MouseMove(SquarePoint(setup, to));
    s.session.host.ScriptWait(2);
    s.session.host.MouseUp(SquarePoint(setup, to));
    s.session.RunSteps();
  }

  DBWindowSession s;
  CDatabaseWindow* window = nullptr;
};

// The games of the database whose main line passes through the position.
std::vector<int32_t> GamesThrough(CDatabase* db, uint64_t hash) {
  std::vector<int32_t> games;
  // One game object is reused for all records and disposed of at the end.
  auto* game = new CChessObj;
  for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
    db->GetGameObj(n, game);
    bool found = false;
    // Starts at the first ply, so the starting position counts too. GotoPly returns the ply it
    // reached, and a different one means the line has ended. The first match stops the loop, so a
    // game is added once, and the numbers come out ascending.
    for (int16_t ply = game->firstPly; !found; ++ply) {
      if (game->GotoPly(ply) != ply) break;
      found = game->GetHash() == hash;
    }
    if (found) games.push_back(n);
  }
  game->Dispose();
  return games;
}

}  // namespace

TEST_F(PosSearchSetupTest, OpensOnTheStandardStartWithTheDefaultsAndCancelKeepsTheSearch) {
  // A text search first, so that the list Cancel must preserve is one that a search produced.
  s.Search(window, 0, "Stockfish");
  const std::vector<int32_t> before = DBWindowSession::ListedGames(window);
  CPosSearchWindow* setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(gDesktop->GetTopWindow(), setup);
  EXPECT_TRUE(setup->IsModal());
  Str255 title, command;
  setup->GetTitle(title);
  gBartender->GetCmdText(kCmdPositionSearch, command);
  // Both are Pascal strings: the length is in byte 0 and the characters start at byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]),
            "real-tags.pgn: " + std::string(reinterpret_cast<char*>(command + 1), command[0]));
  Board board;
  setup->itsGame->GetBoard(&board);
  EXPECT_EQ(std::memcmp(&board, &stdBoard, sizeof board), 0);
  struct Default {
    int16_t item, value;
  };
  for (Default d : {Default{kWhiteMode, 4}, {kBlackMode, 4}, {kWhiteCastling, 1}, {kBlackCastling, 1}, {kFeature, 1},
                    {7, 0}, {8, 0}, {10, 0}})
    EXPECT_EQ(Control(setup, d.item)->GetValue(), d.value) << "item " << d.item;

  // A move changes the set-up's board before Cancel, so the checks below show that it reaches
  // neither the filter nor the list.
  DragMove(setup, "e2", "e4");
  ClickItem(setup, 2);  // Cancel
  EXPECT_EQ(window->posSetup, nullptr);
  EXPECT_FALSE(window->posFilters->valid);
  EXPECT_EQ(DBWindowSession::ListedGames(window), before);
}

TEST_F(PosSearchSetupTest, MovesPlayedOnTheBoardFindTheGamesThroughThePositionWithTheirMoveStatistics) {
  CPosSearchWindow* setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  DragMove(setup, "e2", "e4");
  DragMove(setup, "c7", "c5");
  ASSERT_EQ(setup->itsGame->curPly, 2) << "both moves were played on the board";
  s.session.host.SnapshotScreen(s.home.root + "/set-up.png");
  // Taken now because Search closes the set-up, and its game with it.
  const uint64_t hash = setup->itsGame->GetHash();
  ClickItem(setup, 1);  // Search
  EXPECT_EQ(window->posSetup, nullptr);
  s.session.host.SnapshotScreen(s.home.root + "/found.png");

  const PosFilter& f = *window->posFilters;
  EXPECT_TRUE(f.valid);
  EXPECT_TRUE(f.exact);
  EXPECT_FALSE(f.fromStart);
  EXPECT_EQ(f.ply, 2);
  CDatabase* db = window->Database();
  // The expected games are found by replaying each one, independently of the position index. They
  // are in ascending order, while the window lists in its own order, so the listed ones are sorted
  // before comparing.
  const std::vector<int32_t> expected = GamesThrough(db, hash);
  ASSERT_FALSE(expected.empty()) << "the fixture holds Sicilians";
  std::vector<int32_t> listed = DBWindowSession::ListedGames(window);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
  EXPECT_NE(db->moveStats, nullptr) << "an exact search gathers the moves from the position";
  EXPECT_GT(window->gameViewHeight, 0) << "the game view shows them";

  // The next set-up starts from the last search.
  setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->itsGame->GetHash(), hash);
  ClickItem(setup, 2);
}

TEST_F(PosSearchSetupTest, WhitesChoicesAreCopiedToBlackWhichCanDifferAfterwards) {
  CPosSearchWindow* setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  // White's command copies the value to Black. Black's pop-up is then set without a command, and
  // White must keep its 3.
  Choose(setup, kWhiteMode, 3, cmdWhiteComparison);
  EXPECT_EQ(Control(setup, kBlackMode)->GetValue(), 3);
  Choose(setup, kBlackMode, 1, 0);
  EXPECT_EQ(Control(setup, kWhiteMode)->GetValue(), 3);
  Choose(setup, kWhiteCastling, 6, cmdWhiteCastling);
  EXPECT_EQ(Control(setup, kBlackCastling)->GetValue(), 6);
  // Writes the controls into the window's filter without pressing Search, so the set-up remains
  // open.
  setup->posPane->ProcessValues();
  const PosFilter& f = *window->posFilters;
  EXPECT_EQ(f.whiteMode, 3);
  EXPECT_EQ(f.blackMode, 1);
  // Modes 3 and 1 in place of the default 4 make the search inexact, while the untouched board
  // still counts as the start.
  EXPECT_FALSE(f.exact);
  EXPECT_FALSE(f.noGroups);
  EXPECT_TRUE(f.fromStart);
  EXPECT_EQ(f.whiteCastling, 6);
  EXPECT_EQ(f.blackCastling, 6);
  // The set-up stays open: it closes with its database when the program quits.
}

TEST_F(PosSearchSetupTest, SquaresMarkedWhileTheBoardIsSetUpReachTheFilterAndStayMarked) {
  CPosSearchWindow* setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  ClickItem(setup, kSetUp);
  ASSERT_NE(setup->setupPane, nullptr);
  EXPECT_TRUE(setup->setupPane->anyPosition);
  EXPECT_FALSE(setup->posPane->IsVisible());
  // A click with the Option key marks the square instead of editing the board.
  s.session.host.Click(SquarePoint(setup, "d4"), optionKey);
  s.session.RunSteps();
  EXPECT_EQ(setup->boardPane->squareMarks[Sq("d4")], 1);
  s.session.host.SnapshotScreen(s.home.root + "/board-set-up.png");
  setup->setupPane->DoCommand(cmdSetupDone);
  s.session.RunSteps();
  EXPECT_EQ(setup->setupPane, nullptr);
  EXPECT_TRUE(setup->posPane->IsVisible());
  // Done alone has already passed the mark to the filter; Search has not been pressed yet.
  EXPECT_EQ(window->posFilters->marked[Sq("d4")], 1);
  ClickItem(setup, kSetUp);
  ASSERT_NE(setup->setupPane, nullptr);
  EXPECT_EQ(setup->boardPane->squareMarks[Sq("d4")], 1) << "the marks are still on the board";
  setup->setupPane->DoCommand(cmdSetupDone);
  ClickItem(setup, 1);
  EXPECT_EQ(window->posFilters->marked[Sq("d4")], 1);
  EXPECT_TRUE(window->posFilters->valid);
}

TEST_F(PosSearchSetupTest, WithoutAnEarlierSearchItStartsFromTheFrontGameWindowsPosition) {
  int32_t row = 0;
  // Finds the first listed game whose header gives a resultPly of at least 10, so that going to
  // ply 4 below stays within the game.
  while (row < window->gameList->nRows &&
         DBWindowSession::Header(window->Database(), window->Database()->MatchingGame(row)).resultPly < 10)
    ++row;
  s.DoubleClickRow(window, row);
  auto* gameWindow = dynamic_cast<CGameWindow*>(gDesktop->GetTopWindow());
  ASSERT_NE(gameWindow, nullptr) << "the row's game opened in its window";
  CChessObj* game = static_cast<CGameDoc*>(gameWindow->itsSupervisor)->itsGame;
  // This moves the game window's own game object, so the set-up has to take the current position
  // and not the start.
  ASSERT_EQ(game->GotoPly(4), 4);
  const uint64_t hash = game->GetHash();
  CPosSearchWindow* setup = OpenSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->itsGame->GetHash(), hash);
  setup->posPane->ProcessValues();
  EXPECT_FALSE(window->posFilters->fromStart) << "a middle-game position is searched as a position";
  ClickItem(setup, 2);
}

TEST_F(PosSearchSetupTest, FindPositionSearchesWithTheWindowsOwnTextsAndFilters) {
  s.Search(window, 0, "Rybka");
  std::vector<int32_t> players = DBWindowSession::ListedGames(window);
  // Sorted because std::includes below needs both ranges in order; listedNow sorts for the same
  // reason.
  std::sort(players.begin(), players.end());
  s.DoubleClickRow(window, 0);
  auto* gameWindow = dynamic_cast<CGameWindow*>(gDesktop->GetTopWindow());
  ASSERT_NE(gameWindow, nullptr);
  auto* doc = static_cast<CGameDoc*>(gameWindow->itsSupervisor);
  CChessObj* game = doc->itsGame;
  const auto listedNow = [&] {
    std::vector<int32_t> games = DBWindowSession::ListedGames(window);
    std::sort(games.begin(), games.end());
    return games;
  };

  // The first position: the players' text typed in the window still applies.
  game->GotoPly(0);
  doc->DoCommand(cmdFindPosition);
  s.session.RunSteps();
  EXPECT_TRUE(window->posFilters->valid);
  // At ply 0 the search is from the start only if the game began from the standard position, so
  // the expected value comes from the game.
  EXPECT_EQ(window->posFilters->fromStart, game->standardStart);
  EXPECT_EQ(window->posFilters->next, nullptr);
  std::vector<int32_t> listed = listedNow();
  EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), doc->gameNo));
  // Each game found must also be among those matching the text, but the position may rule some of
  // them out.
  EXPECT_TRUE(std::includes(players.begin(), players.end(), listed.begin(), listed.end()));

  // Several positions: a chain in the window from the furthest to the current one.
  ASSERT_EQ(game->GotoPly(4), 4);
  doc->DoCommand(cmdFindPositions);
  s.session.RunSteps();
  std::vector<int16_t> plies;
  for (const PosFilter* f = window->posFilters; f; f = f->next) plies.push_back(f->ply);
  // One filter for each ply from 4 to the line's end, both included, and 20 at most. A line ending
  // at ply 10 gives 7 filters, plies 10 down to 4; one ending at ply 60 gives 20, plies 23 down to
  // 4.
  const size_t count = std::min<size_t>(20, size_t(game->lineEnd - 4 + 1));
  ASSERT_EQ(plies.size(), count);
  EXPECT_EQ(plies.front(), int16_t(4 + count - 1));
  EXPECT_EQ(plies.back(), 4);
  // The game is back at the ply it was on, although the chain covers later positions.
  EXPECT_EQ(game->curPly, 4);
  listed = listedNow();
  EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), doc->gameNo));

  // Clearing the search releases the chain.
  s.Command(window, kCmdClearSearch);
  EXPECT_FALSE(window->posFilters->valid);
  EXPECT_EQ(window->posFilters->next, nullptr);
}
