// The piece-image cache: for a square size s, every piece code 0..12
// pre-rendered on a light and on a dark square, with the silhouette mask of
// each piece. A board then draws each square with one unscaled copy.
//
// Image (screen depth): 13 cells of width w = s rounded up to a multiple of
// 16; cell k starts at x = k * w and shows piece code k (0 the empty
// square), row 0 (y 0..s) on the light background, row 1 (y s..2s) on the
// dark one. Mask (1 bit): cell k of row 0 holds the silhouette of piece k:
// the piece and everything its outline encloses.
//
// A cache is kept per square size (the board, the captured pieces and the
// set-up palette draw at different sizes), so switching sizes does not
// render the pieces again. Changing the settings the images depend on sets
// gDepth to -1, which makes the next PrepBoard render them anew.
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"

extern GWorldPtr gImagePort;  // the images of the size prepared last
extern GWorldPtr gMaskPort;   // their masks
extern int16_t gSize;         // square size of gImagePort; 0 none
extern int16_t gDepth;        // screen depth the caches were made for; -1 forces new ones
extern int16_t gChessFontNum;  // font number the pieces were drawn with
extern Boolean gPreparedBoard;  // a run of square drawings holds the cache prepared
extern RGBColor borderColor;    // board border colour of the board style in force

// Makes the cache valid for square size `size` and the screen depth, and
// the current port's colours black on white. A size below 1 is an
// assertion failure.
void PrepBoard(int16_t size);
// Ends a run of drawings begun by PrepBoard.
void UnprepBoard();
// Releases every cache.
void DisposeBoardCaches();

inline int16_t CellWidth(int16_t s) { return int16_t((s + 15) & ~15); }
// Cell of a piece code in the prepared image (dark: row 1).
Rect PieceCell(int16_t piece, bool dark);
// Silhouette cell of a piece code in the prepared mask.
Rect MaskCell(int16_t piece);
