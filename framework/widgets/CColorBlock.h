// A colour swatch with a label on its right. A click opens the colour
// picker; the colour chosen there is kept, announced and followed by the
// click command.
#pragma once

#include "framework/CPane.h"

class CColorBlock : public CPane {
  DECLARE_CLASS(CColorBlock)

 public:
  // Broadcast by SetColor; info points to the new colour.
  static constexpr int32_t kColorChanged = 3;

  Str255 label;
  RGBColor color;
  int32_t clickCmd;  // sent after a colour was picked; 0 at start
  Boolean hilited;   // pressed: the swatch has a 2-pixel frame
  int16_t labelFont;
  int16_t labelSize;

  // aColor null: a light blue. The swatch takes clicks.
  void IColorBlock(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                   int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, const RGBColor* aColor,
                   ConstStr255Param aLabel);

  // Draws at once with redraw, else later.
  virtual void SetColor(const RGBColor* newColor, Boolean redraw);
  virtual void GetColor(RGBColor* out) const { *out = color; }
  virtual void SetClickCmd(int32_t command) { clickCmd = command; }
  virtual int32_t GetClickCmd() const { return clickCmd; }

  // These draw at once when the swatch can be seen.
  void Activate() override;
  void Deactivate() override;
  void SetWantsClicks(Boolean wants) override;
  // A swatch that is inactive or takes no clicks shows white in a grey
  // frame.
  void Draw(const Rect* area) override;
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;

 private:
  void DrawNowIfVisible();
};
