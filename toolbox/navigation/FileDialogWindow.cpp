/*
 * Runs the modal dialog for opening or saving files on top of a NavDialogState, which holds the
 * folder, selection, name and format. The layout is worked out first, since the window's height
 * depends on which rows the state calls for. Events then arrive at Handle, which passes them to
 * the click and key methods; these change the state and redraw what it affects. A handler that
 * returns true ends the dialog, with the answer kept in the window for RunFileDialogWindow to
 * read. Confirming asks the state, which may accept, enter a folder, refuse, or call for a replace
 * question first.
 */
#include "toolbox/navigation/FileDialogWindow.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "toolbox/dialogs/PascalText.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/navigation/FileList.h"
#include "toolbox/navigation/NameField.h"
#include "toolbox/navigation/NavQuestions.h"
#include "toolbox/navigation/QuestionWindow.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

// Stacks the rows from the top down. Optional rows (message, name, format) move y only when
// present, so their absence makes the window shorter and leaves no hole.
FileDialogLayout::FileDialogLayout(const NavDialogState& state) {
  int16_t y = kMargin;
  const int16_t right = kWidth - kMargin;
  // Hands out a full-width row and moves y past it and one gap; callers then cut the row into
  // parts.
  auto row = [&](int16_t rowHeight) {
    Rect r{y, kMargin, int16_t(y + rowHeight), right};
    y = int16_t(y + rowHeight + kGap);
    return r;
  };
  if (state.options.message[0]) message = row(kLineHeight);
  if (state.kind == NavDialogKind::kSave) {
    name = row(kLineHeight + 2);
    // Label and field share the row: the label takes the left part and the field starts one gap
    // after it.
    nameLabel = Rect{name.top, kMargin, name.bottom, int16_t(kMargin + kLabelWidth)};
    name.left = int16_t(nameLabel.right + kGap);
  }
  up = row(kLineHeight);
  folder = Rect{up.top, int16_t(kMargin + kUpWidth + kGap), up.bottom, right};
  up.right = int16_t(kMargin + kUpWidth);
  list = row(FileList::kRowHeight * kListRows + 2);
  if (!state.formats.empty()) formatPopup = row(kLineHeight);
  action = row(kLineHeight);
  // The buttons are placed from the right: the action button at the margin, Cancel one gap to its
  // left.
  action.left = int16_t(right - kButtonWidth);
  cancel = Rect{action.top, int16_t(action.left - kGap - kButtonWidth), action.bottom, int16_t(action.left - kGap)};
  // y already stands one gap below the last row, so that gap is taken back before the bottom
  // margin is added.
  height = int16_t(y - kGap + kMargin);
}

namespace {

constexpr size_t kMaxNameLength = 63;

// Picks the fallback when the given string has length 0. Calls nest for a longer chain: the window
// title falls back to the client name, then to the action's word. given must not be null.
const unsigned char* Or(const unsigned char* given, const unsigned char* fallback) {
  return given[0] ? given : fallback;
}

// Counts repeats too, so a held arrow key keeps moving the selection.
bool IsKey(const EventRecord& event) { return event.what == keyDown || event.what == autoKey; }

// Refers to the caller's state without owning it, so the state must outlive the window. Input
// methods return true only when the dialog is answered.
class FileDialogWindow : public ModalWindow {
 public:
  FileDialogWindow(NavDialogState& state, const FileDialogLayout& layout);
  ~FileDialogWindow() override;

  bool Confirmed() const { return confirmed_; }
  bool Replacing() const { return replacing_; }

 private:
  void Draw() override;
  bool Handle(const EventRecord& event) override;
  bool Click(const EventRecord& event);
  bool Key(const EventRecord& event);
  bool ClickList(Point local, const EventRecord& event);
  bool ClickControl(ControlRef control, Point local);
  // What the action button does; true when the dialog is answered.
  bool Confirm();
  bool Answer(bool confirmed);
  void ChangedFolder();
  void MoveSelection(int step);
  void DrawFolderName();
  bool MakeFormatPopup(const Rect& bounds);

  NavDialogState& state_;
  FileDialogLayout layout_;
  FileList list_;
  // Present only when saving; the other methods test it to tell whether there is a name to edit.
  std::optional<NameField> field_;
  ControlRef up_ = nullptr, cancel_ = nullptr, action_ = nullptr, popup_ = nullptr;
  MenuRef formatMenu_ = nullptr;
  bool confirmed_ = false;
  bool replacing_ = false;
  uint32_t lastClickTime_ = 0;
  // -1 matches no row, so the next click can't count as the second of a double click.
  int lastClickRow_ = -1;
};

// The action's own word.
const unsigned char* DefaultTitle(const NavDialogState& state) {
  // Static, so that the returned pointer stays good after the call.
  static constexpr PascalLiteral kOpen("Open");
  static constexpr PascalLiteral kSave("Save");
  return state.kind == NavDialogKind::kOpen ? kOpen : kSave;
}

FileDialogWindow::FileDialogWindow(NavDialogState& state, const FileDialogLayout& layout)
    : ModalWindow(FileDialogLayout::kWidth, layout.height,
                  Or(state.options.windowTitle, Or(state.options.clientName, DefaultTitle(state))),
                  state.options.location),
      state_(state),
      layout_(layout),
      list_(layout.list, &state) {
  static constexpr PascalLiteral kUp("Up");
  static constexpr PascalLiteral kCancel("Cancel");
  up_ = AddControl(layout.up, kUp, 0, 0, 1, pushButProc);
  // Not kept in a member: ClickControl knows the scroll bar as the control that is none of the
  // others.
  ControlRef scrollBar = AddControl(FileList::ScrollBarBounds(layout.list), PascalLiteral(""), 0, 0, 0, scrollBarProc);
  cancel_ = AddControl(layout.cancel, Or(state.options.cancelButtonLabel, kCancel), 0, 0, 1, pushButProc);
  action_ = AddControl(layout.action, Or(state.options.actionButtonLabel, DefaultTitle(state)), 0, 0, 1, pushButProc);
  // A failed build returns early and leaves a partly filled object; RunFileDialogWindow checks
  // Built before running it, and the destructor copes with the missing parts.
  if (!Built() || (!state.formats.empty() && !MakeFormatPopup(layout.formatPopup))) return;
  SetWindowDefaultButton(Window(), action_);
  list_.Attach(scrollBar);
  if (state.kind == NavDialogKind::kSave) {
    field_.emplace(layout.name, &state.name, kMaxNameLength);
    if (!field_->Built()) {
      Abandon();
      return;
    }
    field_->SelectBaseName();
  }
  // Set last, so the state names the window only once it is complete. The destructor clears it
  // again.
  state.window = Window();
}

FileDialogWindow::~FileDialogWindow() {
  state_.window = nullptr;
  if (Built() && popup_) DisposeControl(popup_);  // before its menu goes
  // Tested apart from the popup, because building can stop after the menu is made but before its
  // control is.
  if (formatMenu_) {
    DeleteMenu(kNavFormatMenuID);
    DisposeMenu(formatMenu_);
  }
}

bool FileDialogWindow::MakeFormatPopup(const Rect& bounds) {
  static constexpr PascalLiteral kEntry("x");
  static constexpr PascalLiteral kFormat("Format:");
  formatMenu_ = NewMenu(kNavFormatMenuID, kEntry);
  if (!formatMenu_) {
    Abandon();
    return false;
  }
  // Each item is added as a plain "x" and then renamed, because AppendMenu would read
  // metacharacters in a format's name: "TIFF/LZW" would become "TIFFZW" with Command key L.
  for (size_t i = 0; i < state_.formats.size(); ++i) {
    AppendMenu(formatMenu_, kEntry);
    SetMenuItemText(formatMenu_, int16_t(i + 1), state_.formats[i].menuItemName);
  }
  // The control below is given only the menu's ID, so the menu has to be in the menu list first.
  InsertMenu(formatMenu_, hierMenu);
  // Choices count from 0 and menu items from 1, so choice 0 is control value 1.
  popup_ = AddControl(bounds, kFormat, int16_t(state_.formatChoice + 1), kNavFormatMenuID,
                      FileDialogLayout::kLabelWidth, kControlPopupButtonProc);
  return popup_ != nullptr;
}

void FileDialogWindow::Draw() {
  if (state_.options.message[0]) {
    MoveTo(layout_.message.left, int16_t(layout_.message.bottom - 6));
    DrawString(state_.options.message);
  }
  if (field_) {
    static constexpr PascalLiteral kName("Save As:");
    MoveTo(layout_.nameLabel.left, int16_t(layout_.nameLabel.bottom - 6));
    DrawString(kName);
    field_->Draw();
  }
  // Brings the popup back in step with the state's choice on each full redraw.
  if (popup_) SetControlValue(popup_, int16_t(state_.formatChoice + 1));
  DrawFolderName();
  list_.Draw();
}

void FileDialogWindow::DrawFolderName() {
  // Erased first, since this also runs over an earlier folder's name, which may be longer than the
  // new one.
  EraseRect(&layout_.folder);
  Str255 name;
  state_.browser.FolderName(name);
  TextFace(bold);
  MoveTo(layout_.folder.left, int16_t(layout_.folder.bottom - 6));
  DrawString(name);
  // Bold would otherwise carry over to later text in this port.
  TextFace(normal);
}

// The list is reset before it is drawn, as its old position belongs to the previous folder's
// entries.
void FileDialogWindow::ChangedFolder() {
  list_.Reset();
  DrawFolderName();
  list_.Draw();
}

// Returns true for either answer, so a handler can record the answer and end the dialog in one
// statement.
bool FileDialogWindow::Answer(bool confirmed) {
  confirmed_ = confirmed;
  return true;
}

bool FileDialogWindow::Confirm() {
  switch (state_.Confirm()) {
    case NavConfirmation::kChosen:
      return Answer(true);
    case NavConfirmation::kAskReplace:
      replacing_ = AskReplace(state_);
      // The question runs in a window of its own, so the port is set back before this dialog draws
      // again.
      SetPortWindowPort(Window());
      // Declining the replacement returns false and leaves the dialog open for another name.
      return replacing_ && Answer(true);
    case NavConfirmation::kEnteredFolder:
      ChangedFolder();
      return false;
    case NavConfirmation::kRefused:
      SysBeep(1);
      return false;
  }
  return false;
}

bool FileDialogWindow::Handle(const EventRecord& event) {
  // Both the conversion to local coordinates and the drawing use the current port, so this comes
  // before any handling.
  SetPortWindowPort(Window());
  if (event.what == mouseDown) return Click(event);
  if (IsKey(event)) return Key(event);
  if (event.what == nullEvent && field_) field_->Idle();
  return false;
}

bool FileDialogWindow::Click(const EventRecord& event) {
  // A copy, because GlobalToLocal changes the point in place. The name field is tried first, then
  // the controls; whatever is left goes to the list.
  Point local = event.where;
  GlobalToLocal(&local);
  if (field_ && PtInRect(local, &field_->Bounds())) {
    field_->Click(local, event.modifiers & shiftKey);
    return false;
  }
  ControlRef control = nullptr;
  if (FindControl(local, Window(), &control)) return ClickControl(control, local);
  return ClickList(local, event);
}

bool FileDialogWindow::ClickControl(ControlRef control, Point local) {
  if (control != up_ && control != cancel_ && control != action_ && control != popup_) {  // the scroll bar
    list_.TrackScrollBar(local);
    return false;
  }
  // Read before tracking, so that picking the format already shown counts as no change.
  int16_t before = popup_ ? GetControlValue(popup_) : 0;
  // Letting go of the button outside the control cancels the click.
  if (!TrackControl(control, local, nullptr)) return false;
  if (control == cancel_) return Answer(false);
  if (control == action_) return Confirm();
  if (control == up_) {
    if (state_.Up()) ChangedFolder();
  } else if (GetControlValue(popup_) != before) {
    state_.ChooseFormat(size_t(GetControlValue(popup_) - 1));
    if (field_) field_->Draw();
  }
  return false;
}

bool FileDialogWindow::ClickList(Point local, const EventRecord& event) {
  int row = list_.RowAt(local);
  if (row < 0) {
    // A click on no row clears the selection, unless Shift or Command shows that the user is
    // extending it.
    if (!(event.modifiers & (shiftKey | cmdKey))) state_.ClearSelection();
    list_.Draw();
    return false;
  }
  // The second click must hit the same row within the double-click time.
  bool twice = row == lastClickRow_ && event.when - lastClickTime_ <= GetDblTime();
  // A double click forgets the row, so a third quick click starts a new pair.
  lastClickRow_ = twice ? -1 : row;
  lastClickTime_ = event.when;
  state_.Select(size_t(row), event.modifiers & (shiftKey | cmdKey));
  if (field_) field_->SelectBaseName();
  Draw();
  if (!twice) return false;
  // A double-clicked folder is entered; for anything else the double click acts as the action
  // button.
  if (state_.Enter(size_t(row))) {
    ChangedFolder();
    return false;
  }
  return Confirm();
}

void FileDialogWindow::MoveSelection(int step) {
  int count = int(state_.browser.Entries().size());
  if (count == 0) return;
  // With nothing selected the step starts just outside the list: of 3 entries, down goes from -1
  // to 0 and up from 3 to 2. Otherwise it starts from the last selected entry, and the clamp stops
  // it at either end.
  int at = state_.selected.empty() ? (step > 0 ? -1 : count) : int(state_.selected.back());
  at = std::clamp(at + step, 0, count - 1);
  state_.Select(size_t(at), false);
  if (field_) field_->SelectBaseName();
  list_.Reveal(size_t(at));
  Draw();
}

bool FileDialogWindow::Key(const EventRecord& event) {
  uint8_t ch = uint8_t(event.message & charCodeMask);
  // The dialog's own keys are tested before the name field sees the event, so Return, Escape and
  // the up and down arrows never reach the field.
  if (ch == kReturnCharCode || ch == kEnterCharCode) return Confirm();
  if (ch == kEscapeCharCode || ((event.modifiers & cmdKey) && ch == '.')) return Answer(false);
  if (ch == kUpArrowCharCode && (event.modifiers & cmdKey)) {
    if (state_.Up()) ChangedFolder();
  } else if (ch == kDownArrowCharCode && (event.modifiers & cmdKey)) {
    // Needs exactly one selected entry, as only one folder can be entered.
    if (state_.selected.size() == 1 && state_.Enter(state_.selected[0])) ChangedFolder();
  } else if (ch == kUpArrowCharCode || ch == kDownArrowCharCode) {
    MoveSelection(ch == kUpArrowCharCode ? -1 : 1);
  } else if (!field_ || !field_->Key(event)) {
    // Reached when the field doesn't take the key, or when there is no field, as in an open
    // dialog.
    SysBeep(1);
  }
  return false;
}

}  // namespace

OSErr RunFileDialogWindow(NavDialogState& state, bool* replacing) {
  FileDialogWindow window(state, FileDialogLayout(state));
  if (!window.Built()) return memFullErr;
  // Both a run that ends without an answer and a Cancel are reported as userCanceledErr.
  // *replacing is written only on success.
  if (!window.Run(NavForward(state.eventProc, state.callBackUD, &state)) || !window.Confirmed()) return userCanceledErr;
  *replacing = window.Replacing();
  return noErr;
}

bool AskReplace(NavDialogState& state) {
  Str255 question;
  ReplaceQuestion(state.name, question);
  static constexpr PascalLiteral kDetail("Replacing it will overwrite its current contents.");
  static constexpr PascalLiteral kReplace("Replace");
  static constexpr PascalLiteral kCancel("Cancel");
  QuestionWindow window(question, kDetail, {{kReplace, 0}, {kCancel, 0}}, 1, 1, Point{-1, -1});
  // Ask gives the index of the chosen button; 0 is Replace, and any other result means no.
  return window.Ask(NavForward(state.eventProc, state.callBackUD, &state)) == 0;
}
