/*
 * Fills the area with its own background on a screen deeper than one bit, draws the text, then
 * restores the port's back colour.
 */
#include "app/CColorLabel.h"

#include "app/AppQuickDraw.h"
#include "toolbox/hosts/Screen.h"

REGISTER_CLASS(CColorLabel, CEditText);

void CColorLabel::Draw(const Rect* area) {
  const bool colour = (**(**GetMainDevice()).gdPMap).pixelSize > 1;
  RGBColor saved;
  GetBackColor(&saved);
  if (colour) {
    RGBBackColor(&background);
    EraseRect(area);
  }
  CEditText::Draw(area);
  RGBBackColor(&saved);
}
