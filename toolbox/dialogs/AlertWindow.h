// One alert on the screen: its modal window, built from the template and
// the item list, and the loop that runs it. Alert() makes one, runs it and
// lets it go; the window and its buttons go with the object.
#pragma once

#include <vector>

#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/AlertTemplate.h"

class AlertWindow {
 public:
  // Static texts take ^0..^3 from gDialogParam now. defaultItem and
  // cancelItem count only when they are buttons; iconID < 0 for no icon.
  AlertWindow(const AlertTemplate& alert, std::vector<DialogItem> items, int16_t defaultItem, int16_t iconID);
  ~AlertWindow();
  AlertWindow(const AlertWindow&) = delete;
  AlertWindow& operator=(const AlertWindow&) = delete;

  // False when memory ran out while building.
  bool Built() const { return window_ != nullptr; }
  WindowRef Window() const { return window_; }
  // Item n (from 1) as shown: a static text with its parameters replaced.
  const DialogItem& Item(int16_t n) const { return items_[size_t(n - 1)]; }
  int16_t DefaultItem() const { return defaultItem_; }
  int16_t CancelItem() const { return cancelItem_; }

  // Takes events until a button is chosen and returns its item number.
  int16_t Run();
  void Draw();

 private:
  bool IsButton(int16_t n) const;
  // Draws the alert when its update event is next.
  void DrawOnUpdate();
  // The item an event chooses, 0 for none.
  int16_t Handle(const EventRecord& event);
  int16_t Click(Point where);
  int16_t Key(const EventRecord& event) const;

  std::vector<DialogItem> items_;
  std::vector<ControlRef> buttons_;  // per item; null for other kinds
  int16_t defaultItem_ = 0;
  int16_t cancelItem_ = 0;
  int16_t iconID_ = -1;
  WindowRef window_ = nullptr;
  GrafPtr savedPort_ = nullptr;
};
