/*
 * Does point and rectangle arithmetic on 16-bit coordinates. Sums and differences are formed in 32
 * bits and clamped, so they stop at the limits and do not wrap around. Rectangles include their
 * left and top edges but not their right and bottom ones.
 */
#include "toolbox/quickdraw/QDGeometry.h"

#include <algorithm>

void SetPt(Point* pt, int16_t h, int16_t v) {
  pt->h = h;
  pt->v = v;
}

Boolean EqualPt(Point a, Point b) { return a.h == b.h && a.v == b.v; }

void AddPt(Point src, Point* dst) {
  dst->h = ClampToShort(int32_t(dst->h) + src.h);
  dst->v = ClampToShort(int32_t(dst->v) + src.v);
}

void SubPt(Point src, Point* dst) {
  dst->h = ClampToShort(int32_t(dst->h) - src.h);
  dst->v = ClampToShort(int32_t(dst->v) - src.v);
}

void SetRect(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
}

// Each edge is clamped by itself, so a rectangle can shrink at the limit: 32000 to 32700 moved by
// 100 becomes 32100 to 32767.
void OffsetRect(Rect* r, int16_t dh, int16_t dv) {
  r->left = ClampToShort(int32_t(r->left) + dh);
  r->right = ClampToShort(int32_t(r->right) + dh);
  r->top = ClampToShort(int32_t(r->top) + dv);
  r->bottom = ClampToShort(int32_t(r->bottom) + dv);
}

void InsetRect(Rect* r, int16_t dh, int16_t dv) {
  int32_t left = int32_t(r->left) + dh, right = int32_t(r->right) - dh;
  int32_t top = int32_t(r->top) + dv, bottom = int32_t(r->bottom) - dv;
  if (left >= right || top >= bottom) {
    SetRect(r, 0, 0, 0, 0);
    return;
  }
  SetRect(r, ClampToShort(left), ClampToShort(top), ClampToShort(right), ClampToShort(bottom));
}

// The result is built in a local first, so dst may be a or b. Rectangles that only touch give
// false and a zero rectangle.
Boolean SectRect(const Rect* a, const Rect* b, Rect* dst) {
  Rect s{std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
         std::min(a->right, b->right)};
  if (s.left >= s.right || s.top >= s.bottom) {
    SetRect(dst, 0, 0, 0, 0);
    return false;
  }
  *dst = s;
  return true;
}

// Empty rectangles are not ignored: (0,0,0,0) stretches the result to the origin.
void UnionRect(const Rect* a, const Rect* b, Rect* dst) {
  *dst = Rect{std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
              std::max(a->right, b->right)};
}

Boolean PtInRect(Point pt, const Rect* r) {
  return pt.h >= r->left && pt.h < r->right && pt.v >= r->top && pt.v < r->bottom;
}

// Accepts opposite corners in either order.
void Pt2Rect(Point a, Point b, Rect* dst) {
  SetRect(dst, std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h), std::max(a.v, b.v));
}

Boolean EqualRect(const Rect* a, const Rect* b) {
  return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}

Boolean EmptyRect(const Rect* r) { return r->left >= r->right || r->top >= r->bottom; }
