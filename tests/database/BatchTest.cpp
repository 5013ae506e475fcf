// Batches over selected games (annotation through the game documents,
// stripping), the opening lines and the preview text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "TextDatabaseSupport.h"
#include "chess/CChessObj.h"
#include "chess/COpeningBook.h"
#include "database/CGameIndex.h"
#include "database/IndexRecords.h"
#include "database/SaveHooks.h"
#include "foundation/AppFolders.h"
#include "foundation/CList.h"
#include "foundation/Logging.h"
#include "TestSupport.h"
#include "toolbox/files/Resources.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// Runs whole batches on small databases and checks the rows, files, progress reports and hook
// calls they leave behind. This fixture feeds the strip batch through the selectedGames hook,
// which reads the selected member at each call, so a test picks its games by assigning to that
// member before starting the batch. The opening-lines test takes the listed games instead of the
// selection. AnnotateTest below replaces the annotating side with hooks that log to a list, so the
// order of calls can be compared exactly.
class BatchTest : public TextDatabaseTest {
 protected:
  std::vector<int32_t> selected;

  void SetUp() override {
    TextDatabaseTest::SetUp();
    gDatabaseSaveHooks.selectedGames = [this](CDatabase*) { return selected; };
  }
  void TearDown() override {
    // The installed hook captures this fixture, so it must be gone before the fixture is.
    gDatabaseSaveHooks = DatabaseSaveHooks{};
    TextDatabaseTest::TearDown();
  }
  CDatabase* OpenPGN(const std::string& text) {
    WriteFileBytes(dir.Path("games.pgn"), text);
    return Open('.PGN', "games.pgn");
  }
  // The empty line after the tags and the one after the moves are what separate header, moves and
  // next game in PGN, so results can simply be concatenated.
  static std::string Game(const char* white, const std::string& moves) {
    return std::string("[Event \"t\"]\n[White \"") + white + "\"]\n[Result \"1-0\"]\n\n" + moves + " 1-0\n\n";
  }
  int OperationsOfKind(int16_t kind) const {
    int n = 0;
    // Only reports with done at -1 add to the sum, so further progress reports of the same
    // operation do not raise the count.
    for (const ProgressReport& r : reports) n += r.kind == kind && r.done == -1;
    return n;
  }
};

TEST_F(BatchTest, StrippingReplacesOnlyAnnotatedUndeletedGames) {
  // Rows 0 to 3: A has a comment and a variation, B only a move mark, C a comment but is deleted
  // below, and D has no annotation.
  CDatabase* db = OpenPGN(Game("A", "1. e4 {best} e5 2. Nf3 (2. f4 exf4) Nc6") + Game("B", "1. d4 d5 2. c4!? e6") +
                          Game("C", "1. c4 {deleted} c5") + Game("D", "1. Nf3 Nf6"));
  db->gameIndex->DeleteGame(2);
  selected = {3};
  db->DoStripAnnotations();
  EXPECT_EQ(db->gameIndex->nGames, 4);
  EXPECT_EQ(OperationsOfKind(11), 0) << "nothing annotated, no operation";

  selected = {0, 1, 2, 3};
  db->DoStripAnnotations();
  // Two new versions are appended, for A and B, which makes 4 + 2 = 6 rows. C is passed over as
  // deleted and D because there is nothing to strip.
  ASSERT_EQ(db->gameIndex->nGames, 6);
  // The old versions keep their rows, marked as both deleted and replaced, so row numbers of other
  // games do not shift.
  for (int32_t n : {0, 1}) {
    IndexEntry entry;
    ReadEntry(db->gameIndex->GetEntry(n), entry);
    EXPECT_TRUE(db->gameIndex->IsDeleted(n)) << n;
    EXPECT_TRUE(entry.flags & kEntryReplaced) << n;
  }
  EXPECT_TRUE(db->gameIndex->IsDeleted(2)) << "a deleted game gets no new version";
  for (int32_t n : {4, 5}) {
    GameInfo header;
    db->gameIndex->GetIndexInfo(n, header, false);
    EXPECT_EQ(header.flags & (kInfoHasEvals | kInfoHasVariations | kInfoHasComments), 0) << n;
    EXPECT_FALSE(db->gameIndex->IsDeleted(n));
  }
  auto* game = new CChessObj;
  db->GetGameObj(4, game);
  EXPECT_STREQ(game->info.white, "A");
  // Four plies remain, e4 e5 Nf3 Nc6; the moves of the variation 2. f4 exf4 are not counted.
  EXPECT_EQ(game->lineEnd, 4);
  game->Dispose();
  db->Close(true);
}

TEST_F(BatchTest, PreviewShowsStoredOrFormattedText) {
  CopyFixture("crlf.pgn", "crlf.pgn");
  CDatabase* db = Open('.PGN', "crlf.pgn");
  Handle styles = nullptr;
  gDatabasePrefs.previewShowsText = true;
  Handle stored = db->MakeGameViewText(0, &styles);
  std::string text(*stored, size_t(GetHandleSize(stored)));
  EXPECT_EQ(styles, nullptr);
  // The stored text comes back with bare carriage returns: the tags are joined by \r, and the
  // check below finds no line feed left from the CRLF file.
  EXPECT_EQ(text.rfind("[Event \"TCEC Cup 10 Bronze\"]\r[Site", 0), 0u) << text.substr(0, 60);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  DisposeHandle(stored);

  gDatabasePrefs.previewShowsText = false;
  Handle formatted = db->MakeGameViewText(0, &styles);
  text.assign(*formatted, size_t(GetHandleSize(formatted)));
  EXPECT_NE(text.find("e4"), std::string::npos);
  EXPECT_EQ(text.find("[Event"), std::string::npos) << "formatted, not stored";
  EXPECT_NE(styles, nullptr);
  DisposeHandle(formatted);
  // EXPECT_NE lets the test go on after a failure, so the handle may still be null here.
  if (styles) DisposeHandle(styles);
  db->Close(true);
}

// The listed games' tree, at most 35 plies of each with the opening-moves
// display off, written to the user folder and shown in a window.
TEST_F(BatchTest, OpeningLinesAreWrittenToTheUserFolder) {
  HeadlessHost host{640, 480};
  SetHost(&host);
  const TextWindowHooks savedHooks = gTextWindowHooks;
  FSSpec resources;
  ASSERT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &resources), noErr);
  const int16_t appResources = FSpOpenResFile(&resources, fsRdPerm);
  ASSERT_GT(appResources, 0);
  COpeningBook* savedBook = gOpeningBook;
  // The opening book is taken away for the run and put back at the end, as are the user folder and
  // window hooks, since all are globals that outlive this test.
  gOpeningBook = nullptr;
  FSSpec savedFolder = gUserFolder;
  // Points the user folder at the test's temporary directory, where OpeningLines.txt is then
  // looked for.
  gUserFolder = dir.Spec("");
  std::string games;
  // Five games share one line, six another, and one stands alone, 12 in all. The single 1. b3 game
  // shows that a line played once is left out.
  for (int i = 0; i < 5; ++i) games += Game("W", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6");
  for (int i = 0; i < 6; ++i) games += Game("W", "1. d4 d5 2. c4 c6");
  games += Game("W", "1. b3 b6");
  CDatabase* db = OpenPGN(games);
  // No search has run in this test, so the match count is set by hand to list every game.
  db->nMatches = db->gameIndex->nGames;
  for (int run = 0; run < 2; ++run) db->DoShowOpeningTree();
  const std::string lines = ReadFileBytes(dir.Path("OpeningLines.txt"));
  EXPECT_NE(lines.find("e4"), std::string::npos) << lines;
  EXPECT_NE(lines.find("d4"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Bb5"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("b3"), std::string::npos) << "played once: not a line";
  // Two operations for each of the two runs give 4; likewise one database plus one text window for
  // each run gives the 3 directors below.
  EXPECT_EQ(OperationsOfKind(14), 4) << "reading the games and making the tree, twice";
  EXPECT_EQ(owner->itsDirectors->GetNumItems(), 3) << "the database and two text windows";
  db->Close(true);
  // Disposing of the owner must come before SetHost(nullptr). The new owner keeps the fixture's
  // pointer from dangling after that.
  owner->Dispose();  // the windows go while the screen is there
  owner = new CDirectorOwner;
  owner->IDirectorOwner(nullptr);
  gUserFolder = savedFolder;
  gOpeningBook = savedBook;
  gTextWindowHooks = savedHooks;  // the text windows installed theirs
  CloseResFile(appResources);
  SetHost(nullptr);
}

// Annotation goes through the game documents: the deleted game is passed
// over, the settings are asked for once, and a refusal ends the batch.
class AnnotateTest : public Database {
 protected:
  std::vector<std::string> calls;
  bool refuse = false;
  // Polls left before the fake engine counts as finished. Set to 3 by annotateGame, it makes
  // annotating answer true three times (3, 2, 1) and then false at 0.
  int running = 0;

  void SetUp() override {
    Database::SetUp();
    // Supplies the FakeGameDoc documents that the casts in the hooks below rely on.
    InstallGameDocs();
    gDatabaseHooks.annotateGame = [this](CObject* doc, bool ask) {
      calls.push_back("annotate " + std::to_string(static_cast<FakeGameDoc*>(doc)->gameNo) + (ask ? " ask" : ""));
      running = 3;
      return !refuse;
    };
    gDatabaseHooks.annotating = [this](CObject*) { return running-- > 0; };
    gDatabaseHooks.closeGameDoc = [this](CObject* doc, bool save) {
      calls.push_back("close " + std::to_string(static_cast<FakeGameDoc*>(doc)->gameNo) + (save ? " save" : ""));
    };
  }
  void TearDown() override {
    gDatabaseSaveHooks = DatabaseSaveHooks{};
    Database::TearDown();
  }
};

TEST_F(AnnotateTest, UndeletedGamesInRowOrderSettingsAskedOnce) {
  CDatabase* db = OpenDB("games.pgn");
  db->gameIndex->LoadIndex();
  for (const char* white : {"A", "B", "C"}) AddGame(db, white, 1);
  db->gameIndex->DeleteGame(1);
  // The order is deliberately descending and includes the deleted row 1: the batch must follow the
  // list as given, so 2 comes before 0, and skip 1.
  gDatabaseSaveHooks.selectedGames = [](CDatabase*) { return std::vector<int32_t>{2, 1, 0}; };
  db->DoAnnotate();
  EXPECT_EQ(calls, (std::vector<std::string>{"annotate 2 ask", "close 2 save", "annotate 0", "close 0 save"}));
  // Two annotated games with three true polls each give at least 2 * 3 = 6 steps.
  EXPECT_GE(eventSteps, 6) << "the event loop runs while the engine annotates";

  calls.clear();
  refuse = true;
  db->DoAnnotate();
  // The refused document is still closed, but without saving, and row 0 is never reached. The
  // settings are asked for again because asking once applies to each batch, not to the session.
  EXPECT_EQ(calls, (std::vector<std::string>{"annotate 2 ask", "close 2"}));
  db->Close(true);
}

// Without an event loop nothing waits for the engine; every game is still
// handed over and closed.
TEST_F(AnnotateTest, NoEventLoopNoWait) {
  // The annotating hook stays installed and would still answer true after each hand-over, so the
  // batch must not depend on it turning false.
  gDatabaseHooks.eventStep = nullptr;
  CDatabase* db = OpenDB("games.pgn");
  db->gameIndex->LoadIndex();
  for (const char* white : {"A", "B"}) AddGame(db, white, 1);
  gDatabaseSaveHooks.selectedGames = [](CDatabase*) { return std::vector<int32_t>{0, 1}; };
  db->DoAnnotate();
  EXPECT_EQ(calls, (std::vector<std::string>{"annotate 0 ask", "close 0 save", "annotate 1", "close 1 save"}));
  db->Close(true);
}

}  // namespace
