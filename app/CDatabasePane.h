// The strip above the game list: the five column titles (the sort
// buttons) with their search fields, laid out by the window's column
// positions. Dragging the border between two titles moves it; a click
// elsewhere clears the list's selection.
#pragma once

#include "app/DBWindowPanes.h"

class CDatabasePane : public CColorPane {
  DECLARE_CLASS(CDatabasePane)

 public:
  // The left edges of the five columns and the end of the last, for a
  // strip `width` pixels wide.
  void ColumnEdges(int16_t width, int16_t edges[6]) const;
  // Titles and fields placed by the column edges.
  void LayOut(Boolean redraw);

  void ChangeSize(const Rect* delta, Boolean redraw) override;
  void AdjustCursor(Point where, RgnHandle mouseRgn) override;
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;

 private:
  // The border (1..4) whose band holds a horizontal frame coordinate; 0
  // none.
  int BorderAt(int32_t frameH) const;
};
