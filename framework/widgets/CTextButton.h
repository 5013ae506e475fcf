// A column-header button: a title that sends a command when clicked. While
// on (the sort column) it shows a grey band and the sort arrow, and with
// alternate also a small right-pointing arrow.
#pragma once

#include "framework/CPane.h"

class CTextButton : public CPane {
  DECLARE_CLASS(CTextButton)

 public:
  Str255 title;
  int32_t clickCmd;    // 0 at start
  Boolean isOn;        // the sort column
  Boolean alternate;   // also show the small arrow
  Boolean descending;  // the sort arrow points down

  // The button takes clicks.
  void ITextButton(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                   int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, ConstStr255Param aTitle);

  // Redraws at once when the state changes.
  virtual void SetOn(Boolean on);
  virtual void SetClickCmd(int32_t command) { clickCmd = command; }
  virtual int32_t GetClickCmd() const { return clickCmd; }

  void Draw(const Rect* area) override;
  // The frame shows inverted while the mouse is held over it; released
  // over it, the click command goes to the supervisor.
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
};
