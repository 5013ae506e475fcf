// Off-screen graphics worlds: ports with pixels of their own, 32 or 1 bit
// deep. Depth 0 means the screen's depth (32); depths 2 to 16 are kept at
// 32 bits.
#pragma once

#include "toolbox/quickdraw/QuickDrawTypes.h"

typedef int16_t QDErr;
typedef uint32_t GWorldFlags;

// Makes a world whose port rectangle and pixel bounds are boundsRect,
// filled with white. Fails with paramErr for an empty rectangle and
// memFullErr when the pixels cannot be had. cTable, device and flags are
// accepted and not used.
QDErr NewGWorld(GWorldPtr* offscreen, int16_t pixelDepth, const Rect* boundsRect, void* cTable, GDHandle device,
                GWorldFlags flags);
void DisposeGWorld(GWorldPtr offscreen);
void GetGWorld(CGrafPtr* port, GDHandle* device);
void SetGWorld(CGrafPtr port, GDHandle device);
PixMapHandle GetGWorldPixMap(GWorldPtr offscreen);
Boolean LockPixels(PixMapHandle pm);  // pixels never move: always true
void UnlockPixels(PixMapHandle pm);
Ptr GetPixBaseAddr(PixMapHandle pm);
int32_t GetPixRowBytes(PixMapHandle pm);
int16_t GetPixDepth(PixMapHandle pm);
Rect* GetPixBounds(PixMapHandle pm, Rect* bounds);
