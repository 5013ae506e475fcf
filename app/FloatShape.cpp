#include "app/FloatShape.h"

#include <algorithm>
#include <cstdlib>

#include "app/AnimationPlan.h"
#include "app/BoardDrawing.h"
#include "app/PieceCache.h"
#include "foundation/Failure.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "app/AppQuickDraw.h"

namespace {

// The scratch image of a floating piece (3s x 4s): the top-left s x s cell
// holds the screen under the piece; the area from (0, s) to (3s, 4s) is the
// buffer, a copy of the screen around the piece, with the piece on it.
GWorldPtr scrPort = nullptr;
// Screen coordinates + (bh, bv) = buffer coordinates.
int16_t bh = 0, bv = 0;

Rect PieceRect(Point corner, int16_t s) {
  return Rect{corner.v, corner.h, int16_t(corner.v + s), int16_t(corner.h + s)};
}

bool Inside(const Rect& r, const Rect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

void Copy(const BitMap* from, const BitMap* to, Rect source, Rect destination) {
  CopyBits(from, to, &source, &destination, srcCopy, nullptr);
}

// Places the buffer over the screen so that the piece at `corner`, moving
// by (dh, dv), starts at the edge it moves away from, and fills it from the
// screen.
void Anchor(Point corner, int16_t dh, int16_t dv, int16_t s, const BitMap* screen) {
  const Rect buffer{s, 0, int16_t(4 * s), int16_t(3 * s)};
  bh = int16_t((dh >= 0 ? buffer.left : buffer.right - s) - corner.h);
  bv = int16_t((dv >= 0 ? buffer.top : buffer.bottom - s) - corner.v);
  Rect onScreen = buffer;
  OffsetRect(&onScreen, int16_t(-bh), int16_t(-bv));
  Copy(screen, GetPortBitMapForCopyBits(scrPort), onScreen, buffer);
}

}  // namespace

void FloatShape(FloatStage stage, int16_t size, int16_t sq, int16_t piece, Point start, Point current, Point next) {
  GrafPtr port;
  GetPort(&port);
  const int16_t s = size;
  const BitMap* screen = GetPortBitMapForCopyBits(port);
  switch (stage) {
    case kFloatStart: {
      const Rect bounds{0, 0, int16_t(4 * s), int16_t(3 * s)};
      FailOSErr(NewGWorld(&scrPort, 0, &bounds, nullptr, nullptr, 0));
      LockPixels(GetGWorldPixMap(scrPort));
      const Rect saved{0, 0, s, s};
      Copy(GetPortBitMapForCopyBits(gImagePort), GetPortBitMapForCopyBits(scrPort),
           PieceCell(kEmpty, !gWhiteBG && IsDarkSquare(sq)), saved);
      break;
    }
    case kFloatMove: {
      if (!scrPort) return;
      const BitMap* scratch = GetPortBitMapForCopyBits(scrPort);
      const Rect saved{0, 0, s, s}, buffer{s, 0, int16_t(4 * s), int16_t(3 * s)};
      const auto dh = int16_t(next.h - current.h), dv = int16_t(next.v - current.v);
      Rect oldB = PieceRect(current, s), newB;
      OffsetRect(&oldB, bh, bv);
      newB = oldB;
      OffsetRect(&newB, dh, dv);
      Rect changed = PieceRect(current, s);
      if (std::abs(dh) + s > 3 * s || std::abs(dv) + s > 3 * s) {
        // Too far for the buffer: the piece jumps. The screen under it is
        // put back, and the buffer placed around its new corner.
        Copy(scratch, screen, saved, PieceRect(current, s));
        Anchor(next, 0, 0, s, screen);
        newB = PieceRect(next, s);
        OffsetRect(&newB, bh, bv);
        changed = PieceRect(next, s);
      } else {
        if (SamePoint(current, start) || !Inside(newB, buffer)) {
          Anchor(current, dh, dv, s, screen);
          oldB = PieceRect(current, s);
          OffsetRect(&oldB, bh, bv);
          newB = oldB;
          OffsetRect(&newB, dh, dv);
        }
        Copy(scratch, scratch, saved, oldB);
        const Rect target = PieceRect(next, s);
        UnionRect(&changed, &target, &changed);
      }
      Copy(scratch, scratch, newB, saved);
      const Rect cell = PieceCell(piece, false), maskCell = MaskCell(piece);
      CopyMask(GetPortBitMapForCopyBits(gImagePort), GetPortBitMapForCopyBits(gMaskPort), scratch, &cell,
               &maskCell, &newB);
      Rect fromBuffer = changed;
      OffsetRect(&fromBuffer, bh, bv);
      Copy(scratch, screen, fromBuffer, changed);
      break;
    }
    case kFloatEnd:
      DisposeGWorld(scrPort);
      scrPort = nullptr;
      break;
  }
  QDFlushPortBuffer(port, nullptr);
}

void GlidePiece(const Rect& boardRect, int16_t piece, const Point* trackPoint, int16_t oldsq, int16_t newsq) {
  if (newsq == oldsq) return;
  if (!ASSERT_HOLDS((trackPoint != nullptr || oldsq != -1) && newsq != oldsq)) return;
  const int16_t s = SquareSize(boardRect);
  PrepBoard(s);
  const Rect from = oldsq >= 0 ? SquareRect(boardRect, oldsq) : Rect{};
  const Point start = trackPoint ? *trackPoint : Point{from.top, from.left};
  if (!trackPoint) FloatShape(kFloatStart, s, oldsq, piece, start, start, start);
  const Rect to = SquareRect(boardRect, newsq);
  const GlidePlan glide = PlanGlide(start, Point{to.top, to.left}, s);
  const uint32_t t0 = TickCount();
  Point current = start;
  for (int32_t step = 1; step < glide.ticks;) {
    step = std::min<int32_t>(int32_t(TickCount() - t0) + 1, glide.ticks);
    const Point next = GlideCorner(glide, step);
    if (!SamePoint(next, current)) {
      FloatShape(kFloatMove, s, oldsq, piece, start, current, next);
      current = next;
    }
  }
  // A glide too short to move still lifts the piece off where it was.
  if (!SamePoint(current, glide.target)) FloatShape(kFloatMove, s, oldsq, piece, start, current, glide.target);
  FloatShape(kFloatEnd, s, oldsq, piece, start, current, current);
  UnprepBoard();
  DrawSquare(boardRect, piece, newsq);
  EventRecord ignored;
  WaitNextEvent(0, &ignored, 1, nullptr);
}
