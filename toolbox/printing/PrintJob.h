// A document being printed: its PDF file, the page being drawn, and the
// pages kept for the copies after the first.
#pragma once

#include <memory>
#include <vector>

#include "toolbox/printing/PagePort.h"
#include "toolbox/printing/PdfFile.h"

class PrintJob {
 public:
  PrintJob(const Rect& paper, uint32_t copies, std::unique_ptr<PdfFile> pdf);
  ~PrintJob();  // a file not finished is abandoned
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  bool InPage() const { return page_ != nullptr; }
  GrafPtr Port() const { return page_ ? page_->Port() : nullptr; }
  OSErr BeginPage();
  OSErr EndPage();
  // Adds the other copies and saves the file.
  OSErr Finish();

 private:
  Rect paper_;
  uint32_t copies_;
  std::unique_ptr<PdfFile> pdf_;
  std::unique_ptr<PagePort> page_;
  std::vector<PicHandle> kept_;  // every page, when there is more than one copy
};
