// A TextEdit pane whose height follows its text: it grows and shrinks to
// hold all its lines, never below one line, and broadcasts each change of
// height (reason 120, the change as a rectangle whose bottom is the
// difference) to its supervisor and dependents.
#pragma once

#include "framework/CEditText.h"

class CGrowText : public CEditText {
  DECLARE_CLASS(CGrowText)

 public:
  Boolean adjusting;  // set while the pane changes its own size

  // The edit pane's bounds, then the frame's height made the text's.
  void AdjustBounds() override;
  // A change of its own draws the strip it gained; any other is the edit
  // pane's.
  void ResizeFrame(const Rect* delta) override;
};
