// Rectangles, ovals, rounded rectangles, lines and regions. Every shape is
// turned into a region of the pixels it covers (local coordinates, limited
// to the rows and columns the port can show), then painted with an ink.
#include <algorithm>
#include <cmath>
#include <vector>

#include "toolbox/quickdraw/PictureRecording.h"
#include "toolbox/quickdraw/QDRaster.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/RegionInternals.h"

namespace {

using Shape = ScratchRegion;

struct Span {
  int32_t left, right;
};

// The visible rows of a port, in local coordinates, to bound shape building.
pixman_box32_t VisibleBox(GrafPtr port) {
  Shape clip;
  PortLocalClip(port, &clip.r);
  return *pixman_region32_extents(&clip.r);
}

// The pixels whose centres lie inside the oval inscribed in the rectangle,
// for row y.
Span OvalSpan(const Rect& r, int32_t y) {
  double cx = (double(r.left) + r.right) / 2, cy = (double(r.top) + r.bottom) / 2;
  double a = (double(r.right) - r.left) / 2, b = (double(r.bottom) - r.top) / 2;
  double dy = (y + 0.5 - cy) / b;
  if (dy <= -1 || dy >= 1) return Span{0, 0};
  double half = a * std::sqrt(1 - dy * dy);
  auto left = int32_t(std::ceil(cx - half - 0.5)), right = int32_t(std::floor(cx + half - 0.5)) + 1;
  return Span{left, right};
}

// Row y of a rectangle whose corners are quarters of an oval ow x oh.
Span RoundRectSpan(const Rect& r, int32_t ow, int32_t oh, int32_t y) {
  ow = std::min<int32_t>(ow, int32_t(r.right) - r.left);
  oh = std::min<int32_t>(oh, int32_t(r.bottom) - r.top);
  if (ow <= 0 || oh <= 0) return Span{r.left, r.right};
  int32_t corner;
  if (y < r.top + oh / 2)
    corner = int32_t(r.top);
  else if (y >= r.bottom - oh / 2)
    corner = int32_t(r.bottom) - oh;
  else
    return Span{r.left, r.right};
  Rect oval{int16_t(corner), r.left, int16_t(corner + oh), int16_t(r.left + ow)};
  Span s = OvalSpan(oval, y);
  if (s.right <= s.left) return s;
  int32_t inset = s.left - r.left;
  return Span{r.left + inset, r.right - inset};
}

template <class SpanFn>
void BuildRows(const Rect& r, const pixman_box32_t& visible, pixman_region32_t* out, SpanFn span) {
  int32_t top = std::max<int32_t>(r.top, visible.y1), bottom = std::min<int32_t>(r.bottom, visible.y2);
  std::vector<pixman_box32_t> boxes;
  for (int32_t y = top; y < bottom; ++y) {
    Span s = span(y);
    s.left = std::max(s.left, visible.x1);
    s.right = std::min(s.right, visible.x2);
    if (s.left < s.right) boxes.push_back(pixman_box32_t{s.left, y, s.right, y + 1});
  }
  AssignBoxes(out, boxes.data(), int(boxes.size()));
}

void RectShape(const Rect& r, pixman_region32_t* out) { SetPixRect(out, r.left, r.top, r.right, r.bottom); }

void OvalShape(GrafPtr port, const Rect& r, pixman_region32_t* out) {
  if (EmptyRect(&r)) return pixman_region32_clear(out);
  BuildRows(r, VisibleBox(port), out, [&](int32_t y) { return OvalSpan(r, y); });
}

void RoundRectShape(GrafPtr port, const Rect& r, int32_t ow, int32_t oh, pixman_region32_t* out) {
  if (EmptyRect(&r)) return pixman_region32_clear(out);
  BuildRows(r, VisibleBox(port), out, [&](int32_t y) { return RoundRectSpan(r, ow, oh, y); });
}

Rect Inset(const Rect& r, int16_t dh, int16_t dv) {
  Rect inner = r;
  InsetRect(&inner, dh, dv);
  return inner;
}

// Lines and frames need a visible pen of some size.
bool PenDraws(GrafPtr port) { return port->pnVis >= 0 && port->pnSize.h > 0 && port->pnSize.v > 0; }

void Paint(pixman_region32_t* shape, const Ink& ink) { PaintShape(CurrentPort(), shape, ink); }

// Draws the outline of a shape: the shape minus the shape inset by the pen.
template <class MakeShape>
void FrameShape(const Rect& r, MakeShape make) {
  GrafPtr port = CurrentPort();
  if (!PenDraws(port)) return;
  Shape outer, inner;
  make(r, &outer.r, 0, 0);
  Rect in = Inset(r, port->pnSize.h, port->pnSize.v);
  if (!EmptyRect(&in)) make(in, &inner.r, 2 * port->pnSize.h, 2 * port->pnSize.v);
  pixman_region32_subtract(&outer.r, &outer.r, &inner.r);
  Paint(&outer.r, PenInk(port));
}

enum class Verb { frame, paint, erase, invert, fill };

// Draws one of the three rectangle-based shapes with a verb. make(r, out,
// shrinkH, shrinkV) builds the shape; the shrink is how much smaller the
// corners of an inner outline are.
template <class MakeShape>
void DrawShape(Verb verb, int16_t opcodeBase, const Rect* r, ConstPatternParam pat, MakeShape make) {
  GrafPtr port = CurrentPort();
  RecordShape(int16_t(opcodeBase + int16_t(verb)), *r, pat);
  if (port->pnVis < 0) return;
  if (verb == Verb::frame) return FrameShape(*r, make);
  Shape s;
  make(*r, &s.r, 0, 0);
  switch (verb) {
    case Verb::paint: return Paint(&s.r, PenInk(port));
    case Verb::erase: return Paint(&s.r, EraseInk(port));
    case Verb::invert: return Paint(&s.r, InvertInk(port));
    default: return Paint(&s.r, FillInk(port, pat));
  }
}

void Rects(Verb verb, const Rect* r, ConstPatternParam pat = nullptr) {
  DrawShape(verb, kOpFrameRect, r, pat, [](const Rect& rr, pixman_region32_t* out, int, int) { RectShape(rr, out); });
}

void Ovals(Verb verb, const Rect* r, ConstPatternParam pat = nullptr) {
  DrawShape(verb, kOpFrameOval, r, pat,
            [](const Rect& rr, pixman_region32_t* out, int, int) { OvalShape(CurrentPort(), rr, out); });
}

void RoundRects(Verb verb, const Rect* r, int16_t ow, int16_t oh, ConstPatternParam pat = nullptr) {
  RecordOvalSize(ow, oh);
  DrawShape(verb, kOpFrameRRect, r, pat, [ow, oh](const Rect& rr, pixman_region32_t* out, int dh, int dv) {
    RoundRectShape(CurrentPort(), rr, ow - dh, oh - dv, out);
  });
}

void Regions(Verb verb, RgnHandle rgn, ConstPatternParam pat = nullptr) {
  GrafPtr port = CurrentPort();
  RecordRegionShape(int16_t(kOpFrameRgn + int16_t(verb)), rgn, pat);
  if (port->pnVis < 0) return;
  Shape s;
  pixman_region32_copy(&s.r, Pix(rgn));
  switch (verb) {
    case Verb::frame: {
      if (!PenDraws(port)) return;
      RgnHandle inner = NewRgn();
      CopyRgn(rgn, inner);
      InsetRgn(inner, port->pnSize.h, port->pnSize.v);
      pixman_region32_subtract(&s.r, &s.r, Pix(inner));
      DisposeRgn(inner);
      return Paint(&s.r, PenInk(port));
    }
    case Verb::paint: return Paint(&s.r, PenInk(port));
    case Verb::erase: return Paint(&s.r, EraseInk(port));
    case Verb::invert: return Paint(&s.r, InvertInk(port));
    case Verb::fill: return Paint(&s.r, FillInk(port, pat));
  }
}

}  // namespace

void FrameRect(const Rect* r) { Rects(Verb::frame, r); }
void PaintRect(const Rect* r) { Rects(Verb::paint, r); }
void EraseRect(const Rect* r) { Rects(Verb::erase, r); }
void InvertRect(const Rect* r) { Rects(Verb::invert, r); }
void FillRect(const Rect* r, ConstPatternParam pat) { Rects(Verb::fill, r, pat); }

void FrameOval(const Rect* r) { Ovals(Verb::frame, r); }
void PaintOval(const Rect* r) { Ovals(Verb::paint, r); }
void EraseOval(const Rect* r) { Ovals(Verb::erase, r); }
void InvertOval(const Rect* r) { Ovals(Verb::invert, r); }
void FillOval(const Rect* r, ConstPatternParam pat) { Ovals(Verb::fill, r, pat); }

void FrameRoundRect(const Rect* r, int16_t ow, int16_t oh) { RoundRects(Verb::frame, r, ow, oh); }
void PaintRoundRect(const Rect* r, int16_t ow, int16_t oh) { RoundRects(Verb::paint, r, ow, oh); }
void EraseRoundRect(const Rect* r, int16_t ow, int16_t oh) { RoundRects(Verb::erase, r, ow, oh); }
void InvertRoundRect(const Rect* r, int16_t ow, int16_t oh) { RoundRects(Verb::invert, r, ow, oh); }
void FillRoundRect(const Rect* r, int16_t ow, int16_t oh, ConstPatternParam pat) {
  RoundRects(Verb::fill, r, ow, oh, pat);
}

void FrameRgn(RgnHandle rgn) { Regions(Verb::frame, rgn); }
void PaintRgn(RgnHandle rgn) { Regions(Verb::paint, rgn); }
void EraseRgn(RgnHandle rgn) { Regions(Verb::erase, rgn); }
void InvertRgn(RgnHandle rgn) { Regions(Verb::invert, rgn); }
void FillRgn(RgnHandle rgn, ConstPatternParam pat) { Regions(Verb::fill, rgn, pat); }

// The pen's rectangle is dragged from the pen location to (h, v): every
// point of the line from one to the other, Bresenham's way, places the pen's
// top-left corner.
void LineTo(int16_t h, int16_t v) {
  GrafPtr port = CurrentPort();
  Point from = port->pnLoc;
  port->pnLoc = Point{v, h};
  RecordLine(from, port->pnLoc);
  if (!PenDraws(port)) return;
  int32_t pw = port->pnSize.h, ph = port->pnSize.v;
  int32_t x0 = from.h, y0 = from.v, x1 = h, y1 = v;
  Shape s;
  if (x0 == x1 || y0 == y1) {
    SetPixRect(&s.r, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + pw, std::max(y0, y1) + ph);
  } else {
    pixman_box32_t visible = VisibleBox(port);
    std::vector<pixman_box32_t> boxes;
    int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (int32_t x = x0, y = y0;;) {
      if (x + pw > visible.x1 && x < visible.x2 && y + ph > visible.y1 && y < visible.y2)
        boxes.push_back(pixman_box32_t{x, y, x + pw, y + ph});
      if (x == x1 && y == y1) break;
      int32_t e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    AssignBoxes(&s.r, boxes.data(), int(boxes.size()));
  }
  Paint(&s.r, PenInk(port));
}
