/*
 * Draws one colour icon in a fixed 32 x 32 pane, fetching it by its id at each draw and releasing
 * it straight after, so that the id is all it keeps.
 */
#include "app/CIconLPane.h"

#include "toolbox/quickdraw/Icons.h"

namespace {
constexpr int16_t kIconSide = 32;
}  // namespace

void CIconLPane::IIconLPane(CView* enclosure, CBureaucrat* supervisor, int16_t h, int16_t v, int16_t anIconID) {
  IPane(enclosure, supervisor, kIconSide, kIconSide, h, v, sizFixedLeft, sizFixedTop);
  iconID = anIconID;
}

void CIconLPane::Draw(const Rect*) {
  CIconHandle icon = GetCIcon(iconID);
  if (!icon) return;  // drawn without its picture rather than not at all
  LongRect box{0, 0, kIconSide, kIconSide};
  Rect r;
  FrameToQDR(&box, &r);
  PlotCIcon(&r, icon);
  DisposeCIcon(icon);
}
