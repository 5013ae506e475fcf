// Mouse input on the board pane: moves by dragging one's own piece, by the
// predicted move of a click, or by a gesture from the destination square
// toward the piece; pieces placed and removed in set-up mode.
#include <algorithm>

#include "app/BoardDrawing.h"
#include "app/BoardOwner.h"
#include "app/BoardPrefs.h"
#include "app/CBoardPane.h"
#include "app/FloatShape.h"
#include "app/MoveGestures.h"
#include "app/PieceCache.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/Evaluator.h"
#include "chess/Position.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Cursors.h"
#include "app/AppQuickDraw.h"

int16_t gPredictDelay = 10;

namespace {

constexpr int16_t kMaxCandidates = 32;
constexpr int16_t kBeep = 10;
constexpr int16_t kDragSlack = 2;  // a dragged piece may pass the squares area by this much

bool OwnPiece(int16_t piece, int16_t side) {
  return side == kWhite ? piece >= kWPawn && piece <= kWKing : piece >= kBPawn && piece <= kBKing;
}

Point TopLeft(const Rect& r) { return Point{r.top, r.left}; }

// The first of the candidates that the evaluator scores best for the mover
// (the game's position must be on the rules core's board).
Move PredictedMove(const Move* candidates, int16_t count) {
  Move best = kNoMove;
  int16_t bestScore = -10000;
  for (int16_t i = 0; i < count; ++i) {
    const int16_t score = evalmove3(candidates[i]);
    if (score > bestScore) {
      bestScore = score;
      best = candidates[i];
    }
  }
  return best;
}

// The candidate a piece dragged from `from` plays when dropped on `drop`:
// the first that ends there, or a castling whose rook stands there (the
// way to castle in Chess960 when the king's own target is also a plain
// king move, or is the king's square). Dropping on the start square plays
// nothing.
Move DroppedMove(const Board& board, int16_t from, int16_t drop, const Move* candidates, int16_t count) {
  if (drop < 0 || drop == from) return kNoMove;
  for (int16_t i = 0; i < count; ++i)
    if (MoveTo(candidates[i]) == drop) return candidates[i];
  if (board.square[drop] != RookOf(board.side)) return kNoMove;
  for (int16_t i = 0; i < count; ++i)
    if (board.square[from] == KingOf(board.side) && IsSpecial(candidates[i]) &&
        CastleRookFrom(board.side, MoveTo(candidates[i])) == drop)
      return candidates[i];
  return kNoMove;
}

}  // namespace

void CBoardPane::DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) {
  BoardOwner* owner = Owner();
  if (owner->GameLocked()) return;
  if (owner->InSetupMode()) {
    DoClickSetup(hitPt, modifiers, when);
    return;
  }
  CChessObj* game = Game();
  if (game->curPly == game->firstPly && !owner->IsPosSearchWindow()) owner->SaveNotes();
  Prepare();
  const int16_t sq = WhichSquare(hitPt, gBoardRect);
  const bool own = sq >= 0 && OwnPiece(gBoard.square[sq], gBoard.side);
  MoveList legal;
  legal.count = game->GenMoveList(nullptr, legal.move);
  Move candidates[kMaxCandidates];
  int16_t count = 0;
  for (Move m : legal)
    if (count < kMaxCandidates && (own ? MoveFrom(m) : MoveTo(m)) == sq) candidates[count++] = m;
  if (count == 0 || (!own && !GetPref(kPrefMouseGestures))) {
    SysBeep(kBeep);
    return;
  }
  if (GetPref(kPrefPredictMoves)) {
    game->PrepEngine();
    const Move predicted = PredictedMove(candidates, count);
    if (ShowPrediction(predicted, own, hitPt, when)) {
      PlayMove(predicted, nullptr);
      return;
    }
  }
  if (own)
    DragPiece(sq, hitPt, candidates, count);
  else
    FollowGesture(hitPt, candidates, count);
}

Boolean CBoardPane::ShowPrediction(Move predicted, Boolean ownPiece, Point click, uint32_t when) {
  Point mouse = click;
  while (StillDown()) {
    GetMouse(&mouse);
    if (!SamePoint(mouse, click)) break;
    if (!ownPiece)
      SetHiliteSq(int16_t(MoveFrom(predicted)));
    else if (TickCount() - when > uint32_t(gPredictDelay))
      SetHiliteSq(int16_t(MoveTo(predicted)));
  }
  SetHiliteSq(-1);
  GetMouse(&mouse);
  return !StillDown() && SamePoint(mouse, click);
}

void CBoardPane::DragPiece(int16_t sq, Point click, const Move* candidates, int16_t count) {
  const int16_t s = SquareSize(gBoardRect), piece = gBoard.square[sq];
  const Point origin = TopLeft(SquareRect(gBoardRect, sq));
  // Where the piece's top-left corner may go.
  const Rect allowed{int16_t(gBoardRect.top - kDragSlack), int16_t(gBoardRect.left - kDragSlack),
                     int16_t(gBoardRect.bottom - (s - 1) + kDragSlack),
                     int16_t(gBoardRect.right - (s - 1) + kDragSlack)};
  auto corner = [&](Point mouse) {
    return Point{int16_t(std::clamp<int32_t>(origin.v + mouse.v - click.v, allowed.top, allowed.bottom - 1)),
                 int16_t(std::clamp<int32_t>(origin.h + mouse.h - click.h, allowed.left, allowed.right - 1))};
  };
  PrepBoard(s);
  FloatShape(kFloatStart, s, sq, piece, origin, origin, origin);
  Point current = origin, mouse = click;
  while (StillDown()) {
    GetMouse(&mouse);
    const Point next = corner(mouse);
    if (!SamePoint(next, current)) {
      FloatShape(kFloatMove, s, sq, piece, origin, current, next);
      current = next;
    }
  }
  UnprepBoard();
  GetMouse(&mouse);
  // The square under the piece's centre, where the mouse left it; a piece
  // whose centre is off the board goes back.
  const Point centre{int16_t(origin.v + mouse.v - click.v + s / 2), int16_t(origin.h + mouse.h - click.h + s / 2)};
  const Move move = DroppedMove(gBoard, sq, WhichSquare(centre, gBoardRect), candidates, count);
  if (move)
    PlayMove(move, &current);
  else
    GlidePiece(gBoardRect, piece, &current, -1, sq);
}

void CBoardPane::FollowGesture(Point click, const Move* candidates, int16_t count) {
  const int16_t s = SquareSize(gBoardRect);
  Move chosen = kNoMove;
  Point mouse = click;
  while (StillDown()) {
    GetMouse(&mouse);
    chosen = WhichSquare(mouse, gBoardRect) < 0
                 ? kNoMove
                 : GestureMove(candidates, count, mouse.h - click.h, mouse.v - click.v, s, flipped);
    SetHiliteSq(chosen ? int16_t(MoveFrom(chosen)) : -1);
  }
  SetHiliteSq(-1);
  if (chosen) PlayMove(chosen, nullptr);
}

void CBoardPane::PlayMove(Move move, const Point* dropPoint) {
  CChessObj* game = Game();
  AnimateSMove(move, dropPoint, true);
  if (game->GetVarNo(move) == game->GetVarNo(0)) Owner()->MarkGameDirty();
  game->MakeMove(move);
  shownHash = HashOf(game->GetHash());
  game->UndoMove();
  Owner()->PlayUserMove(move);
}

void CBoardPane::DoClickSetup(Point hitPt, EventModifiers modifiers, uint32_t) {
  BoardOwner* owner = Owner();
  Prepare();
  const int16_t sq = WhichSquare(hitPt, gBoardRect);
  if (sq < 0) return;  // the frame line around the squares
  squareMarks[sq] = 0;
  if (gBoard.square[sq] != kEmpty) {
    owner->SetSetupPiece(gBoard.square[sq]);
    Prepare();
    gBoard.square[sq] = kEmpty;
  } else if (modifiers & optionKey) {
    squareMarks[sq] = 1;
  } else {
    gBoard.square[sq] = owner->GetSetupPiece();
  }
  DrawSquare(gBoardRect, gBoard.square[sq], sq);
  gBoard.enpas = kNoSquare;
  gBoard.castling = kCastleAll;
  Game()->SetBoard(&gBoard);
  owner->ShowSetupPosition();
}

void CBoardPane::AdjustCursor(Point, RgnHandle) {
  static CCrsrHandle boardCursor = nullptr;  // loaded once and kept
  if (!boardCursor) boardCursor = GetCCursor(kBoardCursor);
  if (boardCursor) {
    SetCCursor(boardCursor);
  } else {
    Cursor arrow;
    SetCursor(GetQDGlobalsArrow(&arrow));
  }
}
