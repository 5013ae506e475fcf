/*
 * Converts between the window's stored column positions, in thousandths of the strip's width, and
 * pixel edges. ColumnEdges does the conversion for everyone: LayOut places titles and fields by
 * it, BorderAt finds the border under the mouse, and DoClick limits a drag by it. A drag writes
 * the new position into the window and lays the strip out again, so the next mouse move starts
 * from current edges.
 */
#include "app/CDatabasePane.h"

#include <algorithm>

#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowTables.h"
#include "database/CDatabase.h"
#include "framework/widgets/CTextButton.h"

REGISTER_CLASS(CDatabasePane, CColorPane);

namespace {

constexpr int16_t kFirstEdge = 6;
constexpr int16_t kResultWidth = 75;
constexpr int16_t kMinColumn = 30;
constexpr int16_t kTitleTop = 31, kFieldTop = 9;
constexpr int16_t kBandLeft = 7, kBandRight = 2;

// Moves and sizes a subpane to `left` and `width`, keeping its top.
void SetSpan(CPane* pane, int16_t left, int16_t width, int16_t top, Boolean redraw) {
  pane->Place(left, top, redraw);
  // Only the right side gets a delta, so the left edge just placed stays put.
  const Rect grow{0, 0, 0, int16_t(width - pane->width)};
  pane->ChangeSize(&grow, redraw);
}

}  // namespace

void CDatabasePane::ColumnEdges(int16_t w, int16_t edges[6]) const {
  CDatabaseWindow* window = DatabaseWindowOf(this);
  // A position of 500 in a strip 600 wide gives 300. The lines below then replace some of these
  // results, so their order matters.
  for (int i = 0; i < CDatabaseWindow::kColumns; ++i) edges[i] = int16_t(window->columnPositions[i] * w / 1000);
  edges[0] = kFirstEdge;
  edges[5] = int16_t(w + 3);
  // The result column is measured back from the opening column, so stored position 2 has no
  // effect.
  edges[2] = int16_t(edges[3] - kResultWidth);
  // An opening edge within 40 pixels of the right end snaps to 16 from it: at width 600, 560 and
  // above become 584.
  if (edges[4] >= w - 40) edges[4] = int16_t(w - 16);
  const int16_t mode = window->Database()->listMode;
  if (mode == 2) edges[1] = 90;
  if (mode == 1 || mode == 2) edges[4] = int16_t(w - 80);
}

void CDatabasePane::LayOut(Boolean redraw) {
  CDatabaseWindow* window = DatabaseWindowOf(this);
  int16_t edges[6];
  ColumnEdges(width, edges);
  for (int i = 0; i < CDatabaseWindow::kColumns; ++i) {
    // With edges 584 and 603 the column is 19, its title 10 and its field 16. The lower bound of 1
    // keeps narrow columns from getting a zero or negative width.
    const auto column = int16_t(edges[i + 1] - edges[i]);
    SetSpan(window->sortButtons[i], edges[i], std::max<int16_t>(int16_t(column - 9), 1), kTitleTop, redraw);
    SetSpan(window->searchFields[i], int16_t(edges[i] - 3), std::max<int16_t>(int16_t(column - 3), 1), kFieldTop,
            redraw);
  }
  // The opening column's button sits at the right end of its title.
  window->openingMovesButton->Place(edges[4] - 9 - 23, kTitleTop + 2, redraw);
}

void CDatabasePane::ChangeSize(const Rect* delta, Boolean redraw) {
  CColorPane::ChangeSize(delta, redraw);
  // LayOut reads the pane's width, so the inherited resize must come first.
  LayOut(redraw);
}

int CDatabasePane::BorderAt(int32_t frameH) const {
  int16_t edges[6];
  ColumnEdges(width, edges);
  // The band lies left of the edge: for an edge at 200 it covers 193 to 197.
  const int32_t h = frameH - frame.left;
  for (int k = 1; k <= 4; ++k)
    if (h >= edges[k] - kBandLeft && h < edges[k] - kBandRight) return k;
  return 0;
}

void CDatabasePane::AdjustCursor(Point where, RgnHandle mouseRgn) {
  LongPt p;
  WindToFrame(where, &p);
  if (BorderAt(p.h)) {
    ShowColorCursor(kColumnCursor);
    return;
  }
  CColorPane::AdjustCursor(where, mouseRgn);
}

void CDatabasePane::DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) {
  CDatabaseWindow* window = DatabaseWindowOf(this);
  LongPt hit;
  QDToFrame(hitPt, &hit);
  const int k = BorderAt(hit.h);
  if (!k) {
    window->gameList->SelectNone();
    CColorPane::DoClick(hitPt, modifiers, when);
    return;
  }
  // The result column keeps its width: its border moves the opening
  // column's start along.
  const int stored = k == 2 ? 3 : k;
  const int16_t offset = k == 2 ? kResultWidth : 0;
  const int32_t pressed = hit.h - frame.left;
  FollowMouse(this, [&](int16_t dh, int16_t) {
    int16_t edges[6];
    ColumnEdges(width, edges);
    // The 105 is the fixed 75 of the result column plus the 30 left for the event column.
    const int32_t low = k == 3 ? edges[1] + 105 : edges[k - 1] + kMinColumn;
    const int32_t high = k == 2 ? edges[4] - kResultWidth - kMinColumn : edges[k + 1] - (k == 4 ? 16 : kMinColumn);
    // In a narrow strip high can fall below low, which clamp does not allow; low then wins.
    const int32_t edge = std::clamp<int32_t>(pressed + dh, low, std::max(low, high));
    // The 3000 sets the edge about 3 pixels right of the pointer, which keeps the pointer near the
    // band. At width 600, 297 stores 500, which is edge 300 again.
    window->columnPositions[stored] = int16_t(((edge + offset) * 1000 + 3000) / width);
    LayOut(true);
    window->gameList->Refresh();
    window->Update();
  });
}
