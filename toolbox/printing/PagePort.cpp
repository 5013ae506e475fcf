/*
 * Records a page's drawing as a picture and replays it enlarged for the PDF. Open creates the
 * world and starts recording, Close ends the recording and gives the picture to the caller, and
 * RenderPage draws it into a temporary world whose pixels go to the PDF.
 */
#include "toolbox/printing/PagePort.h"

#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// Runs f with port current, then makes the port before current again.
template <typename F>
void InPort(GrafPtr port, F f) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(port);
  f();
  SetPort(saved);
}

}  // namespace

OSErr PagePort::Open(const Rect& paper, std::unique_ptr<PagePort>* out) {
  std::unique_ptr<PagePort> page(new PagePort);
  GetPort(&page->portBefore_);
  OSErr err = NewGWorld(&page->world_, 32, &paper, nullptr, nullptr, 0);
  if (err) return err;
  // OpenPicture records drawing in the current port, so the page's world must be current here.
  InPort(page->world_, [&] { page->picture_ = OpenPicture(&paper); });
  if (!page->picture_) return memFullErr;
  *out = std::move(page);
  return noErr;
}

PagePort::~PagePort() {
  KillPicture(Close());
  GrafPtr current;
  GetPort(&current);
  // The world must not stay current once it is disposed of.
  if (current == world_) SetPort(portBefore_);
  DisposeGWorld(world_);
}

PicHandle PagePort::Close() {
  PicHandle picture = picture_;
  // Cleared first, so a later Close, such as the destructor's, cannot end or free a picture
  // already handed over.
  picture_ = nullptr;
  if (!picture) return nullptr;
  InPort(world_, [] { ClosePicture(); });
  // A picture whose bytes could not be stored is left empty.
  if (GetHandleSize(picture) > 0) return picture;
  KillPicture(picture);
  return nullptr;
}

OSErr RenderPage(PicHandle page, const Rect& paper, PdfFile* pdf) {
  const int16_t width = int16_t(paper.right - paper.left), height = int16_t(paper.bottom - paper.top);
  // A 612 by 792 paper becomes 2448 by 3168 pixels, while AddPage still gets 612 by 792.
  const Rect fine{0, 0, int16_t(height * kPrintScale), int16_t(width * kPrintScale)};
  GWorldPtr world;
  OSErr err = NewGWorld(&world, 32, &fine, nullptr, nullptr, 0);
  if (err) return err;
  InPort(world, [&] { DrawPicture(page, &fine); });
  err = pdf->AddPage(**GetGWorldPixMap(world), width, height);
  DisposeGWorld(world);
  return err;
}
