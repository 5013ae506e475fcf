// What panes ask of the printer while they paginate and print: the strips
// (columns and rows of page-sized pieces) and each page's piece of the
// content. The printing class answers these; the base only marks them as
// its subclass's responsibility.
#pragma once

#include "foundation/CObject.h"
#include "foundation/LongGeometry.h"

class CPrinter : public CObject {
  DECLARE_CLASS(CPrinter)

 public:
  // columns by rows pieces, each of the page rectangle's size.
  virtual void SetStrips(int16_t columns, int16_t rows);
  virtual void SetAllStripWidths(int16_t width);
  virtual void SetAllStripHeights(int16_t height);
  // The page's piece of the content (pages from 1), in pixels.
  virtual void GetPageArea(int16_t page, LongRect* area);
};
