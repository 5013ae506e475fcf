// A list pane's row drawing for tests and benchmarks: each row shows its
// number, as "Row 123", through the standard drawing procedure; bands
// below the last row stay empty.
#pragma once

#include <cstdio>

#include "framework/CListPane.h"

inline int16_t RowLabel(int32_t row, char* text, size_t size) {
  return int16_t(std::snprintf(text, size, "Row %d", int(row)));
}

inline void DrawNumberedRow(CListPane* pane, const Rect* rowRect, int32_t row, int16_t message, Boolean selected,
                            const void*, int16_t) {
  if (row >= pane->nRows) return;
  char text[24];
  StdDrawProc(pane, rowRect, row, message, selected, text, RowLabel(row, text, sizeof text));
}
