/*
 * Sets up a window's toolbar strip with a line along its bottom, forwards its commands and paints
 * its background.
 */
#include "app/CToolbarPane.h"

#include "app/AppQuickDraw.h"
#include "app/PaneBorders.h"
#include "framework/CPaneBorder.h"

void CToolbarPane::IToolbarPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                                const RGBColor& color) {
  IPane(enclosure, supervisor, aWidth, aHeight, 0, 0, sizFixedLeft, sizFixedTop);
  wantsClicks = true;
  background = color;
  SetLineBorder(this, CPaneBorder::kBorderBottom);
}

void CToolbarPane::DoCommand(int32_t command) {
  // With no gopher the command is dropped.
  if (gGopher) gGopher->DoCommand(command);
}

void CToolbarPane::Draw(const Rect* area) {
  RGBColor saved;
  // The back colour is shared drawing state, so it is put back after the erase.
  GetBackColor(&saved);
  RGBBackColor(&background);
  EraseRect(area);
  RGBBackColor(&saved);
}
