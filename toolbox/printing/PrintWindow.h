// The Print dialog's window: the PDF file it saves, the copies and the
// pages, all or a range.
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
  TEHandle Copies() const { return copies_; }
  TEHandle FirstPage() const { return first_; }
  TEHandle LastPage() const { return last_; }  // empty: to the end

  // Runs the window; true when the user accepted, with *choice changed.
  // An empty field reads as 0.
  bool Run(PrintChoice* choice);

 private:
  DialogPanel panel_;
  ControlRef all_, range_;
  TEHandle copies_ = nullptr, first_ = nullptr, last_ = nullptr;
};
