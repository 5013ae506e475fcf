/*
 * Keeps a TextEdit record and the caller's string equal in both directions. TakeUp carries outside
 * changes into the record before drawing, selecting or editing, and Changed carries edits back and
 * scrolls the caret into view. Apart from Built, Bounds and the destructor, the methods need a
 * record, so check Built first.
 */
#include "toolbox/navigation/NameField.h"

#include <algorithm>

#include "toolbox/controls/ControlLook.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr int16_t kInset = 4;
// Wide enough that a name never wraps.
constexpr int16_t kLayoutWidth = 8000;

// The length comes from the record because the text has no terminating null.
std::string TextOf(TEHandle te) { return std::string(*TEGetText(te), size_t((**te).teLength)); }

}  // namespace

NameField::NameField(const Rect& bounds, std::string* text, size_t maxLength)
    : bounds_(bounds), text_(text), maxLength_(maxLength) {
  Rect view = bounds;
  InsetRect(&view, kInset, 3);
  Rect dest{view.top, view.left, view.bottom, int16_t(view.left + kLayoutWidth)};
  te_ = TENew(&dest, &view);
  if (!te_) return;
  TESetText(text_->data(), int32_t(text_->size()), te_);
  TEActivate(te_);
}

NameField::~NameField() {
  if (te_) TEDispose(te_);
}

void NameField::SelectBaseName() {
  TakeUp();
  // "report.txt" selects 0 to 6, and "a.tar.gz" selects "a.tar". A leading period, as in
  // ".profile", selects everything, since the part before it is empty.
  size_t dot = text_->rfind('.');
  TESetSelect(0, int32_t(dot == std::string::npos || dot == 0 ? text_->size() : dot), te_);
}

void NameField::TakeUp() {
  // Returning here when nothing changed preserves the selection and the sideways scroll, which a
  // new TESetText would disturb.
  if (TextOf(te_) == *text_) return;
  TESetText(text_->data(), int32_t(text_->size()), te_);
  (**te_).destRect.left = (**te_).viewRect.left;
  (**te_).destRect.right = int16_t((**te_).viewRect.left + kLayoutWidth);
  TECalText(te_);
}

void NameField::Draw() {
  TakeUp();
  RGBColor border{0x8C8C, 0x8C8C, 0x8C8C};
  RGBForeColor(&border);
  FrameRect(&bounds_);
  ForeColor(blackColor);
  Rect inside = bounds_;
  InsetRect(&inside, 1, 1);
  EraseRect(&inside);
  TEUpdate(&(**te_).viewRect, te_);
}

void NameField::Changed() {
  *text_ = TextOf(te_);
  TERec& r = **te_;
  int16_t caret = TEGetPoint(r.selEnd, te_).h;
  int16_t shift = 0;
  // A caret at 210 with the view's right edge at 200 gives -11, which brings it to 199, the last
  // visible column.
  if (caret >= r.viewRect.right) shift = int16_t(r.viewRect.right - 1 - caret);
  if (caret < r.viewRect.left) shift = int16_t(r.viewRect.left - caret);
  // Keeps the text's start from moving right of the view's left edge, which would leave a gap
  // before it.
  if (r.destRect.left + shift > r.viewRect.left) shift = int16_t(r.viewRect.left - r.destRect.left);
  if (shift == 0) return;
  OffsetRect(&r.destRect, shift, 0);
  TEUpdate(&r.viewRect, te_);
}

bool NameField::Key(const EventRecord& event) {
  TakeUp();
  uint8_t ch = uint8_t(event.message & charCodeMask);
  TERec& r = **te_;
  if (event.modifiers & cmdKey) {
    if (ch != 'a' && ch != 'A') return false;
    TESetSelect(0, r.teLength, te_);
  } else if (ch == kHomeCharCode || ch == kEndCharCode) {
    int32_t to = ch == kHomeCharCode ? 0 : r.teLength;
    TESetSelect(to, to, te_);
  } else if (ch == kLeftArrowCharCode || ch == kRightArrowCharCode || ch == kBackspaceCharCode ||
             ch == kDeleteCharCode) {
    TEKey(ch, te_);
  } else if (ch >= kSpaceCharCode) {
    // Counts what remains once the selection is replaced: with a limit of 31, a full name with 4
    // characters selected still accepts a key. Forward Delete is handled above because its code is
    // greater than the space's and would otherwise be refused in a full field.
    if (size_t(r.teLength - (r.selEnd - r.selStart)) >= maxLength_) {
      SysBeep(1);
      return true;
    }
    TEKey(ch, te_);
  } else {
    // Return, Tab and Escape end up here and are left to the caller.
    return false;
  }
  Changed();
  return true;
}

void NameField::Click(Point local, bool extend) {
  TakeUp();
  TEClick(local, extend, te_);
  Changed();
}
