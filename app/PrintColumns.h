// The page layout of a printed game: columns of equal width side by side,
// and where each column's slice of the laid-out text ends.
#pragma once

#include <cstdint>
#include <vector>

constexpr int16_t kPrintLeft = 40;         // left of the first column
constexpr int16_t kPrintTop = 60;          // top of every column
constexpr int16_t kPrintColumnGap = 30;
constexpr int16_t kPrintSideMargins = 80;  // taken off the page width
constexpr int16_t kPrintBodyMargins = 120;  // taken off the page height

// The width of each of `columns` columns on a page `pageWidth` wide.
int16_t PrintColumnWidth(int16_t pageWidth, int16_t columns);
// The left edge of column c (from 0) of that width.
int16_t PrintColumnLeft(int16_t c, int16_t columnWidth);

struct PrintLine {
  int32_t height;
  bool continuation;  // begins with a Tab and then a character that is not a digit
};
// Whether a line of text starting at `text` (length bytes) continues the
// line above it in print.
bool IsContinuationLine(const char* text, int32_t length);

// The bottom of every column in text coordinates (pixels from the top of
// the text), for columns `body` high: a line that does not fit starts the
// next column, and so does the run of continuation lines directly above
// it, unless moving them would leave the column empty. The last column
// reaches a full body height, or the end of a taller last line.
std::vector<int32_t> ColumnBottoms(const std::vector<PrintLine>& lines, int32_t body);
