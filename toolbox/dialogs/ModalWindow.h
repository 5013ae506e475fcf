// The layer's own modal windows (the file dialogs, their questions, the
// colour picker): a movable modal window in front of all, and the loop
// that runs it. The loop draws the window on its update events, hands the
// update and activate events of other windows to a forwarder, beeps at
// clicks outside the window, and gives every other event to the window
// until it is answered.
#pragma once

#include <functional>

#include "toolbox/controls/Controls.h"

// The content's global rectangle of a modal window of width x height: its
// top-left at `where`, or centred across the screen and a third of the way
// down below the menu bar when where is (-1, -1).
Rect ModalWindowBounds(int16_t width, int16_t height, Point where);

class ModalWindow {
 public:
  // Gets another window's update or activate event. Without one, updates
  // stay queued for the program and activates are dropped.
  using Forward = std::function<void(EventRecord& event)>;

  virtual ~ModalWindow();  // the window goes, with its controls; the port is put back
  ModalWindow(const ModalWindow&) = delete;
  ModalWindow& operator=(const ModalWindow&) = delete;

  // False when memory ran out while building.
  bool Built() const { return window_ != nullptr; }
  WindowRef Window() const { return window_; }

  // Takes events until Handle answers (true). False when the window was
  // not built, the host's input ended or a quit event waits.
  bool Run(const Forward& forward);
  // Draws the whole window.
  void DrawAll();

 protected:
  // A window placed by ModalWindowBounds, shown and selected; the port is
  // the window's.
  ModalWindow(int16_t width, int16_t height, ConstStr255Param title, Point where);
  // Gives the window up after a failure while building.
  void Abandon();
  // A control of the window; null (and the window abandoned) when memory
  // ran out.
  ControlRef AddControl(const Rect& bounds, ConstStr255Param title, int16_t value, int16_t min, int16_t max,
                        int16_t procID);

  // Draws what the controls do not.
  virtual void Draw() = 0;
  // A mouse-down in the content (global point), a key or a null event;
  // true when the window is answered.
  virtual bool Handle(const EventRecord& event) = 0;

 private:
  void DrawOnUpdate(const Forward& forward);

  WindowRef window_ = nullptr;
  GrafPtr savedPort_ = nullptr;
};
