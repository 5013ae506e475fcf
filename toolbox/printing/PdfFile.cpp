/*
 * Writes page images into a PDF through cairo, which streams its bytes into a temporary file by
 * way of the callback set up in Create. AddPage appends one page per image, and Commit ends the
 * stream, syncs the file and links it to a free name, so nothing appears under that name before
 * the data has been synced. The first failed write stays in writeError_, which Error puts ahead of
 * cairo's own status. Abandon drops what was not committed and is also what the destructor runs.
 */
#include "toolbox/printing/PdfFile.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "toolbox/files/PosixIO.h"
#include "toolbox/printing/Destination.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/quickdraw/PixelOps.h"

namespace {

constexpr int kMaxNumberedNames = 9999;

OSErr FromCairo(cairo_status_t status) {
  switch (status) {
    case CAIRO_STATUS_SUCCESS: return noErr;
    case CAIRO_STATUS_NO_MEMORY: return memFullErr;
    case CAIRO_STATUS_WRITE_ERROR: return ioErr;
    default: return OSErr(kPMGeneralError);
  }
}

// A copy of the pixels that cairo owns, for the PDF may read them after the
// caller's image is gone. Our pixels are native 0xAARRGGBB words with
// opaque alpha: cairo's RGB24.
cairo_surface_t* CairoCopy(const PixMap& image) {
  int32_t width = PixWidth(image), height = PixHeight(image);
  // Cairo answers a failure with an error surface, not null, so the caller can check the status
  // and destroy the result either way.
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) return copy;
  cairo_surface_flush(copy);
  unsigned char* data = cairo_image_surface_get_data(copy);
  int stride = cairo_image_surface_get_stride(copy);
  // Rows go one at a time because cairo's stride may be wider than width * 4 bytes.
  for (int32_t y = 0; y < height; ++y) std::memcpy(data + int64_t(y) * stride, Row32(image, y), size_t(width) * 4);
  cairo_surface_mark_dirty(copy);
  return copy;
}

}  // namespace

OSErr PdfFile::Create(const std::string& destination, std::unique_ptr<PdfFile>* out) {
  std::unique_ptr<PdfFile> pdf(new PdfFile);
  pdf->destination_ = destination;
  OSErr err = TBCreateTempBeside(destination, &pdf->fd_, &pdf->tempPath_);
  if (err) {
    pdf->fd_ = -1;
    return err;
  }
  // The closure is the PdfFile's heap address, which stays the same when the unique_ptr is moved
  // to the caller.
  auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PdfFile*>(closure);
    if (!self->writeError_) self->writeError_ = TBWriteAt(self->fd_, data, length, self->written_);
    self->written_ += off_t(length);
    return self->writeError_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
  };
  // The size is set again for every page.
  pdf->surface_ = cairo_pdf_surface_create_for_stream(write, pdf.get(), 612, 792);
  if ((err = pdf->Error(cairo_surface_status(pdf->surface_)))) return err;
  *out = std::move(pdf);
  return noErr;
}

PdfFile::~PdfFile() { Abandon(); }

void PdfFile::Abandon() {
  // Finishing the surface can still send bytes to the write callback, so it has to come before fd_
  // is given up.
  if (surface_) {
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
  if (fd_ >= 0) TBAbandonTemp(fd_, tempPath_);
  fd_ = -1;
}

OSErr PdfFile::Error(int cairoStatus) const {
  return writeError_ ? writeError_ : FromCairo(cairo_status_t(cairoStatus));
}

OSErr PdfFile::AddPage(const PixMap& image, double width, double height) {
  if (!IsDeep(image)) return paramErr;
  cairo_surface_t* pixels = CairoCopy(image);
  OSErr err = Error(cairo_surface_status(pixels));
  if (!err) {
    cairo_pdf_surface_set_size(surface_, width, height);
    cairo_t* cr = cairo_create(surface_);
    // Maps image pixels to points: an image 1224 pixels wide on a 612-point page is scaled by 0.5.
    cairo_scale(cr, width / PixWidth(image), height / PixHeight(image));
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    err = Error(cairo_status(cr));
    cairo_destroy(cr);
  }
  cairo_surface_destroy(pixels);
  if (!err) err = Error(cairo_surface_status(surface_));
  if (!err) ++pages_;
  return err;
}

OSErr PdfFile::Commit() {
  cairo_surface_finish(surface_);
  OSErr err = Error(cairo_surface_status(surface_));
  // With no pages err is still noErr here, so an empty document is dropped without counting as a
  // failure.
  if (err || pages_ == 0) {
    Abandon();
    return err;
  }
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  // With surface_ and fd_ both cleared, the destructor's Abandon has nothing left to undo.
  int fd = fd_;
  fd_ = -1;
  if (fsync(fd) != 0 || close(fd) != 0) {
    err = OSErrFromErrno(errno);
    unlink(tempPath_.c_str());
    return err;
  }
  // link() refuses a name that exists, so no file is ever replaced.
  for (int n = 1; n <= kMaxNumberedNames; ++n) {
    if (link(tempPath_.c_str(), NumberedName(destination_, n).c_str()) == 0) {
      unlink(tempPath_.c_str());
      return noErr;
    }
    if (errno != EEXIST) break;
  }
  err = errno == EEXIST ? OSErr(dupFNErr) : OSErrFromErrno(errno);
  unlink(tempPath_.c_str());
  return err;
}
