// Scroll bars as control panes, made from the scroll-bar template
// 'CNTL' 300, and the live bar whose content follows the thumb while it
// is dragged.
#pragma once

#include "framework/CControl.h"

enum Orientation : int16_t { horizontal = 0, vertical = 1 };

class CScrollBar;
// Called with the bar's value after a thumb move less the value before.
typedef void (*ThumbFunc)(CScrollBar* bar, int16_t change);

class CScrollBar : public CControl {
  DECLARE_CLASS(CScrollBar)

 public:
  static constexpr int16_t kThickness = 16;
  static constexpr int16_t kTemplateID = 300;

  Orientation orientation;
  ThumbFunc thumbFunc;  // null: none

  // A bar `length` long at (hEncl, vEncl) of the enclosure's frame, along
  // it elastic, across it fixed to the right or bottom edge. -192 when the
  // template is missing, -108 when the control cannot be made.
  void IScrollBar(CView* enclosure, CBureaucrat* supervisor, Orientation anOrientation, int16_t length,
                  int32_t anHEncl, int32_t aVEncl);

  virtual void SetThumbFunc(ThumbFunc function) { thumbFunc = function; }

  void Activate() override;
  void Deactivate() override;
  // Then the enclosing scroll pane's AdjustScrollMax.
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  // Moves without drawing at either place.
  void Offset(int32_t h, int32_t v, Boolean redraw) override;
  void DoThumbDragged(int16_t change) override;

 protected:
  // The enclosure's AdjustScrollMax when it is a scroll pane.
  void AdjustEnclosure();
};

// The content follows the thumb while it is dragged. Dragging more than 32
// pixels away from the bar leaves the value where it is until the mouse
// comes back.
class CLiveScrollBar : public CScrollBar {
  DECLARE_CLASS(CLiveScrollBar)

 public:
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;

 private:
  void TrackThumb(Point start);
};
