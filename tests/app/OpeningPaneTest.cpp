// The opening tree in a game window of the real application: shown from a
// PGN database's opening statistics, resized by dragging its strip, and
// played from by a click on a row.
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "app/AppGlobals.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/CChessText.h"
#include "app/CColorLabel.h"
#include "app/COpDragPane.h"
#include "app/COpeningMoveList.h"
#include "app/COpeningPane.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/OpeningTreeText.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/CGameIndex.h"
#include "database/MoveStats.h"
#include "framework/CDesktop.h"
#include "framework/CEditText.h"
#include "framework/CScrollPane.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr int32_t kPrefBuildOpeningFile = 906;

std::string Text(CEditText* line) {
  Handle h = line->GetTextHandle();
  return h ? std::string(*h, size_t(GetHandleSize(h))) : std::string();
}

Rect GlobalRect(CPane* pane) {
  LongRect frame;
  pane->GetFrame(&frame);
  Rect global;
  pane->FrameToGlobalR(&frame, &global);
  return global;
}

class OpeningPaneTest : public testing::Test {
 protected:
  GameSession g;
  CDatabase* db = nullptr;
  CGameDoc* doc = nullptr;
  CGameWindow* window = nullptr;

  // A game of a database with opening statistics, at its start, with the
  // tree shown.
  void SetUp() override {
    SetPref(kPrefBuildOpeningFile, 1);
    db = g.OpenDatabase(g.CopyFixture("tree/games.pgn", "games.pgn"));
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->gameIndex->hasOpeningFile);
    doc = g.OpenGame(db, 0);
    ASSERT_NE(doc, nullptr);
    window = doc->GameWindow();
    doc->GotoPly(0);
    ASSERT_TRUE(CanShowTree());
    window->DoCommand(cmdOpeningTree);
    g.session.RunSteps();
    ASSERT_NE(window->treePane, nullptr);
  }
};

// The header counts every decided game of the database read one by one.
TEST_F(OpeningPaneTest, TheTreeOfTheStartCountsTheDecidedGames) {
  int32_t counts[3] = {0, 0, 0};
  auto* game = new CChessObj;
  for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
    db->GetGameObj(n, game);
    const int16_t result = game->info.result;
    if (game->standardStart && game->lineEnd > 0 && result >= 1 && result <= 3)
      ++counts[result == 1 ? 0 : result == 3 ? 1 : 2];
  }
  game->Dispose();
  COpeningPane* tree = window->treePane;
  const int32_t n = counts[0] + counts[1] + counts[2];
  ASSERT_GT(n, 0);
  EXPECT_EQ(Text(tree->gamesLabel), "Games\r" + std::to_string(n));
  EXPECT_EQ(Text(tree->scoreLabel), "Score\r" + std::to_string(TreeScore(counts[0], counts[1], counts[2])) + "%");
  EXPECT_GT(tree->moveList->nRows, 1);
  EXPECT_EQ(tree->moveList->nRows, tree->stats->afterCount);
  EXPECT_EQ(tree->visibleRows, 4);
  EXPECT_EQ(GetPref(kPrefTreeShown), 1);
  EXPECT_NE(tree->GetRandomMove(), "");

  // Closing gives the notation its room back.
  CScrollPane* scroll = window->notationText->ScrollPane();
  const int16_t withTree = scroll->height;
  window->DoCommand(cmdOpeningTree);
  EXPECT_EQ(window->treePane, nullptr);
  EXPECT_EQ(scroll->height, withTree + 13 * 4 + 47);
  EXPECT_EQ(GetPref(kPrefTreeShown), 0);
}

TEST_F(OpeningPaneTest, DraggingTheStripAddsARowPerThirteenPixels) {
  COpeningPane* tree = window->treePane;
  CScrollPane* scroll = window->notationText->ScrollPane();
  const int16_t notation = scroll->height;
  auto strip = [&] {
    const Rect r = GlobalRect(tree->dragStrip);
    return Point{r.top, int16_t((r.left + r.right) / 2)};
  };
  struct Step {
    int16_t dv;
    int16_t rows;
  };
  // Up 40 is 3 rows; less than 13 pixels either way changes nothing; down
  // 26 takes 2 rows away.
  const Step steps[] = {{-40, 7}, {-12, 7}, {12, 7}, {26, 5}};
  for (const Step& s : steps) {
    const Point from = strip();
    g.Drag(from, Point{int16_t(from.v + s.dv), from.h});
    EXPECT_EQ(tree->visibleRows, s.rows) << "after a drag of " << s.dv;
    EXPECT_EQ(scroll->height, notation - 13 * (s.rows - 4));
    EXPECT_EQ(tree->moveList->height, 13 * s.rows + 3);
  }
}

TEST_F(OpeningPaneTest, AClickOnARowPlaysItsMove) {
  COpeningPane* tree = window->treePane;
  ASSERT_GT(tree->moveList->nRows, 1);
  const Move second = tree->stats->after[1].move;
  Rect row;
  tree->moveList->Prepare();
  tree->moveList->RowRect(1, &row);
  Point at{int16_t((row.top + row.bottom) / 2), int16_t(row.left + 40)};
  LocalToGlobal(&at);
  g.Click(at);
  CChessObj* game = doc->itsGame;
  EXPECT_EQ(game->curPly, 1);
  EXPECT_EQ(game->PreviousMove(), second);
  EXPECT_EQ(tree->stats->minPly, 1) << "the tree follows the game";
}

// The tree's button brings its database's window to the front.
TEST_F(OpeningPaneTest, TheButtonShowsTheTreeDatabase) {
  ASSERT_EQ(gDesktop->GetTopWindow(), window);
  window->treePane->DoCommand(COpeningPane::kShowDatabaseCommand);
  g.session.RunSteps();
  EXPECT_EQ(gDesktop->GetTopWindow(), db->GetWindow());
}

// The database window's command opens a new game on the tree, also when
// new game windows show the tree already.
TEST_F(OpeningPaneTest, TheDatabaseCommandOpensANewGameOnTheTree) {
  for (int16_t shown : {0, 1}) {
    SetPref(kPrefTreeShown, shown);
    db->DoCommand(cmdOpeningTree);
    g.session.RunSteps();
    auto* fresh = dynamic_cast<CGameDoc*>(gLastDoc);
    ASSERT_NE(fresh, doc);
    COpeningPane* tree = fresh->GameWindow()->treePane;
    ASSERT_NE(tree, nullptr) << "tree shown " << shown;
    EXPECT_EQ(tree->treeDatabase, db);
    EXPECT_EQ(tree->stats->minPly, 0);
    EXPECT_EQ(tree->moveList->nRows, window->treePane->moveList->nRows);
  }
}

TEST(OpeningPaneAlone, WithoutATreeDatabaseTheButtonStaysOff) {
  GameSession g;
  CGameWindow* window = g.NewGame()->GameWindow();
  EXPECT_FALSE(CanShowTree());
  window->DoShowOpeningTree(4);
  g.session.RunSteps();
  ASSERT_NE(window->treePane, nullptr);
  COpeningPane* tree = window->treePane;
  EXPECT_TRUE(tree->stats->unavailable);
  EXPECT_EQ(Text(tree->gamesLabel), "Games");
  EXPECT_EQ(Text(tree->scoreLabel), "Score");
  EXPECT_EQ(tree->moveList->nRows, 0);
  EXPECT_EQ(tree->GetRandomMove(), "");
}

}  // namespace
