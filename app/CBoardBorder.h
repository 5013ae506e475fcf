// The border ring of a board pane: a band 11 pixels wide in the border
// colour, with the rank digits on the left, the file letters below, and
// the side-to-move marker at the right.
#pragma once

#include "framework/CPaneBorder.h"

class CBoardPane;

class CBoardBorder : public CPaneBorder {
  DECLARE_CLASS(CBoardBorder)

 public:
  CBoardPane* itsPane;

  // frame: the pane frame in window coordinates, the port clipped to the
  // border's rectangle.
  void DrawBorder(const Rect* frame) override;
  // The marker beside the top corner when the side to move plays from the
  // top, else beside the bottom corner; the other place is cleared.
  virtual void DrawTurnMarker(const Rect* frame);
};
