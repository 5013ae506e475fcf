/*
 * Splits a page into equal columns and cuts the laid-out text into slices for them, tracking
 * running heights.
 */
#include "app/PrintColumns.h"

#include <algorithm>
#include <cstddef>

// A 540 wide page with 2 columns gives (540 - 80 - 30) / 2 = 215; the second column then starts at
// 40 + 245 = 285.
int16_t PrintColumnWidth(int16_t pageWidth, int16_t columns) {
  return int16_t((pageWidth - kPrintSideMargins - kPrintColumnGap * (columns - 1)) / columns);
}

int16_t PrintColumnLeft(int16_t c, int16_t columnWidth) {
  return int16_t(kPrintLeft + c * (columnWidth + kPrintColumnGap));
}

bool IsContinuationLine(const char* text, int32_t length) {
  if (length < 1 || text[0] != '\t') return false;
  if (length == 1) return true;
  const auto next = static_cast<unsigned char>(text[1]);
  return next < '0' || next > '9';
}

std::vector<int32_t> ColumnBottoms(const std::vector<PrintLine>& lines, int32_t body) {
  std::vector<int32_t> bottoms;
  int64_t colStart = 0, acc = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    acc += lines[i].height;
    if (acc <= colStart + body) continue;
    // The run of continuation lines ending at line i goes with it.
    size_t o = i;
    while (o > 0 && lines[o].continuation) --o;
    int64_t moved = lines[i].height;
    if (o < i) {
      moved = 0;
      for (size_t j = o + 1; j <= i; ++j) moved += lines[j].height;
    }
    // With body 100 and heights 40, 30, 20, 20, the last two continuations, the total 110 less 40
    // moved breaks at 70. If that would empty the column, the break falls after line i instead.
    const int64_t brk = colStart >= acc - moved ? acc : acc - moved;
    bottoms.push_back(int32_t(brk));
    colStart = brk;
  }
  // A tall line at the end is not cut short.
  if (acc > colStart) bottoms.push_back(int32_t(std::max(colStart + body, acc)));
  return bottoms;
}
