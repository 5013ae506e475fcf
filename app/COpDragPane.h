// The strip along the top edge of the opening tree: dragging it up or down
// adds or takes away rows of the tree, one per 13 pixels.
#pragma once

#include "framework/CPane.h"

class COpDragPane : public CPane {
  DECLARE_CLASS(COpDragPane)

 public:
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void AdjustCursor(Point where, RgnHandle mouseRgn) override;
};

// Rows the tree gains when its strip, clicked at vertical position
// `clickV`, is let go `dv` pixels lower.
int16_t TreeRowsForDrag(int16_t clickV, int16_t dv);
