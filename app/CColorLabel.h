// A static text on a background of its own colour.
#pragma once

#include "framework/CEditText.h"

class CColorLabel : public CEditText {
  DECLARE_CLASS(CColorLabel)

 public:
  RGBColor background;

  // Erases to the background on a colour screen, then draws the text.
  void Draw(const Rect* area) override;
};
