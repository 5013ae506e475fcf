/*
 * Prepares the pane first, so that GetMouse and the frame share one coordinate system.
 */
#include "framework/widgets/PaneMouse.h"

#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QDGeometry.h"

Boolean MouseInFrame(CPane* pane) {
  pane->Prepare();
  Rect r;
  pane->FrameToQDR(&pane->frame, &r);
  Point mouse;
  GetMouse(&mouse);
  return PtInRect(mouse, &r);
}
