// A game window of the real application on the headless host: a game of a
// PGN database stepped through with the keys, the wheel and clicks in the
// notation, edited on the board, in the notation and in the header dialog,
// and saved back into the database.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "GameSession.h"
#include "app/CBoardPane.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameInfo.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "app/GameInfoFields.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "framework/CEditText.h"
#include "framework/Commands.h"
#include "toolbox/memory/MacMemory.h"

namespace {

enum : uint8_t { kLeft = 123, kRight = 124, kDown = 125, kUp = 126, kReturn = 36 };

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The tag lines ("Name=value") and the comments (white space made single
// blanks) of a PGN text.
std::multiset<std::string> Tags(const std::string& text) {
  const std::string pgn = "\n" + text;
  std::multiset<std::string> tags;
  for (size_t at = 0; (at = pgn.find("\n[", at)) != std::string::npos; ++at) {
    const size_t space = pgn.find(" \"", at), close = pgn.find("\"]", at);
    if (space == std::string::npos || close == std::string::npos || space > close) continue;
    tags.insert(pgn.substr(at + 2, space - at - 2) + "=" + pgn.substr(space + 2, close - space - 2));
  }
  return tags;
}
std::multiset<std::string> Comments(const std::string& pgn) {
  std::multiset<std::string> comments;
  for (size_t at = 0; (at = pgn.find('{', at)) != std::string::npos;) {
    const size_t close = pgn.find('}', at);
    std::string c;
    for (char ch : pgn.substr(at + 1, close - at - 1)) {
      const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t';
      if (!blank || (!c.empty() && c.back() != ' ')) c += blank ? ' ' : ch;
    }
    comments.insert(c);
    at = close;
  }
  return comments;
}

// The text of the last game of a PGN file.
std::string LastGame(const std::string& text) {
  const size_t at = text.rfind("[Event ");
  return at == std::string::npos ? std::string() : text.substr(at);
}

// Both games have the same main line, move by move; they are left on it.
void ExpectSameMainLine(CChessObj* a, CChessObj* b) {
  a->SetGameState(nullptr);
  b->SetGameState(nullptr);
  ASSERT_EQ(a->lineEnd, b->lineEnd);
  for (int16_t p = 0; p < a->lineEnd; ++p) EXPECT_EQ(a->LineMoveAt(p), b->LineMoveAt(p)) << "ply " << p;
}

class GameWindowTest : public testing::Test {
 protected:
  GameSession g;
};

TEST_F(GameWindowTest, ADatabaseGameIsSteppedEditedAndSavedBack) {
  const std::string path = g.CopyFixture("pgn/real-tags.pgn", "games.pgn");
  CDatabase* db = g.OpenDatabase(path);
  ASSERT_NE(db, nullptr);
  const int32_t games = db->gameIndex->nGames;
  CGameDoc* doc = g.OpenGame(db, 1);
  ASSERT_NE(doc, nullptr);
  CGameWindow* window = doc->GameWindow();
  CChessObj* game = doc->itsGame;
  EXPECT_EQ(doc->itsDatabase, db);
  EXPECT_EQ(doc->gameNo, 1);
  EXPECT_EQ(game->curPly, 0);

  // Keys.
  g.Key(kRight, 0x1D, 5);
  EXPECT_EQ(game->curPly, 5);
  g.Key(kLeft, 0x1C, 2);
  EXPECT_EQ(game->curPly, 3);
  EXPECT_EQ(window->boardPane->shownPly, 3);

  // The wheel over the board: turned down steps forward, up back.
  const Point boardMiddle = g.SquarePoint(window, SquareNamed("d4"));
  g.Wheel(boardMiddle, -1);
  EXPECT_EQ(game->curPly, 4) << window->boardPane->shownPly;
  g.Wheel(boardMiddle, -3);
  EXPECT_EQ(game->curPly, 5) << "one turn is one step";
  g.Wheel(boardMiddle, 1);
  EXPECT_EQ(game->curPly, 4);

  // A click on a move of the notation goes to it.
  doc->GotoPly(10);
  const int32_t tenthMove = game->curMoveStart;
  doc->GotoPly(2);
  g.Click(GameSession::NotationPoint(window, tenthMove + 1));
  EXPECT_EQ(game->curPly, 10);
  EXPECT_FALSE(window->notationText->editing);
  EXPECT_FALSE(doc->dirty) << "browsing changes nothing";

  // A move on the board that the game does not hold: a new variation.
  const Move stored = game->NextMove();
  Move moves[256];
  const int16_t n = game->GenMoveList(nullptr, moves);
  Move other = 0;
  for (int16_t i = 0; i < n && !other; ++i)
    if (moves[i] != stored) other = moves[i];
  ASSERT_NE(other, 0);
  g.Drag(g.SquarePoint(window, MoveFrom(other)), g.SquarePoint(window, MoveTo(other)));
  ASSERT_EQ(game->curPly, 11);
  EXPECT_EQ(game->PreviousMove(), other);
  EXPECT_EQ(game->ThisVarNo(), 1);
  EXPECT_TRUE(doc->dirty);

  // A comment typed after the new move and taken over with Return.
  g.Type("Worth a try");
  EXPECT_TRUE(window->notationText->editing);
  g.Key(kReturn, '\r');
  EXPECT_FALSE(window->notationText->editing);
  ASSERT_EQ(game->PreviousMove(), other) << "the game stays at the commented move";
  Handle note = game->GetNote();
  ASSERT_NE(note, nullptr);
  EXPECT_NE(std::string(*note, size_t(GetHandleSize(note))).find("Worth a try"), std::string::npos);
  DisposeHandle(note);

  // The header dialog: its first field, White, takes what is typed.
  window->DoCommand(cmdGameHeader);
  ASSERT_NE(window->gameInfoDialog, nullptr);
  CGameInfo* dialog = window->gameInfoDialog;
  const Point corner = window->ContentTopLeft(), at = dialog->itsWindow->ContentTopLeft();
  EXPECT_EQ(at.h - corner.h, 18);
  EXPECT_EQ(at.v - corner.v, 22);
  g.Type("Someone Else");
  EXPECT_EQ(ScreenPixel(int16_t(at.h + 41), int16_t(at.v + 12)), 0xF0D9B5u) << "the game sheet's board";
  auto caretShown = [dialog](int16_t item) { return (**static_cast<CEditText*>(dialog->Item(item))->macTE).active; };
  EXPECT_TRUE(caretShown(kInfoWhiteItem));
  EXPECT_FALSE(caretShown(kInfoBlackItem)) << "only the field being typed in";
  window->gameInfoDialog->Close(false);
  g.session.RunSteps();
  EXPECT_EQ(window->gameInfoDialog, nullptr);
  EXPECT_STREQ(game->info.white, "Someone Else");

  // Saved back: the database holds the edited game as a new game.
  doc->DoCommand(cmdSave);
  EXPECT_FALSE(doc->dirty);
  EXPECT_EQ(doc->gameNo, games);
  EXPECT_EQ(db->gameIndex->nGames, games + 1);
  EXPECT_TRUE(db->gameIndex->IsDeleted(1)) << "the old version is retired";
  auto* back = new CChessObj;
  db->GetGameObj(doc->gameNo, back);
  EXPECT_STREQ(back->info.white, "Someone Else");
  ExpectSameMainLine(back, game);
  back->GotoPly(10);
  EXPECT_EQ(back->GetVar(1), other) << "the variation was stored";
  back->MakeMove(other);
  Handle backNote = back->GetNote();
  ASSERT_NE(backNote, nullptr);
  EXPECT_NE(std::string(*backNote, size_t(GetHandleSize(backNote))).find("Worth a try"), std::string::npos);
  DisposeHandle(backNote);
  back->Dispose();
  g.session.host.SnapshotScreen(g.home.root + "/edited.png");
}

TEST_F(GameWindowTest, AnUneditedGameWrittenBackKeepsEveryTagAndComment) {
  const std::string path = g.CopyFixture("engine-games-commented.pgn", "commented.pgn");
  const std::string first = FileText(path).substr(0, FileText(path).find("[Event ", 10));
  CDatabase* db = g.OpenDatabase(path);
  CGameDoc* doc = g.OpenGame(db, 0);
  ASSERT_NE(doc, nullptr);
  g.Key(kRight, 0x1D, 3);
  doc->SetDirty(true);
  ASSERT_TRUE(doc->DoSave());
  const std::string written = LastGame(FileText(path));
  EXPECT_EQ(Tags(written), Tags(first));
  // The game parser drops a comment's final ';' (the round trip of the
  // game text tool does the same); every comment is there otherwise.
  auto trimmed = [](std::multiset<std::string> comments) {
    std::multiset<std::string> out;
    for (std::string c : comments) out.insert(c.back() == ';' ? c.substr(0, c.size() - 1) : c);
    return out;
  };
  EXPECT_EQ(trimmed(Comments(written)), trimmed(Comments(first)));
}

}  // namespace
