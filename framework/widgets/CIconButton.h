// A toolbar button: a 16 x 16 icon in a bevelled rounded box. It can stay
// pressed in (engaged), and a long press can send a second command.
#pragma once

#include "framework/CPane.h"

class CIconButton : public CPane {
  DECLARE_CLASS(CIconButton)

 public:
  static constexpr int32_t kHoldTicks = 40;  // a press this long is a long press

  int16_t iconID;      // icon family
  int32_t clickCmd;    // 0 at start
  int32_t pressTicks;  // length of the last completed press
  int32_t holdCmd;     // sent after a long press; 0: none
  Boolean engaged;     // drawn pressed in
  Boolean thickBevel;  // 2-pixel bevel
  Boolean framed;      // rounded frame and filled face
  Boolean beveled;     // bevel lines

  // The button takes clicks; framed and bevelled, not engaged.
  void IIconButton(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                   int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, int16_t anIconID);

  // Draws the button now as engaged (pressed in) or not.
  virtual void DrawIcon(Boolean asEngaged);
  // Each does nothing when the value stays; with redraw the button is
  // drawn at once.
  virtual void SetEnable(Boolean enabled, Boolean redraw);
  virtual void SetEngaged(Boolean isEngaged, Boolean redraw);
  virtual void SetIconID(int16_t anIconID, Boolean redraw);
  // Shows a press for 8 ticks unless the button took the last click; sends
  // nothing. Nothing while inactive.
  virtual void SimulateClick();
  virtual void SetClickCmd(int32_t command, int32_t longPressCommand = 0);
  virtual int32_t GetClickCmd() const { return clickCmd; }
  // Follows the mouse while the button is held, drawn pressed while the
  // mouse is over it; true when released over it, with pressTicks the
  // time since the mouse last came onto it.
  virtual Boolean Track();

  void Activate() override;
  void Deactivate() override;
  // A long press with a holdCmd engages the button and sends holdCmd;
  // other presses send the click command.
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void Draw(const Rect* area) override;

 private:
  // Draws at once when the pane can be seen.
  void DrawNowIfVisible();
};
