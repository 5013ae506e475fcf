/*
 * Shows an icon by its resource number and works as a button. Both initialisers end in UseIcon,
 * which checks that the icon exists; a click runs Track, and only a release over the pane sends
 * the command to the supervisor.
 */
#include "framework/CIconPane.h"

#include "foundation/Failure.h"
#include "framework/StoredRecord.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Resources.h"
#include "toolbox/quickdraw/QDGeometry.h"

REGISTER_CLASS(CIconPane, CPane);

namespace {

// The icon pane's part of a view template, big-endian.
enum : int32_t { kIconIDAt = 22, kUseColorAt = 24, kClickCmdAt = 26 };

constexpr int16_t kIconSize = 32;

}  // namespace

void CIconPane::IIconPane(CView* enclosure, CBureaucrat* supervisor, int32_t anHEncl, int32_t aVEncl,
                          SizingOption aHSizing, SizingOption aVSizing, int16_t anIconID, Boolean useColor) {
  IPane(enclosure, supervisor, kIconSize, kIconSize, anHEncl, aVEncl, aHSizing, aVSizing);
  clickCmd = 0;
  UseIcon(anIconID, useColor);
}

void CIconPane::IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) {
  CPane::IViewTemp(enclosure, supervisor, tmpl);
  clickCmd = tmpl.Long(kClickCmdAt);
  UseIcon(tmpl.Word(kIconIDAt), tmpl.Byte(kUseColorAt) != 0);
}

void CIconPane::UseIcon(int16_t anIconID, Boolean useColor) {
  iconID = anIconID;
  // Cleared before the check that can fail, so that Dispose never sees a stale handle.
  colorIcon = nullptr;
  if (!GetResource('ICON', iconID)) Failure(resNotFound);
  // A missing colour icon is no failure: the handle just stays null.
  if (useColor) colorIcon = GetCIcon(iconID);
}

void CIconPane::Dispose() {
  if (colorIcon) {
    DisposeCIcon(colorIcon);
    colorIcon = nullptr;
  }
  CPane::Dispose();
}

void CIconPane::DrawIcon(Boolean selected) {
  Prepare();
  LongRect box{0, 0, kIconSize, kIconSize};
  Rect r;
  FrameToQDR(&box, &r);
  PlotIconID(&r, kAlignNone, selected ? kTransformSelected : kTransformNone, iconID);
}

void CIconPane::Draw(const Rect*) { DrawIcon(false); }

// Redraws only when the mouse crosses the edge, which avoids flicker. A release outside leaves the
// icon already drawn plain, so only a release inside needs the last redraw.
Boolean CIconPane::Track() {
  DrawIcon(true);
  Boolean selected = true;
  Rect r;
  FrameToQDR(&frame, &r);
  while (StillDown()) {
    // GetMouse answers in the current port's coordinates, which must be the pane's to compare with
    // the rectangle.
    Prepare();
    Point mouse;
    GetMouse(&mouse);
    Boolean inside = PtInRect(mouse, &r);
    if (inside != selected) {
      selected = inside;
      DrawIcon(selected);
    }
  }
  if (selected) DrawIcon(false);
  return selected;
}

void CIconPane::DoClick(Point, EventModifiers, uint32_t) {
  // The supervisor gets the command after the button is up, even when it is 0.
  if (Track() && itsSupervisor) itsSupervisor->DoCommand(GetClickCmd());
}
