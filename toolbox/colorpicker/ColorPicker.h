// The colour picker: a modal window with a palette of swatches, a red, a
// green and a blue scroll bar, the new colour shown over the old one, and
// OK and Cancel (Return and Enter, Escape and Command-period). An installed
// responder answers in place of the window.
#pragma once

#include <functional>

#include "toolbox/quickdraw/QuickDrawTypes.h"

// True when the user chose OK: *outColor is then the colour chosen, which
// is *inColor itself when nothing was changed. False, *outColor untouched,
// when cancelled or when the picker cannot be shown (no responder and no
// host display, or no memory for its window). where: the window's top-left
// (global); (-1, -1) centres it on the screen. prompt: shown at the top.
Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor);

// Answers GetColor as the window would; null: the window shows.
using ColorPickerResponder = std::function<bool(ConstStr255Param prompt, const RGBColor& inColor, RGBColor* outColor)>;
extern ColorPickerResponder gColorPickerResponder;
