/*
 * Follows a database and those that use it: game documents, opening panes and its window. The
 * fixture opens a file of two games, and OpenGame then drives the document hooks, whose calls land
 * in docCalls for comparison. Game text comes from the stored record or from the window's preview,
 * and ReadTestGame turns both into games. Once the last user leaves and no window is visible, the
 * database closes itself, so after such a close db must not be used; tests check the owner's
 * director count instead.
 */
#include <cstdio>
#include <cstring>

#include "DatabaseFixture.h"
#include "ScriptedNav.h"
#include "TestSupport.h"
#include "ParserTestSupport.h"
#include "chess/GameDataReaders.h"
#include "database/formats/CTextBase.h"
#include "foundation/CList.h"

namespace {

// Stored records of the line format play four plies under their White name;
// other text (a preview) is read as a game text. A text "!offset text" is a
// damaged game with that parse error.
int16_t ReadTestGame(Handle data, CChessObj* game, int16_t mode) {
  // A handle carries no terminating zero, so its size sets the length of the string.
  std::string text(*data, size_t(GetHandleSize(data)));
  if (text[0] == '!') {
    game->info.flags |= kInfoParseError;
    // For "!12 Nf3'xyz" the offset becomes 12 and the text "Nf3'xyz"; the width stops the text at
    // eleven characters.
    std::sscanf(text.c_str(), "!%hd %11s", &game->parseError.offset, game->parseError.text);
    return mode;
  }
  // A stored record has no moves, so its White name is put into a game text with four fixed plies.
  // That is why opened games have a lineEnd of 4.
  if (text[0] == '#') {
    GameInfo header{};
    TestGameFormat().ParseHeader(data, header, mode);
    text = std::string("[White \"") + header.white + "\"]\n\n1. e4 e5 2. Nf3 Nc6 *\n";
  }
  // The parser takes a handle, so the rebuilt text gets a temporary one; the data handle stays
  // untouched.
  Handle h = NewHandle(Size(text.size()));
  std::memcpy(*h, text.data(), text.size());
  game->ParseGame(h, mode);
  DisposeHandle(h);
  return mode;
}

class DatabaseUsers : public Database {
 protected:
  CDatabase* db = nullptr;

  void SetUp() override {
    Database::SetUp();
    InstallGameDocs();
    // Kept outside the database hooks, so TearDown of this fixture has to clear it.
    gGameDataReaders.text = ReadTestGame;
    WriteFileBytes(dir.Path("u.pgn"), TestGameLine("Anna", "B", 1990, 1) + TestGameLine("Boris", "B", 1991, 3));
    db = OpenDB("u.pgn");
  }
  void TearDown() override {
    gGameDataReaders.text = nullptr;
    Database::TearDown();
  }
  FakeGameDoc* Open(int32_t n) { return static_cast<FakeGameDoc*>(db->OpenGame(n)); }
  // Makes the fake window the database's, shown.
  void WithWindow() {
    InstallWindow();
    db->ShowDatabase();
    // Showing the database already makes window calls; dropping them lets tests compare the log
    // from empty.
    window.log.clear();
  }
};

using Calls = std::vector<std::string>;

TEST_F(DatabaseUsers, GamesOutsideTheIndexOpenNothing) {
  // With two games the valid numbers are 0 and 1, so 2 is the first one past the end.
  for (int32_t n : {-1, 2, 1000}) EXPECT_EQ(db->OpenGame(n), nullptr) << n;
  EXPECT_TRUE(docCalls.empty());
  gDatabaseHooks.newGameDoc = nullptr;  // no documents to be had
  EXPECT_EQ(db->OpenGame(0), nullptr);
  // An attempt without a document must not leave a user behind, or the close below would only hide
  // the database.
  EXPECT_TRUE(db->gameDocs->IsEmpty());
  EXPECT_TRUE(db->Close(false));
}

TEST_F(DatabaseUsers, OpenGameShowsOneDocumentPerGame) {
  FakeGameDoc* doc = Open(1);
  ASSERT_NE(doc, nullptr);
  // The game is shown before the document is selected. The number is 1 from "show" on; a new
  // document starts with -1.
  EXPECT_EQ(docCalls, (Calls{"new", "show 1", "select 1"}));
  EXPECT_EQ(doc->database, db);
  EXPECT_STREQ(doc->game->info.white, "Boris");
  EXPECT_EQ(doc->game->lineEnd, 4);
  EXPECT_TRUE(db->gameDocs->Includes(doc));
  docCalls.clear();
  EXPECT_EQ(Open(1), doc);  // the open one, only brought to the front
  EXPECT_EQ(docCalls, Calls{"select 1"});
  EXPECT_EQ(db->gameDocs->GetNumItems(), 1);
  db->CloseGame(doc);
  EXPECT_EQ(owner->NumDirectors(), 0);  // the last user closed the database
}

TEST_F(DatabaseUsers, FailedReadMakesNoDocument) {
  // The index has to be loaded from the good file first, so that game 0 is known and only its
  // reading fails.
  db->gameIndex->LoadIndex();
  std::fclose(db->dataStream);
  WriteFileBytes(dir.Path("u.pgn"), std::string(60, ' '));
  db->dataStream = std::fopen(dir.Path("u.pgn").c_str(), "rb");
  EXPECT_EQ(CaughtCode([&] { db->OpenGame(0); }), 13);
  // The game is read before a document is asked for, so a failed read leaves no empty document to
  // undo.
  EXPECT_TRUE(docCalls.empty());
  EXPECT_TRUE(db->gameDocs->IsEmpty());
  db->Close(false);
}

TEST_F(DatabaseUsers, OpenedGamesStartAtTheChosenPly) {
  WithWindow();
  // Setting 1 starts at the ply the window reports, here 3, and setting 3 at the end of the four
  // plies. Settings 0 and 2 give 0 for this game, as does setting 1 when there is no window to
  // ask.
  window.matchingPly = 3;
  struct Case {
    int16_t openAt;
    bool withWindow;
    int16_t ply;
  };
  // The last case, without a window, closes the database with its game.
  const Case cases[] = {{0, true, 0}, {2, true, 0}, {3, true, 4}, {1, true, 3}, {1, false, 0}};
  for (const Case& c : cases) {
    gDatabasePrefs.openGameAt = c.openAt;
    // The window is a member of the fixture, so dropping the pointer loses nothing.
    if (!c.withWindow) db->dbWindow = nullptr;
    FakeGameDoc* doc = Open(0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->game->curPly, c.ply) << c.openAt << c.withWindow;
    EXPECT_TRUE(db->CloseGame(doc));
  }
  EXPECT_EQ(owner->NumDirectors(), 0);
  gDatabasePrefs.openGameAt = 0;
}

TEST_F(DatabaseUsers, EditedPreviewTextIsOpened) {
  WithWindow();
  window.previews[0] = "[White \"Edited\"]\n\n1. d4 d5 *\n";
  FakeGameDoc* doc = Open(0);
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->game->info.white, "Edited");
  // The open document takes the preview's game again.
  window.previews[0] = "[White \"Again\"]\n\n1. c4 *\n";
  docCalls.clear();
  EXPECT_EQ(Open(0), doc);
  // The game is replaced inside the open document: "set" disposes the old one, and no "new"
  // appears.
  EXPECT_EQ(docCalls, (Calls{"set 0", "select 0"}));
  EXPECT_STREQ(doc->game->info.white, "Again");
  // A read-only database opens the stored game.
  db->readOnly = true;
  EXPECT_STREQ(Open(1)->game->info.white, "Boris");
  window.previews[1] = "[White \"Edited\"]\n\n1. d4 *\n";
  docCalls.clear();
  // No "set" is recorded although game 1 now has a preview. The std::string on one side makes the
  // comparison one of characters, not of pointers.
  EXPECT_EQ(Open(1)->game->info.white, std::string("Boris"));
  EXPECT_EQ(docCalls, Calls{"select 1"});
  db->readOnly = false;
  EXPECT_TRUE(db->Close(false));
}

// The preview of a binary database holds game text too, edited or not: it
// is read as game text, not as a record of the format.
TEST_F(Database, PreviewOfABinaryDatabaseIsGameText) {
  // Built on the plain fixture, because DatabaseUsers would open a line-format file and install
  // its own reader.
  InstallWindow();
  InstallGameDocs();
  gGameDataReaders.text = ParseTextGame;
  CDatabase* db = NewDatabaseObject('.VYX', owner);
  FSSpec spec = dir.Spec("own");
  db->OpenFile(&spec);
  db->ShowDatabase();
  auto* stored = new CChessObj;
  ParseText(stored, "[White \"Stored\"]\n\n1. e4 e5 *\n");
  ASSERT_EQ(db->PutGameObj(stored, true), 0);
  stored->Dispose();
  Handle styles = nullptr;
  Handle text = db->MakeGameViewText(0, &styles);
  // The unedited preview is the very text the database makes for the game. It is copied because
  // both handles are disposed here.
  window.previews[0] = std::string(*text, size_t(GetHandleSize(text)));
  DisposeHandle(text);
  DisposeHandle(styles);
  auto* doc = static_cast<FakeGameDoc*>(db->OpenGame(0));
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->game->info.white, "Stored");
  EXPECT_EQ(Dump(doc->game), "e4 e5");
  EXPECT_FALSE(doc->game->info.flags & kInfoParseError);
  // The window is still visible, so losing its only document does not close the database and it
  // can open the game again.
  EXPECT_TRUE(db->CloseGame(doc));
  window.previews[0] = "[White \"Edited\"]\n\n1. d4 d5 2. c4 *\n";
  doc = static_cast<FakeGameDoc*>(db->OpenGame(0));
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->game->info.white, "Edited");
  EXPECT_EQ(Dump(doc->game), "d4 d5 c4");
  EXPECT_TRUE(db->CloseGame(doc));
  gGameDataReaders.text = nullptr;
  EXPECT_TRUE(db->Close(false));
}

TEST_F(DatabaseUsers, PreviewSelectsTheFaultyMove) {
  WithWindow();
  struct Case {
    const char* preview;
    bool showsText;
    Calls log;
  };
  // The selection covers the faulty move up to the apostrophe: "Nf3" at offset 12 has three
  // characters, so it runs from 12 to 14. Without an apostrophe, or with the text preview switched
  // off, nothing is selected.
  const Case cases[] = {
      {"!12 Nf3'xyz", true, {"preview 12-14"}},
      {"!12 Nf3'xyz", false, {}},
      {"!12 Nf3xyz", true, {}},
  };
  for (const Case& c : cases) {
    window.previews[0] = c.preview;
    gDatabasePrefs.previewShowsText = c.showsText;
    window.log.clear();
    FakeGameDoc* doc = Open(0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(window.log, c.log) << c.preview << c.showsText;
    db->CloseGame(doc);
  }
  gDatabasePrefs.previewShowsText = false;
  EXPECT_TRUE(db->Close(false));
}

TEST_F(DatabaseUsers, ClosingWaitsForItsLastUser) {
  WithWindow();
  FakeGameDoc* doc = Open(0);
  EXPECT_TRUE(db->Close(false));  // a game is open: the window hides
  EXPECT_EQ(window.log, (Calls{"hide", "clear"}));
  EXPECT_EQ(owner->NumDirectors(), 1);
  auto* pane = new CChessObj;  // stands for an opening-tree pane
  db->openingPanes->Append(pane);
  docCalls.clear();
  // False says that the database stays open. The document is unlinked all the same and survives
  // with a null database.
  EXPECT_FALSE(db->CloseGame(doc));  // the pane remains
  EXPECT_EQ(docCalls, Calls{"unlink 0"});
  EXPECT_EQ(doc->database, nullptr);
  EXPECT_TRUE(db->CloseOpTableUser(pane));  // hidden window: the database closes
  EXPECT_EQ(owner->NumDirectors(), 0);
  // The list does not own its panes, so closing the database left this one to the test.
  pane->Dispose();
}

TEST_F(DatabaseUsers, RefusedCloseLeavesTheDatabaseWhole) {
  ScriptedNav nav;  // the save question is cancelled
  // A dirty database asks before it closes, and the cancelled question must leave stream and index
  // usable for the game opened next.
  db->dirty = true;
  EXPECT_FALSE(db->Close(false));
  EXPECT_EQ(nav.saveChangesAsked.size(), 1u);
  FakeGameDoc* doc = Open(1);
  ASSERT_NE(doc, nullptr);
  EXPECT_STREQ(doc->game->info.white, "Boris");
  // Otherwise closing the last game would raise the save question again.
  db->dirty = false;
  EXPECT_TRUE(db->CloseGame(doc));
  EXPECT_EQ(owner->NumDirectors(), 0);
}

TEST_F(DatabaseUsers, QuittingRecordsTheVisibleWindow) {
  int recorded = 0;
  gDatabaseHooks.notifyClose = [&](CDatabase*) { ++recorded; };
  WithWindow();
  FakeGameDoc* doc = Open(0);
  EXPECT_TRUE(db->Close(true));  // hides: recorded once
  EXPECT_EQ(recorded, 1);
  // The first close hid the window. Only a visible one is recorded, so it is shown again before
  // the second close.
  window.Select();
  // Removed straight from the list, so that the Close below is what ends the database.
  db->gameDocs->Remove(doc);
  EXPECT_TRUE(db->Close(true));
  EXPECT_EQ(recorded, 2);
  EXPECT_EQ(owner->NumDirectors(), 0);
}

}  // namespace
