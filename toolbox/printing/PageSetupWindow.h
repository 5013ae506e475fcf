// The Page Setup dialog's window: the paper and its orientation.
#pragma once

#include "toolbox/printing/DialogPanel.h"
#include "toolbox/printing/PrintDialogs.h"

class PageSetupWindow {
 public:
  explicit PageSetupWindow(const PageSetupChoice& choice);

  // False when memory ran out while building.
  bool Built() const;
  DialogPanel& Panel() { return panel_; }
  ControlRef Letter() const { return letter_; }
  ControlRef A4() const { return a4_; }
  ControlRef Portrait() const { return portrait_; }
  ControlRef Landscape() const { return landscape_; }

  // Runs the window; true when the user accepted, with *choice changed.
  bool Run(PageSetupChoice* choice);

 private:
  DialogPanel panel_;
  ControlRef letter_, a4_, portrait_, landscape_;
};
