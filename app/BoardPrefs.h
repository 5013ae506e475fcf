// The settings of the preferences record that the board panes read.
#pragma once

#include "app/PrefsRecord.h"

enum : int32_t {
  kPrefFlashBorder = 388,    // the border flashes after an annotated move
  kPrefWhitePieceColor = 432,
  kPrefBlackPieceColor = 438,
  kPrefLightSquareColor = 444,
  kPrefDarkSquareColor = 450,
  kPrefMouseGestures = 504,  // moves may be entered by gestures
  kPrefPredictMoves = 506,   // a click proposes a move, a release plays it
  kPrefGlideTicks = 508,     // 8 x 16: glide ticks by length in squares
  kPrefGlidePercent = 524,   // glide speed factor in percent
  kPrefFrameLastMove = 530,  // the squares of the last move are framed
  kPrefPieceSet = 560,       // length-prefixed name of the piece set or chess font
  kPrefPieceCharMap = 592,   // characters of piece codes 1..12 at 593..604
};

constexpr int16_t kGlideTickEntries = 8;

// Board styles: 1 hatched dark squares, 2 plain colours, 3 and above the
// colours of colour icon 280 + style.
constexpr int16_t kHatchedStyle = 1;
constexpr int16_t kFirstIconStyle = 3;
constexpr int16_t kStyleIconBase = 280;

// A colour setting; black without a record.
RGBColor PrefColor(int32_t offset);
// Glide ticks for a glide of `squares` squares (0..7).
int16_t GlideTicks(int16_t squares);
// The glide speed factor in percent: the preference's, halved while a
// QuickGlides lives.
int16_t GlidePercent();
// Glides twice as quick for the object's lifetime; nothing is written to
// the preferences.
class QuickGlides {
 public:
  QuickGlides();
  ~QuickGlides();
  QuickGlides(const QuickGlides&) = delete;
  QuickGlides& operator=(const QuickGlides&) = delete;
};
// The piece-set name, at most 31 characters.
void PrefPieceSet(Str255 name);
// The piece set's character for a piece code 1..12; 0 when none is set.
uint8_t PrefPieceCharacter(int16_t piece);
