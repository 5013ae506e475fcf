// 32-bit points and rectangles for view coordinates, and their conversions
// to the 16-bit drawing coordinates, which clamp to -32768..32767. A
// rectangle holds the points with left <= h < right and top <= v < bottom.
#pragma once

#include "toolbox/memory/MacTypes.h"

void QDToLongPt(Point qdPt, LongPt* longPt);
void LongToQDPt(const LongPt* longPt, Point* qdPt);
void SetLongPt(LongPt* pt, int32_t h, int32_t v);
Boolean EqualLongPt(const LongPt* a, const LongPt* b);

void QDToLongRect(const Rect* qdRect, LongRect* longRect);
void LongToQDRect(const LongRect* longRect, Rect* qdRect);
void SetLongRect(LongRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom);
void OffsetLongRect(LongRect* r, int32_t dh, int32_t dv);
// Moves the sides inwards; negative values enlarge the rectangle.
void InsetLongRect(LongRect* r, int32_t dh, int32_t dv);
Boolean PtInLongRect(const LongPt* pt, const LongRect* r);
Boolean EqualLongRect(const LongRect* a, const LongRect* b);
// out = the intersection, written even when it is empty; true when it is not.
Boolean SectLongRect(const LongRect* a, const LongRect* b, LongRect* out);
// Pins the point into the rectangle; the right and bottom edges are reachable.
void PinInRect(const LongRect* r, LongPt* pt);
