/*
 * Builds a modal window with its buttons, then takes events until one of them chooses a button.
 * Each turn of the loop first draws a pending update, then passes one event to the mouse or key
 * handler, where 0 means nothing was chosen. The item and button lists share their indexes, and an
 * item's number is its index plus 1. The port current at construction is restored at destruction.
 */
#include "toolbox/dialogs/AlertWindow.h"

#include <algorithm>

#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/dialogs/TextBox.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr Rect kIconBounds{10, 20, 42, 52};
constexpr uint32_t kSleepTicks = 30;
// Updates are looked at apart: other windows' stay queued for the program.
constexpr EventMask kAlertEvents = everyEvent & ~updateMask;

}  // namespace

AlertWindow::AlertWindow(const AlertTemplate& alert, std::vector<DialogItem> items, int16_t defaultItem,
                         int16_t iconID)
    : items_(std::move(items)), buttons_(items_.size(), nullptr), iconID_(iconID) {
  GetPort(&savedPort_);
  for (DialogItem& item : items_) {
    if (item.kind != kStaticTextDialogItem) continue;
    Str255 pattern;
    // The extra 1 is for the length byte. Substitution reads from this copy because its result
    // goes into item.text.
    std::copy(item.text, item.text + item.text[0] + 1, pattern);
    ParamSubstitute(pattern, item.text);
  }
  static const unsigned char kNoTitle[1] = {0};
  window_ = NewCWindow(nullptr, &alert.bounds, kNoTitle, true, dBoxProc, kFirstWindowOfClass, false, nullptr);
  if (!window_) return;
  SetPortWindowPort(window_);
  for (size_t i = 0; i < items_.size(); ++i) {
    const DialogItem& item = items_[i];
    if (item.kind != kButtonDialogItem) continue;
    buttons_[i] = NewControl(window_, &item.bounds, item.text, true, 0, 0, 1, pushButProc, nullptr);
    // Disposing of the window takes the buttons made so far with it, and the null pointer makes
    // Built() false.
    if (!buttons_[i]) {
      DisposeWindow(window_);
      window_ = nullptr;
      return;
    }
  }
  if (IsButton(defaultItem)) {
    defaultItem_ = defaultItem;
    SetWindowDefaultButton(window_, buttons_[size_t(defaultItem - 1)]);
  }
  // Cancel is whichever of items 1 and 2 is not the default. If that item is no button,
  // cancelItem_ stays 0 and the cancel keys choose nothing.
  int16_t other = defaultItem == 2 ? 1 : 2;
  if (IsButton(other)) cancelItem_ = other;
  SelectWindow(window_);
}

AlertWindow::~AlertWindow() {
  if (window_) DisposeWindow(window_);  // its buttons go with it
  // Restoring the port last means the disposed window's port is not left current.
  SetPort(savedPort_);
}

bool AlertWindow::IsButton(int16_t n) const {
  // The range is tested before the index is used; item 0, numbers past the end and items of other
  // kinds all give false.
  return n >= 1 && size_t(n) <= items_.size() && buttons_[size_t(n - 1)] != nullptr;
}

void AlertWindow::Draw() {
  SetPortWindowPort(window_);
  Rect content;
  GetWindowPortBounds(window_, &content);
  EraseRect(&content);
  if (iconID_ >= 0) PlotIconID(&kIconBounds, kAlignNone, kTransformNone, iconID_);
  for (const DialogItem& item : items_) {
    if (item.kind == kStaticTextDialogItem) DrawTextInBox(item.text, item.bounds);
    if (item.kind == kIconDialogItem) PlotIconID(&item.bounds, kAlignNone, kTransformNone, item.resourceID);
  }
  DrawControls(window_);
}

int16_t AlertWindow::Run() {
  for (;;) {
    DrawOnUpdate();
    EventRecord event;
    // Update events are masked out of this wait, so the timeout is what brings an idle loop back
    // to DrawOnUpdate.
    if (!WaitNextEvent(kAlertEvents, &event, kSleepTicks, nullptr)) continue;
    if (int16_t chosen = Handle(event)) return chosen;
  }
}

void AlertWindow::DrawOnUpdate() {
  // The alert is in front, so its update comes before any other window's.
  EventRecord update;
  // EventAvail only looks at the event. An update for this window is cleared by BeginUpdate, while
  // one for another window stays in the queue.
  if (!EventAvail(updateMask, &update) || reinterpret_cast<WindowRef>(update.message) != window_) return;
  BeginUpdate(window_);
  Draw();
  EndUpdate(window_);
}

int16_t AlertWindow::Handle(const EventRecord& event) {
  if (event.what == mouseDown) return Click(event.where);
  if (event.what == keyDown || event.what == autoKey) return Key(event);
  return 0;
}

int16_t AlertWindow::Click(Point where) {
  WindowRef hit = nullptr;
  // A press anywhere but in this window's content only beeps, which keeps the alert modal.
  if (FindWindow(where, &hit) != inContent || hit != window_) {
    SysBeep(1);
    return 0;
  }
  SetPortWindowPort(window_);
  // FindControl and TrackControl expect window coordinates, and the conversion uses the port set
  // just above.
  GlobalToLocal(&where);
  ControlRef control = nullptr;
  // TrackControl gives 0 when the mouse is released outside the button, so the press can still be
  // taken back.
  if (!FindControl(where, window_, &control) || !TrackControl(control, where, nullptr)) return 0;
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i] == control) return int16_t(i + 1);
  return 0;
}

int16_t AlertWindow::Key(const EventRecord& event) const {
  uint8_t ch = uint8_t(event.message & charCodeMask);
  // Without a default button this is 0, and Run keeps waiting.
  if (ch == kReturnCharCode || ch == kEnterCharCode) return defaultItem_;
  if (ch == kEscapeCharCode || ((event.modifiers & cmdKey) && ch == '.')) return cancelItem_;
  return 0;
}
