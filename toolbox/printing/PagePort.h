// One printed page: the port the program draws the page into, and the
// rendering of its drawing into the PDF.
//
// For sharp output the port records its drawing as a picture, which is
// then played back at kPrintScale times 72 dpi into an off-screen world
// that becomes the page's image in the PDF, at the page's size in points:
// text is drawn from its outlines at that resolution instead of being
// enlarged from 72-dpi pixels.
#pragma once

#include <memory>

#include "toolbox/quickdraw/Pictures.h"
#include "toolbox/printing/PdfFile.h"

constexpr int16_t kPrintScale = 4;

class PagePort {
 public:
  // A 32-bit port whose port rectangle is the paper rectangle.
  static OSErr Open(const Rect& paper, std::unique_ptr<PagePort>* out);
  ~PagePort();
  PagePort(const PagePort&) = delete;
  PagePort& operator=(const PagePort&) = delete;

  GrafPtr Port() const { return world_; }
  // Ends the recording and hands the page's picture over (null when memory
  // ran out).
  PicHandle Close();

 private:
  PagePort() = default;

  GWorldPtr world_ = nullptr;
  PicHandle picture_ = nullptr;
  GrafPtr portBefore_ = nullptr;  // current when the page began
};

// Adds the recorded page, played at kPrintScale, to the PDF as a page of
// the paper's size.
OSErr RenderPage(PicHandle page, const Rect& paper, PdfFile* pdf);
