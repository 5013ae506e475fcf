// Regions: arbitrary sets of pixels with the full algebra (union,
// intersection, difference, exclusive or, offset, inset). Regions are built
// from 16-bit coordinates but keep exact 32-bit ones inside, so offsetting a
// region far away and back loses nothing; results reported as rectangles
// are cut to the 16-bit range.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/quickdraw/QuickDrawTypes.h"

RgnHandle NewRgn();  // empty; null when memory runs out
void DisposeRgn(RgnHandle rgn);
void CopyRgn(RgnHandle src, RgnHandle dst);
void SetEmptyRgn(RgnHandle rgn);
void SetRectRgn(RgnHandle rgn, int16_t left, int16_t top, int16_t right, int16_t bottom);
void RectRgn(RgnHandle rgn, const Rect* r);  // an empty rectangle gives an empty region
void OffsetRgn(RgnHandle rgn, int16_t dh, int16_t dv);
void InsetRgn(RgnHandle rgn, int16_t dh, int16_t dv);  // positive values shrink
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);  // a minus b
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
Boolean PtInRgn(Point pt, RgnHandle rgn);
Boolean RectInRgn(const Rect* r, RgnHandle rgn);  // true when they share a pixel
Boolean EqualRgn(RgnHandle a, RgnHandle b);
Boolean EmptyRgn(RgnHandle rgn);
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds);  // (0,0,0,0) when empty
Boolean IsRegionRectangular(RgnHandle rgn);

// The rectangles that make up a region, top to bottom and left to right
// within each band.
std::vector<Rect> GetRegionRects(RgnHandle rgn);

// The classic stored form of a region (size, bounds, then for each scan line
// that changes: v, the h values where membership flips, 0x7FFF; 0x7FFF),
// big-endian, as pictures and resources hold it.
std::vector<uint8_t> RegionToBytes(RgnHandle rgn);
// Reads a stored region; false (and an empty region) when the data is damaged.
bool RegionFromBytes(const uint8_t* data, size_t length, RgnHandle rgn);
