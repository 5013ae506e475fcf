// The printing dialogs' window: a movable modal window of labels, radio
// buttons in groups and the two push buttons that end it, run until one of
// them is chosen. Return and Enter choose OK, Escape and Command-period
// Cancel.
#pragma once

#include <string>
#include <vector>

#include "toolbox/controls/Controls.h"

class DialogPanel {
 public:
  // A window of that content size, centred across the screen, a third of
  // the way down; okTitle names the default button.
  DialogPanel(const char* title, int16_t width, int16_t height, const char* okTitle);
  ~DialogPanel();
  DialogPanel(const DialogPanel&) = delete;
  DialogPanel& operator=(const DialogPanel&) = delete;

  // False when memory ran out while building.
  bool Built() const { return window_ && ok_ && cancel_; }
  WindowRef Window() const { return window_; }
  ControlRef OK() const { return ok_; }
  ControlRef Cancel() const { return cancel_; }

  // A line of Mac Roman text with its baseline's left end at `at`.
  void AddLabel(Point at, const std::string& text);
  // A radio button of a group; turning one on turns the group's others off.
  ControlRef AddRadio(const Rect& bounds, const char* title, int group, bool on);
  void Choose(ControlRef radio);

  // Takes events until OK or Cancel is chosen; true for OK.
  bool Run();
  void Draw();

 private:
  struct Label {
    Point at;
    std::string text;
  };
  struct Radio {
    ControlRef control;
    int group;
  };

  void DrawOnUpdate();
  // 1 for OK, 2 for Cancel, 0 while neither is chosen.
  int Handle(const EventRecord& event);
  int Click(Point where);
  int Key(const EventRecord& event) const;
  ControlRef MakeButton(const Rect& bounds, const char* title);

  WindowRef window_ = nullptr;
  ControlRef ok_ = nullptr;
  ControlRef cancel_ = nullptr;
  std::vector<Label> labels_;
  std::vector<Radio> radios_;
  GrafPtr savedPort_ = nullptr;
};
