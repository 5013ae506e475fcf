// A PDF file being written through cairo: pages of images, kept in a
// temporary file beside the destination until Commit names it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "toolbox/quickdraw/QuickDrawTypes.h"

typedef struct _cairo_surface cairo_surface_t;

class PdfFile {
 public:
  // Opens the temporary file in the destination's folder.
  static OSErr Create(const std::string& destination, std::unique_ptr<PdfFile>* out);
  ~PdfFile();  // abandons a file not committed
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // Adds a page of width by height points filled by the 32-bit image.
  OSErr AddPage(const PixMap& image, double width, double height);
  int Pages() const { return pages_; }
  // Finishes the file and gives it the destination's name or, when that is
  // taken, the first free NumberedName; a file without pages is dropped.
  OSErr Commit();

 private:
  PdfFile() = default;
  // A cairo status as an error code: the failed write it stands for, if any.
  OSErr Error(int cairoStatus) const;
  void Abandon();

  std::string destination_;
  std::string tempPath_;
  int fd_ = -1;
  off_t written_ = 0;
  OSErr writeError_ = noErr;  // the first failed write of the stream
  cairo_surface_t* surface_ = nullptr;
  int pages_ = 0;
};
