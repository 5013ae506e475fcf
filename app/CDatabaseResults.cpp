// The game list's set-up, selection, commands and printing; its rows are
// drawn in CDatabaseResultsDraw.cpp.
#include "app/CDatabaseResults.h"

#include <algorithm>

#include "app/AppCommands.h"
#include "app/CDatabasePane.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowTables.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "framework/CBartender.h"
#include "framework/CDocument.h"
#include "framework/CPaneBorder.h"
#include "framework/CPrinter.h"
#include "framework/CScrollPane.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CDatabaseResults, CListPane);

namespace {

constexpr int16_t kHorizontalStep = 10;
constexpr int16_t kPrintMargin = 40;  // left and top of the printed page
constexpr int16_t kPrintFooter = 80;

// The gopher's list has a focus frame; the others a thin white border.
void ListBorder(CPane* pane, bool active) {
  CPaneBorder* border = pane->GetBorder();
  Pattern pattern;
  if (active)
    GetQDGlobalsBlack(&pattern);
  else
    GetQDGlobalsWhite(&pattern);
  border->SetPattern(&pattern);
  border->SetPenSize(active ? 2 : 1, active ? 2 : 1);
  // The flag is cleared before it may be set, so repeated calls leave the border's other flags as
  // they were.
  const int32_t flags = border->GetBorderFlags() & ~CPaneBorder::kBorderBlueRounded;
  border->SetBorderFlags(active ? flags | CPaneBorder::kBorderBlueRounded : flags);
}

}  // namespace

void CDatabaseResults::IDatabaseResults(CDatabaseWindow* window, CBureaucrat* supervisor, int16_t aWidth,
                                        int16_t aHeight, int32_t anHEncl, int32_t aVEncl) {
  IListPane(window, supervisor, aWidth, aHeight, anHEncl, aVEncl, sizElastic, sizElastic, 0, nullptr, false, true,
            false);
  // Takes 3 pixels off each side, the room that the border set below occupies.
  const Rect shift{0, 3, 0, -3};
  ChangeSize(&shift, false);
  Pattern white;
  GetQDGlobalsWhite(&white);
  SetPaneBorder(this, CPaneBorder::kBorderLeft | CPaneBorder::kBorderRight, 3, &white, -1, 0, 1, 0);
  fontNum = GetPref(kPrefListFont);
  fontSize = GetPref(kPrefListSize);
  // Follows the font and size, in the same order as in SetListFont.
  SetCellHeight(0);
  itsScrollPane->SetSteps(kHorizontalStep, 1);
  SetClickCmd(kCmdListClick);
  SetCanBeGopher(true);
  UseLongCoordinates(true);
  openingMovesPly = -1;
}

CDatabaseWindow* CDatabaseResults::Window() const { return static_cast<CDatabaseWindow*>(GetWindow()); }

CDatabase* CDatabaseResults::Database() const { return Window()->Database(); }

void CDatabaseResults::SetSelect(int32_t row, Boolean on) {
  CListPane::SetSelect(row, on);
  Window()->ScheduleGameView();
}

// Tries the row after the last hit first, so selecting games in list order takes one comparison
// each; otherwise it scans from row 0. A miss sets lastSelected to nRows, which puts the next
// guess out of range and forces a full scan.
Boolean CDatabaseResults::SelectGameNo(int32_t gameNo) {
  CDatabase* db = Database();
  // Rows and matches may differ in number, so the smaller bounds the lookup.
  const int32_t rows = std::min(nRows, db->nMatches);
  const int32_t next = lastSelected + 1;
  int32_t found = -1;
  if (next >= 0 && next < rows && db->MatchingGame(next) == gameNo) found = next;
  for (int32_t row = 0; found < 0 && row < rows; ++row)
    if (db->MatchingGame(row) == gameNo) found = row;
  if (found < 0) {
    lastSelected = nRows;
    return false;
  }
  SetSelect(found, true);
  lastSelected = found;
  return true;
}

void CDatabaseResults::SelectGameRange(int32_t first, int32_t last) {
  CDatabase* db = Database();
  const int32_t rows = std::min(nRows, db->nMatches);
  // Every row is checked, since nothing here relies on the listing being in game-number order.
  // First 10 and last 13 select games 10, 11 and 12; lastSelected ends on the lowest matching row
  // of the list, or stays as it was when none matches.
  for (int32_t row = 0; row < rows; ++row) {
    const int32_t g = db->MatchingGame(row);
    if (g >= first && g < last) {
      SetSelect(row, true);
      lastSelected = row;
    }
  }
}

void CDatabaseResults::Scroll(int32_t, int32_t v, Boolean redraw) { CListPane::Scroll(0, v, redraw); }

void CDatabaseResults::SetListFont(int16_t font, int16_t size) {
  fontNum = font;
  fontSize = size;
  SetCellHeight(0);
  ForceNextPrepare();
  Refresh();
  // Comes last because whole lines depend on the new row height.
  Window()->SetWholeLines();
}

void CDatabaseResults::DoCommand(int32_t command) {
  // A negative command packs a menu ID in the high 16 bits and an item in the low ones: -327683 is
  // menu 5, item 3. For positive commands these values mean nothing, so the sign is tested before
  // they are used.
  int16_t menuID = int16_t(-command >> 16), item = int16_t(-command & 0xFFFF);
  if (command < 0 && menuID == kFontMenu) {
    Str255 name;
    GetMenuItemText(gBartender->FindMacMenu(kFontMenu), item, name);
    int16_t font;
    GetFontNumber(name, &font);
    // A negative font number leaves both the list and the preference unchanged.
    if (font < 0) return;
    SetListFont(font, fontSize);
    SetPref(kPrefListFont, font);
    return;
  }
  if (command >= 11000 && command < 11100) {  // the Size menu's items carry 11000 + size
    SetListFont(fontNum, int16_t(command - 11000));
    SetPref(kPrefListSize, fontSize);
    return;
  }
  switch (command) {
    case cmdSelectAll:
      SelectAll();
      Window()->ScheduleGameView();
      return;
    case kCmdListClick:
      if (gClicks == 2) {
        // Clearing the count keeps this double click from being acted on twice.
        gClicks = 0;
        Window()->DoCommand(kCmdOpenGames);
      }
      return;
    default:
      CListPane::DoCommand(command);
  }
}

void CDatabaseResults::UpdateMenus() {
  CListPane::UpdateMenus();
  gBartender->EnableMenu(kFontMenu);
  gBartender->EnableMenu(kSizeMenu);
  for (int32_t command : {cmdOneAndHalf, cmdDouble, cmdSelectAll}) gBartender->EnableCmd(command);
}

Boolean CDatabaseResults::BecomeGopher(Boolean becoming) {
  // If the inherited method refuses the change, the border keeps its present look.
  if (!CListPane::BecomeGopher(becoming)) return false;
  ListBorder(this, becoming);
  RefreshBorder();
  return true;
}

void CDatabaseResults::Paginate(CPrinter* printer, int16_t, int16_t pageHeight) {
  // With a page height of 700 and rows of 12, 620 / 12 gives 51 rows a page, and 120 rows need 3
  // pages. At least one row a page keeps the next division valid, and an empty list still gets one
  // page.
  const int32_t perPage = std::max(1, (pageHeight - kPrintFooter) / cellHeight);
  const int32_t pages = std::max<int32_t>(1, (nRows + perPage - 1) / perPage);
  printer->SetStrips(1, int16_t(pages));
  printer->SetAllStripHeights(int16_t(perPage * cellHeight));
}

// Pages show the list and the column titles from the page's top-left
// margin, as wide as the page less the margins.
void CDatabaseResults::AboutToPrint(int16_t* pageWidth, int16_t* pageHeight) {
  CDatabasePane* titles = Window()->searchPane;
  Rect at;
  // The list's place is measured before anything moves. Titles and list then shift by the same
  // offsets and so keep their position relative to each other.
  FrameToWindR(&frame, &at);
  savedHOffset = int16_t(kPrintMargin - at.left);
  savedVOffset = int16_t(kPrintMargin - at.top);
  savedWidth = width;
  // The 80 here stands for both side margins of 40. A page width of 576 and a list of 400 give 96
  // more pixels, worked out once because the loop changes width.
  const Rect widen{0, 0, 0, int16_t(Window()->Database()->pageWidth - kPrintFooter - width)};
  for (CPane* pane : {static_cast<CPane*>(titles), static_cast<CPane*>(this)}) {
    pane->ChangeSize(&widen, false);
    pane->Offset(savedHOffset, savedVOffset, false);
  }
  CListPane::AboutToPrint(pageWidth, pageHeight);
}

void CDatabaseResults::DonePrinting() {
  CListPane::DonePrinting();
  CDatabasePane* titles = Window()->searchPane;
  // Width is still the printing width here, so the difference is negative: 400 - 496 gives -96. It
  // must be taken before the loop resizes the list.
  const Rect narrow{0, 0, 0, int16_t(savedWidth - width)};
  for (CPane* pane : {static_cast<CPane*>(titles), static_cast<CPane*>(this)}) {
    // Undoes AboutToPrint in reverse, moving back before narrowing. Nothing is redrawn on the way;
    // the window is redrawn once at the end.
    pane->Offset(-savedHOffset, -savedVOffset, false);
    pane->ChangeSize(&narrow, false);
  }
  Window()->RedrawNow();
}
