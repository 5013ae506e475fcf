// The view covering the desktop area of all screens. It keeps the
// program's windows from front to back, decides which is the active top
// window, keeps other windows behind modal ones, and routes mouse-downs and
// the cursor by the part of the screen under the mouse.
#pragma once

#include "framework/CView.h"

class CList;
class CWindow;

class CDesktop : public CView {
  DECLARE_CLASS(CDesktop)

 public:
  Rect bounds;          // the desktop region's bounding box, menu bar included
  CList* itsWindows;    // front to back; the desktop disposes those left
  CWindow* topWindow;   // the active window, or null

  void IDesktop(CBureaucrat* supervisor);
  void Dispose() override;

  // At the back of the list.
  virtual void AddWind(CWindow* window);
  virtual void RemoveWind(CWindow* window);
  virtual void SelectWind(CWindow* window);
  virtual void ShowWind(CWindow* window);
  virtual void HideWind(CWindow* window);
  virtual void DragWind(CWindow* window, EventRecord* event);
  // Every listed window with a pending update draws it now.
  virtual void UpdateWindows();
  virtual CWindow* GetTopWindow() const { return topWindow; }
  virtual void GetBounds(Rect* rect) const { *rect = bounds; }
  // The last of the modal windows in front, or null; *anyVisible tells
  // whether one of them is visible.
  virtual CWindow* GetLastModal(Boolean* anyVisible) const;

  Boolean ReallyVisible() const override { return visible; }
  void GetAperture(LongRect* aperture) const override;
  Boolean Contains(Point where) const override;
  void Show() override;
  void Hide() override;
  void Activate() override;
  void Deactivate() override;
  // where is global.
  void DispatchClick(EventRecord* event) override;
  // Within 4 pixels both ways.
  Boolean HitSamePart(Point a, Point b) const override;
  void DoMouseUp(EventRecord* event) override;
  // where is global.
  void DispatchCursor(Point where, RgnHandle mouseRgn) override;
  void AdjustCursor(Point where, RgnHandle mouseRgn) override;
  void Prepare() override;

  int32_t NumWindows() const;
  CWindow* NthWindow(int32_t index) const;  // 1 is the front-most

 private:
  CWindow* FrontVisibleWindow() const;
  void ClickContent(CWindow* window, EventRecord* event);
  void ClickDesktop(EventRecord* event);
};

// The main screen's rectangle (global).
Rect MainScreenRect();

extern CDesktop* gDesktop;
