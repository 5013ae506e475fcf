// The database-list window and the list panes: the rows' texts, the
// footer's totals, folders opened with the mouse and kept across a
// restart, the context commands on real databases, the database window's
// list switching its database, the text export and printing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "AppSession.h"
#include "PdfTestSupport.h"
#include "app/AppCommands.h"
#include "app/CDBListDoc.h"
#include "app/CDBListPane.h"
#include "app/CDBListWindow.h"
#include "app/CDatabaseWindow.h"
#include "app/GamesFolderList.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/CGameIndex.h"
#include "foundation/Failure.h"
#include "framework/CDesktop.h"
#include "framework/CEditText.h"
#include "framework/Commands.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/printing/PrintDialogs.h"

namespace fs = std::filesystem;

namespace {

// One complete game with a single Event tag, so counting "[Event " in a file counts its games.
const std::string kGame = "[Event \"A\"]\n[White \"W\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n";
// Three copies with a blank line between them; the tests below rely on the count of 3.
const std::string kThreeGames = kGame + "\n" + kGame + "\n" + kGame;

// A list row built by hand. The name is a Pascal string, its length in byte 0 and no terminator,
// so it has to fit one length byte and the name field. Whatever is not set here stays zero.
// `parent` is the gDBList index of the folder the row belongs to, and -1 puts it at the top level.
DBInfo Row(const char* name, OSType type, int16_t flags, int32_t games, int32_t deleted, int32_t kb,
           int16_t parent = -1) {
  DBInfo row{};
  row.spec.name[0] = uint8_t(std::strlen(name));
  std::memcpy(row.spec.name + 1, name, row.spec.name[0]);
  row.type = type;
  row.flags = flags;
  row.nGames = games;
  row.delGames = deleted;
  row.totalKB = kb;
  row.parentRow = parent;
  return row;
}

// The field's text, taken as the whole size of its handle; a field without a handle reads as
// empty.
std::string FieldText(CEditText* field) {
  Handle h = field->GetTextHandle();
  return h ? std::string(*h, size_t(GetHandleSize(h))) : "";
}

class DBListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }

  // Runs at the start of a test and again after a quit. The home folder belongs to the fixture and
  // not to the session, so the second start finds the preferences and games the first one left.
  void StartSession() {
    session = std::make_unique<AppSession>(home);
    session->Start();
    games = home.home + "/Desktop/Vyxboard Games";
  }

  // The games folder holds only what the test writes.
  void EmptyGamesFolder() {
    for (const auto& entry : fs::directory_iterator(games)) fs::remove_all(entry.path());
  }

  // `relative` may name a folder, as in "Club/club.pgn"; missing folders are created first, since
  // writing the file needs them.
  void Write(const std::string& relative, const std::string& bytes) {
    fs::create_directories(fs::path(games + "/" + relative).parent_path());
    WriteFileBytes(games + "/" + relative, bytes);
  }

  // Rescanned whole after the test wrote its files.
  static void Rescan() {
    // Emptying the list first means no flag, count or selection set by hand carries over. The
    // indexes change too: one taken before this call must be looked up again with IndexOf.
    gDBList.clear();
    UpdateDatabaseList();
  }

  // A folder "Club" with one database and a database beside it, listed
  // in the window.
  CDBListWindow* ShowClubAndTop() {
    Write("Club/club.pgn", kThreeGames);
    Write("top.pgn", kThreeGames);
    Rescan();
    return Show();
  }

  // Opens database `name` of the games folder in its window: the window,
  // or null.
  CDatabaseWindow* OpenFromGames(const char* name) {
    // Null stands both for a path that gives no file spec and for a front window that is not a
    // database window, so callers assert on the result before using it.
    FSSpec spec;
    if (FSPathMakeFSSpec((games + "/" + name).c_str(), &spec) != noErr) return nullptr;
    session->app->OpenDocument(&spec);
    session->RunSteps();
    return dynamic_cast<CDatabaseWindow*>(gDesktop->GetTopWindow());
  }

  // Goes through the application's own command, then lets it run so that the window exists before
  // its pointer is read. Null if no list document came of it.
  CDBListWindow* Show() {
    session->app->DoCommand(kCmdDatabaseList);
    session->RunSteps();
    return gDBListDoc ? gDBListDoc->listWindow : nullptr;
  }

  // The global middle of list row `row`, `h` pixels into the row.
  static Point RowPoint(CDBListPane* pane, int32_t row, int16_t h) {
    // Rows are stacked from the top of the frame, one cellHeight each: with cells 16 high, row 2
    // spans 32 to 48 and its middle is 40. The band is in the pane's long coordinates and becomes
    // global before the point is taken. Point holds the vertical value first.
    const LongRect band{row * pane->cellHeight, pane->frame.left, (row + 1) * pane->cellHeight, pane->frame.right};
    Rect r;
    pane->FrameToGlobalR(&band, &r);
    return Point{int16_t((r.top + r.bottom) / 2), int16_t(r.left + h)};
  }

  // The gDBList index of the row named `name`.
  static int32_t IndexOf(const char* name) {
    // Compares by the stored length, as the names have no terminator. With two rows of one name
    // the first is found, so tests use different names.
    for (size_t i = 0; i < gDBList.size(); ++i)
      if (std::string(reinterpret_cast<const char*>(gDBList[i].spec.name + 1), gDBList[i].spec.name[0]) == name)
        return int32_t(i);
    return -1;
  }

  // The pane's row for a name, which is not its gDBList index: row 0 is "ALL DATABASES", and
  // members of a closed folder have no row. Such a hidden member gives -1.
  static int32_t ListRowOf(CDBListPane* pane, const char* name) {
    for (int32_t row = 1; row < pane->nRows; ++row)
      if (pane->ItemNo(row) == IndexOf(name)) return row;
    return -1;
  }

  // Declared before the session, so it is destroyed after it, and the program never outlives the
  // folder it works in.
  TempHome home;
  std::unique_ptr<AppSession> session;
  std::string games;
};

TEST_F(DBListWindowTest, RowsShowNameTypeCountsSizeAndIndexMark) {
  CDBListWindow* window = Show();
  ASSERT_NE(window, nullptr);
  // The last four rows have parent 6, the index of "Club", so moving a row in this table means
  // changing those numbers too.
  gDBList = {
      Row("pos.pgn", '.PGN', 0x43, 10, 2, 100),   Row("stats.vyx", '.VYX', 0x45, 10, 0, 1023),
      Row("new.db", ' .DB', 0x40, 5, 1, 2047),     Row("all.view", 'VIEW', 0x41, -1, 0, 0),
      Row("one.pgn", 'GAME', 0, 1, 0, 3),          Row("page.html", '.HTM', 0, 0, 0, 9),
      Row("Club", 'FOLD', 0, 0, 0, 0),             Row("club.cbf", '.CBF', 0x41, 7, 3, 1000, 6),
      Row("game.pgn", 'GAME', 0, 1, 0, 50, 6),     Row("v.view", 'VIEW', 0x41, -1, 0, 40, 6),
      Row("club.g30", '.G30', 0x41, 4, 0, 100, 6),
  };
  // Games are shown without the deleted ones, 10 - 2 = 8 for pos.pgn, and as "?" where flag 0x01
  // is missing or the count is -1. The mark follows the flags: 0x40 alone gives \xA5, 0x41
  // nothing, 0x43 "*" and 0x45 "#". Club sums its databases: 4 + 4 games and 3 deleted. Its size
  // starts from 1000 + 100 KB, 1.07 rounded to 1.1M; with both the 50 KB game and the 40 KB view
  // added it would read 1.2M.
  const std::vector<std::vector<std::string>> expected = {
      {"pos.pgn", "PGN", "8", "2", "100K", "*"},      {"stats.vyx", "Vyx", "10", "0", "1023K", "#"},
      {"new.db", "Text", "?", "1", "2.0M", "\xA5"},   {"all.view", "View", "?", "", "0K", ""},
      {"one.pgn", "Game", "", "", "", ""},            {"page.html", "HTML", "", "", "", ""},
      {"Club", "--", "8", "3", "1.1M", ""},           {"club.cbf", "CB", "4", "3", "1000K", ""},
      {"game.pgn", "Game", "", "", "", ""},           {"v.view", "View", "?", "", "40K", ""},
      {"club.g30", "NIC", "4", "0", "100K", ""},
  };
  for (size_t i = 0; i < gDBList.size(); ++i) {
    char texts[6][256];
    window->dbList->ItemToStrings(int32_t(i), texts);
    EXPECT_EQ(std::vector<std::string>(texts, texts + 6), expected[i]) << i;
  }
  // The list was replaced behind the pane's back, so its rows are rebuilt before they are counted.
  // Eleven entries less the four inside the closed folder leave seven.
  window->dbList->UpdateItem(-1);
  EXPECT_EQ(window->dbList->nRows, 1 + 7) << "\"ALL DATABASES\" and the top-level rows";
}

TEST_F(DBListWindowTest, TheFooterTotalsTheSelectedDatabasesInTheRowsUnits) {
  CDBListWindow* window = Show();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  Str255 title;
  window->GetTitle(title);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Databases");
  // Both members name parent 1, the index of "Club". The view counts as a database in the totals
  // but adds no games.
  gDBList = {Row("a.pgn", '.PGN', 0x41, 10, 2, 1000), Row("Club", 'FOLD', 0, 0, 0, 0),
             Row("b.pgn", '.PGN', 0x41, 7, 1, 1047, 1), Row("v.view", 'VIEW', 0x41, -1, 0, 0, 1)};
  window->dbList->UpdateItem(-1);
  int32_t sleep = 600;
  // The footer is brought up to date in Dawdle, so it has to run before the fields are read. It
  // also lowers the requested sleep from 600 to 15.
  window->Dawdle(&sleep);
  EXPECT_EQ(sleep, 15);
  EXPECT_EQ(FieldText(window->footerFields[0]), "Total: 3 databases");
  // (10 - 2) + (7 - 1) = 14 games, and 2 + 1 = 3 deleted.
  EXPECT_EQ(FieldText(window->footerFields[2]), "14");
  EXPECT_EQ(FieldText(window->footerFields[3]), "3");
  EXPECT_EQ(FieldText(window->footerFields[4]), "2.0M") << "2047 KB as the rows show it";

  // Selecting the collapsed folder selects its members, and the footer
  // totals them alone.
  window->dbList->SetSelect(2, true);
  // List row 2 is the folder, after "ALL DATABASES" and a.pgn, while gDBList[2] is its member
  // b.pgn. Bit 0x20 marks a row as selected.
  EXPECT_EQ(gDBList[2].flags & 0x20, 0x20);
  DBListTotals totals;
  EXPECT_FALSE(CountDBList(&totals));
  // b.pgn and the view are left, with 7 - 1 = 6 games and 1047 KB, which the footer shows as 1.0M.
  EXPECT_EQ(totals.databases, 2);
  EXPECT_EQ(totals.games, 6);
  window->Dawdle(&sleep);
  EXPECT_EQ(FieldText(window->footerFields[0]), "Total: 2 databases");
  EXPECT_EQ(FieldText(window->footerFields[4]), "1.0M");
}

TEST_F(DBListWindowTest, AFolderOpenedWithTheMouseStaysOpenAfterARestart) {
  CDBListWindow* window = ShowClubAndTop();
  ASSERT_NE(window, nullptr);
  CDBListPane* pane = window->dbList;
  const int32_t folderRow = ListRowOf(pane, "Club");
  ASSERT_GT(folderRow, 0);
  const int32_t rows = pane->nRows;
  // 60 pixels in lies on the name, 8 pixels in on the mark that opens the folder. The wait of 30
  // keeps the two clicks from being taken as a double click.
  session->host.Click(RowPoint(pane, folderRow, 60));
  session->host.ScriptWait(30);
  session->RunSteps();
  EXPECT_EQ(pane->nRows, rows) << "a click on the name only selects";
  session->host.Click(RowPoint(pane, folderRow, 8));
  session->host.ScriptWait(30);
  session->RunSteps();
  // One row more, for the folder's single member; bit 0x10 is the folder's open state.
  EXPECT_EQ(pane->nRows, rows + 1);
  EXPECT_TRUE(gDBList[size_t(IndexOf("Club"))].flags & 0x10);
  EXPECT_GT(ListRowOf(pane, "club.pgn"), folderRow);

  // The order matters: quitting saves the preferences, the old session goes before a new one
  // starts, and the global list is emptied so that what it holds afterwards can only come from the
  // new start. Window and pane pointers from the first session are dead from here on.
  ASSERT_TRUE(session->Quit());
  session.reset();
  gDBList.clear();
  StartSession();
  ASSERT_GE(IndexOf("Club"), 0) << "the list came back with the preferences";
  window = gDBListDoc ? gDBListDoc->listWindow : Show();
  ASSERT_NE(window, nullptr) << "reopened, or shown again";
  EXPECT_TRUE(gDBList[size_t(IndexOf("Club"))].flags & 0x10);
  EXPECT_GT(ListRowOf(window->dbList, "club.pgn"), 0);
}

TEST_F(DBListWindowTest, ContextCommandsOpenRebuildAndRemoveIndexesOfRealDatabases) {
  Write("a.pgn", kThreeGames);
  Write("b.pgn", kThreeGames);
  Rescan();
  // Opened once, each database has its index and its row the counts.
  for (const char* name : {"a.pgn", "b.pgn"}) {
    // Opening builds the index and fills the row's counts. Each database is closed again, so that
    // a document found open later was opened by the command under test.
    CDatabaseWindow* window = OpenFromGames(name);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Database()->Close(false));
  }
  CDBListWindow* window = Show();
  ASSERT_NE(window, nullptr);
  CDBListPane* pane = window->dbList;
  ASSERT_GE(IndexOf("a.pgn"), 0);
  ASSERT_EQ(gDBList[size_t(IndexOf("a.pgn"))].nGames, 3);

  // Remove the index of the Control-clicked row, which is not selected.
  pane->SetSelect(ListRowOf(pane, "b.pgn"), true);
  // contextRow takes precedence over the selection: b.pgn is selected, yet the command has to act
  // on a.pgn. It is set back to -1, meaning no row, after each command so that the next one does
  // not inherit it.
  pane->contextRow = ListRowOf(pane, "a.pgn");
  // The answer has to be waiting before the command puts up its alert; the log then shows that
  // exactly one was asked.
  ScriptedAlerts::answers = {1};
  EXPECT_EQ(CaughtCode([&] { pane->DoCommand(1525); }), 0);
  pane->contextRow = -1;
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].message, 41005);
  FSSpec a, b;
  ASSERT_EQ(FSPathMakeFSSpec((games + "/a.pgn").c_str(), &a), noErr);
  ASSERT_EQ(FSPathMakeFSSpec((games + "/b.pgn").c_str(), &b), noErr);
  // FindDocumentFromFile knows only open documents, so a result shows that a.pgn is open and null
  // that b.pgn was never touched.
  auto* dbA = dynamic_cast<CDatabase*>(session->app->FindDocumentFromFile(&a));
  ASSERT_NE(dbA, nullptr) << "it stays open";
  EXPECT_FALSE(dbA->gameIndex->hasMainIndex);
  EXPECT_EQ(session->app->FindDocumentFromFile(&b), nullptr) << "the selected row was no target";

  // Rebuild: a database never opened gets its index, and its row the
  // counts; opened only for this, it is closed again.
  Write("c.pgn", kThreeGames);
  Rescan();
  // The rescan replaced the list entries, so the pane's rows are rebuilt before ListRowOf reads
  // them.
  pane->UpdateItem(-1);
  ASSERT_GE(IndexOf("c.pgn"), 0);
  EXPECT_EQ(gDBList[size_t(IndexOf("c.pgn"))].flags & 0x01, 0);
  pane->contextRow = ListRowOf(pane, "c.pgn");
  EXPECT_EQ(CaughtCode([&] { pane->DoCommand(1523); }), 0);
  pane->contextRow = -1;
  session->RunSteps();
  EXPECT_EQ(gDBList[size_t(IndexOf("c.pgn"))].nGames, 3);
  EXPECT_EQ(gDBList[size_t(IndexOf("c.pgn"))].flags & 0x41, 0x41);
  FSSpec c;
  ASSERT_EQ(FSPathMakeFSSpec((games + "/c.pgn").c_str(), &c), noErr);
  EXPECT_EQ(session->app->FindDocumentFromFile(&c), nullptr);

  // Open: the Control-clicked row's database in its window.
  pane->contextRow = ListRowOf(pane, "b.pgn");
  EXPECT_EQ(CaughtCode([&] { pane->DoCommand(1521); }), 0);
  pane->contextRow = -1;
  session->RunSteps();
  auto* top = dynamic_cast<CDatabaseWindow*>(gDesktop->GetTopWindow());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Database(), session->app->FindDocumentFromFile(&b));
}

TEST_F(DBListWindowTest, CompactTakesOnlyTheSelectedDatabasesWithDeletedGames) {
  Write("a.pgn", kThreeGames);
  Write("b.pgn", kThreeGames);
  Rescan();
  // a.pgn with a deleted game, b.pgn without.
  for (const char* name : {"a.pgn", "b.pgn"}) {
    CDatabaseWindow* window = OpenFromGames(name);
    ASSERT_NE(window, nullptr);
    CDatabase* db = window->Database();
    if (std::string(name) == "a.pgn") {
      // Saved before closing, because Close(false) is not relied on to write the deletion and the
      // file must carry it.
      db->DeleteGame(1);
      db->DoSave();
    }
    ASSERT_TRUE(db->Close(false));
  }
  // The row's counts as a rescan reads them from the summary.
  gDBList[size_t(IndexOf("a.pgn"))].delGames = 1;
  CDBListWindow* window = Show();
  ASSERT_NE(window, nullptr);
  // Both databases are selected, so only the deleted count can decide which of them is compacted.
  window->dbList->DoCommand(cmdSelectAll);
  EXPECT_EQ(gDBList[size_t(IndexOf("b.pgn"))].flags & 0x20, 0x20) << "selected in the list window";
  // Kept byte for byte, to show that b.pgn was not even rewritten.
  const std::string before = ReadFileBytes(games + "/b.pgn");
  EXPECT_EQ(CaughtCode([&] { gDBListDoc->DoCommand(524); }), 0);
  session->RunSteps();
  const std::string a = ReadFileBytes(games + "/a.pgn");
  int events = 0;
  // Each search starts one past the last hit, so every tag counts once: three games less the
  // deleted one leave 2.
  for (size_t at = a.find("[Event "); at != std::string::npos; at = a.find("[Event ", at + 1)) ++events;
  EXPECT_EQ(events, 2) << "the deleted game is gone";
  EXPECT_EQ(ReadFileBytes(games + "/b.pgn"), before) << "nothing to compact";
  EXPECT_EQ(gDBList[size_t(IndexOf("a.pgn"))].delGames, 0);
}

TEST_F(DBListWindowTest, TheDatabaseWindowsListSwitchesOnAClickAndOpensOnADoubleClick) {
  Write("a.pgn", kThreeGames);
  Write("b.pgn", kThreeGames);
  Rescan();
  FSSpec a;
  ASSERT_EQ(FSPathMakeFSSpec((games + "/a.pgn").c_str(), &a), noErr);
  session->app->OpenDocument(&a);
  session->RunSteps();
  auto* window = dynamic_cast<CDatabaseWindow*>(gDesktop->GetTopWindow());
  ASSERT_NE(window, nullptr);
  CDBListPane* pane = window->dbListPane;
  ASSERT_GE(pane->paneSlot, 2);
  const int32_t row = ListRowOf(pane, "b.pgn");
  ASSERT_GT(row, 0);
  // One click followed by a wait of 40 stays a single click; the pairs further down, only 5 apart,
  // count as double.
  session->host.Click(RowPoint(pane, row, 60));
  session->host.ScriptWait(40);
  session->RunSteps();
  auto name = [](CDatabase* db) {
    return std::string(reinterpret_cast<const char*>(db->dbSpec.name + 1), db->dbSpec.name[0]);
  };
  ASSERT_NE(window->Database(), nullptr);
  EXPECT_EQ(name(window->Database()), "b.pgn") << "the window shows the clicked database";
  EXPECT_EQ(session->app->FindDocumentFromFile(&a), nullptr) << "its previous database closed";

  // The point is worked out once, before the first click, so both clicks land on the same spot
  // even if the first one changes the window.
  const Point p = RowPoint(pane, ListRowOf(pane, "a.pgn"), 60);
  session->host.Click(p);
  session->host.ScriptWait(5);
  session->host.Click(p);
  session->host.ScriptWait(40);
  session->RunSteps();
  auto* opened = dynamic_cast<CDatabaseWindow*>(gDesktop->GetTopWindow());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(name(opened->Database()), "a.pgn");

  // A double click on "ALL DATABASES": the first click turns the window
  // into the view of every database, the second opens that view in a
  // window of its own.
  const Point all = RowPoint(opened->dbListPane, 0, 60);
  session->host.Click(all);
  session->host.ScriptWait(5);
  session->host.Click(all);
  session->host.ScriptWait(40);
  session->RunSteps();
  auto* view = dynamic_cast<CDatabaseWindow*>(gDesktop->GetTopWindow());
  ASSERT_NE(view, nullptr);
  // `opened` is still the window that was clicked; it changed its database to a view, and the view
  // in front must be a different window.
  EXPECT_TRUE(opened->Database()->isView);
  EXPECT_TRUE(view->Database()->isView);
  EXPECT_NE(view, opened);
}

TEST_F(DBListWindowTest, TheListIsExportedAsTextAndPrinted) {
  // The sample games would add lines of their own to the export, which is compared whole.
  EmptyGamesFolder();
  CDBListWindow* window = ShowClubAndTop();
  ASSERT_NE(window, nullptr);
  // Opens the folder by its flag instead of a click; the rebuild then gives its member a row.
  gDBList[size_t(IndexOf("Club"))].flags |= 0x10;
  window->dbList->UpdateItem(-1);
  const std::string path = home.root + "/list.txt";
  FSSpec spec;
  FSPathMakeFSSpec(path.c_str(), &spec);
  EXPECT_EQ(CaughtCode([&] { gDBListDoc->DoSaveAs(&spec); }), 0);
  // Sizes are what the file system allocated: each line's size column is
  // the row's own.
  std::string expected;
  // In list order, as the export writes them. A never opened member gives "  club.pgn", PGN, "?",
  // 0 and its size, separated by tabs; the folder gives "Club", "--", 0, 0 and its size.
  for (const char* name : {"Club", "club.pgn", "top.pgn"}) {
    const DBInfo& row = gDBList[size_t(IndexOf(name))];
    char texts[6][256];
    window->dbList->ItemToStrings(IndexOf(name), texts);
    expected += std::string(row.parentRow >= 0 ? "  " : "") + name + "\t" + (row.type == 'FOLD' ? "--\t0" : "PGN\t?") +
                "\t0\t" + texts[4] + "\n";
  }
  EXPECT_EQ(ReadFileBytes(path), expected) << "no line for \"ALL DATABASES\"; members indented";

  // Only the printing half needs the tool; the export has been checked by now.
  if (!HaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
  const std::string documents = home.root + "/Documents";
  fs::create_directories(documents);
  // Sends the PDF to the temporary home instead of the user's own documents folder.
  ScopedEnv env("XDG_DOCUMENTS_DIR", documents);
  // Stands in for the print dialog and accepts it. Being global, it is cleared right after the
  // command, before an assertion can leave the test early.
  gPrintResponder = [](PrintChoice*) { return true; };
  EXPECT_EQ(CaughtCode([&] { gDBListDoc->DoCommand(cmdPrint); }), 0);
  gPrintResponder = nullptr;
  std::string pdf;
  // The folder was created for this test, so the entry found is the printed file.
  for (const auto& entry : fs::directory_iterator(documents)) pdf = entry.path().string();
  ASSERT_FALSE(pdf.empty()) << "a PDF in the documents folder";
  EXPECT_EQ(PdfInfoNumber(pdf, "Pages"), 1);
}

}  // namespace
