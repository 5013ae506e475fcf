/*
 * Paints the band around a board in layers: the coloured ring, the rank and file labels, then the
 * side-to-move marker. DrawBorder does all of it, while DrawTurnMarker can also be called alone
 * after a move, which is why it clears the marker's other place itself. Both read the game and the
 * orientation through itsPane, which must be set before the first drawing.
 */
#include "app/CBoardBorder.h"

#include "app/BoardDrawing.h"
#include "app/CBoardPane.h"
#include "app/PieceCache.h"
#include "chess/CChessObj.h"
#include "framework/Utilities.h"
#include "toolbox/events/Events.h"
#include "app/AppQuickDraw.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CBoardBorder, CPaneBorder);

namespace {

constexpr int16_t kRingWidth = 11;
constexpr uint32_t kFlashTicks = 3;
constexpr int16_t kLabelSize = 10;
constexpr RGBColor kRed{65535, 0, 0};

// Draws one label character with its left edge at h, centred on h when
// `centred`.
void DrawLabel(char label, int16_t h, int16_t v, bool centred) {
  if (centred) h = int16_t(h - CharWidth(uint8_t(label)) / 2);
  MoveTo(h, v);
  DrawMyText(&label, 0, 1);
}

}  // namespace

void CBoardBorder::DrawBorder(const Rect* frame) {
  // The border colour is the board style's, known once the pieces of this
  // size are cached.
  PrepBoard(int16_t((frame->bottom - frame->top) >> 3));
  UnprepBoard();
  Rect outer = *frame;
  InsetRect(&outer, -kRingWidth, -kRingWidth);
  RgnHandle ring = NewRgn(), inner = NewRgn();
  RectRgn(ring, &outer);
  RectRgn(inner, frame);
  // Taking the frame out of the outer rectangle leaves only the band, so painting it cannot touch
  // the squares.
  DiffRgn(ring, inner, ring);
  DisposeRgn(inner);
  if (gFlashBorder) {
    RGBForeColor(&kRed);
    PaintRgn(ring);
    EventRecord ignored;
    // An event mask of 0 takes no events from the queue; the call just keeps the red ring visible
    // for about 3 ticks, a twentieth of a second.
    WaitNextEvent(0, &ignored, kFlashTicks, nullptr);
  }
  RGBForeColor(&borderColor);
  PaintRgn(ring);
  DisposeRgn(ring);

  ForeColor(blackColor);
  TextMode(srcOr);
  TextFont(applFont);
  TextSize(kLabelSize);
  TextFace(normal);
  // A frame 322 pixels high gives d = 40 and half = 20.
  const int16_t d = int16_t((frame->bottom - frame->top) >> 3), half = int16_t(d / 2);
  const bool flipped = itsPane->flipped;
  for (int16_t i = 0; i < 8; ++i) {
    DrawLabel(char(flipped ? '1' + i : '8' - i), int16_t(frame->left - 9), int16_t(frame->top + i * d + half + 6),
              false);
    const char file = char(flipped ? 'h' - i : 'a' + i);
    // The tail of the g reaches below the baseline, so that letter is drawn one pixel higher.
    DrawLabel(file, int16_t(frame->left + i * d + half), int16_t(frame->bottom + (file == 'g' ? 8 : 9)), true);
  }
  TextMode(srcCopy);
  TextFont(applFont);
  TextFace(normal);
  DrawTurnMarker(frame);
}

void CBoardBorder::DrawTurnMarker(const Rect* frame) {
  // Even plies have White to move, odd plies Black.
  const bool blackToMove = itsPane->Game()->curPly & 1;
  // On an unflipped board White to move gives true == false, so the marker is at the bottom, and
  // Black gives false == false, so it is at the top. Flipping swaps the two.
  const bool markerAtTop = (!blackToMove) == bool(itsPane->flipped);
  const auto topY = int16_t(frame->top + 2), bottomY = int16_t(frame->bottom - 9);
  const auto left = int16_t(frame->right + 2), right = int16_t(frame->right + 9);
  const int16_t y = markerAtTop ? topY : bottomY, other = markerAtTop ? bottomY : topY;
  const Rect box{y, left, int16_t(y + 7), right}, cleared{other, left, int16_t(other + 7), right};
  PenNormal();
  RGBForeColor(&borderColor);
  PaintRect(&cleared);
  ForeColor(blackColor);
  FrameRect(&box);
  Rect inside = box;
  InsetRect(&inside, 1, 1);
  ForeColor(blackToMove ? blackColor : whiteColor);
  PaintRect(&inside);
  ForeColor(blackColor);
}
