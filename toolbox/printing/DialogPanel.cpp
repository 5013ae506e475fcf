/*
 * Runs a small dialog from its own event loop. After the constructor has made the window and push
 * buttons, labels, radio buttons and number fields are added to lists that drawing and hit-testing
 * walk. Run then redraws, idles the focused field and passes events to Handle until a click or key
 * yields a non-zero result. A field can carry a radio button, so that editing the field also
 * selects that choice. The port current at construction is restored at destruction.
 */
#include "toolbox/printing/DialogPanel.h"

#include <algorithm>
#include <cstring>

#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

// Half a second at 60 ticks a second: the wait ends at least that often, so TEIdle can blink the
// caret while no input comes.
constexpr uint32_t kSleepTicks = 30;
// Updates are looked at apart: other windows' stay queued for the program.
constexpr EventMask kPanelEvents = everyEvent & ~updateMask;
constexpr int16_t kButtonWidth = 80, kButtonHeight = 20, kMargin = 12;

// A length-prefixed copy of Mac Roman text, cut at 255 characters.
void Pascal(const std::string& text, Str255 out) {
  out[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

}  // namespace

DialogPanel::DialogPanel(const char* title, int16_t width, int16_t height, const char* okTitle) {
  GetPort(&savedPort_);
  BitMap screen;
  GetQDGlobalsScreenBits(&screen);
  // On a screen 640 wide and 480 high, a 340 by 112 panel gets left (640 - 340) / 2 = 150 and top
  // (480 - 112) / 3 = 122. The lower limit on top matters for short screens, because the title bar
  // lies above these bounds.
  int16_t left = int16_t((screen.bounds.left + screen.bounds.right - width) / 2);
  int16_t top = int16_t(std::max<int>(kTitleBarHeight * 2, (screen.bounds.bottom - height) / 3));
  Rect bounds{top, left, int16_t(top + height), int16_t(left + width)};
  Str255 pascalTitle;
  Pascal(title, pascalTitle);
  window_ = NewCWindow(nullptr, &bounds, pascalTitle, true, movableDBoxProc, kFirstWindowOfClass, false, nullptr);
  // ok_ and cancel_ stay null here, so Built() reports the failure.
  if (!window_) return;
  SetPortWindowPort(window_);
  const int16_t buttonTop = int16_t(height - kMargin - kButtonHeight);
  const int16_t okLeft = int16_t(width - kMargin - kButtonWidth);
  ok_ = MakeButton(Rect{buttonTop, okLeft, int16_t(height - kMargin), int16_t(width - kMargin)}, okTitle);
  cancel_ = MakeButton(Rect{buttonTop, int16_t(okLeft - kMargin - kButtonWidth), int16_t(height - kMargin),
                            int16_t(okLeft - kMargin)},
                       "Cancel");
  if (ok_) SetWindowDefaultButton(window_, ok_);
  SelectWindow(window_);
}

DialogPanel::~DialogPanel() {
  // The window does not own the TextEdit records, so they are disposed of separately, while the
  // port they draw in still exists.
  for (const Field& field : fields_) TEDispose(field.te);
  if (window_) DisposeWindow(window_);  // its controls go with it
  // Without this the current port could still be that of the disposed window.
  SetPort(savedPort_);
}

ControlRef DialogPanel::MakeButton(const Rect& bounds, const char* title) {
  Str255 pascalTitle;
  Pascal(title, pascalTitle);
  return NewControl(window_, &bounds, pascalTitle, true, 0, 0, 1, pushButProc, nullptr);
}

void DialogPanel::AddLabel(Point at, const std::string& text) { labels_.push_back(Label{at, text}); }

ControlRef DialogPanel::AddRadio(const Rect& bounds, const char* title, int group, bool on) {
  if (!window_) return nullptr;
  Str255 pascalTitle;
  Pascal(title, pascalTitle);
  ControlRef radio = NewControl(window_, &bounds, pascalTitle, true, on, 0, 1, radioButProc, nullptr);
  if (radio) radios_.push_back(Radio{radio, group});
  return radio;
}

void DialogPanel::Choose(ControlRef radio) {
  // Click passes on whatever control was hit, and a control not in the list changes nothing.
  auto chosen = std::find_if(radios_.begin(), radios_.end(), [&](const Radio& r) { return r.control == radio; });
  if (chosen == radios_.end()) return;
  for (const Radio& r : radios_)
    if (r.group == chosen->group) SetControlValue(r.control, r.control == radio);
}

TEHandle DialogPanel::AddNumberField(const Rect& bounds, const std::string& digits, size_t maxDigits,
                                     ControlRef radio) {
  if (!window_) return nullptr;
  // TENew ties the new record to the current port, so the panel's port must be set first.
  SetPortWindowPort(window_);
  Rect text = bounds;
  // Keeps the text clear of the frame, which is drawn on the outer bounds.
  InsetRect(&text, 3, 2);
  TEHandle te = TENew(&text, &text);
  if (!te) return nullptr;
  TESetText(digits.data(), int32_t(digits.size()), te);
  fields_.push_back(Field{bounds, te, maxDigits, radio});
  if (fields_.size() == 1) Focus(0);
  return te;
}

void DialogPanel::Focus(size_t field) {
  SetPortWindowPort(window_);
  // The old field is deactivated before focus_ changes, so that two fields do not show a caret or
  // selection at once. The new index must be below fields_.size().
  if (focus_ < fields_.size()) TEDeactivate(fields_[focus_].te);
  focus_ = field;
  // TextEdit limits the end to the text's length, so this selects the whole text and the next
  // digit replaces it.
  TESetSelect(0, kTEMaxLength, fields_[focus_].te);
  TEActivate(fields_[focus_].te);
}

void DialogPanel::Draw() {
  SetPortWindowPort(window_);
  Rect content;
  GetWindowPortBounds(window_, &content);
  EraseRect(&content);
  for (const Label& label : labels_) {
    MoveTo(label.at.h, label.at.v);
    DrawText(label.text.data(), 0, int16_t(std::min<size_t>(label.text.size(), 255)));
  }
  for (const Field& field : fields_) {
    FrameRect(&field.bounds);
    TEUpdate(&field.bounds, field.te);
  }
  DrawControls(window_);
}

bool DialogPanel::Run() {
  for (;;) {
    // kPanelEvents leaves updates out, so WaitNextEvent does not deliver them and the redraw has
    // to be checked on each pass.
    DrawOnUpdate();
    if (focus_ < fields_.size()) TEIdle(fields_[focus_].te);
    EventRecord event;
    if (!WaitNextEvent(kPanelEvents, &event, kSleepTicks, nullptr)) continue;
    if (int chosen = Handle(event)) return chosen == 1;
  }
}

void DialogPanel::DrawOnUpdate() {
  // The panel is in front, so its update comes before any other window's.
  EventRecord update;
  // EventAvail looks without removing, which keeps another window's update queued. For this window
  // BeginUpdate clears the update region; otherwise the same update would be reported again.
  if (!EventAvail(updateMask, &update) || reinterpret_cast<WindowRef>(update.message) != window_) return;
  BeginUpdate(window_);
  Draw();
  EndUpdate(window_);
}

int DialogPanel::Handle(const EventRecord& event) {
  if (event.what == mouseDown) return Click(event.where, event.modifiers);
  if (event.what == keyDown || event.what == autoKey) return Key(event);
  return 0;
}

int DialogPanel::Click(Point where, uint16_t modifiers) {
  WindowRef hit = nullptr;
  WindowPartCode part = FindWindow(where, &hit);
  if (hit != window_ || (part != inContent && part != inDrag)) {
    SysBeep(1);
    return 0;
  }
  if (part == inDrag) {
    BitMap screen;
    GetQDGlobalsScreenBits(&screen);
    DragWindow(window_, where, &screen.bounds);
    return 0;
  }
  // FindWindow and DragWindow take global points, while the field bounds, TEClick and FindControl
  // need local ones. GlobalToLocal converts for the current port, hence the order.
  SetPortWindowPort(window_);
  GlobalToLocal(&where);
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!PtInRect(where, &fields_[i].bounds)) continue;
    // Focus selects the whole text, so it must come before TEClick sets the selection from the
    // click. It is skipped for the focused field, whose selection a Shift-click can then extend.
    if (i != focus_) Focus(i);
    TEClick(where, (modifiers & shiftKey) != 0, fields_[i].te);
    if (fields_[i].radio) Choose(fields_[i].radio);
    return 0;
  }
  ControlRef control = nullptr;
  if (!FindControl(where, window_, &control) || !TrackControl(control, where, nullptr)) return 0;
  if (control == ok_) return 1;
  if (control == cancel_) return 2;
  Choose(control);
  return 0;
}

int DialogPanel::Key(const EventRecord& event) {
  uint8_t ch = uint8_t(event.message & charCodeMask);
  if (ch == kReturnCharCode || ch == kEnterCharCode) return 1;
  if (ch == kEscapeCharCode || ((event.modifiers & cmdKey) && ch == '.')) return 2;
  // Ends here for other Command keys and for a panel without fields, which also keeps the
  // remainder below from dividing by zero.
  if (event.modifiers & cmdKey || focus_ >= fields_.size()) return 0;
  if (ch == kTabCharCode) {
    // Wraps round: with three fields, Tab in field 2 goes to (2 + 1) % 3 = 0.
    Focus((focus_ + 1) % fields_.size());
  } else {
    TypeInField(fields_[focus_], ch);
  }
  return 0;
}

void DialogPanel::TypeInField(Field& field, uint8_t ch) {
  const TERec& te = **field.te;
  bool digit = ch >= '0' && ch <= '9';
  bool deletes = ch == kBackspaceCharCode || ch == kDeleteCharCode;
  bool moves = ch >= kLeftArrowCharCode && ch <= kDownArrowCharCode;
  // Typing replaces the selection, so only the characters outside it count towards the limit. With
  // maxDigits 3 and "123", a digit is refused at a plain caret (3 kept) but accepted when one
  // digit is selected (2 kept).
  size_t kept = size_t(te.teLength - (te.selEnd - te.selStart));
  if ((!digit && !deletes && !moves) || (digit && kept >= field.maxDigits)) {
    SysBeep(1);
    return;
  }
  SetPortWindowPort(window_);
  TEKey(ch, field.te);
  // Moving the caret edits nothing and leaves the radio choice alone; digits and deletions select
  // it.
  if (field.radio && !moves) Choose(field.radio);
}
