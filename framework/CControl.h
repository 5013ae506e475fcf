// A pane around one Control Manager control. The pane keeps the control in
// step with itself: place, size, visibility, activation, clipping and
// printing. Controls draw in window coordinates, so their Prepare leaves
// the port's origin at (0, 0). Subclasses make the control.
#pragma once

#include "framework/CPane.h"
#include "toolbox/controls/Controls.h"

class CControl : public CPane {
  DECLARE_CLASS(CControl)

 public:
  // Reasons a control broadcasts; info of reasonValueChanged points to the
  // new 16-bit value.
  enum : int32_t { reasonValueChanged = 3, reasonRadioDisposed = 4 };

  ControlRef macControl;  // owned; null until a subclass makes it

  void Dispose() override;

  // Broadcasts reasonValueChanged.
  virtual void SetValue(int16_t value);
  virtual int16_t GetValue() const;
  virtual void SetMaxValue(int16_t value);
  virtual int16_t GetMaxValue() const;
  virtual void SetMinValue(int16_t value);
  virtual int16_t GetMinValue() const;
  virtual void SetTitle(ConstStr255Param title);
  virtual void GetTitle(Str255 title) const;
  // Called while the mouse is held in a part of the control.
  virtual void SetActionProc(ControlActionUPP action);
  // change: the value after a thumb drag less the value before.
  virtual void DoThumbDragged(int16_t /*change*/) {}
  // The mouse was released in the part where it went down.
  virtual void DoGoodClick(int16_t /*part*/) {}

  void Show() override;
  void Hide() override;
  void Activate() override;
  void Deactivate() override;
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void Prepare() override;
  void Offset(int32_t h, int32_t v, Boolean redraw) override;
  void ChangeSize(const Rect* delta, Boolean redraw) override;
  void Draw(const Rect* area) override;
  void DrawAll(const Rect* area) override;
  void RefreshLongRect(const LongRect* r) override;
  void PrepareToPrint() override;

 protected:
  // The pane's interior in window coordinates.
  Rect WindowInterior() const;
  // Puts the control on the pane's interior (window coordinates), sized
  // to it when resize is set.
  void PlaceControl(const Rect& r, Boolean resize);
  // PlaceControl after the pane moved; with redraw the control is hidden
  // while it moves, else the window's pending update stays as it was.
  void FollowPane(Boolean resize, Boolean redraw);
};
