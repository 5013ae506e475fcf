// Importing games into a database from files chosen in the import dialog,
// and the footer's progress display of long operations.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "DBWindowSession.h"
#include "FileTestSupport.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowTables.h"
#include "chess/GameInfo.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "framework/CEditText.h"
#include "framework/CProgressBar.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/files/Files.h"

// Switches on the timing line that ShowProgress writes to timeText.
extern Boolean gProcessingTime;

namespace {

constexpr int32_t kImport = 210;

// The games differ only in White's name, by which the tests tell them apart. The blank line at the
// end lets several be joined into one file.
std::string Game(const char* white) {
  return std::string("[White \"") + white + "\"]\n[Black \"Somebody\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n\n";
}

}  // namespace

class DatabaseImportTest : public testing::Test {
 protected:
  DBWindowSession s;
  // Read when the import command runs, so a test fills it after SetUp and before sending kImport.
  std::vector<std::string> chosen;

  void SetUp() override {
    // Takes the place of the file dialog and returns the chosen paths as a list of file specs.
    gDatabaseHooks.chooseImportFiles = [this](AEDescList* files) {
      AECreateList(nullptr, 0, false, files);
      for (const std::string& path : chosen) {
        FSSpec spec;
        FSPathMakeFSSpec(path.c_str(), &spec);
        // Index 0 appends, so the list keeps the order of chosen and any sorting is left to the
        // import.
        AEPutPtr(files, 0, typeFSS, &spec, sizeof spec);
      }
      return true;
    };
  }
  std::string Write(const char* name, const std::string& text) {
    const std::string path = s.folder + "/" + name;
    WriteFileBytes(path, text);
    return path;
  }
  // With the number of games before an import as the start, this returns just the games that were
  // added, in the order they were stored.
  std::vector<std::string> Whites(CDatabase* db, int32_t from) {
    std::vector<std::string> whites;
    for (int32_t n = from; n < db->gameIndex->nGames; ++n) whites.push_back(DBWindowSession::Header(db, n).white);
    return whites;
  }
};

TEST_F(DatabaseImportTest, FilesAreImportedInTheOrderOfTheirPathsAndTheOwnFileIsLeftOut) {
  const std::string own = s.Copy("dbwin/games.vyx");
  CDatabaseWindow* window = s.Open(own);
  CDatabase* db = window->Database();
  const int32_t first = db->gameIndex->nGames;
  // The files are given out of order. Capitals sort before small letters, so A.pgn comes first,
  // then a.pgn and b.pgn. This needs a file system that tells A.pgn from a.pgn.
  chosen = {Write("b.pgn", Game("Bravo")), Write("A.pgn", Game("Upper")), own, Write("a.pgn", Game("Lower"))};
  s.Command(window, kImport);
  EXPECT_EQ(Whites(db, first), (std::vector<std::string>{"Upper", "Lower", "Bravo"}));
  EXPECT_EQ(window->gameList->numSelected, 3) << "the games that arrived are selected";
  EXPECT_EQ(DBWindowSession::Text(window->countText), "Added: 3 games");
}

TEST_F(DatabaseImportTest, OnlyTheGamesTheWindowsSearchSelectsAreImported) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.db"));
  CDatabase* db = window->Database();
  const int32_t first = db->gameIndex->nGames;
  chosen = {Write("three.pgn", Game("Alpha") + Game("Beta") + Game("Alpha Two"))};
  // The search comes first because its text is the filter for the import: Alpha and Alpha Two
  // match it and Beta does not.
  s.Search(window, 0, "Alpha");
  s.Command(window, kImport);
  EXPECT_EQ(Whites(db, first), (std::vector<std::string>{"Alpha", "Alpha Two"}));
}

TEST_F(DatabaseImportTest, TheFooterShowsProgressThatNeverGoesBack) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  CDatabase* db = window->Database();
  HeadlessHost& host = s.session.host;
  // An operation shorter than 11 ticks shows only its completion line.
  window->ShowProgress(3, -1, 200);
  host.AdvanceClock(5);
  window->ShowProgress(3, 100, 200);
  EXPECT_EQ(DBWindowSession::Text(window->countText).find('%'), std::string::npos);
  // A count of -1 starts an operation and -2 ends it; at the end the last argument is the number
  // of games for the completion line.
  window->ShowProgress(3, -2, 12);
  EXPECT_EQ(DBWindowSession::Text(window->countText), "Found: 12 games");
  EXPECT_FALSE(window->progressBar->IsVisible());

  window->ShowProgress(5, -1, 201);
  // A Pascal string: the length byte 0x1E is 30, and 30 characters follow, 31 bytes in all. The
  // literal is split because the A would otherwise be read as part of the hex escape.
  std::memcpy(db->otherDBName, "\x1E" "An Extremely Long Database N.pgn", 31);
  host.AdvanceClock(20);
  // The total is 201 so that 100 is exactly half of 200, the last index counting from 0.
  window->ShowProgress(5, 100, 201);
  EXPECT_EQ(DBWindowSession::Text(window->countText), "Adding games: 50%");
  EXPECT_TRUE(window->progressBar->IsVisible());
  // The long name is cut to 21 characters and the Mac Roman ellipsis, 0xC9.
  EXPECT_EQ(DBWindowSession::Text(window->statsText), "An Extremely Long Dat\xC9");
  EXPECT_EQ(window->progressBar->GetValue(), 50);
  // A report of fewer items done keeps the percentage shown.
  window->ShowProgress(5, 40, 201);
  EXPECT_EQ(DBWindowSession::Text(window->countText), "Adding games: 50%");
  EXPECT_EQ(window->progressBar->GetValue(), 50);
  // A count beyond the total stops at 100%.
  window->ShowProgress(5, 5000, 201);
  EXPECT_EQ(DBWindowSession::Text(window->countText), "Adding games: 100%");
  window->ShowProgress(5, -2, 1);
  EXPECT_EQ(DBWindowSession::Text(window->countText), "Added: 1 game");
  EXPECT_FALSE(window->progressBar->IsVisible());
  // The end of the operation empties the name, whose length byte becomes 0.
  EXPECT_EQ(db->otherDBName[0], 0);
}

TEST_F(DatabaseImportTest, TheTimingLineNeverDividesByZero) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  HeadlessHost& host = s.session.host;
  gProcessingTime = true;
  window->ShowProgress(3, -1, 100);
  host.AdvanceClock(20);
  // Time has passed but the count is 0, so a time per game has nothing to divide by.
  window->ShowProgress(3, 0, 100);  // no item done yet
  window->ShowProgress(3, 10, 100);
  const std::string first = DBWindowSession::Text(window->timeText);
  EXPECT_NE(first.find("s/game"), std::string::npos) << first;
  // The same items done again within the same tick.
  window->ShowProgress(3, 10, 100);
  EXPECT_EQ(DBWindowSession::Text(window->timeText).find("inf"), std::string::npos);
  window->ShowProgress(3, -2, 0);  // nothing handled
  EXPECT_EQ(DBWindowSession::Text(window->timeText).find("inf"), std::string::npos);
  // The switch is global, so it is turned off again for the tests that follow.
  gProcessingTime = false;
}
