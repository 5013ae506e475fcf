// The notation pane in a real game window: the replaced range and the kept
// scroll position, the current-move mark, comments, figurines, browsing and
// editing, typed moves and the closing brackets, and a long annotated game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameSession.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "app/NotationFormat.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "framework/CScrollPane.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/StyleScrap.h"

namespace {

// Each test opens a game in a session window, acts through commands, clicks or keys, and compares
// the pane with the game behind it. The pane's text is checked against a fresh FormatNotation, so
// changes made piece by piece must equal a full layout. Ply numbers, the marked range and the
// current move's range in the game must agree after each step. Preferences that shape the text or
// the typing are set before the game is opened.
enum : uint8_t { kRight = 124, kReturn = 36 };

// The bytes are copied, so the string outlives the handle. A null handle gives an empty string.
std::string HandleText(Handle h) { return h ? std::string(*h, size_t(GetHandleSize(h))) : std::string(); }

class NotationPaneTest : public testing::Test {
 protected:
  GameSession g;
  // These pointers are borrowed from the session's document and are null until a test opens a
  // game.
  CGameDoc* doc = nullptr;
  CGameWindow* window = nullptr;
  CChessText* pane = nullptr;
  CChessObj* game = nullptr;

  // Window, pane and game are all reached through the document, so they are taken anew whenever
  // another one is opened.
  void Open(const std::string& path) {
    doc = g.OpenGameFile(path);
    ASSERT_NE(doc, nullptr);
    window = doc->GameWindow();
    pane = window->notationText;
    game = doc->itsGame;
  }
  std::string PaneText() { return GameSession::NotationText(window); }
};

TEST_F(NotationPaneTest, ALongAnnotatedGameShowsStepsAndEdits) {
  Open(g.CopyFixture("long-annotated-game.pgn", "long.pgn"));
  EXPECT_EQ(game->parseError.code, 0);
  EXPECT_EQ(game->lineEnd, 440);
  EXPECT_GT(game->numNodes - 1, 500) << "moves with the variations";
  // Every step marks the move just played, and the notation around it is
  // the game's formatted text.
  for (int16_t ply = 1; ply <= 440; ++ply) {
    window->DoCommand(cmdMoveForward);
    ASSERT_EQ(game->curPly, ply);
    ASSERT_LT(pane->hiliteStart, pane->hiliteEnd) << ply;
    const std::string move = PaneText().substr(size_t(pane->hiliteStart), size_t(pane->hiliteEnd - pane->hiliteStart));
    // Line moves count from 0 and plies from 1, so the move that led to ply 1 is number 0.
    const std::string san = game->PutLineMove(int16_t(ply - 1));
    // The first letter is left out because the pane may show a piece differently: "Nf3" is looked
    // for as "f3", while a two-character move such as "e4" is looked for whole.
    ASSERT_NE(move.find(san.substr(san.size() > 2 ? 1 : 0)), std::string::npos) << ply << " " << move << " " << san;
  }
  Handle text = nullptr, styles = nullptr;
  // Both handles belong to the test afterwards, and the styles may be null.
  FormatNotation(game, NotationFlags(), &text, &styles);
  EXPECT_EQ(HandleText(text), PaneText()) << "step by step the text is the whole formatting";
  DisposeHandle(text);
  if (styles) DisposeHandle(styles);
  // Deleting a variation and the notation follows.
  doc->GotoPly(0);
  int16_t withVariation = -1;
  // The search stops at the first ply with more than one continuation, and -1 would mean there is
  // none.
  for (int16_t p = 1; p < 440 && withVariation < 0; ++p) {
    game->GotoPly(p);
    if (game->TotalVars() > 1) withVariation = p;
  }
  ASSERT_GT(withVariation, 0);
  game->GotoPly(withVariation);
  const int32_t nodes = game->numNodes;
  const size_t before = PaneText().size();
  // Stepping back and playing GetVar(1) makes another move the current one, which the delete
  // command then acts on.
  game->UndoMove();
  game->MakeMove(game->GetVar(1));
  window->DoCommand(cmdDeleteVariation);
  EXPECT_TRUE(doc->dirty);
  EXPECT_EQ(game->numNodes, nodes) << "nodes stay, unlinked";
  EXPECT_LT(PaneText().size(), before);
  g.session.host.SnapshotScreen(g.home.root + "/long.png");
}

TEST_F(NotationPaneTest, AOneMoveStepReplacesLittleAndKeepsTheScroll) {
  doc = g.OpenGame(g.OpenDatabase(g.CopyFixture("pgn/real-tags.pgn", "games.pgn")), 3);
  window = doc->GameWindow();
  pane = window->notationText;
  game = doc->itsGame;
  doc->GotoPly(60);
  // Going past the target and back leaves the pane scrolled down with room below the move, so one
  // step forward needs no scrolling.
  doc->GotoPly(50);  // scrolled back up: the move's line is at the top
  const LongPt before = pane->position;
  EXPECT_GT(before.v, 0);
  window->DoCommand(cmdMoveForward);
  const std::string newText = PaneText();
  EXPECT_EQ(pane->position.v, before.v) << "the next move is in view: no scrolling";
  // The pane holds exactly the new formatting, text and styles.
  Handle text = nullptr, styles = nullptr;
  FormatNotation(game, NotationFlags(), &text, &styles);
  EXPECT_EQ(HandleText(text), newText);
  // The pane hands out its styles in a handle that the test disposes of, like the two from
  // FormatNotation.
  Handle shown = pane->GetTextStyles();
  StyleRunList want, got;
  // Both scraps are decoded so that runs are compared by start and style rather than as raw bytes.
  ASSERT_EQ(DecodeStyleScrap(styles, int32_t(GetHandleSize(text)), &want), noErr);
  ASSERT_EQ(DecodeStyleScrap(shown, int32_t(newText.size()), &got), noErr);
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].start, got[i].start) << i;
    EXPECT_TRUE(want[i].style == got[i].style) << i;
  }
  DisposeHandle(text);
  DisposeHandle(styles);
  DisposeHandle(shown);
}

TEST_F(NotationPaneTest, TheCurrentMoveIsMarkedInItsColour) {
  Open(g.CopySampleGame("Annotated Game.pgn"));
  window->DoCommand(cmdMoveForward);
  window->DoCommand(cmdMoveForward);
  g.session.RunSteps();
  EXPECT_EQ(pane->hiliteStart, game->curMoveStart);
  EXPECT_EQ(pane->hiliteEnd, game->curMoveEnd);
  // Some pixel of the move's box shows the mark's colour.
  const Point left = GameSession::NotationPoint(window, pane->hiliteStart);
  const Point right = GameSession::NotationPoint(window, pane->hiliteEnd);
  bool marked = false;
  // Nine rows of pixels around the text point are tried across the move's width, up to the first
  // that has the mark's colour.
  for (int16_t h = left.h; h < right.h && !marked; ++h)
    for (int16_t dv = -4; dv <= 4 && !marked; ++dv) marked = ScreenPixel(h, int16_t(left.v + dv)) == 0xC3C3FF;
  EXPECT_TRUE(marked);
}

TEST_F(NotationPaneTest, AClickInACommentEditsAndOnAMoveGoesThere) {
  Open(g.CopySampleGame("Annotated Game.pgn"));
  doc->GotoPly(4);
  // The place of the move is noted at ply 4 and the game then goes to ply 1, so the click has to
  // bring it back.
  const int32_t moveAt = game->curMoveStart;
  const std::string text = PaneText();
  // The search starts behind the current move, so the text found belongs to a comment after it.
  const size_t brace = text.find("d=", size_t(game->curMoveEnd));
  ASSERT_NE(brace, std::string::npos);
  doc->GotoPly(1);
  g.Click(GameSession::NotationPoint(window, moveAt + 1));
  EXPECT_EQ(game->curPly, 4);
  EXPECT_FALSE(pane->editing);
  g.Click(GameSession::NotationPoint(window, int32_t(brace) + 2));
  EXPECT_TRUE(pane->editing) << "comments are found by their colour";
  // Clicking the comment starts editing without moving the game from ply 4.
  EXPECT_EQ(game->curPly, 4);
}

TEST_F(NotationPaneTest, FigurinesBecomeParserBytes) {
  SetPref(kPrefMoveStyle, 2);  // figurine short algebraic
  Open(g.CopySampleGame("Annotated Game.pgn"));
  doc->GotoPly(10);
  Handle chess = pane->GetChessText();
  const std::string parser = HandleText(chess);
  DisposeHandle(chess);
  bool figurine = false;
  // Piece bytes lie at 0xF8 and above. The cast is needed because a plain char may be negative.
  for (char c : parser) figurine = figurine || uint8_t(c) >= 0xF8;
  EXPECT_TRUE(figurine);
  // Parsed back, the text gives the same game.
  const int16_t end = game->lineEnd;
  // Editing is turned on so that SaveNotes has a text to read back. The line's end and the ply
  // must survive the round trip.
  pane->SetEditing(true);
  window->SaveNotes();
  EXPECT_EQ(game->lineEnd, end);
  EXPECT_EQ(game->curPly, 10);
}

TEST_F(NotationPaneTest, TypedMovesAndProse) {
  SetPref(kPrefTypedMoves, 1);
  doc = g.NewGame();
  window = doc->GameWindow();
  pane = window->notationText;
  game = doc->itsGame;
  // The caret goes to the end of the text, where the next move is typed.
  pane->SetSelection(pane->GetLength(), pane->GetLength(), true);
  // The trailing blank is what completes the move; without it "e4" would still be unfinished
  // typing.
  g.Type("e4 ");
  EXPECT_EQ(game->curPly, 1) << "a legal move and Space plays it: " << PaneText();
  g.Type("hello ");
  EXPECT_FALSE(pane->typedMovesOK) << "prose turns completion off";
  EXPECT_TRUE(pane->editing);
  // Return ends the prose, after which typed moves count again.
  g.Key(kReturn, '\r');
  EXPECT_TRUE(pane->typedMovesOK);
}

TEST_F(NotationPaneTest, AnOpeningBracketAfterAWhiteMoveClosesItself) {
  Open(g.CopySampleGame("Annotated Game.pgn"));
  game->GotoPly(3);
  // The game is changed directly and not through the window, so ShowPosition has to bring the pane
  // up to date before the typing.
  game->StripAnnotations();
  window->ShowPosition();
  ASSERT_EQ(game->curPly, 3);
  int32_t start, end;
  pane->GetSelection(&start, &end);
  g.Type("(");
  const std::string text = PaneText();
  int32_t caret, caretEnd;
  pane->GetSelection(&caret, &caretEnd);
  // The caret stays inside the new brackets. Ply 3 is White's second move, so Black's reply behind
  // the bracket needs its number again, as "2 ...".
  EXPECT_EQ(text.substr(size_t(caret), 7), ") 2 ...") << text.substr(size_t(start), 20);
  EXPECT_TRUE(pane->editing);
  // At the first ply nothing is closed.
  pane->SetEditing(false);
  doc->GotoPly(0);
  pane->GetSelection(&start, &end);
  g.Type("{");
  pane->GetSelection(&caret, &caretEnd);
  // At ply 0 there is no move before the brace, so no closing brace may follow the caret.
  EXPECT_NE(PaneText().substr(size_t(caret), 1), "}");
}

}  // namespace
