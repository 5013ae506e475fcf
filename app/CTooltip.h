// The help tip of a window's toolbar: a small pale pane that shows the help
// text of the item under the mouse after a hover delay, for a limited time,
// and at once when the mouse moves on to another item after a tip was
// seen. The window's idle update tells it, at every call, the item under
// the mouse (negative for none) and where the tip would go.
#pragma once

#include "framework/CPane.h"

class CTooltip : public CPane {
 public:
  static constexpr uint32_t kHoverTicks = 60;    // rest before a tip shows
  static constexpr uint32_t kDisplayTicks = 150;  // from the start of the hover
  static constexpr uint32_t kQuickTicks = 30;    // a quick move to the next item stays possible

  int16_t helpItem;   // the item last decided on; negative for none
  int16_t listID;     // string list of the help texts (item n's is string n + 1)
  Str255 helpText;
  uint32_t hoverTick; // 0: none
  uint32_t hideTick;  // 0: none

  // A hidden pane of 20 x 17 at (0, 0) of the view, which supervises it.
  void ITooltip(CView* view, int16_t aListID);
  void ShowHelp(int16_t item, int16_t h, int16_t v);
  void Draw(const Rect* area) override;

 private:
  void ShowTip(int16_t item, int16_t h, int16_t v, uint32_t now);
  void HideNow(int16_t item, uint32_t now);
};
