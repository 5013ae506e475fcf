/*
 * Hands a colour request to the installed responder first, else runs the modal window if a host
 * exists and copies its colour out only on OK.
 */
#include "toolbox/colorpicker/ColorPicker.h"

#include "toolbox/colorpicker/ColorPickerWindow.h"
#include "toolbox/hosts/Host.h"

ColorPickerResponder gColorPickerResponder;

Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor) {
  if (gColorPickerResponder) return gColorPickerResponder(prompt, *inColor, outColor);
  if (!IsHostInstalled()) return false;
  ColorPickerWindow window(where, prompt, *inColor);
  if (!window.Choose()) return false;
  *outColor = window.Color();
  return true;
}
