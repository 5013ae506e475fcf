// The database window of the real program on the headless host, over
// databases of every format: opening, the game list's rows and footer,
// searching by typing, sorting by the column buttons, opening a game,
// deleting and undeleting, copying games into a database of another
// format, and the layout rules of its splitters and placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "DBWindowSession.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/CGameWindow.h"
#include "framework/CDesktop.h"
#include "app/DBWindowTables.h"
#include "chess/CChessObj.h"
#include "chess/GameInfo.h"
#include "chess/StrMatch.h"
#include "database/CDatabase.h"
#include "database/ClipboardGames.h"
#include "database/DatabaseHooks.h"
#include "app/DBWindowPanes.h"
#include "foundation/CList.h"
#include "app/Prefs.h"
#include "framework/CClipboard.h"
#include "framework/CEditText.h"
#include "framework/Commands.h"
#include "toolbox/memory/MacMemory.h"
#include "framework/widgets/CTextButton.h"

namespace {

struct FormatCase {
  const char* fixture;
  const char* format;  // the status area's text
};
const FormatCase kFormats[] = {
    {"pgn/real-tags.pgn", "PGN"},   {"dbwin/games.db", "Text"},  {"dbwin/games.cbf", "CB"},
    {"dbwin/games.g30", "NIC"},     {"dbwin/games.vyx", "Vyx"}, {"dbwin/positions.epd", "EPD"},
};

// A game counts when either colour matches. The length passed to StrMatch is that of the header's
// own name, not of the name looked for.
[[maybe_unused]] bool IsPlayer(const GameInfo& h, const char* name) {
  return StrMatch(h.white, name, int16_t(std::strlen(h.white))) ||
         StrMatch(h.black, name, int16_t(std::strlen(h.black)));
}

}  // namespace

// gtest builds this fixture anew for each test, so windows and databases got from the session are
// used only within the test that opened them.
class DatabaseWindowTest : public testing::Test {
 protected:
  DBWindowSession s;
};

TEST_F(DatabaseWindowTest, EveryFormatOpensIntoAWindowListingEachGame) {
  for (const FormatCase& c : kFormats) {
    CDatabaseWindow* window = s.Open(s.Copy(c.fixture));
    ASSERT_NE(window, nullptr) << c.fixture;
    CDatabase* db = window->Database();
    // An empty index would let the row count below pass as 0 equal to 0, and there would be no
    // first row to select.
    EXPECT_GT(db->gameIndex->nGames, 0) << c.fixture;
    EXPECT_EQ(window->gameList->nRows, db->gameIndex->nGames) << c.fixture;
    EXPECT_EQ(window->gameList->CurSelect(0), 0) << "the first row is selected: " << c.fixture;
    EXPECT_EQ(DBWindowSession::Text(window->countText), "Games: " + std::to_string(db->gameIndex->nGames));
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix: 0 when the text begins with it, npos otherwise.
    EXPECT_EQ(DBWindowSession::Text(window->statsText).rfind("Score: ", 0), 0u) << c.fixture;
    Str255 title;
    window->GetTitle(title);
    // Both titles are Pascal strings, with the length in byte 0 and the characters from byte 1, so
    // they are turned into C++ strings before they are compared.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]),
              std::string(reinterpret_cast<char*>(db->dbName + 1), db->dbName[0]));
  }
}

TEST_F(DatabaseWindowTest, APlayerTypedInTheFieldListsHisGamesWithHisScore) {
  CDatabaseWindow* window = s.Open(s.Copy("pgn/real-tags.pgn"));
  CDatabase* db = window->Database();
  std::vector<int32_t> expected;
  int wins = 0, draws = 0, losses = 0;
  // The expected list and score are worked out from the headers alone, without the search, so that
  // the two ways can be held against each other.
  for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
    const GameInfo h = DBWindowSession::Header(db, n);
    if (!IsPlayer(h, "Stockfish")) continue;
    expected.push_back(n);
    const bool white = StrMatch(h.white, "Stockfish", int16_t(std::strlen(h.white)));
    // A win is a decided game whose winner has the player's colour. With the player as Black and
    // Black winning, both sides of the comparison are false, so it is equal and counts as a win. A
    // result of 0 would pass the same comparison for Black, hence the extra test of h.result,
    // which keeps such games out of all three counts.
    if (h.result == kEvalDraw) ++draws;
    else if ((h.result == kEvalWhiteWins) == white && h.result) ++wins;
    else if (h.result) ++losses;
  }
  // With too few games found, the comparisons below would prove little, so the test stops here.
  ASSERT_GE(expected.size(), 3u);
  s.Search(window, 0, "Stockfish");
  std::vector<int32_t> listed = DBWindowSession::ListedGames(window);
  // The list has an order of its own, while the expected numbers were gathered in ascending order.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(DBWindowSession::Text(window->countText), "Games: " + std::to_string(expected.size()));
  const std::string score = DBWindowSession::Text(window->statsText);
  char counts[64];
  // Two wins, one draw and no loss give "+2=1-0".
  std::snprintf(counts, sizeof counts, "+%d=%d-%d", wins, draws, losses);
  EXPECT_NE(score.find(counts), std::string::npos) << score;
  EXPECT_NE(score.find("(PR "), std::string::npos) << "a player search under 400 games rates him: " << score;
  EXPECT_FALSE(db->dirty) << "typing a search changes nothing to save";
  // Clearing the search lists every game again.
  s.Command(window, kCmdClearSearch);
  EXPECT_EQ(window->gameList->nRows, db->gameIndex->nGames);
  EXPECT_EQ(DBWindowSession::Text(window->searchFields[0]), "");
}

TEST_F(DatabaseWindowTest, EachColumnButtonSortsAndASecondClickReverses) {
  CDatabaseWindow* window = s.Open(s.Copy("pgn/real-tags.pgn"));
  CDatabase* db = window->Database();
  // The key each button sorts by, compared on two headers.
  auto less = [](int column, const GameInfo& a, const GameInfo& b) {
    switch (column) {
      case 0: return strcasecmp(a.white, b.white) < 0;
      case 1: return a.year < b.year;
      case 2: return false;
      case 3:  // games from a set-up position keep their own order
        // An eco of 0 counts as 2000 and so belongs after the lower codes: 0 against 150 compares
        // 2000 < 150, which is false, while 150 against 0 is true.
        return !((a.flags | b.flags) & kInfoSetUp) && (a.eco ? a.eco : 2000) < (b.eco ? b.eco : 2000);
      default: return false;
    }
  };
  // The host only queues the click; RunSteps has to turn the event loop before the list is read.
  auto click = [&](int column) {
    s.session.host.Click(DBWindowSession::Middle(window->sortButtons[column]));
    s.session.host.ScriptWait(60);
    s.session.RunSteps();
  };
  for (int column = 0; column < CDatabaseWindow::kColumns; ++column) {
    // The list may already be in this column's order; a click then
    // reverses it, and the next one brings it back.
    click(column);
    if (window->sortButtons[column]->descending) click(column);
    std::vector<int32_t> rows = DBWindowSession::ListedGames(window);
    ASSERT_EQ(rows.size(), size_t(db->gameIndex->nGames));
    EXPECT_TRUE(window->sortButtons[column]->isOn) << column;
    EXPECT_FALSE(window->sortButtons[column]->descending) << column;
    // Each row is compared with the one above it and must not be less. Equal keys pass in either
    // order.
    for (size_t i = 1; i < rows.size(); ++i)
      EXPECT_FALSE(less(column, DBWindowSession::Header(db, rows[i]), DBWindowSession::Header(db, rows[i - 1])))
          << "column " << column << " row " << i;
    // The comparison above says nothing about this column. Its rows are expected in ascending game
    // number, which is checked on the numbers themselves.
    if (column == 4) {
      EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    }
    // The next click shows the same games last to first.
    click(column);
    // The whole list has to be mirrored, so games with equal keys must change places as well, not
    // just the keys.
    std::vector<int32_t> reversed = DBWindowSession::ListedGames(window);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(reversed, rows) << column;
    EXPECT_TRUE(window->sortButtons[column]->descending) << column;
  }
}

TEST_F(DatabaseWindowTest, ADoubleClickOpensTheRowsGame) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.cbf"));
  CDatabase* db = window->Database();
  std::vector<int32_t> asked;
  // The hooks are global, so the present ones are kept to be put back at the end. Either may be
  // empty, which the code below allows for.
  const auto newGameDoc = gDatabaseHooks.newGameDoc;
  const auto showDocGame = gDatabaseHooks.showDocGame;
  // This wrapper counts the requests and passes them on to the kept hook. The 0 it pushes has no
  // meaning; only the number of entries is looked at.
  gDatabaseHooks.newGameDoc = [&](CDatabase* from) -> CObject* {
    EXPECT_EQ(from, db);
    asked.push_back(0);
    return newGameDoc ? newGameDoc(from) : nullptr;
  };
  // An empty hook gets one that does nothing, so that a call to it has somewhere to go.
  if (!showDocGame) gDatabaseHooks.showDocGame = [](CObject*, CChessObj*, CDatabase*, int32_t) {};
  // The game number behind row 3 is read before the double click, to compare with the document's
  // number afterwards.
  const int32_t game = db->MatchingGame(3);
  s.DoubleClickRow(window, 3);
  EXPECT_EQ(asked.size(), 1u) << "a game document is asked for";
  EXPECT_EQ(window->gameList->CurSelect(0), 3);
  // Without a hook that makes documents the wrapper returned null, and there is neither a document
  // nor a window to look at.
  if (newGameDoc) {
    EXPECT_EQ(gDatabaseHooks.gameDocNumber(static_cast<CObject*>(db->gameDocs->FirstItem())), game);
    EXPECT_NE(dynamic_cast<CGameWindow*>(gDesktop->GetTopWindow()), nullptr) << "the game shows in its window";
  }
  // The wrapper refers to local variables of this test, so it must be gone from the global before
  // they are.
  gDatabaseHooks.newGameDoc = newGameDoc;
  gDatabaseHooks.showDocGame = showDocGame;
}

TEST_F(DatabaseWindowTest, DeletingTwoRowsDeletesTheirGamesAndUndeleteBringsThemBack) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  CDatabase* db = window->Database();
  const int32_t games = db->gameIndex->nGames;
  // The game number of each row as it was before deletion. The later checks go through it, since
  // row numbers shift when games leave the list.
  const std::vector<int32_t> before = DBWindowSession::ListedGames(window);
  s.ClickRow(window, 2);
  // The shift key extends the selection from row 2 to row 3 instead of replacing it.
  s.ClickRow(window, 3, shiftKey);
  ASSERT_EQ(window->gameList->numSelected, 2);
  s.Command(window, 313);
  EXPECT_TRUE(db->gameIndex->IsDeleted(before[2]));
  EXPECT_TRUE(db->gameIndex->IsDeleted(before[3]));
  EXPECT_FALSE(db->gameIndex->IsDeleted(before[4]));
  EXPECT_EQ(window->gameList->nRows, games - 2);
  EXPECT_EQ(window->gameList->CurSelect(0), 2) << "the row where the first was";
  // With rows 2 and 3 gone the rows below move up by two, so the game that was in row 4 is now in
  // row 2.
  EXPECT_EQ(db->MatchingGame(2), before[4]);
  // Deleted games shown: the two are listed, in italics, and come back.
  s.Command(window, 316);
  ASSERT_EQ(window->gameList->nRows, games);
  window->gameList->SelectNone();
  // The selection is made from the deleted flag, not from remembered rows, so it holds wherever
  // the list puts these games.
  for (int32_t row = 0; row < window->gameList->nRows; ++row)
    window->gameList->SetSelect(row, db->gameIndex->IsDeleted(db->MatchingGame(row)));
  ASSERT_EQ(window->gameList->numSelected, 2);
  s.Command(window, 314);
  EXPECT_FALSE(db->gameIndex->IsDeleted(before[2]));
  EXPECT_FALSE(db->gameIndex->IsDeleted(before[3]));
  // The same command hides deleted games again. The count stays full only because none is deleted
  // any more.
  s.Command(window, 316);
  EXPECT_EQ(window->gameList->nRows, games);
}

namespace {

// The main line of game n, move by move.
std::vector<Move> MainLine(CDatabase* db, int32_t n) {
  auto* game = new CChessObj;
  db->GetGameObj(n, game);
  std::vector<Move> moves;
  // The walk must begin at the start of the game, wherever GetGameObj leaves it.
  game->GotoPly(0);
  // GetVar(0) gives the first continuation at the current position, and a zero move ends the line.
  // MakeMove has to follow each time, or the same move would come back for ever.
  for (Move m = game->GetVar(0); m; m = game->GetVar(0)) {
    moves.push_back(m);
    game->MakeMove(m);
  }
  game->Dispose();
  return moves;
}

// Returns null when the clipboard has no data of this type. A handle that is returned belongs to
// the caller, who disposes of it.
Handle Flavor(ResType type) {
  Handle h = nullptr;
  return gClipboard->GetData(type, &h) ? h : nullptr;
}

}  // namespace

TEST_F(DatabaseWindowTest, ThreeGamesCopiedArePastedIntoDatabasesOfTheOtherFormats) {
  CDatabaseWindow* source = s.Open(s.Copy("dbwin/games.g30"));
  CDatabase* from = source->Database();
  s.ClickRow(source, 0);
  s.ClickRow(source, 2, shiftKey);
  const std::vector<int32_t> copied = {from->MatchingGame(0), from->MatchingGame(1), from->MatchingGame(2)};
  s.Command(source, cmdCopy);
  Handle offsets = Flavor('OFSD'), games = Flavor('GAME'), text = Flavor('TEXT');
  ASSERT_TRUE(offsets && games && text);
  // Each copied game takes four bytes here, so three games make 12.
  ASSERT_EQ(GetHandleSize(offsets), 12);
  for (const ClipboardGame& game : ClipboardGames(offsets, GetHandleSize(games)))
    EXPECT_EQ(game.type, 3) << "NicBase data";
  EXPECT_EQ(std::string(*text, size_t(GetHandleSize(text))).substr(size_t(GetHandleSize(text)) - 2), "\r\r");
  for (Handle h : {offsets, games, text}) DisposeHandle(h);

  for (const char* target : {"pgn/real-tags.pgn", "dbwin/games.vyx", "dbwin/games.cbf", "dbwin/games.db"}) {
    const std::string path = s.Copy(target);
    CDatabaseWindow* window = s.Open(path);
    ASSERT_NE(window, nullptr) << target;
    // Pasted games go to the end. With 10 games before, the new ones are numbers 10, 11 and 12, in
    // the order they were copied.
    const int32_t first = window->Database()->gameIndex->nGames;
    s.Command(window, cmdPaste);
    EXPECT_EQ(window->gameList->numSelected, 3) << "the new games are selected: " << target;
    // Read back from the file.
    s.Command(window, cmdClose);
    // The closed window's pointer is no longer usable, so the variable takes the newly opened one.
    // The source window stays open throughout, as its games are read for the comparison.
    window = s.Open(path);
    CDatabase* to = window->Database();
    ASSERT_EQ(to->gameIndex->nGames, first + 3) << target;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(MainLine(to, first + k), MainLine(from, copied[size_t(k)])) << target << " game " << k;
      EXPECT_STREQ(DBWindowSession::Header(to, first + k).white, DBWindowSession::Header(from, copied[size_t(k)]).white);
    }
  }
}

TEST_F(DatabaseWindowTest, TheTextOfACopyStopsAtTheCopyLimit) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.vyx"));
  // The limit applies to the text only: five rows are selected below, and all five are still
  // expected as data.
  SetPref(kPrefCopyLimit, 1);
  s.ClickRow(window, 0);
  s.ClickRow(window, 4, shiftKey);
  s.Command(window, cmdCopy);
  Handle offsets = Flavor('OFSD'), text = Flavor('TEXT');
  ASSERT_TRUE(offsets && text);
  EXPECT_EQ(GetHandleSize(offsets), 5 * 4) << "every game as data";
  const std::string copiedText(*text, size_t(GetHandleSize(text)));
  // find gives the first blank line, so it equals the last two characters only if no other game's
  // ending comes before it.
  EXPECT_EQ(copiedText.find("\r\r"), copiedText.size() - 2) << "one game as text";
  // The type sits in the upper four bits of the entry. It is found in the first byte only because
  // the entry is stored high byte first.
  EXPECT_EQ(static_cast<unsigned char>(**offsets) >> 4, 1) << "own-format data, big-endian";
  DisposeHandle(offsets);
  DisposeHandle(text);
}

TEST_F(DatabaseWindowTest, ATextOfTwoGamesIsPastedAsOneGame) {
  CDatabaseWindow* window = s.Open(s.Copy("dbwin/games.db"));
  CDatabase* db = window->Database();
  const int32_t games = db->gameIndex->nGames;
  // Clears out other kinds of data, so that the paste has only the text below to work from.
  gClipboard->EmptyScrap();
  const char text[] = "[White \"A\"]\r[Black \"B\"]\r\r1. e4 e5 1-0\r\r[White \"C\"]\r[Black \"D\"]\r\r1. d4 d5 0-1\r";
  // The size leaves out the terminating zero, which is not part of the text.
  Handle h = NewHandle(sizeof text - 1);
  std::memcpy(*h, text, sizeof text - 1);
  gClipboard->PutData('TEXT', h);
  DisposeHandle(h);
  s.Command(window, cmdPaste);
  // Both games have tags and a result of their own, yet the count rises by one only.
  EXPECT_EQ(db->gameIndex->nGames, games + 1);
}
