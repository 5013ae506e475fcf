// The save dialog's one-line name field: a TextEdit record kept in step
// with a string it does not own. Typing replaces the selection; Backspace,
// Delete and the arrows edit as TextEdit does; Home and End go to the ends
// and Command-A selects everything. A click puts the caret, a Shift-click
// extends the selection, a double-click selects a word. The text scrolls
// sideways to keep the caret in view.
#pragma once

#include <string>

#include "toolbox/events/Events.h"
#include "toolbox/text/TextEdit.h"

class NameField {
 public:
  // In the current port. Built() is false when memory ran out.
  NameField(const Rect& bounds, std::string* text, size_t maxLength);
  ~NameField();
  NameField(const NameField&) = delete;
  NameField& operator=(const NameField&) = delete;

  bool Built() const { return te_ != nullptr; }
  const Rect& Bounds() const { return bounds_; }
  size_t SelectionStart() const { return size_t((**te_).selStart); }
  size_t SelectionEnd() const { return size_t((**te_).selEnd); }
  // Selects the name up to its last period (all of it without one).
  void SelectBaseName();

  // Draws the field, taking up the string first when others changed it.
  void Draw();
  // True when the key is the field's.
  bool Key(const EventRecord& event);
  // local: a point in the field's port.
  void Click(Point local, bool extend);
  void Idle() { TEIdle(te_); }

 private:
  // The string, when it differs from the field's text, becomes the text.
  void TakeUp();
  // The field's text goes to the string; the caret is scrolled into view.
  void Changed();

  Rect bounds_;
  std::string* text_;
  size_t maxLength_;
  TEHandle te_ = nullptr;
};
