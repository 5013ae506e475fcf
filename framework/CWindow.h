// The view at the top of a window's tree of panes. Its system window has
// window kind 1001 and holds the object in its reference constant; its
// enclosure is the desktop and its supervisor the director.
#pragma once

#include "framework/CView.h"
#include "toolbox/windows/Windows.h"

class CWindow : public CView {
  DECLARE_CLASS(CWindow)

 public:
  CEnvironment* currentEnvironment;  // the environment restored last in the port; not owned

  // Ties a system window to this view: kind 1001, the object in its
  // reference constant, its port as the view's port.
  void AttachMacWindow(WindowRef macWindow);
  WindowRef GetMacWindow() const { return GetWindowFromPort(macPort); }
  // Disposes the panes, then the system window.
  void Dispose() override;

  // The port rectangle moved to (0, 0), outset by one pixel.
  void GetFrame(LongRect* frame) const override;
  // (0, 0) to the content's size.
  void GetInterior(LongRect* interior) const override;
  void GetAperture(LongRect* aperture) const override;
  // Moved by the content's global top-left.
  void FrameToGlobalR(const LongRect* frame, Rect* global) const override;
  // The event's point becomes window coordinates, in the record itself.
  void DispatchClick(EventRecord* event) override;
  // The window's port, origin (0, 0), its environment.
  void Prepare() override;
  // Draws the panes under the update area now.
  virtual void Update();
};

// The framework window drawing in a port; null for any other port.
CWindow* GetCWindow(GrafPtr port);
