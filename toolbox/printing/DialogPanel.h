// The printing dialogs' window: a movable modal window of labels, radio
// buttons in groups, number fields and the two push buttons that end it,
// run until one of them is chosen. Return and Enter choose OK, Escape and
// Command-period Cancel.
//
// Number fields are TextEdit records that take digits, the arrows and the
// delete keys; other characters beep. Tab moves to the next field with its
// text selected. The first field starts with the focus.
#pragma once

#include <string>
#include <vector>

#include "toolbox/controls/Controls.h"
#include "toolbox/text/TextEdit.h"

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
  // A framed field of at most maxDigits digits; clicking or typing in it
  // chooses `radio` (when not null). Null when memory ran out.
  TEHandle AddNumberField(const Rect& bounds, const std::string& digits, size_t maxDigits, ControlRef radio);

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
  struct Field {
    Rect bounds;
    TEHandle te;
    size_t maxDigits;
    ControlRef radio;
  };

  void DrawOnUpdate();
  // 1 for OK, 2 for Cancel, 0 while neither is chosen.
  int Handle(const EventRecord& event);
  int Click(Point where, uint16_t modifiers);
  int Key(const EventRecord& event);
  void TypeInField(Field& field, uint8_t ch);
  void Focus(size_t field);
  ControlRef MakeButton(const Rect& bounds, const char* title);

  WindowRef window_ = nullptr;
  ControlRef ok_ = nullptr;
  ControlRef cancel_ = nullptr;
  std::vector<Label> labels_;
  std::vector<Radio> radios_;
  std::vector<Field> fields_;
  size_t focus_ = 0;  // the field that takes the keys, when there is one
  GrafPtr savedPort_ = nullptr;
};
