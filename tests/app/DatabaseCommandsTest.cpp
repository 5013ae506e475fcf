// The database commands' enabled states, tested as tables over a real
// window's selection, and what they do while an operation runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "BoardTestWindow.h"
#include "DBWindowSession.h"
#include "FileTestSupport.h"
#include "PdfTestSupport.h"
#include "ScriptedNav.h"
#include "chess/GameInfo.h"
#include "toolbox/printing/PrintDialogs.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowTables.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/CheckGameParse.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/navigation/Navigation.h"
#include "foundation/CList.h"
#include "framework/CApplication.h"
#include "framework/Commands.h"

namespace {

// Command numbers sent to the window and asked of the database. kPreviewText is the one that
// changes kPrefRawTextView, even while an operation runs.
enum : int32_t { kMark = 311, kUnmark = 312, kDelete = 313, kUndelete = 314, kPreviewText = 318 };

// Asks the database itself; commands such as kCmdClearSearch are asked of the window through
// CommandState instead. The call also reports a check mark, which is dropped here.
bool Enabled(CDatabase* db, int32_t command) {
  bool checked;
  return db->IsCommandEnabled(command, &checked);
}

// Clears the old selection first, so the rows given are the whole selection and an empty list
// leaves none. Rows count from 0 and are places in the list, not game numbers; MatchingGame turns
// one into the other.
void Select(CDatabaseWindow* window, std::initializer_list<int32_t> rows) {
  window->gameList->SelectNone();
  for (int32_t row : rows) window->gameList->SetSelect(row, true);
}

}  // namespace

// googletest builds a new fixture object for each test, so each one has its own session and its
// own copies of the databases to mark and delete in.
class DatabaseCommandsTest : public testing::Test {
 protected:
  DBWindowSession s;
};

TEST_F(DatabaseCommandsTest, MarkingAndDeletingFollowTheSelection) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  CDatabase* db = window->Database();
  Select(window, {0});
  // Row 0 is marked beforehand so that the table has a marked game in row 0 and an unmarked one in
  // row 1.
  s.Command(window, kMark);
  ASSERT_TRUE(db->gameIndex->IsMarked(db->MatchingGame(0)));
  struct Case {
    std::initializer_list<int32_t> rows;
    bool mark, unmark, del, undelete;
  } cases[] = {
      {{0}, false, true, true, false},    // one marked game
      {{1}, true, false, true, false},    // one unmarked game
      {{0, 1}, true, true, true, false},  // two: whatever their marks
      {{}, false, false, false, false},   // none
  };
  for (const Case& c : cases) {
    Select(window, c.rows);
    EXPECT_EQ(Enabled(db, kMark), c.mark) << c.rows.size();
    EXPECT_EQ(Enabled(db, kUnmark), c.unmark) << c.rows.size();
    EXPECT_EQ(Enabled(db, kDelete), c.del) << c.rows.size();
    // Clear must be enabled exactly when Delete is, so it shares that column of the table.
    EXPECT_EQ(Enabled(db, cmdClear), c.del) << c.rows.size();
    EXPECT_EQ(Enabled(db, kUndelete), c.undelete) << "deleted games are hidden";
  }
  // Shown deleted games can be undeleted.
  Select(window, {2});
  s.Command(window, kDelete);
  // After this command the list holds deleted games too, which the search for the row below
  // depends on.
  s.Command(window, 316);
  // The deleted game is looked up by its state, so the test does not assume that it is still in
  // row 2. The result is -1 if no row shows one.
  const int32_t deletedRow = [&] {
    for (int32_t row = 0; row < window->gameList->nRows; ++row)
      if (db->IsDeleted(db->MatchingGame(row))) return row;
    return -1;
  }();
  // Stops the test here, before -1 could be passed on as a row.
  ASSERT_GE(deletedRow, 0);
  Select(window, {deletedRow});
  EXPECT_TRUE(Enabled(db, kUndelete));
  EXPECT_FALSE(Enabled(db, kDelete));
  s.Command(window, 316);
}

// The two commands are opposites: Save As needs the list to show the whole database, and Clear
// Search needs a search that has narrowed it.
TEST_F(DatabaseCommandsTest, SaveAsAndClearSearchWaitForTheWholeList) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  CDatabase* db = window->Database();
  bool pressed;
  EXPECT_TRUE(Enabled(db, cmdSaveAs));
  EXPECT_FALSE(window->CommandState(kCmdClearSearch, &pressed)) << "the list is the whole database";
  s.Search(window, 0, "Rybka");
  EXPECT_FALSE(Enabled(db, cmdSaveAs)) << "the list shows part of the database";
  EXPECT_TRUE(window->CommandState(kCmdClearSearch, &pressed));
  EXPECT_FALSE(window->CommandState(kCmdListModeFirst + 3, &pressed)) << "members only for a view";
  EXPECT_TRUE(window->CommandState(kCmdListModeFirst, &pressed));
  EXPECT_TRUE(pressed) << "the games list is the mode shown";
}

TEST_F(DatabaseCommandsTest, SaveAsCopiesTheDatabaseUnderTheNameChosen) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  CDatabase* db = window->Database();
  const FSSpec folder = FolderRef(s.folder);
  // The dialog starts in the games folder, so the bare name typed below ends up as Copy.pgn in
  // s.folder.
  NavSetStartFolder(folder.vRefNum, folder.parID);
  ScriptedNav nav;
  // One step answers one dialog. Returning true accepts it with the name set here.
  nav.steps.push_back([](NavDialogState& dialog) {
    dialog.name = "Copy.pgn";
    return true;
  });
  s.Command(window, cmdSaveAs);
  // A step is used up when its dialog appears, so one left over would mean that Save As never
  // asked.
  EXPECT_TRUE(nav.steps.empty()) << "the dialog was shown";
  CDatabase* copy = nullptr;
  // The list of directors counts from 1, so the last index is GetNumItems itself. The cast passes
  // over directors that are not databases, and the comparison with db passes over the source.
  for (int32_t i = 1; i <= gApplication->itsDirectors->GetNumItems(); ++i) {
    auto* open = dynamic_cast<CDatabase*>(static_cast<CObject*>(gApplication->itsDirectors->NthItem(i)));
    if (open && open != db && PText(open->dbSpec.name) == "Copy.pgn") copy = open;
  }
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameIndex->nGames, db->gameIndex->nGames);
  EXPECT_TRUE(PathExists(s.folder + "/Copy.pgn"));

  // Cancelled, nothing is made.
  const int32_t documents = gApplication->itsDirectors->GetNumItems();
  // No step is left for this second dialog, so it ends as cancelled and the number of directors
  // must stay the same.
  s.Command(window, cmdSaveAs);
  EXPECT_EQ(gApplication->itsDirectors->GetNumItems(), documents);
}

TEST_F(DatabaseCommandsTest, AReadOnlyDatabaseTakesNoChanges) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/positions.epd"));
  CDatabase* db = window->Database();
  ASSERT_TRUE(db->readOnly);
  // Two rows are selected so that the refusals below come from the read-only state; with nothing
  // selected, marking and deleting would be disabled anyway.
  Select(window, {0, 1});
  for (int32_t command : std::initializer_list<int32_t>{kMark, kUnmark, kDelete, cmdCut, cmdClear, cmdPaste, 210, 524, 525})
    EXPECT_FALSE(Enabled(db, command)) << command;
  for (int32_t command : std::initializer_list<int32_t>{cmdCopy, kCmdOpenGames, 516, 523}) EXPECT_TRUE(Enabled(db, command)) << command;
}

TEST_F(DatabaseCommandsTest, WhileAnOperationRunsOnlyThePreviewSwitchActs) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.db"));
  CDatabase* db = window->Database();
  Select(window, {0});
  // The preference is compared with its earlier value, so the test works whichever way the switch
  // stood.
  const int16_t preview = GetPref(kPrefRawTextView);
  // The flag alone plays the running operation. No real one will lower it, so the test does that
  // itself further down.
  db->gameIndex->opRunning = true;
  bool pressed;
  EXPECT_TRUE(window->CommandState(kCmdStop, &pressed));
  EXPECT_FALSE(window->CommandState(kCmdSearch, &pressed));
  window->DoCommand(kMark);
  EXPECT_FALSE(db->gameIndex->IsMarked(db->MatchingGame(0))) << "refused while busy";
  window->DoCommand(kPreviewText);
  EXPECT_NE(GetPref(kPrefRawTextView), preview) << "the preview switch still acts";
  window->DoCommand(kCmdStop);
  // Stop only leaves a request behind; opRunning is still set until the operation ends.
  EXPECT_TRUE(db->gameIndex->cancelRequested);
  db->gameIndex->opRunning = false;
  EXPECT_FALSE(window->CommandState(kCmdStop, &pressed));
  // The same command on the same selection now works, which shows that the flag was what held it
  // back before.
  window->DoCommand(kMark);
  EXPECT_TRUE(db->gameIndex->IsMarked(db->MatchingGame(0)));
}

TEST_F(DatabaseCommandsTest, TheListPrintsAsPagesOfRowsIntoAPdf) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  const std::string documents = s.home.root + "/Documents";
  std::filesystem::create_directories(documents);
  // The PDF goes to the user's documents folder, which is pointed at a new folder in the test's
  // home so that the PDF is the only file found there.
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  // Answers the print dialog with the range from page 1 to page 2.
  gPrintResponder = [](PrintChoice* choice) {
    choice->allPages = false;
    choice->firstPage = 1;
    choice->lastPage = 2;
    return true;
  };
  CDatabaseWindow* window = s.Open(s.Copy("engine-games.pgn"));
  CDatabase* db = window->Database();
  s.Command(window, kCmdSortFirst + 4);  // file order
  s.Command(window, cmdPrint);
  // The responder is global and would otherwise answer the print dialogs of later tests.
  gPrintResponder = nullptr;
  unsetenv("XDG_DOCUMENTS_DIR");
  std::string pdf;
  for (const auto& entry : std::filesystem::directory_iterator(documents)) pdf = entry.path().string();
  ASSERT_FALSE(pdf.empty()) << "a PDF in the documents folder";
  // 80 units of the page height are not used for rows. At least one row is assumed, which keeps
  // the division below from dividing by zero.
  const int32_t perPage = std::max(1, (db->pageHeight - 80) / window->gameList->cellHeight);
  // Rounds up, so a last page that is partly filled counts: with 50 rows to a page, 101 games give
  // (101 + 49) / 50 = 3 pages.
  EXPECT_EQ(db->PageCount(), (db->nMatches + perPage - 1) / perPage);
  EXPECT_EQ(PdfInfoNumber(pdf, "Pages"), 2) << "the pages asked for";
  // The first page's rows start at its top-left margin: ink within the
  // first inch from the left and from the top.
  const std::string page = s.home.root + "/page";
  // At 72 dots per inch a pixel is one point, so a Letter page becomes 612 by 792 pixels of one
  // grey byte each.
  Output("pdftoppm -f 1 -l 1 -r 72 -gray -singlefile " + Quoted(pdf) + " " + Quoted(page));
  const std::string pgm = ReadFileBytes(page + ".pgm");
  ASSERT_GT(pgm.size(), 612u * 792u);
  // Counting back from the end skips the PGM header, whatever its length.
  const char* pixels = pgm.data() + pgm.size() - 612 * 792;
  int ink = 0;
  // Looks at a square of 72 by 72 pixels that starts 18 pixels in from the left and top edges. The
  // cast matters where char is signed: white, 255, would read as -1 and count as ink.
  for (int v = 18; v < 90; ++v)
    for (int h = 18; h < 90; ++h) ink += uint8_t(pixels[v * 612 + h]) < 128;
  EXPECT_GT(ink, 20);
  EXPECT_EQ(window->gameList->width, window->gameList->savedWidth) << "the list is as wide as before";
}

TEST_F(DatabaseCommandsTest, EveryStoredGameSurvivesTheNotationCheckAndAGameKeepsItsPlace) {
  for (const char* fixture : {"pgn/real-tags.pgn", "dbwin/games.vyx", "dbwin/games.cbf"}) {
    CDatabase* db = s.Open(s.Copy(fixture))->Database();
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      // The test owns the handle it gets and disposes of it after the check.
      Handle data = db->ReadGame(n);
      ASSERT_NE(data, nullptr) << fixture << " game " << n;
      EXPECT_TRUE(CheckGameParse(nullptr, db, n, data)) << fixture << " game " << n;
      DisposeHandle(data);
    }
    auto* game = new CChessObj;
    db->GetGameObj(0, game);
    // The game is moved three plies past its start, so a check that rewound it and left it there
    // would be noticed.
    game->GotoPly(int16_t(game->firstPly + 3));
    const int16_t ply = game->curPly;
    // Here the check gets a game object and no data, the reverse of the call in the loop above.
    EXPECT_TRUE(CheckGameParse(game, db, 0, nullptr)) << fixture;
    EXPECT_EQ(game->curPly, ply) << "the game stays where it was: " << fixture;
    game->Dispose();
  }
}
