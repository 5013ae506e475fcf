/*
 * Runs print jobs from page format and settings through to the finished PDF, and drives the two
 * print dialogs, all on a headless host. Responder functions stand in for the dialogs in the
 * session tests, while the window tests open the real windows and feed them queued clicks and
 * keys. PrintRun owns the session objects and repeats the page loop of a program; the pages it
 * draws carry a bar whose height on the page tells their number, so the PDF can be read back with
 * poppler's tools. Tests that need a missing tool are skipped from that point on. Output goes to a
 * temporary Documents folder, whose listing shows leftover files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DisplayTest.h"
#include "FileTestSupport.h"
#include "PdfTestSupport.h"
#include "TestSupport.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/printing/PageSetupWindow.h"
#include "toolbox/printing/PrintDialogs.h"
#include "toolbox/printing/PrintWindow.h"
#include "toolbox/printing/Printing.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/windows/Windows.h"

namespace fs = std::filesystem;

namespace {

// The files of a folder, by name.
std::vector<std::string> Files(const std::string& folder) {
  // A missing folder counts as empty. The names are sorted because directory iteration has no
  // fixed order, and tests compare the whole list.
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Page n of a test document: a black bar 20 points high at v = 40n, and its
// number as text.
void DrawTestPage(uint32_t n) {
  // Page 2 gets its bar from v = 80 to 100 and its label's baseline at 96. As the bar moves with
  // n, a swapped, repeated or blank page can be told apart.
  Rect bar{int16_t(40 * n), 50, int16_t(40 * n + 20), 250};
  PaintRect(&bar);
  TextFont(kFontIDSans);
  MoveTo(300, int16_t(40 * n + 16));
  std::string label = "Page " + std::to_string(n);
  DrawText(label.data(), 0, int16_t(label.size()));
}

// A session with a page format and print settings, all with the defaults,
// released at the end.
struct PrintRun {
  PMPrintSession session = nullptr;
  PMPageFormat format = nullptr;
  PMPrintSettings settings = nullptr;

  PrintRun() {
    EXPECT_EQ(PMCreateSession(&session), noErr);
    EXPECT_EQ(PMCreatePageFormat(&format), noErr);
    EXPECT_EQ(PMSessionDefaultPageFormat(session, format), noErr);
    EXPECT_EQ(PMCreatePrintSettings(&settings), noErr);
    EXPECT_EQ(PMSessionDefaultPrintSettings(session, settings), noErr);
  }
  // The three objects are released in the reverse order of their making. Each release must
  // succeed, so a test must not release any of them itself.
  ~PrintRun() {
    EXPECT_EQ(PMRelease(settings), noErr);
    EXPECT_EQ(PMRelease(format), noErr);
    EXPECT_EQ(PMRelease(session), noErr);
  }
  // A copy would hold the same three references, and its destructor would release them a second
  // time.
  PrintRun(const PrintRun&) = delete;
  PrintRun& operator=(const PrintRun&) = delete;

  // The page loop as the framework runs it: the chosen pages, the last
  // lowered to the document's page count, each drawn into its page's port;
  // the end-of-document error, else the session's.
  OSStatus PrintPages(uint32_t pageCount) {
    uint32_t first = 0, last = 0;
    EXPECT_EQ(PMGetFirstPage(settings, &first), noErr);
    EXPECT_EQ(PMGetLastPage(settings, &last), noErr);
    // A last page of 99 in a four-page document becomes 4, and so does the value that means all
    // pages. If the first page is beyond the end, the loop draws nothing.
    if (last > pageCount) last = pageCount;
    OSStatus err = PMSessionBeginDocument(session, settings, format);
    for (uint32_t page = first; !err && page <= last; ++page) {
      GrafPtr saved;
      GetPort(&saved);
      // Leaving here or at the next check is harmless to the current port, since SetPort has not
      // been called yet for this page.
      if ((err = PMSessionBeginPage(session, format, nullptr))) break;
      void* port = nullptr;
      if ((err = PMSessionGetGraphicsContext(session, kPMGraphicsContextQuickDraw, &port))) break;
      SetPort(static_cast<GrafPtr>(port));
      DrawTestPage(page);
      err = PMSessionEndPage(session);
      // The caller's port comes back even when ending the page failed; the loop condition then
      // stops on the error.
      SetPort(saved);
    }
    // The document is ended even after a failed begin or page. The loop's own error is not
    // returned directly: it reaches the caller through this call's result or the session's stored
    // error.
    OSStatus end = PMSessionEndDocument(session);
    return end ? end : PMSessionError(session);
  }

  // The Print dialog with the range 1 to 1 proposed, as the framework asks
  // for it; then the pages when the user accepted. False when cancelled.
  bool Print(uint32_t pageCount, OSStatus* result) {
    EXPECT_EQ(PMSetPageRange(settings, 1, 1), noErr);
    Boolean accepted = false;
    EXPECT_EQ(PMSessionPrintDialog(session, settings, format, &accepted), noErr);
    // On cancel the result is left untouched, so a caller can preset a value and see that no page
    // loop ran.
    if (accepted) *result = PrintPages(pageCount);
    return accepted;
  }
};

class PrintingTest : public testing::Test {
 protected:
  HeadlessHost host{640, 480};
  std::string documents;
  std::vector<PrintChoice> shown;  // what the Print dialog started from, each time

  void SetUp() override {
    SetHost(&host);
    documents = TestTempDir() + "/Documents";
    fs::create_directories(documents);
    // The default destination is taken from this variable, so files land in the test's folder and
    // not in the user's own.
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  }
  void TearDown() override {
    // The responders are globals, and the one set by Answer holds a pointer to this fixture, so
    // they must be cleared before the fixture goes away.
    gPrintResponder = nullptr;
    gPageSetupResponder = nullptr;
    unsetenv("XDG_DOCUMENTS_DIR");
    // A window still open here fails the test. The check comes before the host is taken away.
    EXPECT_EQ(GetWindowList(), nullptr);
    SetHost(nullptr);
  }

  // The Print dialog answers with this choice of pages (first 0: all).
  void Answer(bool accept, uint32_t first = 0, uint32_t last = 0, uint32_t copies = 1) {
    // The arguments are captured by value, as the responder runs long after Answer has returned,
    // and possibly several times.
    gPrintResponder = [=, this](PrintChoice* choice) {
      // Recorded before the changes below, so the entry holds what the program proposed and not
      // the answer.
      shown.push_back(*choice);
      choice->allPages = first == 0;
      choice->firstPage = first;
      choice->lastPage = last;
      choice->copies = copies;
      // The choice has been changed even when the answer is a refusal, which lets a test see that
      // a cancelled dialog's edits are dropped.
      return accept;
    };
  }

  std::string Document(const char* name) const { return documents + "/" + name; }
};

TEST_F(PrintingTest, PageFormatsGiveThePaperAndThePrintableArea) {
  PrintRun run;
  PMRect paper, page;
  ASSERT_EQ(PMGetAdjustedPaperRect(run.format, &paper), noErr);
  ASSERT_EQ(PMGetAdjustedPageRect(run.format, &page), noErr);
  // US Letter with 18-point margins, relative to the page's top-left.
  EXPECT_EQ(paper.top, -18);
  EXPECT_EQ(paper.left, -18);
  // Letter is 612 by 792 points: 792 - 18 = 774 and 612 - 18 = 594 for the paper, and with both
  // margins off, 756 and 576 for the page.
  EXPECT_EQ(paper.bottom, 774);
  EXPECT_EQ(paper.right, 594);
  EXPECT_EQ(page.top, 0);
  EXPECT_EQ(page.bottom, 756);
  EXPECT_EQ(page.right, 576);

  gPageSetupResponder = [](PageSetupChoice* choice) {
    EXPECT_EQ(choice->paper, Paper::kLetter);
    choice->paper = Paper::kA4;
    choice->landscape = true;
    return true;
  };
  Boolean accepted = false;
  ASSERT_EQ(PMSessionPageSetupDialog(run.session, run.format, &accepted), noErr);
  EXPECT_TRUE(accepted);
  // Starts as true so that the check below proves the call wrote false.
  Boolean changed = true;
  EXPECT_EQ(PMSessionValidatePageFormat(run.session, run.format, &changed), noErr);
  EXPECT_FALSE(changed);
  PMGetAdjustedPageRect(run.format, &page);
  // A4 on its side is 842 wide and 595 high; less two margins of 18 that gives 806 by 559.
  EXPECT_EQ(page.right, 842 - 36);
  EXPECT_EQ(page.bottom, 595 - 36);

  // A cancelled page setup keeps the format.
  gPageSetupResponder = [](PageSetupChoice* choice) {
    // The responder edits the choice and then refuses. Had the edit been kept, the page would be
    // 559 wide and not 806.
    choice->landscape = false;
    return false;
  };
  ASSERT_EQ(PMSessionPageSetupDialog(run.session, run.format, &accepted), noErr);
  EXPECT_FALSE(accepted);
  PMGetAdjustedPageRect(run.format, &page);
  EXPECT_EQ(page.right, 842 - 36);
}

TEST_F(PrintingTest, SettingsRefuseBadValuesAndObjectsTheirMisuse) {
  PrintRun run;
  struct Case {
    const char* what;
    // The calls are stored and run later in the loop, so a failure can be reported with the name
    // of its case.
    std::function<OSStatus()> call;
    OSStatus expected;
  };
  const Case cases[] = {
      {"range from 0", [&] { return PMSetPageRange(run.settings, 0, 3); }, kPMValueOutOfRange},
      {"range ending first", [&] { return PMSetPageRange(run.settings, 4, 3); }, kPMValueOutOfRange},
      {"first page 0", [&] { return PMSetFirstPage(run.settings, 0); }, kPMValueOutOfRange},
      {"last page 0", [&] { return PMSetLastPage(run.settings, 0); }, kPMValueOutOfRange},
      {"no copies", [&] { return PMSetCopies(run.settings, 0); }, kPMValueOutOfRange},
      {"settings as a format", [&] { return PMGetAdjustedPageRect(PMPageFormat(run.settings), nullptr); },
       kPMInvalidParameter},
      {"releasing nothing", [] { return PMRelease(nullptr); }, kPMInvalidParameter},
      {"page outside a document", [&] { return PMSessionBeginPage(run.session, run.format, nullptr); },
       kPMOutOfScope},
      {"port outside a page",
       [&] {
         void* port;
         return PMSessionGetGraphicsContext(run.session, nullptr, &port);
       },
       kPMOutOfScope},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  // Misuse of the session is its error; the document was never begun.
  EXPECT_EQ(PMSessionError(run.session), kPMOutOfScope);
  EXPECT_EQ(PMSessionEndDocument(run.session), kPMOutOfScope);

  uint32_t first = 0, last = 0, copies = 0;
  // After the refused values above, valid ones must still be taken and read back unchanged.
  EXPECT_EQ(PMSetFirstPage(run.settings, 2), noErr);
  EXPECT_EQ(PMSetLastPage(run.settings, 7), noErr);
  EXPECT_EQ(PMSetCopies(run.settings, 3), noErr);
  PMGetFirstPage(run.settings, &first);
  PMGetLastPage(run.settings, &last);
  PMGetCopies(run.settings, &copies);
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(last, 7u);
  EXPECT_EQ(copies, 3u);

  PMPageFormat spare;
  // The second release is given a handle that is no longer live and must answer with an error.
  // PrintRun's destructor depends on the same rule to notice a test that released its objects.
  ASSERT_EQ(PMCreatePageFormat(&spare), noErr);
  EXPECT_EQ(PMRelease(spare), noErr);
  EXPECT_EQ(PMRelease(spare), kPMInvalidParameter);  // already gone
}

TEST_F(PrintingTest, ATwoPageDocumentBecomesATwoPagePdf) {
  PrintRun run;
  const std::string pdf = Document("Two pages.pdf");
  ASSERT_EQ(PMSetDestinationPath(run.settings, pdf.c_str()), noErr);
  Answer(true);
  // Neither noErr nor a value the page loop should give, so a result that was never written shows
  // up.
  OSStatus result = -1;
  ASSERT_TRUE(run.Print(2, &result));
  EXPECT_EQ(result, noErr);
  // Checked before the tools are looked for, so this part runs on machines without poppler too.
  EXPECT_EQ(Files(documents), std::vector<std::string>{"Two pages.pdf"});  // no temporary file left
  if (!HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo is missing: the PDF was not checked";
  EXPECT_EQ(PdfInfoNumber(pdf, "Pages"), 2);
  EXPECT_NE(Output("pdfinfo " + Quoted(pdf)).find("612 x 792 pts"), std::string::npos);
  if (!HaveTool("pdftoppm") || !HaveTool("pdfimages")) GTEST_SKIP() << "poppler's tools are missing";
  EXPECT_EQ(PrintedPageNumber(pdf, 1), 1u);
  EXPECT_EQ(PrintedPageNumber(pdf, 2), 2u);
  // Each page is one image of four pixels per point.
  std::string images = Output("pdfimages -list " + Quoted(pdf));
  // Letter at four pixels per point: 612 * 4 = 2448 across and 792 * 4 = 3168 down, margins
  // included.
  EXPECT_NE(images.find(" 2448  3168 "), std::string::npos) << images;
}

TEST_F(PrintingTest, PagesHaveTheSizeOfTheChosenPaper) {
  gPageSetupResponder = [](PageSetupChoice* choice) {
    choice->paper = Paper::kA4;
    choice->landscape = true;
    return true;
  };
  PrintRun run;
  Boolean accepted = false;
  ASSERT_EQ(PMSessionPageSetupDialog(run.session, run.format, &accepted), noErr);
  const std::string pdf = Document("wide.pdf");
  PMSetDestinationPath(run.settings, pdf.c_str());
  ASSERT_EQ(PMSessionBeginDocument(run.session, run.settings, run.format), noErr);
  ASSERT_EQ(PMSessionBeginPage(run.session, run.format, nullptr), noErr);
  void* port = nullptr;
  // A null context type is accepted here and gives a QuickDraw port, as the named constant does in
  // PrintPages.
  ASSERT_EQ(PMSessionGetGraphicsContext(run.session, nullptr, &port), noErr);
  Rect portRect;
  GetPortBounds(static_cast<GrafPtr>(port), &portRect);
  // The origin is the printable area's corner, so the port starts at -18 and ends at 577 down and
  // 824 across, covering the whole 595 by 842 sheet.
  EXPECT_EQ(portRect, (Rect{-18, -18, 595 - 18, 842 - 18}));
  ASSERT_EQ(PMSessionEndPage(run.session), noErr);
  ASSERT_EQ(PMSessionEndDocument(run.session), noErr);
  if (!HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo is missing: the PDF was not checked";
  EXPECT_NE(Output("pdfinfo " + Quoted(pdf)).find("842 x 595 pts"), std::string::npos);
}

TEST_F(PrintingTest, OnlyTheChosenPagesArePrinted) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm")) GTEST_SKIP() << "poppler's tools are missing";
  struct Case {
    uint32_t first, last, copies;
    std::vector<uint32_t> printed;
  };
  // The ranges are for a four-page document. PrintPages draws a range once and knows nothing of
  // copies, so the repeat in the last row, 1, 2, 1, 2, has to come from the printing code.
  const Case cases[] = {
      {2, 3, 1, {2, 3}},
      {3, 99, 1, {3, 4}},  // lowered to the document's end
      {0, 0, 1, {1, 2, 3, 4}},
      {1, 2, 2, {1, 2, 1, 2}},  // copies one after the other
  };
  for (const Case& c : cases) {
    // A new run for each case, so that the range and copies of the one before don't carry over.
    PrintRun run;
    const std::string pdf = Document("range.pdf");
    // All cases write to the same name; removing the file first makes sure the pages counted
    // belong to this case.
    fs::remove(pdf);
    PMSetDestinationPath(run.settings, pdf.c_str());
    Answer(true, c.first, c.last, c.copies);
    OSStatus result = -1;
    ASSERT_TRUE(run.Print(4, &result));
    ASSERT_EQ(result, noErr) << c.first << "-" << c.last;
    ASSERT_EQ(PdfInfoNumber(pdf, "Pages"), int(c.printed.size())) << c.first << "-" << c.last;
    for (size_t i = 0; i < c.printed.size(); ++i)
      EXPECT_EQ(PrintedPageNumber(pdf, int(i + 1)), c.printed[i]) << c.first << "-" << c.last << " page " << i;
  }
}

TEST_F(PrintingTest, TheProgramsRangeIsWhereTheDialogStartsNotALimit) {
  PrintRun run;
  // Two pairs of numbers are kept apart here. The range 3 to 5 fills the dialog's fields, with all
  // pages still selected, and the answer 7 to 9 becomes the first and last page. The range reads
  // back as 3 to 5 afterwards, even though the answer lies outside it.
  ASSERT_EQ(PMSetPageRange(run.settings, 3, 5), noErr);
  Answer(true, 7, 9);
  Boolean accepted = false;
  ASSERT_EQ(PMSessionPrintDialog(run.session, run.settings, run.format, &accepted), noErr);
  ASSERT_TRUE(accepted);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].allPages);
  EXPECT_EQ(shown[0].firstPage, 3u);
  EXPECT_EQ(shown[0].lastPage, 5u);
  uint32_t first, last, min, max;
  PMGetFirstPage(run.settings, &first);
  PMGetLastPage(run.settings, &last);
  PMGetPageRange(run.settings, &min, &max);
  EXPECT_EQ(first, 7u);
  EXPECT_EQ(last, 9u);
  EXPECT_EQ(min, 3u);
  EXPECT_EQ(max, 5u);

  // Choosing all pages; the next dialog starts from that.
  Answer(true);
  // The responder answers with all pages and zeros for the first and last; the settings turn that
  // into 1 and kPMPrintAllPages, not 0 and 0.
  ASSERT_EQ(PMSessionPrintDialog(run.session, run.settings, run.format, &accepted), noErr);
  PMGetFirstPage(run.settings, &first);
  PMGetLastPage(run.settings, &last);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(last, kPMPrintAllPages);
  ASSERT_EQ(PMSessionPrintDialog(run.session, run.settings, run.format, &accepted), noErr);
  EXPECT_TRUE(shown.back().allPages);
}

TEST_F(PrintingTest, CancellingPrintsNothingAndChangesNothing) {
  PrintRun run;
  Answer(false, 2, 2, 5);
  OSStatus result = 1;
  EXPECT_FALSE(run.Print(3, &result));
  EXPECT_EQ(result, 1);  // no page loop
  EXPECT_EQ(PMSessionError(run.session), noErr);
  // None of the responder's 2, 2 and 5 may appear here. The range 1 to 1 that Print proposes
  // doesn't set the last page either, so it still means all pages.
  uint32_t first, last, copies;
  PMGetFirstPage(run.settings, &first);
  PMGetLastPage(run.settings, &last);
  PMGetCopies(run.settings, &copies);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(last, kPMPrintAllPages);
  EXPECT_EQ(copies, 1u);
  EXPECT_TRUE(Files(documents).empty());
}

TEST_F(PrintingTest, TheDefaultFileIsNamedAfterTheFrontWindowAndNeverReplacesOne) {
  Rect bounds{60, 40, 200, 300};
  WindowRef window = NewCWindow(nullptr, &bounds, PStr("Game 1/2"), true, documentProc, kFirstWindowOfClass, true,
                                nullptr);
  ASSERT_NE(window, nullptr);
  // The slash in the window's title can't be part of a file name and becomes a colon. This file
  // already has the resulting name, so both runs below must find another.
  WriteFileBytes(Document("Game 1:2.pdf"), "mine");
  for (int i = 0; i < 2; ++i) {
    PrintRun run;
    Answer(true);
    OSStatus result = -1;
    ASSERT_TRUE(run.Print(1, &result));
    EXPECT_EQ(result, noErr);
    // The dialog is offered the plain name both times, though it is taken; the number is added
    // later, when the file is written.
    EXPECT_EQ(shown.back().destination, Document("Game 1:2.pdf"));
  }
  DisposeWindow(window);
  // A space sorts before a full stop, so the numbered names come ahead of the plain one.
  EXPECT_EQ(Files(documents), (std::vector<std::string>{"Game 1:2 2.pdf", "Game 1:2 3.pdf", "Game 1:2.pdf"}));
  EXPECT_EQ(ReadFileBytes(Document("Game 1:2.pdf")), "mine");

  // Without a window and without a dialog.
  PrintRun run;
  EXPECT_EQ(run.PrintPages(1), noErr);
  EXPECT_TRUE(PathExists(Document("Untitled.pdf")));
}

TEST_F(PrintingTest, ErrorsAreReportedAndLeaveNoFile) {
  // Serves twice: as the file that one case wrongly uses as a folder, and as the sole entry that
  // may be in Documents after each case.
  WriteFileBytes(Document("plain file"), "");
  struct Case {
    const char* what;
    std::string destination;
    int failWriteAfter;  // -1: none
    OSStatus expected;
  };
  const Case cases[] = {
      {"folder missing", Document("missing/out.pdf"), -1, fnfErr},
      {"folder is a file", Document("plain file/out.pdf"), -1, dirNFErr},
      {"disk full while writing", Document("full.pdf"), 0, dskFulErr},
  };
  for (const Case& c : cases) {
    PrintRun run;
    PMSetDestinationPath(run.settings, c.destination.c_str());
    // Switched on after the run is set up and off straight after printing, so the failures hit
    // just the print job.
    if (c.failWriteAfter >= 0) TBFailWrites(c.failWriteAfter, 1000);
    OSStatus result = run.PrintPages(2);
    TBFailWrites(-1, 0);
    EXPECT_EQ(result, c.expected) << c.what;
    // Ending the document doesn't clear the error; the session still reports it.
    EXPECT_EQ(PMSessionError(run.session), c.expected) << c.what;
    EXPECT_EQ(Files(documents), std::vector<std::string>{"plain file"}) << c.what;
  }
}

// An allocation that fails while a page is printed fails the document
// with memFullErr and leaves no file; none gives a blank page.
TEST_F(PrintingTest, AllocationFailuresFailTheDocument) {
  const std::string pdf = Document("memory.pdf");
  int failures = 0;
  // Each pass makes a later allocation fail. Four passes go past the two that matter, so the last
  // ones print normally.
  for (int32_t n = 0; n < 4; ++n) {
    PrintRun run;
    PMSetDestinationPath(run.settings, pdf.c_str());
    // Armed after PrintRun is built and disarmed before the checks, so that neither's allocations
    // are counted.
    TBFailAllocations(n, 1);
    OSStatus result = run.PrintPages(1);
    TBFailAllocations(-1, 0);
    if (result == noErr) {
      if (HaveTool("pdftoppm")) {
        // Success alone isn't enough: the bar must be on the page, or a failed allocation could
        // pass unnoticed as a blank sheet.
        EXPECT_EQ(PrintedPageNumber(pdf, 1), 1u) << n;
      }
      // Removed so that the next pass's check for a missing file isn't misled by this one.
      fs::remove(pdf);
    } else {
      EXPECT_EQ(result, memFullErr) << n;
      EXPECT_FALSE(PathExists(pdf)) << n;
      ++failures;
    }
  }
  EXPECT_EQ(failures, 2);  // the picture's handle, then its bytes
}

TEST_F(PrintingTest, APageLeftOpenAbandonsTheDocument) {
  PrintRun run;
  PMSetDestinationPath(run.settings, Document("open.pdf").c_str());
  ASSERT_EQ(PMSessionBeginDocument(run.session, run.settings, run.format), noErr);
  ASSERT_EQ(PMSessionBeginPage(run.session, run.format, nullptr), noErr);
  void* port = nullptr;
  ASSERT_EQ(PMSessionGetGraphicsContext(run.session, kPMGraphicsContextQuickDraw, &port), noErr);
  Rect portRect;
  GetPortBounds(static_cast<GrafPtr>(port), &portRect);
  EXPECT_EQ(portRect, (Rect{-18, -18, 774, 594}));
  // A second document can't begin while one is open, and ending a document with its page still
  // open is an error too, after which no file may remain.
  EXPECT_EQ(PMSessionBeginDocument(run.session, run.settings, run.format), kPMOutOfScope);
  EXPECT_EQ(PMSessionEndDocument(run.session), kPMOutOfScope);
  EXPECT_TRUE(Files(documents).empty());
}

// The dialogs' windows, driven by scripted clicks and keys.
class PrintWindowsTest : public PrintingTest {
 protected:
  void Click(ControlRef control) {
    Rect local, content;
    GetControlBounds(control, &local);
    GetWindowBounds(GetControlOwner(control), kWindowContentRgn, &content);
    // Control bounds are local to the window, so the content's global corner is added. The point
    // is halfway down the control and 8 in from its left edge.
    host.Click(Point{int16_t(content.top + (local.top + local.bottom) / 2), int16_t(content.left + local.left + 8)});
    host.ScriptWait(2);  // released before the next input comes
  }
  // The tests queue their input before calling Run, which then works through it, so the last key
  // or click queued has to be one that closes the dialog.
  void Press(uint8_t keyCode, uint8_t charCode) {
    host.KeyDown(keyCode, charCode);
    host.KeyUp(keyCode, charCode);
  }
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) host.TypeChar(uint8_t(*c));
  }
  // The text's handle has no terminating zero, so its length must come from teLength.
  static std::string FieldText(TEHandle field) { return std::string(*(**field).hText, size_t((**field).teLength)); }
};

TEST_F(PrintWindowsTest, PageSetupTakesThePaperAndOrientationClicked) {
  PageSetupChoice choice;
  {
    // The block closes the window before the choice is checked, and before TearDown demands an
    // empty window list.
    PageSetupWindow window(choice);
    ASSERT_TRUE(window.Built());
    EXPECT_EQ(GetControlValue(window.Letter()), 1);
    EXPECT_EQ(GetControlValue(window.Portrait()), 1);
    Click(window.A4());
    Click(window.Landscape());
    Press(kVK_Return, kReturnCharCode);
    ASSERT_TRUE(window.Run(&choice));
    // The paper buttons exclude one another: choosing A4 switched Letter off.
    EXPECT_EQ(GetControlValue(window.Letter()), 0);
  }
  EXPECT_EQ(choice.paper, Paper::kA4);
  EXPECT_TRUE(choice.landscape);
  {
    PageSetupWindow window(choice);
    Click(window.Letter());
    // Letter was clicked first, so the choice would change if cancelling still copied the window's
    // state out.
    Click(window.Panel().Cancel());
    EXPECT_FALSE(window.Run(&choice));
  }
  EXPECT_EQ(choice.paper, Paper::kA4);
}

TEST_F(PrintWindowsTest, PrintWindowFieldsTakeDigitsOnly) {
  PrintChoice choice;
  {
    PrintWindow window(choice);
    ASSERT_TRUE(window.Built());
    EXPECT_EQ(FieldText(window.Copies()), "1");
    EXPECT_EQ(FieldText(window.FirstPage()), "1");
    EXPECT_EQ(FieldText(window.LastPage()), "");  // to the end
    EXPECT_EQ(GetControlValue(window.AllPages()), 1);
    // The first three digits replace the selected 1 and give 234. The 5 finds the field full and
    // the x is no digit, which makes the two beeps counted below.
    Type("2345x");  // the copies field starts selected and holds three digits
    Press(kVK_Tab, kTabCharCode);
    Type("3");
    Press(kVK_Tab, kTabCharCode);
    // Delete then takes off the 2, leaving 1 as the last page.
    Type("12");
    Press(kVK_Delete, kBackspaceCharCode);
    Press(kVK_Return, kReturnCharCode);
    ASSERT_TRUE(window.Run(&choice));
    EXPECT_EQ(host.Beeps(), 2);
  }
  EXPECT_EQ(choice.copies, 234u);
  EXPECT_FALSE(choice.allPages);  // typing in the range chose it
  EXPECT_EQ(choice.firstPage, 3u);
  EXPECT_EQ(choice.lastPage, 1u);
  {
    // A click in a range field chooses the range too.
    choice.allPages = true;
    PrintWindow window(choice);
    EXPECT_EQ(GetControlValue(window.AllPages()), 1);
    Rect content;
    GetWindowBounds(window.Panel().Window(), kWindowContentRgn, &content);
    // The field's rectangle is local to the window, like a control's, so the content's corner is
    // added to it below.
    const Rect field = (**window.LastPage()).viewRect;
    host.Click(Point{int16_t(content.top + field.top + 4), int16_t(content.left + field.left + 4)});
    host.ScriptWait(2);
    Press(kVK_Escape, kEscapeCharCode);
    EXPECT_FALSE(window.Run(&choice));
    // Read from the window's button and not from the choice, since the dialog was cancelled and
    // the choice says nothing of the click.
    EXPECT_EQ(GetControlValue(window.PageRange()), 1);
  }
}

TEST_F(PrintWindowsTest, PrintWindowChoosesAllOrTheProposedRange) {
  PrintChoice choice;
  choice.allPages = false;
  // The same range, 1 to 1, that PrintRun::Print proposes before it opens the dialog.
  choice.firstPage = choice.lastPage = 1;
  {
    PrintWindow window(choice);
    ASSERT_TRUE(window.Built());
    EXPECT_EQ(GetControlValue(window.PageRange()), 1);
    Click(window.AllPages());
    Click(window.Panel().OK());
    ASSERT_TRUE(window.Run(&choice));
  }
  EXPECT_TRUE(choice.allPages);
  {
    PrintWindow window(choice);
    // The click selects the range in the window, but Escape cancels, so the choice must still say
    // all pages.
    Click(window.PageRange());
    Press(kVK_Escape, kEscapeCharCode);
    EXPECT_FALSE(window.Run(&choice));
  }
  EXPECT_TRUE(choice.allPages);
}

}  // namespace
