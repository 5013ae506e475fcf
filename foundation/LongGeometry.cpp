/*
 * Converts between 16-bit and 32-bit coordinates and does simple arithmetic on 32-bit points and
 * rectangles. The structures store the vertical value first, while the setters and the offset and
 * inset functions take the horizontal one first, so the order changes inside the braces.
 */
#include "foundation/LongGeometry.h"

#include <algorithm>

// 40000 becomes 32767; a plain cast would wrap it to -25536 and move it to the other side.
static int16_t Clamp16(int32_t x) { return int16_t(std::clamp(x, int32_t(-32768), int32_t(32767))); }

void QDToLongPt(Point qdPt, LongPt* longPt) { *longPt = {qdPt.v, qdPt.h}; }

void LongToQDPt(const LongPt* longPt, Point* qdPt) { *qdPt = {Clamp16(longPt->v), Clamp16(longPt->h)}; }

void SetLongPt(LongPt* pt, int32_t h, int32_t v) { *pt = {v, h}; }

Boolean EqualLongPt(const LongPt* a, const LongPt* b) { return a->v == b->v && a->h == b->h; }

void QDToLongRect(const Rect* qdRect, LongRect* longRect) {
  *longRect = {qdRect->top, qdRect->left, qdRect->bottom, qdRect->right};
}

void LongToQDRect(const LongRect* longRect, Rect* qdRect) {
  *qdRect = {Clamp16(longRect->top), Clamp16(longRect->left), Clamp16(longRect->bottom),
             Clamp16(longRect->right)};
}

void SetLongRect(LongRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  *r = {top, left, bottom, right};
}

void OffsetLongRect(LongRect* r, int32_t dh, int32_t dv) {
  r->left += dh;
  r->right += dh;
  r->top += dv;
  r->bottom += dv;
}

// Nothing stops the sides from crossing: a width of 10 inset by 6 leaves right 2 less than left,
// and PtInLongRect then accepts no point.
void InsetLongRect(LongRect* r, int32_t dh, int32_t dv) {
  r->left += dh;
  r->right -= dh;
  r->top += dv;
  r->bottom -= dv;
}

Boolean PtInLongRect(const LongPt* pt, const LongRect* r) {
  return r->left <= pt->h && pt->h < r->right && r->top <= pt->v && pt->v < r->bottom;
}

Boolean EqualLongRect(const LongRect* a, const LongRect* b) {
  return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}

// The four sides are computed before the assignment, so out may be a or b. Rectangles that only
// touch give equal sides and count as empty.
Boolean SectLongRect(const LongRect* a, const LongRect* b, LongRect* out) {
  *out = {std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
          std::min(a->right, b->right)};
  return out->top < out->bottom && out->left < out->right;
}

// With right = 100, h = 250 becomes 100, a position that PtInLongRect rejects.
void PinInRect(const LongRect* r, LongPt* pt) {
  pt->h = std::min(r->right, std::max(r->left, pt->h));
  pt->v = std::min(r->bottom, std::max(r->top, pt->v));
}
