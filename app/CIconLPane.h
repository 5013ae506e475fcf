// A picture in a dialog: the colour icon of its id, 32 x 32 at the pane's
// origin.
#pragma once

#include "framework/CPane.h"

class CIconLPane : public CPane {
 public:
  int16_t iconID;

  void IIconLPane(CView* enclosure, CBureaucrat* supervisor, int16_t h, int16_t v, int16_t anIconID);
  void Draw(const Rect* area) override;
};
