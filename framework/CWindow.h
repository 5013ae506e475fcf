// The view at the top of a window's tree of panes. Its system window has
// window kind 1001 and holds the object in its reference constant; its
// enclosure is the desktop, which keeps it in its own window list, and its
// supervisor the director that owns it.
#pragma once

#include "framework/CView.h"
#include "toolbox/windows/Windows.h"

class CDesktop;
class CDirector;

class CWindow : public CView {
  DECLARE_CLASS(CWindow)

 public:
  static constexpr Point kNoLocation{32767, 32767};

  int16_t procID;  // window definition ID
  Rect sizeRect;   // top, left: minimum height, width; bottom, right: maximum
  Boolean floating;
  Boolean isColor;
  Boolean modal;
  Boolean actClick;  // the click that selects the window also reaches its content
  Point suspendLoc;    // content's global top-left while parked; kNoLocation when not
  Point showFloatLoc;  // where ShowFloat puts a floating window; kNoLocation when none
  CEnvironment* currentEnvironment;  // the environment restored last in the port; not owned
  int16_t helpResID;

  // From 'WIND' windID (-192 when missing); selected when the template says
  // visible.
  void IWindow(int16_t windID, Boolean isFloating, CDesktop* desktop, CDirector* director);
  // Without a template: an invisible window with an empty title, selected
  // when visible.
  void INewWindow(const Rect* bounds, Boolean visible, int16_t theProcID, Boolean isFloating, Boolean hasGoAway,
                  CDesktop* desktop, CDirector* director);
  // Ties a system window to this view: kind 1001, the object in its
  // reference constant, its port as the view's port.
  void AttachMacWindow(WindowRef macWindow);
  WindowRef GetMacWindow() const { return GetWindowFromPort(macPort); }
  // Hides the window, disposes the panes, leaves the desktop, then disposes
  // the system window.
  void Dispose() override;

  // The system window, in front of all windows when floating, else behind
  // all; -108 when none can be made.
  virtual void MakeMacWindow(int16_t windID);
  virtual void MakeNewMacWindow(const Rect* bounds, int16_t theProcID, Boolean hasGoAway);
  // Asks the director to close the window.
  virtual void Close();
  virtual Boolean IsFloating() const { return floating; }
  virtual Boolean IsModal() const { return modal; }
  virtual Boolean IsColor() const { return isColor; }
  virtual void SetModal(Boolean fModal);
  virtual void SetTitle(ConstStr255Param title);
  virtual void GetTitle(Str255 title) const;
  virtual void SetActClick(Boolean wants) { actClick = wants; }
  virtual Boolean WantsActClick() const { return actClick; }
  // A zooming window's standard state shrinks to fit the maximum size.
  virtual void SetSizeRect(const Rect* limits);
  virtual void SetStdState(const Rect* state);
  virtual void SetHelpResID(int16_t id) { helpResID = id; }
  virtual void Select();
  virtual void ShowResume();
  virtual void HideSuspend();
  // The system window only, outside the desktop's layering.
  virtual void ShowOrHide(Boolean show);
  virtual void ShowFloat();
  virtual void HideFloat();
  virtual void SetShowFloatLoc(Point where);
  virtual void Drag(EventRecord* event);
  // Follows the mouse from a press in the grow box until it is released.
  virtual void Resize(EventRecord* event);
  virtual void Zoom(int16_t part);
  // The content's top-left to global (h, v), without bringing it forward.
  virtual void Move(int16_t h, int16_t v);
  // Within the size limits; the panes follow their sizing options.
  virtual void ChangeSize(int16_t width, int16_t height);
  // Beyond the lower right of the desktop area, on no screen.
  virtual void MoveOffScreen();
  // Draws the panes under the update area now.
  virtual void Update();

  // The port rectangle moved to (0, 0), outset by one pixel.
  void GetFrame(LongRect* frame) const override;
  // (0, 0) to the content's size.
  void GetInterior(LongRect* interior) const override;
  void GetAperture(LongRect* aperture) const override;
  // A global point in the content region.
  Boolean Contains(Point where) const override;
  void Show() override;
  void Hide() override;
  // Highlights the window and activates the panes, then tells the director.
  void Activate() override;
  void Deactivate() override;
  // The event's point becomes window coordinates, in the record itself.
  void DispatchClick(EventRecord* event) override;
  // where is global.
  void DispatchCursor(Point where, RgnHandle mouseRgn) override;
  int16_t GetHelpResID() const override { return helpResID; }
  // The window's port, origin (0, 0), its environment.
  void Prepare() override;
  // Moved by the content's global top-left.
  void FrameToGlobalR(const LongRect* frame, Rect* global) const override;

  // The supervisor when it is a director (a bare window in a test has none).
  CDirector* Director() const;
  // Whether the window has a zoom box.
  Boolean CanZoom() const;
  // The content's global top-left.
  Point ContentTopLeft() const;

 private:
  void InitWindow(CDesktop* desktop);
  void AdjustPanes(const Rect* oldPort);
};

// The framework window drawing in a port; null for any other port.
CWindow* GetCWindow(GrafPtr port);
// The framework window of a system window; null for any other window.
CWindow* GetCWindowOf(WindowRef window);
