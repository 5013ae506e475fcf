// The database window's geometry: the splitters' stable widths and the
// room kept above the game view, the cascade of new windows, the slots of
// the database lists, the toolbar's colour, the rows' colours, the game
// view's preview and the keys of the search fields and the list.
#include <gtest/gtest.h>

#include "DBWindowSession.h"
#include "app/CDBListPane.h"
#include "app/CDatabasePane.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowPanes.h"
#include "app/DBWindowTables.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/DBInfo.h"
#include "database/DatabaseHooks.h"
#include "framework/CScrollPane.h"
#include "framework/CWASTEText.h"
#include "framework/widgets/CTextButton.h"

namespace {

int16_t InteriorWidth(CDatabaseWindow* window) {
  LongRect r;
  window->GetInterior(&r);
  return int16_t(r.right);
}

Rect GlobalFrame(const CPane* pane) {
  Rect r;
  pane->FrameToGlobalR(&pane->frame, &r);
  return r;
}

}  // namespace

class DatabaseWindowLayoutTest : public testing::Test {
 protected:
  DBWindowSession s;
};

TEST_F(DatabaseWindowLayoutTest, TheDatabaseListSnapsToItsThreeWidthsAndTheGameListKeepsItsWidth) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  window->SetDBList(0);
  const int16_t listWidth = window->gameList->width;
  struct Case {
    int16_t asked, width;
  } cases[] = {{250, 198}, {370, 404}, {-5, 0}, {120, 120}, {198, 198}, {369, 198}, {1000, 404}};
  for (const Case& c : cases) {
    const int16_t before = InteriorWidth(window), old = window->dbListWidth;
    window->SetDBList(c.asked);
    EXPECT_EQ(window->dbListWidth, c.width) << c.asked;
    EXPECT_EQ(InteriorWidth(window) - before, c.width - old) << "the window grows by the list's growth";
    EXPECT_EQ(window->gameList->width, listWidth) << c.asked;
    EXPECT_EQ(GlobalFrame(window->searchPane).left, window->ContentTopLeft().h + 6 + c.width) << c.asked;
  }
}

TEST_F(DatabaseWindowLayoutTest, TheGameViewLeavesRoomForTheList) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  window->SetGameView(0);
  LongRect interior;
  window->GetInterior(&interior);
  const int16_t tall = int16_t(interior.bottom);
  struct Case {
    int16_t asked, height;
  } cases[] = {{120, 120}, {0, 0}, {-3, 0}, {30000, int16_t(tall - 132)}, {tall, int16_t(tall - 132)}};
  for (const Case& c : cases) {
    window->SetGameView(c.asked);
    EXPECT_EQ(window->gameViewHeight, c.height) << c.asked;
    EXPECT_EQ(GlobalFrame(window->gameViewFrame).bottom - GlobalFrame(window->gameList->itsScrollPane).bottom,
              c.height + 7)
        << "splitter and view below the list: " << c.asked;
  }
}

TEST_F(DatabaseWindowLayoutTest, TheFifthWindowTakesTheSlotAfterTheLastGivenAndAListOfItsOwn) {
  std::vector<CDatabaseWindow*> windows;
  for (const char* name : {"a.vyx", "b.vyx", "c.vyx", "d.vyx", "e.vyx"})
    windows.push_back(s.Open(s.Copy("dbwin/games.vyx", name)));
  // Two databases of the games folder for the lists to show (opening the
  // windows rescanned the folder).
  gDBList.assign(2, DBInfo{});
  gDBList[0].parentRow = gDBList[1].parentRow = -1;
  gDBList[0].type = gDBList[1].type = '.PGN';
  const Rect saved = RecordRect(gPrefsPtr, kPrefDBWindowRect);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(windows[size_t(i)]->placeSlot, i % 4);
    const Point corner = windows[size_t(i)]->ContentTopLeft();
    EXPECT_EQ(corner.h, saved.left - 4 * (i % 4)) << i;
    EXPECT_EQ(corner.v, saved.top + 16 * (i % 4)) << i;
  }
  // Four lists keep their choices in the rows' flags, each in two bits of
  // its own; the fifth list keeps its own.
  std::vector<int32_t> slots;
  for (CDatabaseWindow* w : windows) slots.push_back(w->dbListPane->paneSlot);
  EXPECT_EQ(slots, (std::vector<int32_t>{2, 3, 4, 5, CDBListPane::kOwnBits}));
  CDBListPane* fifth = windows[4]->dbListPane;
  fifth->UpdateItem(-1);
  ASSERT_EQ(fifth->nRows, 3);
  fifth->SetSelect(1, true);
  EXPECT_TRUE(fifth->Selected(0));
  EXPECT_EQ(gDBList[0].flags, 0) << "the database-list window's selection (0x20) is not touched";
  windows[0]->dbListPane->SetSelect(2, true);
  EXPECT_EQ(gDBList[1].flags, 0x200);
  EXPECT_FALSE(fifth->Selected(1));
  gDBList.clear();
}

TEST_F(DatabaseWindowLayoutTest, TheToolbarOfAViewIsPaleBlueAndTheRowsAlternate) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  const Rect toolbar = GlobalFrame(window->toolbar);
  EXPECT_EQ(ScreenPixel(int16_t(toolbar.right - 4), int16_t(toolbar.top + 12)), 0xBEBEFFu);
  // Rows 1 and 2, at the right end of the list where no text is.
  const Rect list = GlobalFrame(window->gameList);
  const Point odd = DBWindowSession::RowPoint(window, 1), even = DBWindowSession::RowPoint(window, 2);
  EXPECT_EQ(ScreenPixel(int16_t(list.right - 2), odd.v), 0xE4EAFFu);
  EXPECT_EQ(ScreenPixel(int16_t(list.right - 2), even.v), 0xFEFEFEu);
}

TEST_F(DatabaseWindowLayoutTest, TheGameViewPreviewsOnlyWhileItIsShown) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  CDatabase* db = window->Database();
  window->SetGameView(0);
  s.ClickRow(window, 4);
  EXPECT_EQ(window->shownGameNo, -1) << "nothing is formatted for a hidden view";
  s.Command(window, kCmdShowGameView);
  EXPECT_EQ(window->gameViewHeight, 120);
  EXPECT_EQ(window->shownGameNo, db->MatchingGame(4));
  EXPECT_GT(window->gameView->GetLength(), 0);
  s.ClickRow(window, 5);
  EXPECT_EQ(window->shownGameNo, db->MatchingGame(5));
  window->gameList->SelectNone();
  window->ShowGameView();
  EXPECT_EQ(window->shownGameNo, -1);
  EXPECT_EQ(window->gameView->GetLength(), 0) << "emptied, not left stale";
}

TEST_F(DatabaseWindowLayoutTest, ReturnSearchesInAFieldAndOpensGamesInTheList) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  CDatabase* db = window->Database();
  int opened = 0;
  const auto newGameDoc = gDatabaseHooks.newGameDoc;
  const auto showDocGame = gDatabaseHooks.showDocGame;
  gDatabaseHooks.newGameDoc = [&](CDatabase* from) -> CObject* {
    ++opened;
    return newGameDoc ? newGameDoc(from) : nullptr;
  };
  if (!showDocGame) gDatabaseHooks.showDocGame = [](CObject*, CChessObj*, CDatabase*, int32_t) {};
  s.Search(window, 0, "Rybka");
  EXPECT_EQ(window->gameList->nRows, 2);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(db->searchedPlayer[0]);
  s.ClickRow(window, 1);
  s.session.host.KeyDown(0x24, 13);
  s.session.host.KeyUp(0x24, 13);
  s.session.RunSteps();
  EXPECT_EQ(opened, 1);
  gDatabaseHooks.newGameDoc = newGameDoc;
  gDatabaseHooks.showDocGame = showDocGame;
}

TEST_F(DatabaseWindowLayoutTest, DraggingTheSplittersAndAColumnBorder) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  HeadlessHost& host = s.session.host;
  auto drag = [&](Point from, Point to) {
    host.MouseDown(from);
    for (int step = 1; step <= 4; ++step) {
      host.ScriptWait(2);
      host.MouseMove(Point{int16_t(from.v + (to.v - from.v) * step / 4), int16_t(from.h + (to.h - from.h) * step / 4)});
    }
    host.ScriptWait(2);
    host.MouseUp(to);
    host.ScriptWait(60);
    s.session.RunSteps();
  };
  // The database list, 198 wide, dragged 60 pixels wider snaps back to 198;
  // dragged past 370 it shows every column.
  window->SetDBList(198);
  const Point grip = DBWindowSession::Middle(window->dbDragPane);
  drag(grip, Point{grip.v, int16_t(grip.h + 60)});
  EXPECT_EQ(window->dbListWidth, 198);
  drag(grip, Point{grip.v, int16_t(grip.h + 180)});
  EXPECT_EQ(window->dbListWidth, 404);
  // The game view grows as its splitter is dragged up.
  window->SetGameView(0);
  const Point bar = DBWindowSession::Middle(window->dragPane);
  drag(bar, Point{int16_t(bar.v - 100), bar.h});
  EXPECT_EQ(window->gameViewHeight, 100);
  // The border between the players and the event column moves with the
  // mouse and stores its place in thousandths of the strip's width.
  Rect event;
  window->sortButtons[1]->FrameToGlobalR(&window->sortButtons[1]->frame, &event);
  const Point border{int16_t(event.top + 4), int16_t(event.left - 4)};
  const int16_t before = window->columnPositions[1];
  drag(border, Point{border.v, int16_t(border.h - 50)});
  const int16_t width = window->searchPane->width;
  EXPECT_NEAR(window->columnPositions[1], before - 50 * 1000 / width, 12);
  window->sortButtons[1]->FrameToGlobalR(&window->sortButtons[1]->frame, &event);
  EXPECT_NEAR(event.left, border.h - 50 + 4, 6) << "the title follows its border";
}
