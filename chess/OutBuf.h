// The styled output buffer of the game formatter: a growing text and a table
// of style runs in the layout of the styled-text scrap ('styl'), so that the
// result goes straight into the notation pane, the clipboard and printing.
//
// Output interprets the formatter's light markup ("<Main>", "<Var>", "<b>",
// piece tags such as "<N>") as style runs whenever the descriptor in force
// is not the plain working one.
//
// Style table (handle `styles`), host byte order:
//   offset  width  field
//   0       2      count of runs
//   2+20i   20     run i: StyleRun below
// Runs are in increasing start order; the first starts at 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/memory/MacTypes.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

struct StyleRun {
  int32_t start;
  int16_t height;
  int16_t ascent;
  int16_t font;
  uint8_t face;  // 1 bold, 2 italic, 4 underline
  uint8_t filler;
  int16_t size;
  RGBColor color;
};
static_assert(sizeof(StyleRun) == 20);
static_assert(offsetof(StyleRun, font) == 8 && offsetof(StyleRun, face) == 10 &&
              offsetof(StyleRun, size) == 12 && offsetof(StyleRun, color) == 14);

// Slots of OutBuf::savedRuns.
enum : int16_t {
  kSavedPiece, kSavedVar, kSavedSVar, kSavedTVar, kSavedQVar, kSavedNote, kSavedBold, kSavedItalic,
  kSavedRunSlots
};

struct OutBuf {
  Handle text;
  int32_t capacity;
  int32_t length;
  int32_t colorLimit;  // colour changes are ignored from this offset on
  Handle styles;       // null until the first style is set
  int16_t runCapacity;
  StyleRun savedRuns[kSavedRunSlots];
};

constexpr int32_t kNoColorLimit = 1000000;
constexpr int16_t kRunsGrowBy = 100;

// SetStyle mask bits.
enum : int16_t { kStyleFont = 1, kStyleFace = 2, kStyleSize = 4, kStyleColor = 8, kStyleAll = 15 };

// An empty buffer with room for `capacity` bytes; fails with -108.
void StartOutBuf(OutBuf* out, int32_t capacity);
// Releases the buffer's handles.
void DisposeOutBuf(OutBuf* out);

int16_t RunCount(const OutBuf* out);
StyleRun GetRun(const OutBuf* out, int16_t index);

// Changes the style in force at the buffer's end; true when a run was added
// or changed. A face of exactly 2 (italic) is added to the face in force.
Boolean SetStyle(OutBuf* out, int16_t mask, int16_t font, int16_t face, int16_t size, const RGBColor& color);

void Output(OutBuf* out, const char* text, int32_t length);
void OutputStr(OutBuf* out, const char* text);
void OutputDiagram(OutBuf* out, const char* text);
// A stored comment: figurine codes 0xF8..0xFD become piece tags (bare
// letters in HTML output).
void OutputNote(OutBuf* out, const char* note, int32_t length);
// The buffer's length; marks the current move (white text, no later colour
// change) unless print fonts or the preferences turn the mark off.
int32_t SetCurPos(OutBuf* out);

// Drops a blank at the end of the text (runs that started behind it move
// back with it).
void DropTrailingBlank(OutBuf* out);
// The last character written, 0 for an empty buffer.
char LastChar(const OutBuf* out);
