// Prints one document through the Printing Manager: the page format and
// print settings, the Page Setup and Print dialogs, the page loop, and the
// pagination of the document's printable area into columns and rows of
// page-sized pieces (strips). Page n is the piece where one column and one
// row meet; the content is laid out in 32-bit coordinates, so the sums of
// strips are 32-bit.
#pragma once

#include "foundation/CObject.h"
#include "foundation/LongGeometry.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/quickdraw/QuickDraw.h"

class CDocument;
class CRunArray;

// The order in which pieces are numbered into pages.
enum tPrintDirection : int16_t {
  kPrintAcross = 0,  // along each row, rows from the top
  kPrintDown = 1,    // down each column, columns from the left
};

class CPrinter : public CObject {
  DECLARE_CLASS(CPrinter)

 public:
  CDocument* itsDocument;  // the owner
  PMPageFormat pageFormat;  // kept from the first opening on
  PMPrintSettings printSettings;  // of the current job
  PMPrintSession printSession;    // the current job
  tPrintDirection printDirection;
  Boolean printMgrOpened;
  CRunArray* itsStripWidths;   // one width per column, points
  CRunArray* itsStripHeights;  // one height per row

  // data is not used.
  void IPrinter(CDocument* document, void* data);
  void Dispose() override;

  // Prints the range the user accepted and closes the job.
  virtual void PrintDialogDone(Boolean accepted);
  // A new job with a valid page format; false (after alert 250 when asked)
  // when either cannot be had.
  virtual Boolean OpenPrintMgr(Boolean alertOnFailure);
  virtual void ClosePrintMgr();
  // The adjusted paper and page rectangles, 72 dpi; all 0 without a page
  // format.
  virtual void GetPageInfo(Rect* paperRect, Rect* pageRect, int16_t* hRes, int16_t* vRes);
  // True when the user accepted; the pagination is then computed again.
  virtual Boolean DoPageSetup();
  virtual void SetPrintDir(tPrintDirection direction) { printDirection = direction; }

  // ---- Pagination ----
  virtual Boolean HavePagination() const;
  virtual void ResetPagination();
  // columns by rows pieces, each of the page rectangle's size.
  virtual void SetStrips(int16_t columns, int16_t rows);
  // The right edge of column vStripNum at position (content coordinates);
  // one past the last column appends one.
  virtual void SetHorizPageBreak(int16_t vStripNum, int32_t position);
  // The bottom edge of row hStripNum at position.
  virtual void SetVertPageBreak(int16_t hStripNum, int32_t position);
  virtual void SetAllStripWidths(int16_t width);
  // A column past the last is appended.
  virtual void SetStripWidth(int16_t column, int16_t aStripWidth);
  virtual void SetAllStripHeights(int16_t height);
  virtual void SetStripHeight(int16_t row, int16_t aStripHeight);
  virtual void GetStripCount(int16_t* columns, int16_t* rows) const;
  // Pages from 1.
  virtual void PageNumToStrips(int16_t pageNum, int16_t* row, int16_t* column) const;
  virtual void GetPageStart(int16_t page, LongPt* start) const;
  // The page's piece of the content.
  virtual void GetPageArea(int16_t page, LongRect* area);

  // ---- Printing ----
  virtual void DoPrint();
  // Draws the pages into the job; the job's error is raised after the
  // document has finished printing.
  virtual void PrintPageRange(int16_t first, int16_t last);
};
