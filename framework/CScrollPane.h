// The pane that frames a panorama with scroll bars. Here: what the
// panorama asks of it (its steps and spans, keeping the bars in step, page
// scrolling); the scroll-bar side belongs to the scroll pane's own code.
#pragma once

#include "framework/CPane.h"

class CScrollPane : public CPane {
  DECLARE_CLASS(CScrollPane)

 public:
  int16_t hSpan;  // the panorama's frame span in units at the last AdjustScrollMax
  int16_t vSpan;
  int16_t hStep;  // units scrolled by one arrow click
  int16_t vStep;

  virtual void GetSteps(int16_t* h, int16_t* v) const;
  // Bars follow the panorama's extent and span.
  virtual void AdjustScrollMax();
  // Bars follow the panorama's position.
  virtual void Calibrate();
  // Scrolls by the scroll-bar part (22 page up, 23 page down).
  virtual void DoVertScroll(int16_t part);
};
