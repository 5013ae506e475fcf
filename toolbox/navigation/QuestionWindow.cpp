/*
 * Turns a key press or a click on a button into an index in the caller's button list. The
 * constructor copies both texts and lays the buttons out from right to left, keeping controls and
 * Command keys in two lists with the same order. Ask hands control to the inherited Run; Handle
 * stores the answer in chosen_, which Ask returns when Run succeeds.
 */
#include "toolbox/navigation/QuestionWindow.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "toolbox/dialogs/TextBox.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr int16_t kWidth = QuestionWindow::kWidth;
constexpr int16_t kMargin = QuestionWindow::kMargin;
constexpr int16_t kHeight = QuestionWindow::kHeight;
constexpr Rect kQuestionBox{16, kMargin, 56, kWidth - kMargin};
constexpr Rect kDetailBox{60, kMargin, 84, kWidth - kMargin};
constexpr int16_t kButtonTop = QuestionWindow::kFirstButton.top;
constexpr int16_t kButtonHeight = QuestionWindow::kFirstButton.bottom - kButtonTop;
constexpr int16_t kButtonGap = 12;
constexpr int16_t kMinButtonWidth = QuestionWindow::kFirstButton.right - QuestionWindow::kFirstButton.left;
constexpr int16_t kDetailSize = 10;

const unsigned char kNoTitle[1] = {0};

}  // namespace

QuestionWindow::QuestionWindow(ConstStr255Param question, ConstStr255Param detail,
                               const std::vector<ButtonSpec>& buttons, int defaultButton, int cancelButton, Point where)
    : ModalWindow(kWidth, kHeight, kNoTitle, where), default_(defaultButton), cancel_(cancelButton) {
  std::memcpy(question_, question, size_t(question[0]) + 1);
  std::memcpy(detail_, detail, size_t(detail[0]) + 1);
  int16_t right = kWidth - kMargin;
  for (const ButtonSpec& spec : buttons) {
    // The first right edge is 420 - 20 = 400. A title 70 wide needs 70 + 24 = 94, more than the
    // least width of 80, so that button starts at 306 and the next one ends at 306 - 12 = 294.
    int16_t width = std::max<int16_t>(kMinButtonWidth, int16_t(StringWidth(spec.title) + 24));
    Rect bounds{kButtonTop, int16_t(right - width), kButtonTop + kButtonHeight, right};
    ControlRef button = AddControl(bounds, spec.title, 0, 0, 1, pushButProc);
    if (!button) {
      buttons_.clear();
      return;
    }
    buttons_.push_back(button);
    commandKeys_.push_back(spec.commandKey);
    right = int16_t(bounds.left - kButtonGap);
  }
  if (default_ >= 0 && size_t(default_) < buttons_.size()) SetWindowDefaultButton(Window(), buttons_[size_t(default_)]);
}

int QuestionWindow::Ask(const Forward& forward) { return Run(forward) ? chosen_ : -1; }

void QuestionWindow::Draw() {
  DrawTextInBox(question_, kQuestionBox);
  TextSize(kDetailSize);
  DrawTextInBox(detail_, kDetailBox);
  // Size 0 selects the default size again, so the small size does not carry over to the question
  // at the next redraw.
  TextSize(0);
}

bool QuestionWindow::Handle(const EventRecord& event) {
  if (event.what == keyDown || event.what == autoKey) {
    uint8_t ch = uint8_t(event.message & charCodeMask);
    if (ch == kReturnCharCode || ch == kEnterCharCode) chosen_ = default_;
    if (ch == kEscapeCharCode || ((event.modifiers & cmdKey) && ch == '.')) chosen_ = cancel_;
    if (event.modifiers & cmdKey) {
      // Lower-casing lets Command-S match 's' with Shift or Caps Lock too. A key of 0 marks a
      // button without one, so a zero character must not count as a match.
      auto key = std::find(commandKeys_.begin(), commandKeys_.end(), char(std::tolower(ch)));
      if (ch != 0 && key != commandKeys_.end()) chosen_ = int(key - commandKeys_.begin());
    }
    return chosen_ >= 0;
  }
  if (event.what != mouseDown) return false;
  Point where = event.where;
  SetPortWindowPort(Window());
  GlobalToLocal(&where);
  ControlRef control = nullptr;
  // TrackControl gives 0 when the mouse is released outside the control, and the question then
  // stays open.
  if (!FindControl(where, Window(), &control) || !TrackControl(control, where, nullptr)) return false;
  auto it = std::find(buttons_.begin(), buttons_.end(), control);
  chosen_ = int(it - buttons_.begin());
  return it != buttons_.end();
}
