// The database window's construction, its layout and placement, and its
// side of the database's window interface.
#include "app/CDatabaseWindow.h"

#include <algorithm>
#include <cstring>

#include "app/AppQuickDraw.h"
#include "app/CDBListPane.h"
#include "app/CDatabasePane.h"
#include "app/CDatabaseResults.h"
#include "app/DBWindowPanes.h"
#include "app/DBWindowTables.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/PosFilter.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "foundation/CList.h"
#include "framework/CApplication.h"
#include "framework/CDesktop.h"
#include "framework/CEditText.h"
#include "framework/CPaneBorder.h"
#include "framework/CProgressBar.h"
#include "framework/CScrollPane.h"
#include "framework/CSizeBox.h"
#include "framework/CWASTEText.h"
#include "framework/Utilities.h"
#include "framework/widgets/CTextButton.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CDatabaseWindow, CDialogWindow);

namespace {

constexpr int16_t kMinHeight = 130, kMinWidth = 300;
constexpr Rect kZoomState{64, 44, 460, 620};
constexpr int16_t kToolbarHeight = 32;
constexpr int16_t kListTop = 82;  // below the search pane and the database-list header
constexpr int16_t kFooterHeight = 18;
constexpr int16_t kNarrowList = 198, kFullList = 404;
constexpr int16_t kRoomAboveView = 132;
constexpr int kCascadeSlots = 4;
constexpr int16_t kCascadeLeft = -4, kCascadeDown = 16;

// Shared by all database windows. These are counts, not flags, because a fifth window has to share
// a slot with another.
int16_t gSlotUse[kCascadeSlots];  // open windows per cascade slot
int16_t gLastSlot = -1;

Pattern Black() {
  Pattern black;
  GetQDGlobalsBlack(&black);
  return black;
}

void Border(CPane* pane, int32_t flags, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Pattern black = Black();
  SetPaneBorder(pane, flags, 1, &black, left, top, right, bottom);
}

// Takes the pane's edges in the enclosure's coordinates and turns them into the width, height and
// corner that IPane wants.
template <typename Pane>
Pane* ColorPane(CView* enclosure, CBureaucrat* supervisor, const Rect& r, SizingOption h, SizingOption v,
                const RGBColor& color) {
  auto* pane = new Pane;
  pane->IPane(enclosure, supervisor, int16_t(r.right - r.left), int16_t(r.bottom - r.top), r.left, r.top, h, v);
  pane->background = color;
  return pane;
}

CEditText* FooterField(CView* footer, CBureaucrat* supervisor, int16_t width, int16_t h, SizingOption hSizing) {
  auto* field = new CEditText;
  field->IEditText(footer, supervisor, width, 13, h, 2, hSizing, sizFixedBottom, width);
  field->Specify(false, false, false);
  field->SetFontNumber(applFont);
  field->SetFontSize(10);
  field->SetFontStyle(bold | extend);
  return field;
}

// Screens a stored rectangle before it is used: more than 20 high and 80 wide, with edges in a
// plausible range. One that is all zeros fails at the first test.
bool ValidSummaryRect(const Rect& r) {
  return r.top >= 1 && r.top <= 2999 && r.bottom > r.top + 20 && r.bottom <= 2999 && r.left >= 1 &&
         r.left <= 2999 && r.right > r.left + 80 && r.right <= 3999;
}

}  // namespace

int16_t TakeCascadeSlot() {
  // The lowest unused slot wins, so a closed window's place is filled again. When all four are in
  // use, the slot after the last one taken is shared, going from 3 back to 0.
  const int16_t* free = std::find(gSlotUse, gSlotUse + kCascadeSlots, 0);
  int16_t slot = free != gSlotUse + kCascadeSlots ? int16_t(free - gSlotUse) : int16_t((gLastSlot + 1) % 4);
  gLastSlot = slot;
  ++gSlotUse[slot];
  return slot;
}

void ReleaseCascadeSlot(int16_t slot) {
  // The range test lets a window that has no slot yet, with -1, be disposed without touching the
  // counts.
  if (slot >= 0 && slot < kCascadeSlots && gSlotUse[slot] > 0) --gSlotUse[slot];
}

void CDatabaseWindow::IDatabaseWindow(int16_t windowResID, CDatabase* aSupervisor) {
  ASSERT(member(aSupervisor, CDatabase));
  link.window = this;
  // Stays -1 until PlaceWindow takes a slot.
  placeSlot = -1;
  IDialogWindow(windowResID, gDesktop, aSupervisor);
  aSupervisor->itsWindow = this;
  // In a size rectangle, top and left are the least height and width, bottom and right the
  // greatest.
  Rect limits = sizeRect;
  limits.top = kMinHeight;
  limits.left = kMinWidth;
  limits.bottom = int16_t(limits.bottom - 25);
  SetSizeRect(&limits);
  SetStdState(&kZoomState);

  LongRect interior;
  GetInterior(&interior);
  const auto right = int16_t(interior.right), bottom = int16_t(interior.bottom);
  BuildToolbar(right);
  BuildSearchPane(right);
  BuildDatabaseList(bottom);
  BuildGameList(right, bottom);
  BuildGameView(right, bottom);
  BuildFooter(right, bottom);

  shownGameNo = -1;
  sortIndex = -1;
  posFilters = NewPosFilter();

  // The saved layout can be applied only now, since these calls resize and move panes made by the
  // builders above. PlaceWindow comes last because it adds the list width that SetDBList stores.
  SetDBList(GetPref(kPrefDBListPaneWidth));
  SetGameView(GetPref(kPrefGameViewHeight));
  SetDatabase(aSupervisor);
  PlaceWindow();
}

void CDatabaseWindow::BuildToolbar(int16_t right) {
  toolbar = ColorPane<CDBToolbar>(this, this, Rect{0, 0, kToolbarHeight, right}, sizElastic, sizFixedTop,
                                  kToolbarPaneColor);
  toolbar->wantsClicks = true;
  Border(toolbar, CPaneBorder::kBorderBottom, 0, 0, 0, -1);
  for (const ToolbarButton& b : kToolbarButtons) {
    auto* button = new CIconButton;
    button->IIconButton(toolbar, this, 25, 22, b.x, 3, sizFixedLeft, sizFixedTop, b.icon);
    button->SetID(b.command);
    button->SetClickCmd(b.command);
  }
}

void CDatabaseWindow::BuildSearchPane(int16_t right) {
  searchPane = new CDatabasePane;
  // The 6 pixels left free at the left edge are for the drag pane of the database list.
  searchPane->IPane(this, this, int16_t(right - 6), kListTop - kToolbarHeight, 6, kToolbarHeight, sizElastic,
                    sizFixedTop);
  searchPane->background = kSearchPaneColor;
  searchPane->wantsClicks = true;
  Border(searchPane, CPaneBorder::kBorderBottom, -500, 0, 0, -2);
  const int16_t width = searchPane->width;
  for (int i = 0; i < kColumns; ++i) {
    // Multiplying before dividing keeps rounding errors from adding up across the columns.
    const auto t = int16_t(width * i / kColumns);
    auto* field = new CDBDialogText;
    field->IDialogText(searchPane, this, 40, 16, t + 4, 9, sizFixedLeft, sizFixedTop, 1000);
    field->SetFontNumber(systemFont);
    searchFields[i] = field;
    Str255 title;
    PStrX(title, kColumnTitles + i);
    auto* button = new CTextButton;
    button->ITextButton(searchPane, this, 43, 16, t + 1, 31, sizFixedLeft, sizFixedTop, title);
    // The same index i picks the field, the title and the sort command, and the list's drawing
    // finds its columns by it too.
    button->SetClickCmd(kCmdSortFirst + i);
    sortButtons[i] = button;
    // The preferences hold the positions in tens, at every second index: 12 stands for 120.
    columnPositions[i] = int16_t(10 * GetPref(kPrefColumnPositions + 2 * i));
  }
  openingMovesButton = new COpeningMovesIconButton;
  openingMovesButton->IIconButton(searchPane, this, 21, 12, 502, 8, sizFixedLeft, sizFixedTop, kOpeningMovesIcon);
  openingMovesButton->framed = false;
}

void CDatabaseWindow::BuildDatabaseList(int16_t bottom) {
  // Made with no width, like the list below it; SetDBList opens both to the saved width. The
  // buttons and labels are already put at their final places.
  dbHeader = ColorPane<CDBHeader>(this, this, Rect{kToolbarHeight, 0, kListTop, 0}, sizFixedLeft, sizFixedTop,
                                  kDBHeaderPaneColor);
  Border(dbHeader, CPaneBorder::kBorderRight, 0, 1, -1, 1);
  const int16_t headerHeight = dbHeader->height;
  for (const HeaderButton& b : kHeaderButtons) {
    auto* button = new CIconButton;
    button->IIconButton(dbHeader, this, 25, 18, b.x, headerHeight - 40, sizFixedLeft, sizFixedTop, b.icon);
    button->SetClickCmd(b.command);
  }
  for (int i = 0; i < kDBListColumns; ++i) {
    const int16_t left = kDBListStringPos[i] + kDBListLabelDiff[i];
    // A label reaches to the start of the next, so both tables need one entry more than there are
    // columns.
    const int16_t end = kDBListStringPos[i + 1] + kDBListLabelDiff[i + 1];
    auto* label = new CEditText;
    label->IEditText(dbHeader, this, int16_t(end - left), 16, left, headerHeight - 17, sizFixedLeft, sizFixedTop,
                     int16_t(end - left));
    label->Specify(false, false, false);
    label->SetFontNumber(applFont);
    label->SetFontSize(10);
    label->SetFontStyle(italic);
    Str255 text;
    PStrX(text, kDBListTitles + i);
    label->SetTextPtr(text + 1, text[0]);
  }
  dbListPane = new CDBListPane;
  dbListPane->IDBListPane(this, this, 0, int16_t(bottom - 19 - kListTop), 0, kListTop, sizFixedLeft, sizElastic);
  Border(dbListPane->itsScrollPane, CPaneBorder::kBorderLeft | CPaneBorder::kBorderTop, 0, 0, 2, -1);
  dbListPane->UpdateItem(-1);

  dbDragPane = ColorPane<CDBDragPane>(this, this, Rect{kToolbarHeight, -1, int16_t(bottom - 14), 6}, sizFixedLeft,
                                      sizElastic, kDragPaneColor);
  dbDragPane->wantsClicks = true;
  Border(dbDragPane, CPaneBorder::kBorderLeft | CPaneBorder::kBorderBottom, 1, 0, -1, -1);
}

void CDatabaseWindow::BuildGameList(int16_t right, int16_t bottom) {
  gameList = new CDatabaseResults;
  gameList->IDatabaseResults(this, this, int16_t(right + 1 - 5), int16_t(bottom - 24 - kListTop), 5, kListTop);
}

void CDatabaseWindow::BuildGameView(int16_t right, int16_t bottom) {
  dragPane = ColorPane<CDragPane>(this, this, Rect{int16_t(bottom - 25), 5, int16_t(bottom - 18), int16_t(right + 1)},
                                  sizElastic, sizFixedBottom, kDragPaneColor);
  dragPane->wantsClicks = true;
  Border(dragPane, CPaneBorder::kBorderTop | CPaneBorder::kBorderRight | CPaneBorder::kBorderBottom, 0, 1, -1, -1);

  gameViewFrame = new CScrollPane;
  // Starts only 2 pixels high, at the bottom; SetGameView moves it up and gives it its height.
  gameViewFrame->IScrollPane(this, this, int16_t(right + 1 - 5), 2, 5, bottom - 19, sizElastic, sizFixedBottom,
                             false, true, false);
  Border(gameViewFrame, CPaneBorder::kBorderLeft, 1, 0, 0, 0);
  gameView = new CWASTEText;
  gameView->IWASTEText(gameViewFrame, this, int16_t(gameViewFrame->width - 23), gameViewFrame->height, 4, 1,
                       sizElastic, sizElastic, -1, nullptr);
  gameViewFrame->InstallPanorama(gameView);
  gameView->Specify(true, true, true);
}

void CDatabaseWindow::BuildFooter(int16_t right, int16_t bottom) {
  auto* footer = ColorPane<CErasePane>(this, this, Rect{int16_t(bottom - kFooterHeight), 0, bottom, right}, sizElastic,
                                       sizFixedBottom, kFooterColor);
  Border(footer, CPaneBorder::kBorderTop, 0, 0, 0, 0);
  countText = FooterField(footer, this, kCountWidth, kFooterMargin, sizFixedLeft);
  statsText = FooterField(footer, this, kStatsWidth, kStatsLeft, sizFixedLeft);
  // Ends 19 pixels before the right edge and keeps that distance when the window is resized.
  timeText = FooterField(footer, this, 90, int16_t(right - 109), sizFixedRight);
  timeText->SetAlignment(teFlushRight);
  progressBar = new CProgressBar;
  // Occupies the same place in the footer as statsText.
  progressBar->IProgressBar(footer, this, kProgressWidth, 16, kStatsLeft, 1, sizFixedLeft, sizFixedBottom);
  auto* sizeBox = new CSizeBox;
  sizeBox->ISizeBox(footer, this);
}

void CDatabaseWindow::Dispose() {
  ReleaseCascadeSlot(placeSlot);
  if (posFilters) {
    // The further filters hang on the first one, so they go before it is freed.
    ForgetFurtherFilters(posFilters);
    DisposePtr(reinterpret_cast<Ptr>(posFilters));
    posFilters = nullptr;
  }
  if (gameViewChore) {
    // Taken off the application's list before disposal, or the list would keep a pointer to a
    // freed chore.
    gApplication->itsUrgentChores->Remove(gameViewChore);
    gameViewChore->Dispose();
    gameViewChore = nullptr;
  }
  // Comes last because it disposes of the window itself, whose fields are used above.
  CDialogWindow::Dispose();
}

CDatabase* CDatabaseWindow::Database() const { return static_cast<CDatabase*>(itsSupervisor); }

void CDatabaseWindow::SetDatabase(CDatabase* db) {
  CDatabase* current = Database();
  // The switch happens only if the current database runs no operation and db is another, non-null
  // one. Otherwise the code below just renews the links to the current database.
  if (!current->gameIndex->opRunning && db && db != current) {
    // The old database's links to this window are cut before it is closed, so that Close doesn't
    // find a window that now serves another database.
    current->dbWindow = nullptr;
    current->itsWindow = nullptr;
    current->Close(false);
    itsSupervisor = db;
    db->itsWindow = this;
    db->dbWindow = &link;
  }
  // Read again because db may be null or may have been refused; from here on it is the database
  // the window really has.
  db = Database();
  db->dbWindow = &link;
  db->itsMainPane = gameList;
  db->itsGopher = searchFields[0];
  SetTitle(db->dbName);
  // The rows belonged to the former listing.
  if (gameList->nRows > 0) gameList->DelRow(gameList->nRows, 0);
  toolbar->background = db->isView ? kToolbarViewColor : kToolbarPaneColor;
  toolbar->Refresh();
  dbListPane->SelectDatabase(db);
}

void CDatabaseWindow::SetDBList(int16_t w) {
  // Widths up to 198 are kept, 199 to 369 fall back to 198, and from 370 on the list opens fully
  // to 404.
  if (w < 0)
    w = 0;
  else if (w > kNarrowList && w < 370)
    w = kNarrowList;
  else if (w >= 370)
    w = kFullList;
  // The change is signed: going from 198 to 0 gives -198, and everything below then moves left and
  // the window narrows.
  const int16_t d = int16_t(w - dbListPane->itsScrollPane->width);
  const Rect widen{0, 0, 0, d};
  dbHeader->ChangeSize(&widen, false);
  dbListPane->itsScrollPane->ChangeSize(&widen, false);
  dbListWidth = dbListPane->itsScrollPane->width;
  dbDragPane->Offset(d, 0, false);
  // Only the left edges move here. The ChangeSize at the end moves the window's right edge by the
  // same d, and the elastic panes follow, so they end up shifted but as wide as before.
  const Rect moveLeft{0, d, 0, 0};
  for (CPane* pane : {static_cast<CPane*>(searchPane), static_cast<CPane*>(gameList->itsScrollPane),
                      static_cast<CPane*>(dragPane), static_cast<CPane*>(gameViewFrame)})
    pane->ChangeSize(&moveLeft, false);
  LongRect interior;
  GetInterior(&interior);
  ChangeSize(int16_t(interior.right + d), int16_t(interior.bottom));
}

void CDatabaseWindow::SetGameView(int16_t h) {
  LongRect interior;
  GetInterior(&interior);
  // At least 132 pixels stay above the view: an interior 400 high allows 268, and one lower than
  // 132 allows none.
  h = std::clamp<int16_t>(h, 0, int16_t(std::max<int32_t>(interior.bottom - kRoomAboveView, 0)));
  const int16_t old = gameViewHeight;
  if (h != old) {
    // Opening from 0 to 100 gives d = -100: the list's bottom edge, the drag pane and the view's
    // frame rise by 100, then the frame grows by 100 at its bottom to fill the gap.
    const auto d = int16_t(old - h);
    const Rect listBottom{0, 0, d, 0};
    gameList->itsScrollPane->ChangeSize(&listBottom, false);
    dragPane->Offset(0, d, false);
    gameViewFrame->Offset(0, d, false);
    const Rect viewBottom{0, 0, int16_t(-d), 0};
    gameViewFrame->ChangeSize(&viewBottom, false);
    gameViewHeight = h;
  }
  // Only when the view goes from closed to open, and after the panes have their new sizes.
  if (old == 0 && h > 0) ShowGameView();
  RedrawNow();
}

void CDatabaseWindow::RedrawNow() {
  Rect port;
  GetPortBounds(macPort, &port);
  // Marks the whole port as needing redrawing, so that Update paints all of it at once.
  InvalWindowRect(GetMacWindow(), &port);
  Update();
}

void CDatabaseWindow::ChangeSize(int16_t width, int16_t height) {
  ASSERT(gameList != nullptr);
  // Every resize passes through here, so the height is fitted to the list's rows each time. That
  // needs the list's cell height, hence the assertion.
  CDialogWindow::ChangeSize(width, WholeRowsHeight(gameList, gameList->cellHeight, height, sizeRect, 23));
}

void CDatabaseWindow::SetWholeLines() {
  LongRect interior;
  GetInterior(&interior);
  // Asks for the size the window already has; the fitting of the height in ChangeSize does the
  // work.
  ChangeSize(int16_t(interior.right), int16_t(interior.bottom));
}

void CDatabaseWindow::PlaceWindow() {
  // Taken even if a stored rectangle is used below, so Dispose has a slot to give back either way.
  placeSlot = TakeCascadeSlot();
  CDatabase* db = Database();
  Rect r{};
  bool fromSummary = false;
  // The database's own rectangle is used if the preference is on, its summary loads and the
  // rectangle is plausible; otherwise the common one is used, shifted by slot. Slot 2 lies 8
  // pixels further left and 32 lower.
  if (GetPref(kPrefWindowsPerDatabase) != 0 && db->gameIndex->LoadSummary()) {
    const int16_t* s = db->gameIndex->windowRect;
    r = Rect{s[0], s[1], s[2], s[3]};
    fromSummary = ValidSummaryRect(r);
  }
  if (!fromSummary) {
    r = RecordRect(gPrefsPtr, kPrefDBWindowRect);
    OffsetRect(&r, int16_t(kCascadeLeft * placeSlot), int16_t(kCascadeDown * placeSlot));
  }
  // Both rectangles are taken as not including the database list, so its width is added here.
  r.right = int16_t(r.right + dbListWidth);
  RestoreWindowPos(this, &r);
  dbListPane->ScrollToSelection();
  sortIndex = -1;
  // Comes after the restored position, whose height need not fit whole rows.
  SetWholeLines();
}

void CDatabaseWindow::UpdateStatusIcons() { toolbar->RefreshIcon(); }

// Asks the current supervisor, so after a switch the answer is the new database's.
bool CDatabaseWindow::Busy() const { return Database()->gameIndex->opRunning; }
