// Rendering the pieces of the piece set in force into a piece-image cache
// (PieceCache.h): the squares' backgrounds, then each piece drawn at twice
// the square size from a piece-set picture or a chess font, its silhouette
// found by a flood from the edges, and the piece laid on both backgrounds
// through the silhouette and scaled down.
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"

// Cells of the image and the mask: piece codes 0..12.
constexpr int16_t kPieceCodesCells = 13;

// Fills a cache made for square size s: `image` 13 cells wide and 2s high
// at screen depth, `mask` 13 cells wide and s high, 1 bit deep. Sets
// borderColor and gChessFontNum. Raises a failure when a work image cannot
// be made.
void RenderPieceImages(GWorldPtr image, GWorldPtr mask, int16_t s);
