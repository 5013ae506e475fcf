// Text measurement utilities on the current port's font: the character at a
// pixel position and text cut to a width with an ellipsis (0xC9).
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"

typedef int16_t JustStyleCode;
typedef int16_t TruncCode;

enum : TruncCode { truncEnd = 0, truncMiddle = 0x4000, smTruncEnd = 0, smTruncMiddle = 0x4000 };
enum : int16_t { NotTruncated = 0, Truncated = 1, TruncErr = -1, smNotTruncated = 0, smTruncated = 1 };
enum : JustStyleCode { onlyStyleRun = 0, leftStyleRun = 1, rightStyleRun = 2, middleStyleRun = 3 };

// The caret offset nearest to pixelWidth (16.16 pixels from the text's
// start). leadingEdge is true when the pixel lies in the left half of the
// character at the returned offset, false when it lies in the right half of
// the character before it. Beyond the text: the text's length, leadingEdge
// true, and the rest in widthRemaining (else -1). slop, styleRunPosition,
// numer and denom are accepted; scaling is always 1:1.
int16_t PixelToChar(const void* textBuf, int32_t textLength, Fixed slop, Fixed pixelWidth, Boolean* leadingEdge,
                    Fixed* widthRemaining, JustStyleCode styleRunPosition, Point numer, Point denom);

// Cuts text to fit width pixels, putting the ellipsis where text was taken
// out (at the end or in the middle). *length is updated.
int16_t TruncText(int16_t width, Ptr textPtr, int16_t* length, TruncCode truncWhere);
int16_t TruncString(int16_t width, Str255 theString, TruncCode truncWhere);

// The signed decimal number at the start of a length-prefixed string: an
// optional sign, then digits up to the first other character. No digits
// give 0; the value wraps to 32 bits.
void StringToNum(ConstStr255Param theString, int32_t* theNum);
// The number in decimal, with a minus sign when negative.
void NumToString(int32_t theNum, Str255 theString);
