// The printer: numbering pieces into pages, page breaks in 32 bits, the
// page count, page setup, and documents printed into PDF files whose pages
// are read back.
#include <filesystem>

#include "DocTestSupport.h"
#include "PdfTestSupport.h"
#include "foundation/CRunArray.h"
#include "foundation/Failure.h"
#include "framework/CPrinter.h"
#include "toolbox/printing/PrintDialogs.h"

namespace {

namespace fs = std::filesystem;

// A Letter page is 612 x 792 points; 36 points of margin in each direction leave 576 x 756.
constexpr int16_t kPageWidth = 576;  // US Letter less the margins
constexpr int16_t kPageHeight = 756;
// The last bar starts at 17 * 40 = 680 and is 20 high, so each bar fits within a page; page 18
// shows bar 1 again.
constexpr int kBarsPerPage = 17;     // bars at 40, 80, ... 680

// Content of columns x rows pages; page p, numbered down each column,
// shows the bar of test page (p - 1) % 17 + 1 (see PdfTestSupport.h).
class BarPanorama : public CPanorama {
  DECLARE_CLASS(BarPanorama)

 public:
  int32_t columns = 1, rows = 1;
  // Every Draw call counts, whatever caused it, so failOnPage names a page only while printing is
  // the first thing to draw the pane.
  int32_t printed = 0;
  int32_t failOnPage = 0;  // the Draw call that fails with -108; 0 none
  int32_t donePrinting = 0;

  void DonePrinting() override {
    ++donePrinting;
    CPanorama::DonePrinting();
  }
  void Draw(const Rect* area) override {
    if (++printed == failOnPage) Failure(memFullErr, 0);
    for (int32_t c = 0; c < columns; ++c)
      for (int32_t r = 0; r < rows; ++r) {
        // With 2 columns and 3 rows, the top piece of the second column gives (1 * 3 + 0) % 17 + 1
        // = 4, its number when counting down the columns.
        int32_t bar = (c * rows + r) % kBarsPerPage + 1;
        // In a single column, row 43 already puts its bar at 43 * 756 + 400 = 32908, past 16 bits,
        // so positions stay 32-bit until FrameToQDR. Cutting by the area then leaves out the bars
        // of other pages.
        int32_t top = r * kPageHeight + 40 * bar, left = c * kPageWidth;
        LongRect content{top, left + 50, top + 20, left + 250};
        Rect qd, shown;
        FrameToQDR(&content, &qd);
        if (SectRect(&qd, area, &shown)) PaintRect(&shown);
      }
  }
};
REGISTER_CLASS(BarPanorama, CPanorama);

// top, left, bottom, right
std::vector<int32_t> Edges(const LongRect& r) { return {r.top, r.left, r.bottom, r.right}; }

class PrinterTest : public DocTest {
 protected:
  std::string documents;

  void SetUp() override {
    DocTest::SetUp();
    documents = dir.Path("Documents");
    fs::create_directories(documents);
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  }
  void TearDown() override {
    // The responders are globals and would otherwise still answer in the next test.
    gPrintResponder = nullptr;
    gPageSetupResponder = nullptr;
    unsetenv("XDG_DOCUMENTS_DIR");
    DocTest::TearDown();
  }

  // A printable document whose main pane holds columns x rows pages.
  TextDoc* BarDoc(int32_t columns, int32_t rows, BarPanorama** pane) {
    TextDoc* doc = NewTextDoc("", true);
    auto* p = new BarPanorama;
    p->IPanorama(doc->GetWindow(), doc, 300, 200, 0, 0, sizElastic, sizElastic);
    // Sixty rows of 756 points make 45360, more than 16-bit coordinates reach.
    p->UseLongCoordinates(true);
    p->columns = columns;
    p->rows = rows;
    // Just short of the last strip's end: the panorama adds one strip.
    LongRect bounds{0, 0, rows * kPageHeight - 1, columns * kPageWidth - 1};
    p->SetBounds(&bounds);
    // Page counts and printing work on the main pane, and the window title set below gives the
    // file name that Pdf() expects.
    doc->itsMainPane = p;
    doc->GetWindow()->SetTitle(PStr("Bars"));
    doc->GetWindow()->Select();  // the PDF is named after the front window
    if (pane) *pane = p;
    return doc;
  }
  void Answer(bool accept, uint32_t first = 0, uint32_t last = 0) {
    // A first page of 0 asks for all pages. The responder holds copies of the arguments and stays
    // in force until the next Answer or TearDown.
    gPrintResponder = [=](PrintChoice* choice) {
      choice->allPages = first == 0;
      choice->firstPage = first;
      choice->lastPage = last;
      return accept;
    };
  }
  std::string Pdf() const { return documents + "/Bars.pdf"; }
};

TEST_F(PrinterTest, PagesRunDownColumnsOrAlongRows) {
  TextDoc* doc = NewTextDoc("", true);
  CPrinter* printer = doc->itsPrinter;
  EXPECT_EQ(doc->pageWidth, kPageWidth);
  EXPECT_EQ(doc->pageHeight, kPageHeight);
  // Three columns and two rows. Counting down, page 3 is past the two rows of column 1 and opens
  // column 2; counting across, page 4 opens row 2.
  printer->SetStrips(3, 2);
  struct Case {
    tPrintDirection direction;
    int16_t page, row, column;
  };
  const Case cases[] = {
      {kPrintDown, 1, 1, 1},   {kPrintDown, 2, 2, 1},   {kPrintDown, 3, 1, 2},
      {kPrintDown, 6, 2, 3},   {kPrintAcross, 1, 1, 1}, {kPrintAcross, 3, 1, 3},
      {kPrintAcross, 4, 2, 1}, {kPrintAcross, 6, 2, 3},
  };
  for (const Case& c : cases) {
    printer->SetPrintDir(c.direction);
    int16_t row = 0, column = 0;
    printer->PageNumToStrips(c.page, &row, &column);
    EXPECT_EQ(row, c.row) << c.direction << " page " << c.page;
    EXPECT_EQ(column, c.column) << c.direction << " page " << c.page;
  }
  LongRect area;
  printer->GetPageArea(6, &area);
  EXPECT_EQ(Edges(area), (std::vector<int32_t>{kPageHeight, 2 * kPageWidth, 2 * kPageHeight, 3 * kPageWidth}));

  // A page beyond the pagination is refused by an assertion.
  int16_t row, column;
  printer->PageNumToStrips(7, &row, &column);
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 253);
  EXPECT_EQ(ScriptedAlerts::log[0].params[0], "pageNum <= hStrips * vStrips");
}

TEST_F(PrinterTest, PageBreaksAreSumsIn32Bits) {
  TextDoc* doc = NewTextDoc("", true);
  CPrinter* printer = doc->itsPrinter;
  // Breaks are given as positions but kept as sizes: a second break at 900 after one at 500 stores
  // a width of 400 and adds the column.
  printer->SetStrips(1, 1);
  printer->SetHorizPageBreak(1, 500);
  printer->SetHorizPageBreak(2, 900);
  int16_t columns, rows;
  printer->GetStripCount(&columns, &rows);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(printer->itsStripWidths->GetValue(1), 500);
  EXPECT_EQ(printer->itsStripWidths->GetValue(2), 400);

  // Rows of 700 points down past 32767: every page starts where it should.
  for (int16_t row = 1; row <= 60; ++row) printer->SetVertPageBreak(row, int32_t(row) * 700);
  LongRect area;
  printer->GetPageArea(2 * 60, &area);  // the last row of the second column
  EXPECT_EQ(Edges(area), (std::vector<int32_t>{59 * 700, 500, 60 * 700, 900}));
  // Row 61 is added here, so page 61 is now the last of the first column and no longer the first
  // of the second. Its height of 30000 fits 16 bits, while its end at 72000 does not.
  printer->SetVertPageBreak(61, 60 * 700 + 30000);
  printer->GetPageArea(61, &area);
  EXPECT_EQ(area.top, 60 * 700);
  EXPECT_EQ(area.bottom, 60 * 700 + 30000);
  EXPECT_TRUE(ScriptedAlerts::log.empty());

  printer->SetHorizPageBreak(4, 2000);  // two past the last column
  printer->SetStripHeight(1, 0);
  ASSERT_EQ(ScriptedAlerts::log.size(), 2u);
  EXPECT_EQ(ScriptedAlerts::log[0].params[0],
            "(vStripNum >= 1) && (vStripNum <= itsStripWidths->GetNumItems() + 1)");
  EXPECT_EQ(ScriptedAlerts::log[1].params[0], "aStripHeight > 0");
  printer->GetStripCount(&columns, &rows);
  EXPECT_EQ(columns, 2);
}

TEST_F(PrinterTest, PageCountsPaginateLazilyUpTo999) {
  TextDoc* plain = NewTextDoc("");
  EXPECT_EQ(plain->itsPrinter, nullptr);
  EXPECT_EQ(plain->PageCount(), 0);
  EXPECT_EQ(plain->pageWidth, 576);
  EXPECT_EQ(plain->pageHeight, 720);

  TextDoc* doc = BarDoc(2, 3, nullptr);
  EXPECT_FALSE(doc->itsPrinter->HavePagination());
  EXPECT_EQ(doc->PageCount(), 6);

  // 1000 strips by 1 is one page over the limit, and PageCount fails instead of returning a
  // number.
  doc->itsPrinter->SetStrips(1000, 1);
  int16_t failed = 0;
  TRY { doc->PageCount(); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, -4);

  // An accepted page setup drops the pagination; the next count takes the
  // new page size.
  gPageSetupResponder = [](PageSetupChoice* choice) {
    choice->landscape = true;
    return true;
  };
  EXPECT_TRUE(doc->itsPrinter->DoPageSetup());
  EXPECT_FALSE(doc->itsPrinter->HavePagination());
  EXPECT_EQ(doc->itsPrinter->printSession, nullptr);
  // Two columns of 756 cover the width of 1151; three rows of 576 reach only 1728, so the height
  // of 2267 takes four.
  EXPECT_EQ(doc->PageCount(), 2 * 4);  // 1151 x 2267 on 756 x 576 pages
  EXPECT_EQ(doc->pageWidth, 792 - 36);
}

TEST_F(PrinterTest, DocumentPrintsItsPagesInOrder) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler's tools are missing";
  TextDoc* doc = BarDoc(2, 3, nullptr);
  Answer(true);
  doc->DoCommand(9);
  EXPECT_EQ(doc->itsPrinter->printSession, nullptr);
  ASSERT_EQ(PdfInfoNumber(Pdf(), "Pages"), 6);
  for (int page = 1; page <= 6; ++page) EXPECT_EQ(PrintedPageNumber(Pdf(), page), uint32_t(page)) << page;
}

// Content taller than 32767 points prints each page's own piece.
TEST_F(PrinterTest, TallContentPrintsTheRightPages) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler's tools are missing";
  BarPanorama* pane = nullptr;
  TextDoc* doc = BarDoc(1, 60, &pane);
  EXPECT_EQ(doc->PageCount(), 60);
  // Page 44 starts at 43 * 756 = 32508 and ends at 33264, so the range straddles 32767. The three
  // PDF pages must show bars 10, 11 and 12, from 43 % 17 + 1 = 10 on.
  Answer(true, 46, 44);  // given backwards
  doc->DoCommand(9);
  ASSERT_EQ(PdfInfoNumber(Pdf(), "Pages"), 3);
  for (int page = 1; page <= 3; ++page)
    EXPECT_EQ(PrintedPageNumber(Pdf(), page), uint32_t((43 + page - 1) % kBarsPerPage + 1)) << page;
}

TEST_F(PrinterTest, RangesLimitedCancelPrintsNone) {
  TextDoc* doc = BarDoc(1, 4, nullptr);
  Answer(false);
  doc->DoCommand(9);
  EXPECT_EQ(doc->itsPrinter->printSession, nullptr);
  EXPECT_FALSE(fs::exists(Pdf()));

  struct Case {
    uint32_t first, last;
    int pages;
  };
  // Four pages exist: 2 to 99 is cut to 2 to 4, and 7 to 9 lies wholly past the end, so no file is
  // made.
  const Case cases[] = {{2, 99, 3}, {7, 9, 0}, {3, 3, 1}};
  for (const Case& c : cases) {
    // A file left by the previous case would hide that a case printed nothing.
    fs::remove(Pdf());
    Answer(true, c.first, c.last);
    doc->DoCommand(9);
    EXPECT_EQ(doc->itsPrinter->printSession, nullptr);
    if (c.pages == 0) {
      EXPECT_FALSE(fs::exists(Pdf())) << c.first;
    } else if (HaveTool("pdfinfo")) {
      EXPECT_EQ(PdfInfoNumber(Pdf(), "Pages"), c.pages) << c.first;
    }
  }
}

TEST_F(PrinterTest, AFailedPageEndsTheDocumentOnce) {
  BarPanorama* pane = nullptr;
  TextDoc* doc = BarDoc(1, 4, &pane);
  // Page 1 is drawn and page 2 raises the error, which must still reach the caller after a single
  // DonePrinting and leave no partial PDF.
  pane->failOnPage = 2;
  Answer(true);
  int16_t failed = 0;
  TRY { doc->DoCommand(9); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, memFullErr);
  EXPECT_EQ(pane->donePrinting, 1);
  EXPECT_FALSE(pane->printing);
  EXPECT_EQ(doc->itsPrinter->printSession, nullptr);
  EXPECT_FALSE(fs::exists(Pdf()));

  // Another director's pane prints through this document for a while.
  BarPanorama* other = nullptr;
  BarDoc(1, 1, &other);
  CPrinter* own = doc->itsPrinter;
  // With no printer given, the document keeps its own and only the main pane is swapped; the saved
  // fields are null again once the pane is back.
  doc->AboutToPrintSubDirector(other, nullptr);
  EXPECT_EQ(doc->itsMainPane, other);
  EXPECT_EQ(doc->itsPrinter, own);
  doc->DonePrintingSubDirector();
  EXPECT_EQ(doc->itsMainPane, pane);
  EXPECT_EQ(doc->savedMainPane, nullptr);
  EXPECT_EQ(doc->savedPrinter, nullptr);
}

TEST_F(PrinterTest, NoPrintingSystemShowsAlert250) {
  TextDoc* doc = BarDoc(1, 1, nullptr);
  CPrinter* printer = doc->itsPrinter;
  PMPageFormat stale;
  ASSERT_EQ(PMCreatePageFormat(&stale), noErr);
  ASSERT_EQ(PMRelease(stale), noErr);
  for (int32_t command : {8, 9}) {
    ScriptedAlerts::log.clear();
    // The first pass releases the document's real format. The failed command leaves the field
    // null, so the second pass has nothing to release here.
    if (printer->pageFormat) PMRelease(printer->pageFormat);
    printer->pageFormat = stale;  // refused by every job
    doc->DoCommand(command);
    ASSERT_EQ(ScriptedAlerts::log.size(), 1u) << command;
    EXPECT_EQ(ScriptedAlerts::log[0].alertID, 250);
    EXPECT_EQ(printer->printSession, nullptr);
    EXPECT_EQ(printer->pageFormat, nullptr);
  }
  EXPECT_FALSE(fs::exists(Pdf()));
}

}  // namespace
