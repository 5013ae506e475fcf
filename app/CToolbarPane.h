// The toolbar strip of a window: it erases to its background colour, and
// the commands of its buttons go to the current gopher, so that they act on
// whatever has the keyboard.
#pragma once

#include "framework/CPane.h"

class CToolbarPane : public CPane {
 public:
  RGBColor background;

  void IToolbarPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                    const RGBColor& color);
  void DoCommand(int32_t command) override;
  void Draw(const Rect* area) override;
};
