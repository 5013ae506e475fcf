/*
 * Keeps a board pane in step with its game. Prepare loads the game's position, the board rectangle
 * and the orientation into globals that the square-drawing functions read, so it has to run before
 * they do. ShowPosition compares the game with shownPly and shownHash to choose between a glide
 * and a full redraw, moves the last-move frame, and records what is now on screen. The game is
 * reached through the supervisor, which must be a BoardOwner.
 */
#include "app/CBoardPane.h"

#include "app/BoardDrawing.h"
#include "app/BoardOwner.h"
#include "app/BoardPrefs.h"
#include "app/CBoardBorder.h"
#include "app/PieceCache.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "foundation/Failure.h"
#include "toolbox/events/Events.h"
#include "app/AppQuickDraw.h"

REGISTER_CLASS(CBoardPane, CPane);

namespace {
constexpr int16_t kBorderPen = 14;
}

void CBoardPane::IBoardPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                            int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  ASSERT(BoardOwnerOf(supervisor) != nullptr);
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  SetWantsClicks(true);
  // -1 is no square index, so no square starts out highlighted.
  gHilitesq = -1;
  shownPly = Game()->curPly;
  auto* border = new CBoardBorder;
  border->IPaneBorder(CPaneBorder::kBorderBox);
  border->SetPenSize(kBorderPen, kBorderPen);
  border->itsPane = this;
  SetBorder(border);
}

BoardOwner* CBoardPane::Owner() const { return BoardOwnerOf(itsSupervisor); }

CChessObj* CBoardPane::Game() const { return Owner()->BoardGame(); }

void CBoardPane::Prepare() {
  CPane::Prepare();
  Game()->GetBoard(&gBoard);
  // The board lies one pixel inside the frame, leaving room for the outline that Draw adds: a
  // frame of 322 gives a board of 320.
  gBoardRect = Rect{int16_t(frame.top + 1), int16_t(frame.left + 1), int16_t(frame.bottom - 1),
                    int16_t(frame.right - 1)};
  gReverse = flipped;
  gWhiteBG = 0;
  gBoardPane = this;
}

void CBoardPane::Draw(const Rect*) {
  // The piece images are prepared once for all 64 squares, and gPreparedBoard is set only while
  // they are held.
  PrepBoard(SquareSize(gBoardRect));
  gPreparedBoard = 1;
  for (int16_t row = 0; row < 8; ++row)
    for (int16_t column = 0; column < 8; ++column) {
      const int16_t sq = SquareAt(row, column);
      DrawSquare(gBoardRect, gBoard.square[sq], sq);
    }
  UnprepBoard();
  gPreparedBoard = 0;
  const Rect outline = Rect{int16_t(frame.top), int16_t(frame.left), int16_t(frame.bottom), int16_t(frame.right)};
  PenNormal();
  ForeColor(blackColor);
  FrameRect(&outline);
}

void CBoardPane::DrawItAll() {
  Rect r;
  FrameToWindR(&frame, &r);
  DrawAll(&r);
  RefreshBorder();
}

void CBoardPane::DrawOneSquare(int16_t sq) {
  // Prepare reloads gBoard, so the square shows the game's current position.
  Prepare();
  DrawSquare(gBoardRect, gBoard.square[sq], sq);
}

void CBoardPane::ShowPosition() {
  CChessObj* game = Game();
  const int16_t ply = game->curPly;
  const PosHash hash = HashOf(game->GetHash());
  if (ply == shownPly + 1 && ply > game->firstPly) {
    // One ply further on is not proof of a single step: the game may have entered another
    // variation. It is therefore taken back one move and its hash compared with the position on
    // screen. The glide also needs the game there, as NextMove then gives the move just played.
    bool redraw = false;
    game->UndoMove();
    if (SameHash(HashOf(game->GetHash()), shownHash))
      AnimateSMove(game->NextMove(), nullptr, true);
    else
      redraw = true;
    game->RedoMove();
    if (GetPref(kPrefFlashBorder) && game->AnnotatedMove()) {
      gFlashBorder = 1;
      DrawBorder(nullptr);
      gFlashBorder = 0;
    }
    // The redraw waits until RedoMove has restored the game, since it draws the current position.
    if (redraw) DrawItAll();
  } else if (ply == shownPly - 1 && ply < game->lineEnd) {
    // A step back is tested the other way round: the position one move ahead must be the one on
    // screen.
    game->RedoMove();
    const PosHash next = HashOf(game->GetHash());
    game->UndoMove();
    if (SameHash(next, shownHash))
      AnimateSMove(game->NextMove(), nullptr, false);
    else
      DrawItAll();
  } else if (ply != shownPly || !SameHash(hash, shownHash)) {
    DrawItAll();
  }
  if (lastMove) {
    const Move old = lastMove;
    // lastMove is cleared before its two squares are redrawn, so that they come out without the
    // frame.
    lastMove = 0;
    DrawOneSquare(int16_t(MoveFrom(old)));
    DrawOneSquare(int16_t(MoveTo(old)));
  }
  lastMove = game->PreviousMove();
  if (lastMove) {
    DrawOneSquare(int16_t(MoveFrom(lastMove)));
    DrawOneSquare(int16_t(MoveTo(lastMove)));
  }
  shownPly = ply;
  shownHash = hash;
  DrawTurnMarker();
}

void CBoardPane::DrawTurnMarker() {
  if (!itsBorder || !ReallyVisible()) return;
  PrepareWindowPort();
  const Rect ring = BorderRect();
  ClipRect(&ring);
  // The port and clip were changed here directly, so the next Prepare must set them up afresh.
  ForceNextPrepare();
  Rect windFrame;
  FrameToWindR(&frame, &windFrame);
  static_cast<CBoardBorder*>(itsBorder)->DrawTurnMarker(&windFrame);
}
