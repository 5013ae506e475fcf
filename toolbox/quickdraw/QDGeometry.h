// Point and rectangle arithmetic of QuickDraw. Results that leave the 16-bit
// range are clamped to -32768..32767, never wrapped.
#pragma once

#include "toolbox/memory/MacTypes.h"

void SetPt(Point* pt, int16_t h, int16_t v);
Boolean EqualPt(Point a, Point b);
void AddPt(Point src, Point* dst);
void SubPt(Point src, Point* dst);

void SetRect(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
void OffsetRect(Rect* r, int16_t dh, int16_t dv);
void InsetRect(Rect* r, int16_t dh, int16_t dv);  // an inverted result becomes empty
Boolean SectRect(const Rect* a, const Rect* b, Rect* dst);  // false and (0,0,0,0) when apart
void UnionRect(const Rect* a, const Rect* b, Rect* dst);
Boolean PtInRect(Point pt, const Rect* r);  // right and bottom edges excluded
void Pt2Rect(Point a, Point b, Rect* dst);
Boolean EqualRect(const Rect* a, const Rect* b);
Boolean EmptyRect(const Rect* r);

// Clamps a 32-bit coordinate into the 16-bit range.
inline int16_t ClampToShort(int64_t v) {
  return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}
