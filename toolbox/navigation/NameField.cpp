#include "toolbox/navigation/NameField.h"

#include <algorithm>

#include "toolbox/controls/ControlLook.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr int16_t kInset = 4;
constexpr uint32_t kSelectionColor = 0xB4D5FE;

RGBColor Color(uint32_t rgb) {
  return RGBColor{uint16_t(((rgb >> 16) & 0xFF) * 0x101), uint16_t(((rgb >> 8) & 0xFF) * 0x101),
                  uint16_t((rgb & 0xFF) * 0x101)};
}

int16_t Width(const std::string& text, size_t from, size_t to) {
  return TextWidth(text.data(), int16_t(from), int16_t(to - from));
}

}  // namespace

NameField::NameField(const Rect& bounds, std::string* text, size_t maxLength)
    : bounds_(bounds), text_(text), maxLength_(maxLength) {
  anchor_ = caret_ = text_->size();
}

size_t NameField::SelectionStart() const { return std::min({anchor_, caret_, text_->size()}); }
size_t NameField::SelectionEnd() const { return std::min(std::max(anchor_, caret_), text_->size()); }

void NameField::SelectBaseName() {
  size_t dot = text_->rfind('.');
  anchor_ = 0;
  caret_ = dot == std::string::npos || dot == 0 ? text_->size() : dot;
}

void NameField::Clamp() {
  anchor_ = std::min(anchor_, text_->size());
  caret_ = std::min(caret_, text_->size());
}

int16_t NameField::TextLeft() const { return int16_t(bounds_.left + kInset - scroll_); }

void NameField::Draw() {
  Clamp();
  const int16_t width = int16_t(bounds_.right - bounds_.left - 2 * kInset);
  int16_t caretX = Width(*text_, 0, caret_);
  scroll_ = std::clamp<int16_t>(scroll_, int16_t(std::max(0, caretX - width)), caretX);
  RGBColor border = Color(kControlBorderColor);
  RGBForeColor(&border);
  FrameRect(&bounds_);
  Rect inside = bounds_;
  InsetRect(&inside, 1, 1);
  EraseRect(&inside);
  RgnHandle savedClip = NewRgn();
  GetClip(savedClip);
  ClipRect(&inside);
  FontInfo info;
  GetFontInfo(&info);
  int16_t top = int16_t(bounds_.top + (bounds_.bottom - bounds_.top - info.ascent - info.descent) / 2);
  if (SelectionStart() < SelectionEnd()) {
    Rect selection{top, int16_t(TextLeft() + Width(*text_, 0, SelectionStart())),
                   int16_t(top + info.ascent + info.descent), int16_t(TextLeft() + Width(*text_, 0, SelectionEnd()))};
    RGBColor hilite = Color(kSelectionColor);
    RGBForeColor(&hilite);
    PaintRect(&selection);
  }
  ForeColor(blackColor);
  MoveTo(TextLeft(), int16_t(top + info.ascent));
  DrawText(text_->data(), 0, int16_t(text_->size()));
  if (anchor_ == caret_) {
    MoveTo(int16_t(TextLeft() + caretX), top);
    Line(0, int16_t(info.ascent + info.descent - 1));
  }
  SetClip(savedClip);
  DisposeRgn(savedClip);
}

void NameField::Replace(const std::string& with) {
  size_t start = SelectionStart();
  size_t end = SelectionEnd();
  if (text_->size() - (end - start) + with.size() > maxLength_) {
    SysBeep(1);
    return;
  }
  text_->replace(start, end - start, with);
  anchor_ = caret_ = start + with.size();
}

bool NameField::Key(const EventRecord& event) {
  Clamp();
  uint8_t ch = uint8_t(event.message & charCodeMask);
  bool extend = event.modifiers & shiftKey;
  auto moveTo = [&](size_t to) {
    caret_ = to;
    if (!extend) anchor_ = to;
  };
  if (event.modifiers & cmdKey) {
    if (ch != 'a' && ch != 'A') return false;
    anchor_ = 0;
    caret_ = text_->size();
  } else if (ch == kBackspaceCharCode || ch == kDeleteCharCode) {
    if (anchor_ == caret_) {
      if (ch == kBackspaceCharCode && caret_ > 0) --anchor_;
      if (ch == kDeleteCharCode && caret_ < text_->size()) ++anchor_;
    }
    Replace("");
  } else if (ch == kLeftArrowCharCode) {
    moveTo(!extend && anchor_ != caret_ ? SelectionStart() : caret_ - (caret_ > 0));
  } else if (ch == kRightArrowCharCode) {
    moveTo(!extend && anchor_ != caret_ ? SelectionEnd() : caret_ + (caret_ < text_->size()));
  } else if (ch == kHomeCharCode) {
    moveTo(0);
  } else if (ch == kEndCharCode) {
    moveTo(text_->size());
  } else if (ch >= kSpaceCharCode && ch != kDeleteCharCode) {
    Replace(std::string(1, char(ch)));
  } else {
    return false;
  }
  Draw();
  return true;
}

size_t NameField::OffsetAt(int16_t h) const {
  size_t offset = 0;
  while (offset < text_->size() &&
         TextLeft() + (Width(*text_, 0, offset) + Width(*text_, 0, offset + 1)) / 2 < h)
    ++offset;
  return offset;
}

void NameField::Click(Point local, bool extend) {
  Clamp();
  caret_ = OffsetAt(local.h);
  if (!extend) anchor_ = caret_;
  Draw();
}
