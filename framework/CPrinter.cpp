/*
 * Drives one document's print job from session to pages, and keeps the page grid as two run arrays
 * of strip sizes. OpenPrintMgr and ClosePrintMgr bracket a job; the page format outlives it, while
 * session and settings go with it. DoPrint has the document paginate, shows the dialog and hands
 * the answer to PrintDialogDone, which cuts the chosen range to the existing pages and passes it
 * to PrintPageRange. Page positions are not stored: they are summed from the strips on demand, so
 * changing one strip moves those after it.
 */
#include "framework/CPrinter.h"

#include <algorithm>
#include <optional>

#include "foundation/Alerts.h"
#include "foundation/CList.h"
#include "foundation/CRunArray.h"
#include "foundation/Failure.h"
#include "framework/CApplication.h"
#include "framework/CDocument.h"
#include "toolbox/quickdraw/Cursors.h"

REGISTER_CLASS(CPrinter, CObject);

namespace {

constexpr int16_t kNoPrintingAlert = 250;
constexpr int16_t kResolution = 72;

// The standard failure alert for a code, raising nothing.
void ReportError(OSStatus err) {
  // FailureError takes no code, so the error goes into gLastError first.
  if (!err) return;
  gLastError = int16_t(err);
  FailureError();
}

// The casts drop fractions toward zero: an edge at 575.9 becomes 575, one at -17.6 becomes -17.
Rect Truncated(const PMRect& r) {
  return Rect{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
}

int16_t ToPageNumber(uint32_t page) { return int16_t(std::min<uint32_t>(page, INT16_MAX)); }

// The field is set before IRunArray runs, so if that raises, the printer already holds the array
// and Dispose can release it.
void MakeRunArray(CRunArray** field) {
  auto* array = new CRunArray;
  *field = array;
  array->IRunArray();
}

// Columns and rows are kept alike, as run arrays of strip sizes; the
// assertion texts name the caller's own arguments.

// The size that makes strip n end at `position`, cut to 16 bits; none
// (after the assertion) for a strip that is neither one of them nor the
// next.
std::optional<int16_t> SizeEndingAt(const CRunArray* strips, int16_t n, int32_t position, const char* assertion) {
  if (n < 1 || n > strips->GetNumItems() + 1) {
    __assertion_report(assertion, __FILE__, __LINE__);
    return std::nullopt;
  }
  // With strips of 500 and 500, strip 3 ending at 1300 gets 1300 - 1000 = 300. A position at or
  // before the strip's start gives zero or less, which SetStripSize then refuses; 40000 for strip
  // 1 is cut to 32767.
  int32_t size = position - strips->SumRange(1, n - 1);
  return int16_t(std::clamp<int32_t>(size, INT16_MIN, INT16_MAX));
}

// Every strip takes the size; the count stays.
void SetAllSizes(CRunArray* strips, int16_t size) {
  // The count must be read before DeleteAll empties the array.
  int32_t count = strips->GetNumItems();
  strips->DeleteAll();
  if (count > 0) strips->InsertValue(1, size, count);
}

// Strip n takes the size, which must be positive; one past the last strip
// is appended.
void SetStripSize(CRunArray* strips, int16_t n, int16_t size, const char* assertion) {
  if (size <= 0) {
    __assertion_report(assertion, __FILE__, __LINE__);
    return;
  }
  // Any n past the end appends exactly one strip: with three strips, n = 7 makes strip 4.
  if (n > strips->GetNumItems())
    strips->InsertValue(strips->GetNumItems() + 1, size, 1);
  else
    strips->SetValue(n, size);
}

}  // namespace

void CPrinter::IPrinter(CDocument* document, void*) {
  itsDocument = document;
  printDirection = kPrintDown;
  MakeRunArray(&itsStripWidths);
  MakeRunArray(&itsStripHeights);
}

void CPrinter::Dispose() {
  ClosePrintMgr();
  if (pageFormat) PMRelease(pageFormat);
  pageFormat = nullptr;
  __ForgetObject(itsStripWidths);
  __ForgetObject(itsStripHeights);
  CObject::Dispose();
}

// A job left without a format is closed again, so that a failure leaves
// no job open.
Boolean CPrinter::OpenPrintMgr(Boolean alertOnFailure) {
  // Set even when the opening fails and not cleared by ClosePrintMgr: it records that a format has
  // been asked for, not that a job is open. GetPageInfo relies on this.
  printMgrOpened = true;
  OSStatus err = PMCreateSession(&printSession);
  if (!err) {
    // A format kept from an earlier job is validated against the new session, which preserves the
    // user's page setup; only without one is a default made.
    if (pageFormat) {
      err = PMSessionValidatePageFormat(printSession, pageFormat, nullptr);
    } else {
      err = PMCreatePageFormat(&pageFormat);
      if (!err) err = PMSessionDefaultPageFormat(printSession, pageFormat);
    }
    // A format that could not be validated or filled with defaults is dropped, so the next opening
    // starts from a new one.
    if (err && pageFormat) {
      PMRelease(pageFormat);
      pageFormat = nullptr;
    }
  }
  if (!err) return true;
  ClosePrintMgr();
  if (alertOnFailure) DoMyAlert(kNoPrintingAlert, 0);
  return false;
}

void CPrinter::ClosePrintMgr() {
  // A null session means there is nothing to close, so closing twice is harmless. DoPrint and
  // PrintDialogDone depend on that, as both close the same job. The page format is left alone for
  // the next job.
  if (!printSession) return;
  if (printSettings) PMRelease(printSettings);
  PMRelease(printSession);
  printSettings = nullptr;
  printSession = nullptr;
}

void CPrinter::GetPageInfo(Rect* paperRect, Rect* pageRect, int16_t* hRes, int16_t* vRes) {
  // Must be read before OpenPrintMgr sets the flag. Only the first query opens a job to obtain a
  // format; later ones read the kept format, and a job that was already open stays open.
  Boolean openedHere = !printMgrOpened;
  if (openedHere) OpenPrintMgr(true);
  PMRect paper{}, page{};
  *hRes = *vRes = 0;
  if (pageFormat && PMGetAdjustedPaperRect(pageFormat, &paper) == noErr &&
      PMGetAdjustedPageRect(pageFormat, &page) == noErr) {
    *hRes = *vRes = kResolution;
  } else {
    // One call may have succeeded before the other failed, so both rectangles are cleared
    // together.
    paper = page = PMRect{};
  }
  *paperRect = Truncated(paper);
  *pageRect = Truncated(page);
  if (openedHere) ClosePrintMgr();
}

Boolean CPrinter::DoPageSetup() {
  if (!OpenPrintMgr(true)) return false;
  Boolean accepted = false;
  if (PMSessionPageSetupDialog(printSession, pageFormat, &accepted) != noErr) {
    ClosePrintMgr();
    return false;
  }
  OSStatus released = PMRelease(printSession);
  printSession = nullptr;
  ReportError(released);
  // The old strips were sized for the former page, so they are emptied; HavePagination is false
  // until new ones are set.
  if (accepted) ResetPagination();
  return accepted;
}

// ---- Pagination ----

Boolean CPrinter::HavePagination() const {
  return itsStripWidths && itsStripHeights && itsStripWidths->GetNumItems() > 0 &&
         itsStripHeights->GetNumItems() > 0;
}

void CPrinter::ResetPagination() {
  itsStripWidths->DeleteAll();
  itsStripHeights->DeleteAll();
}

void CPrinter::SetStrips(int16_t columns, int16_t rows) {
  ResetPagination();
  Rect paper, page;
  int16_t hRes, vRes;
  GetPageInfo(&paper, &page, &hRes, &vRes);
  if (columns > 0) itsStripWidths->InsertValue(1, page.right - page.left, columns);
  if (rows > 0) itsStripHeights->InsertValue(1, page.bottom - page.top, rows);
}

// Only this column's width changes, so later breaks shift with it: with three columns of 500, a
// break at 450 for column 1 leaves the others at 950 and 1450. Set several breaks in ascending
// order.
void CPrinter::SetHorizPageBreak(int16_t vStripNum, int32_t position) {
  if (auto width = SizeEndingAt(itsStripWidths, vStripNum, position,
                                "(vStripNum >= 1) && (vStripNum <= itsStripWidths->GetNumItems() + 1)"))
    SetStripWidth(vStripNum, *width);
}

void CPrinter::SetVertPageBreak(int16_t hStripNum, int32_t position) {
  if (auto height = SizeEndingAt(itsStripHeights, hStripNum, position,
                                 "(hStripNum >= 1) && (hStripNum <= itsStripHeights->GetNumItems() + 1)"))
    SetStripHeight(hStripNum, *height);
}

void CPrinter::SetAllStripWidths(int16_t width) { SetAllSizes(itsStripWidths, width); }

void CPrinter::SetAllStripHeights(int16_t height) { SetAllSizes(itsStripHeights, height); }

void CPrinter::SetStripWidth(int16_t column, int16_t aStripWidth) {
  SetStripSize(itsStripWidths, column, aStripWidth, "aStripWidth > 0");
}

void CPrinter::SetStripHeight(int16_t row, int16_t aStripHeight) {
  SetStripSize(itsStripHeights, row, aStripHeight, "aStripHeight > 0");
}

void CPrinter::GetStripCount(int16_t* columns, int16_t* rows) const {
  *columns = itsStripWidths ? int16_t(itsStripWidths->GetNumItems()) : 0;
  *rows = itsStripHeights ? int16_t(itsStripHeights->GetNumItems()) : 0;
}

// A page outside the pagination answers the first piece.
void CPrinter::PageNumToStrips(int16_t pageNum, int16_t* row, int16_t* column) const {
  *row = *column = 1;
  if (!ASSERT_HOLDS(HavePagination())) return;
  int16_t hStrips, vStrips;
  GetStripCount(&hStrips, &vStrips);
  // A number below 1 keeps the first piece without an assertion; one beyond the grid asserts.
  if (!ASSERT_HOLDS(pageNum <= hStrips * vStrips) || pageNum < 1) return;
  // With 3 columns and 2 rows, page 4 is row 2, column 1 when numbered across (3 / 3 + 1, 3 % 3 +
  // 1), but row 2, column 2 when numbered down (3 / 2 + 1, 3 % 2 + 1).
  if (printDirection == kPrintAcross) {
    *row = int16_t((pageNum - 1) / hStrips + 1);
    *column = int16_t((pageNum - 1) % hStrips + 1);
  } else {
    *column = int16_t((pageNum - 1) / vStrips + 1);
    *row = int16_t((pageNum - 1) % vStrips + 1);
  }
}

// The start is the sum of the strips before the piece; for the first row or column the range 1 to
// 0 is empty. Both arrays must exist.
void CPrinter::GetPageStart(int16_t page, LongPt* start) const {
  int16_t row, column;
  PageNumToStrips(page, &row, &column);
  start->v = itsStripHeights->SumRange(1, row - 1);
  start->h = itsStripWidths->SumRange(1, column - 1);
}

void CPrinter::GetPageArea(int16_t page, LongRect* area) {
  int16_t row, column;
  PageNumToStrips(page, &row, &column);
  LongPt start;
  GetPageStart(page, &start);
  // Without strips there is no value to fetch, so the area comes out empty. With columns of 500
  // and 400, a page in column 2 spans 500 to 900 across.
  int32_t width = HavePagination() ? itsStripWidths->GetValue(column) : 0;
  int32_t height = HavePagination() ? itsStripHeights->GetValue(row) : 0;
  SetLongRect(area, start.h, start.v, start.h + width, start.v + height);
}

// ---- Printing ----

void CPrinter::DoPrint() {
  if (!OpenPrintMgr(true)) return;
  OSStatus err = PMCreatePrintSettings(&printSettings);
  if (!err) err = PMSessionDefaultPrintSettings(printSession, printSettings);
  if (err) {
    ClosePrintMgr();
    return;
  }
  TRY {
    itsDocument->Paginate();
    err = PMSetPageRange(printSettings, 1, 1);
    Boolean accepted = false;
    if (!err) err = PMSessionPrintDialog(printSession, printSettings, pageFormat, &accepted);
    if (!err) {
      // The document whose window this is may print through another
      // printer (AboutToPrintSubDirector).
      CList* directors = gApplication ? gApplication->itsDirectors : nullptr;
      for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i) {
        auto* doc = static_cast<CDirector*>(directors->NthItem(i));
        // The first document director found on the same window gets the answer, and the search
        // ends there.
        if (member(doc, CDocument) && doc->GetWindow() == itsDocument->GetWindow()) {
          static_cast<CDocument*>(doc)->itsPrinter->PrintDialogDone(accepted);
          break;
        }
      }
    }
  }
  CATCH(code) {
    // The job is closed before the failure travels on, whether or not PrintDialogDone has closed
    // it already.
    ClosePrintMgr();
    RERAISE;
  }
  ENDTRY
  ClosePrintMgr();
}

// A range wholly beyond the document's pages prints nothing.
void CPrinter::PrintDialogDone(Boolean accepted) {
  TRY {
    if (accepted) {
      ShowWatch();
      uint32_t first = 0, last = 0;
      OSStatus err = PMGetFirstPage(printSettings, &first);
      if (!err) err = PMGetLastPage(printSettings, &last);
      int16_t columns, rows;
      GetStripCount(&columns, &rows);
      if (first > last) std::swap(first, last);
      // The product is taken in 32 bits, as 300 by 200 strips would overflow 16. In a grid of 6
      // pages, 5 to 9 becomes 5 to 6, while 8 to 9 becomes 8 to 6 and is skipped below.
      last = std::min(last, uint32_t(columns) * uint32_t(rows));
      if (err)
        ReportError(err);
      else if (first <= last)
        PrintPageRange(ToPageNumber(first), ToPageNumber(last));
    }
  }
  CATCH(code) {
    ClosePrintMgr();
    RERAISE;
  }
  ENDTRY
  ClosePrintMgr();
}

void CPrinter::PrintPageRange(int16_t first, int16_t last) {
  OSStatus result = noErr;
  Boolean begun = false;
  GrafPtr saved = nullptr;
  // Each page is drawn in the job's own port, so the caller's port is kept here and put back after
  // every page and on a failure.
  GetPort(&saved);
  TRY {
    itsDocument->AboutToPrint(&first, &last);
    result = PMSessionBeginDocument(printSession, printSettings, pageFormat);
    begun = result == noErr;
    for (int16_t page = first; result == noErr && page <= last; ++page) {
      if ((result = PMSessionBeginPage(printSession, pageFormat, nullptr))) break;
      void* port = nullptr;
      if ((result = PMSessionGetGraphicsContext(printSession, kPMGraphicsContextQuickDraw, &port))) break;
      SetPort(static_cast<GrafPtr>(port));
      itsDocument->PrintPageOfDoc(page);
      result = PMSessionEndPage(printSession);
      SetPort(saved);
    }
  }
  // Only a document that was begun may be ended; DonePrinting is called either way, even when
  // AboutToPrint itself raised.
  CATCH(code) {
    SetPort(saved);
    if (begun) PMSessionEndDocument(printSession);
    itsDocument->DonePrinting();
    RERAISE;
  }
  ENDTRY
  if (begun) {
    OSStatus ended = PMSessionEndDocument(printSession);
    result = ended ? ended : PMSessionError(printSession);
  }
  itsDocument->DonePrinting();
  // Raised last, so the document has had DonePrinting first. A job that never began still carries
  // the error of PMSessionBeginDocument here.
  if (result) Failure(int16_t(result), 0);
}
