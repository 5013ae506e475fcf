// QuickDraw: ports, the pen, colours and patterns, shapes, pixel read-back
// and the bit transfers. Every call draws into the current port, in its
// local coordinates, clipped to its visible and clip regions; coordinates
// anywhere in the 16-bit plane are safe.
#pragma once

#include "toolbox/quickdraw/QDGeometry.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"
#include "toolbox/quickdraw/Regions.h"

// ---- Ports ----

// Sets up a port on the screen: the whole screen as port rectangle and
// visible region, a wide-open clip, the default pen and text settings.
void InitPort(GrafPtr port);
void OpenPort(GrafPtr port);  // InitPort, then SetPort
void ClosePort(GrafPtr port);  // releases the port's regions
GrafPtr CreateNewPort();      // a new screen port, made current
void DisposePort(GrafPtr port);

void SetPort(GrafPtr port);
void GetPort(GrafPtr* port);
GrafPtr GetQDGlobalsThePort();
Boolean QDSwapPort(GrafPtr newPort, GrafPtr* oldPort);  // true when the port changed

// Moves the local coordinate system so that the port rectangle's top-left
// corner becomes (h, v). The clip region stays where it is.
void SetOrigin(int16_t h, int16_t v);
void ClipRect(const Rect* r);
void SetClip(RgnHandle rgn);
void GetClip(RgnHandle rgn);
// Places the port's top-left corner at a screen position and sizes it.
void MovePortTo(int16_t leftGlobal, int16_t topGlobal);
void PortSize(int16_t width, int16_t height);
void LocalToGlobal(Point* pt);
void GlobalToLocal(Point* pt);

Rect* GetPortBounds(GrafPtr port, Rect* r);
void SetPortBounds(GrafPtr port, const Rect* r);
RgnHandle GetPortVisibleRegion(GrafPtr port, RgnHandle rgn);  // copies into rgn
void SetPortVisibleRegion(GrafPtr port, RgnHandle rgn);
RgnHandle GetPortClipRegion(GrafPtr port, RgnHandle rgn);
void SetPortClipRegion(GrafPtr port, RgnHandle rgn);
PixMapHandle GetPortPixMap(GrafPtr port);
const BitMap* GetPortBitMapForCopyBits(GrafPtr port);
int16_t GetPortTextFont(GrafPtr port);
int16_t GetPortTextSize(GrafPtr port);
Style GetPortTextFace(GrafPtr port);
int16_t GetPortTextMode(GrafPtr port);
Point* GetPortPenLocation(GrafPtr port, Point* pt);
Point* GetPortPenSize(GrafPtr port, Point* pt);
int16_t GetPortPenMode(GrafPtr port);
// Shows what was drawn on the screen (both arguments may be null).
void QDFlushPortBuffer(GrafPtr port, RgnHandle region);

void GetQDGlobalsScreenBits(BitMap* screenBits);

// ---- Pen ----

void HidePen();
void ShowPen();
void GetPen(Point* pt);
void GetPenState(PenState* state);
void SetPenState(const PenState* state);
void PenSize(int16_t width, int16_t height);
void PenMode(int16_t mode);
void PenPat(ConstPatternParam pat);
void PenNormal();  // 1 x 1, patCopy, black pattern
void MoveTo(int16_t h, int16_t v);
void Move(int16_t dh, int16_t dv);
void LineTo(int16_t h, int16_t v);
void Line(int16_t dh, int16_t dv);

// ---- Colours and patterns ----

void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);
void ForeColor(int32_t color);  // blackColor, whiteColor, redColor, ...
void BackColor(int32_t color);
void BackPat(ConstPatternParam pat);

Pattern* GetQDGlobalsBlack(Pattern* pat);
Pattern* GetQDGlobalsWhite(Pattern* pat);
Pattern* GetQDGlobalsGray(Pattern* pat);
Pattern* GetQDGlobalsLightGray(Pattern* pat);
Pattern* GetQDGlobalsDarkGray(Pattern* pat);

// The highlight colour and mode. While bit 7 (hiliteBit) of the highlight
// mode is clear, the next invert operation swaps the background and the
// highlight colour instead of inverting, and sets the bit again.
enum { hiliteBit = 7, pHiliteBit = 0 };
void HiliteColor(const RGBColor* color);
void LMGetHiliteRGB(RGBColor* color);
void LMSetHiliteRGB(const RGBColor* color);
uint8_t LMGetHiliteMode();
void LMSetHiliteMode(uint8_t mode);

// ---- Shapes ----

void FrameRect(const Rect* r);
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void InvertRect(const Rect* r);
void FillRect(const Rect* r, ConstPatternParam pat);

void FrameOval(const Rect* r);
void PaintOval(const Rect* r);
void EraseOval(const Rect* r);
void InvertOval(const Rect* r);
void FillOval(const Rect* r, ConstPatternParam pat);

void FrameRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void PaintRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void EraseRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void InvertRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void FillRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight, ConstPatternParam pat);

void FrameRgn(RgnHandle rgn);
void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);
void FillRgn(RgnHandle rgn, ConstPatternParam pat);

// ---- Pixels ----

void GetCPixel(int16_t h, int16_t v, RGBColor* color);  // white outside the port's pixels
void SetCPixel(int16_t h, int16_t v, const RGBColor* color);
Boolean GetPixel(int16_t h, int16_t v);  // true for a dark pixel

// ---- Bit transfers ----

// Copies srcRect of src into dstRect of dst, scaled to fit, in the given
// transfer mode, clipped to maskRgn (in dst's local coordinates; null = no
// mask) and, when dst is the current port's pixels, to the port's visible
// and clip regions. Black source pixels take the foreground colour and white
// ones the background colour. Shrinking in srcCopy or ditherCopy averages.
void CopyBits(const BitMap* src, const BitMap* dst, const Rect* srcRect, const Rect* dstRect, int16_t mode,
              RgnHandle maskRgn);
// Copies only where the mask (1 bit deep, sized like srcRect) is black.
void CopyMask(const BitMap* src, const BitMap* mask, const BitMap* dst, const Rect* srcRect,
              const Rect* maskRect, const Rect* dstRect);
// As CopyMask with a mask of any depth (black: source, white: destination,
// grey: a blend) and a transfer mode and mask region.
void CopyDeepMask(const BitMap* src, const BitMap* mask, const BitMap* dst, const Rect* srcRect,
                  const Rect* maskRect, const Rect* dstRect, int16_t mode, RgnHandle maskRgn);
// Shifts the pixels of r (within the visible and clip regions) by (dh, dv),
// erases what was uncovered and returns it in updateRgn (may be null).
void ScrollRect(const Rect* r, int16_t dh, int16_t dv, RgnHandle updateRgn);
