// Pictures: recorded drawing that can be played back into any rectangle.
// A picture is a handle holding the stored format of PictFormat.h: a 10-byte
// header (size and frame) and version-2 opcodes. Recording covers shapes,
// lines, text and bit images; playback also reads the bit-image forms that
// other programs write.
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"

typedef Handle PicHandle;

// Starts recording the drawing of the current port; the pen is hidden until
// ClosePicture, so nothing but bit transfers appears meanwhile. Null when
// memory runs out.
PicHandle OpenPicture(const Rect* picFrame);
void ClosePicture();
// Not for a picture from GetPicture, which belongs to its resource file.
void KillPicture(PicHandle pic);
// Picture resource 'PICT' picID from the resource file chain, as the
// Resource Manager gives it (unloaded under SetResLoad(false)); null when
// missing.
PicHandle GetPicture(int16_t picID);
// Plays the picture back into dstRect of the current port, scaled from its
// frame. Damaged data ends the playback at the damage.
void DrawPicture(PicHandle pic, const Rect* dstRect);
// The frame stored in the header ((0,0,0,0) for a handle too short).
Rect* QDGetPictureBounds(PicHandle pic, Rect* bounds);
