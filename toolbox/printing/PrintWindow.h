// The Print dialog's window: the PDF file it saves, the copies and the
// pages.
#pragma once

#include "toolbox/printing/DialogPanel.h"
#include "toolbox/printing/PrintDialogs.h"

class PrintWindow {
 public:
  explicit PrintWindow(const PrintChoice& choice);

  // False when memory ran out while building.
  bool Built() const;
  DialogPanel& Panel() { return panel_; }
  ControlRef AllPages() const { return all_; }
  ControlRef PageRange() const { return range_; }

  // Runs the window; true when the user accepted, with *choice changed.
  bool Run(PrintChoice* choice);

 private:
  DialogPanel panel_;
  ControlRef all_, range_;
};
