// Animating a move on the board pane: the plan of the move's glides and
// square drawings, played against the tick clock.
#include "app/AnimationPlan.h"
#include "app/BoardDrawing.h"
#include "app/CBoardPane.h"
#include "app/FloatShape.h"
#include "chess/CChessObj.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Cursors.h"
#include "app/AppQuickDraw.h"

void CBoardPane::AnimateSMove(Move move, const Point* trackPoint, Boolean forward) {
  Prepare();
  Point mouse;
  GetMouse(&mouse);
  const Rect paneRect{int16_t(frame.top), int16_t(frame.left), int16_t(frame.bottom), int16_t(frame.right)};
  // The cursor is hidden only when it is over the pane, and the same flag later balances
  // HideCursor with ShowCursor.
  const bool cursorHidden = PtInRect(mouse, &paneRect);
  if (cursorHidden) HideCursor();
  const AnimationPlan plan = PlanMoveAnimation(gBoard, move, forward, trackPoint != nullptr);
  for (int16_t i = 0; i < plan.count; ++i) {
    const AnimationStep& step = plan.steps[i];
    // A glide with a negative from starts at trackPoint instead of at a square.
    if (step.kind == AnimationStep::kGlide)
      GlidePiece(gBoardRect, step.piece, step.from < 0 ? trackPoint : nullptr, step.from, step.to);
    else
      DrawSquare(gBoardRect, step.piece, step.to);
  }
  // With curPly at 10, this gives 11 going forward and 9 going back.
  shownPly = int16_t(Game()->curPly + (forward ? 1 : -1));
  if (cursorHidden) {
    // Obscured first, the cursor stays invisible after ShowCursor until the mouse moves.
    ObscureCursor();
    ShowCursor();
  }
}
