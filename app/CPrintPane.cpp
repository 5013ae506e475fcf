/*
 * Lays a game out as text in narrow columns and prints them side by side, the pane being moved
 * across the page for each column. Paginate fits the pane to the column width, fills in the game,
 * and turns the line heights into columnBreaks and the printer's page breaks. DrawPrintedPage
 * reads columnBreaks, so it needs Paginate to have run. The pane is shown from AboutToPrint to
 * DonePrinting and hidden otherwise.
 */
#include "app/CPrintPane.h"

#include <algorithm>

#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GamePrefs.h"
#include "app/NotationFormat.h"
#include "app/PrintColumns.h"
#include "app/Prefs.h"
#include "chess/OutFormat.h"
#include "chess/FormatPrefs.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CPrinter.h"
#include "toolbox/styledtext/StyledText.h"

REGISTER_CLASS(CPrintPane, CWASTEText);

namespace {

constexpr int16_t kTabStops[] = {24, 56, 118, 130, 0};
constexpr int32_t kPlainPrintFlags = 0x1C00001;
constexpr int32_t kStyledPrintFlags = 0x3C00001;

// The preference counts the columns beyond the first: 0 gives one, 1 gives two. A negative value
// counts as 0, so the result is at least 1.
int16_t PrintColumns() { return int16_t(std::max<int16_t>(GetPref(kPrefPrintColumns), 0) + 1); }

}  // namespace

void CPrintPane::IPrintPane(CGameDoc* aDocument) {
  IWASTEText(aDocument->GetWindow(), aDocument, 0, 0, 0, 0, sizElastic, sizElastic, -1, nullptr);
  SetTabs(4, kTabStops);
  document = aDocument;
  Hide();
}

// The game as styled text in the pane, justified with the print layout.
void CPrintPane::SetGameText() {
  const int32_t flags = FmtStyle(GetPref(kPrefStyledPrint) ? kStyledPrintFlags : kPlainPrintFlags,
                                 GetPref(kPrefPrintOptions));
  Handle text = nullptr, styles = nullptr;
  FormatNotation(document->itsGame, flags, &text, &styles);
  // Selecting everything first makes the insertion replace the text of an earlier run.
  TempSelectAll();
  TRY {
    HandleLock lock(text);
    InsertWithStyle(*text, GetHandleSize(text), styles, false);
  }
  // Both handles belong to this method, so a failed insertion frees them before the error travels
  // on.
  CATCH(code) {
    RestoreSelection();
    DisposeHandle(text);
    DisposeHandle(styles);
    RERAISE;
  }
  ENDTRY
  RestoreSelection();
  DisposeHandle(text);
  DisposeHandle(styles);
  WESetAlignment((flags & kFmtPrintLayout) ? weJustify : weFlushDefault, itsWE);
}

void CPrintPane::Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight) {
  const int16_t columns = PrintColumns();
  columnWidth = PrintColumnWidth(pageWidth, columns);
  const int32_t body = pageHeight - kPrintBodyMargins;
  // The right edge moves by the difference that brings the pane's width to columnWidth.
  const Rect narrower{0, 0, 0, int16_t(columnWidth - width)};
  ChangeSize(&narrower, false);
  Place(kPrintLeft, kPrintTop, false);
  SetGameText();
  LongRect dest;
  WEGetDestRect(&dest, itsWE);
  dest.right = dest.left + columnWidth;
  WESetDestRect(&dest, itsWE);
  const Boolean canFail = SetAllocation(true);
  const OSErr err = WECalText(itsWE);
  // Put back before FailOSErr, which may leave the method.
  SetAllocation(canFail);
  FailOSErr(err);
  printWidth = pageWidth;

  std::vector<PrintLine> lines;
  Handle text = WEGetText(itsWE);
  const int32_t count = WECountLines(itsWE);
  for (int32_t i = 0; i < count; ++i) {
    int32_t start, end;
    WEGetLineRange(i, &start, &end, itsWE);
    lines.push_back({Get1Height(i + 1), IsContinuationLine(*text + start, end - start)});
  }
  columnBreaks = ColumnBottoms(lines, body);

  // Each page ends where its last column does.
  printer->ResetPagination();
  printer->SetHorizPageBreak(1, columnWidth);
  const auto n = int32_t(columnBreaks.size());
  // With two columns and five breaks, pages 1 to 3 end at breaks 1, 3 and 4 (from 0). The last
  // page may be short of columns, hence the min.
  for (int32_t page = 1; (page - 1) * columns < n; ++page)
    printer->SetVertPageBreak(int16_t(page), columnBreaks[size_t(std::min(page * columns, n) - 1)]);
}

void CPrintPane::AboutToPrint(int16_t* first, int16_t* last) {
  Show();
  CWASTEText::AboutToPrint(first, last);
}

void CPrintPane::DrawPrintedPage(int16_t page, CPrinter* printer) {
  LongRect area;
  printer->GetPageArea(page, &area);
  const int16_t columns = PrintColumns();
  for (int16_t c = 0; c < columns; ++c) {
    const size_t j = size_t(columns) * size_t(page - 1) + size_t(c);
    if (j >= columnBreaks.size()) return;
    Place(PrintColumnLeft(c, columnWidth), kPrintTop, false);
    // A column starts where the one before it ended, also across pages; the very first starts at
    // 0.
    area.top = j == 0 ? 0 : columnBreaks[j - 1];
    area.bottom = columnBreaks[j];
    DrawPageArea(area);
  }
}

void CPrintPane::DonePrinting() {
  CWASTEText::DonePrinting();
  Hide();
}
