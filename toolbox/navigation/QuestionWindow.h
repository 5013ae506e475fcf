// A question asked in a modal window: its text over a smaller detail line,
// and buttons along the bottom, the first at the right. Return and Enter
// choose the default button, Escape and Command-period the cancel button,
// and a button's Command key (a lower-case letter, or 0) that button.
#pragma once

#include <vector>

#include "toolbox/dialogs/ModalWindow.h"

class QuestionWindow : public ModalWindow {
 public:
  struct ButtonSpec {
    const unsigned char* title;
    char commandKey;
  };
  static constexpr int16_t kWidth = 420;
  static constexpr int16_t kHeight = 130;
  static constexpr int16_t kMargin = 20;
  static constexpr Rect kFirstButton{96, kWidth - kMargin - 80, 116, kWidth - kMargin};  // at least this

  // where: the window's top-left (global), or (-1, -1) to centre it.
  QuestionWindow(ConstStr255Param question, ConstStr255Param detail, const std::vector<ButtonSpec>& buttons,
                 int defaultButton, int cancelButton, Point where);

  // The chosen button's index; -1 when the window could not be shown or
  // no answer came (the host's input ended).
  int Ask(const Forward& forward);
  ControlRef Button(size_t index) const { return buttons_[index]; }

 private:
  void Draw() override;
  bool Handle(const EventRecord& event) override;

  Str255 question_;
  Str255 detail_;
  std::vector<ControlRef> buttons_;
  std::vector<char> commandKeys_;
  int default_;
  int cancel_;
  int chosen_ = -1;
};
