// The save dialog's one-line name field, editing a string it does not own:
// typing replaces the selection; Backspace and Delete; the arrows, Home
// and End move the caret (with Shift they extend the selection); Command-A
// selects everything. A click puts the caret, a Shift-click extends.
#pragma once

#include <string>

#include "toolbox/events/Events.h"

class NameField {
 public:
  NameField(const Rect& bounds, std::string* text, size_t maxLength);

  const Rect& Bounds() const { return bounds_; }
  size_t SelectionStart() const;
  size_t SelectionEnd() const;
  // Selects the name up to its last period (all of it without one).
  void SelectBaseName();

  // Draws the field in the current port.
  void Draw();
  // True when the key is the field's; it then redraws.
  bool Key(const EventRecord& event);
  // local: a point in the current port.
  void Click(Point local, bool extend);

 private:
  // Keeps the caret and anchor inside the text, which others may change.
  void Clamp();
  size_t OffsetAt(int16_t h) const;
  int16_t TextLeft() const;
  void Replace(const std::string& with);

  Rect bounds_;
  std::string* text_;
  size_t maxLength_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  int16_t scroll_ = 0;  // pixels of text hidden at the left
};
