/*
 * Builds the database-list window and keeps its footer in step with the totals. IDBListWindow lays
 * out the column titles, the list, the footer fields and the size box in that order, then applies
 * the placement saved in the preferences; Dispose stores it again. Dawdle recounts at idle time
 * and rewrites the footer when the database, game or deleted count differs from the shown values
 * it remembers. ChangeSize holds the width and lets the height settle on whole rows.
 */
#include "app/CDBListWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CDBListDoc.h"
#include "app/CDBListPane.h"
#include "app/DBWindowPanes.h"
#include "app/DBWindowTables.h"
#include "app/Prefs.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/CDesktop.h"
#include "framework/CEditText.h"
#include "framework/CSizeBox.h"
#include "framework/Utilities.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CDBListWindow, CWindow);

namespace {

constexpr int32_t kTitleMessage = 33001, kTotalMessage = 33009, kOneDatabase = 33010, kDatabases = 33011;
constexpr int16_t kMinHeight = 130;
constexpr int16_t kListTop = 18, kFooterRoom = 14, kFooterHeight = 20;
constexpr int16_t kFooterFont = 3;
constexpr int16_t kTotalWidth = 150, kTotalLeft = 34, kNumberWidth = 50;
constexpr int16_t kNumberLeft[] = {176, 228, 280, 324};

CEditText* Label(CView* enclosure, CBureaucrat* supervisor, int16_t left, int16_t top, int16_t width,
                 int16_t height, SizingOption hSizing, SizingOption vSizing) {
  auto* field = new CEditText;
  field->IEditText(enclosure, supervisor, width, height, left, top, hSizing, vSizing, width);
  field->Specify(false, false, false);
  field->SetFontSize(10);
  return field;
}

void SetFieldText(CEditText* field, const char* text) { field->SetTextPtr(text, int32_t(std::strlen(text))); }

}  // namespace

void CDBListWindow::IDBListWindow(int16_t resID, CDirector* director) {
  IWindow(resID, false, gDesktop, director);
  // Setting left and right to the same column position makes the least and greatest width equal,
  // so only the height can vary.
  Rect limits = sizeRect;
  limits.top = kMinHeight;
  limits.left = limits.right = kDBListStringPos[kColumns];
  limits.bottom = int16_t(limits.bottom - 25);
  SetSizeRect(&limits);
  Str255 title;
  SetTitle(PStrX(title, kTitleMessage));

  for (int i = 0; i < kColumns; ++i) {
    // A title runs from its own column start to the next one's, each shifted by its own label
    // offset. Both tables are read at i + 1, so they need kColumns + 1 entries.
    const int16_t left = int16_t(kDBListStringPos[i] + kDBListLabelDiff[i]);
    const int16_t right = int16_t(kDBListStringPos[i + 1] + kDBListLabelDiff[i + 1]);
    columnTitles[i] = Label(this, this, left, 3, int16_t(right - left), 16, sizFixedLeft, sizFixedTop);
    columnTitles[i]->SetFontNumber(applFont);
    Str255 text;
    columnTitles[i]->SetTextString(PStrX(text, kDBListTitles + i));
  }

  LongRect interior;
  GetInterior(&interior);
  dbList = new CDBListPane;
  // The list reaches one pixel past the interior on both sides, hence left - 1 and width + 2.
  dbList->IDBListPane(this, this, int16_t(interior.right - interior.left + 2),
                      int16_t(interior.bottom - interior.top - kListTop - kFooterRoom), interior.left - 1,
                      interior.top + kListTop, sizElastic, sizElastic);
  dbList->UpdateItem(-1);
  director->itsGopher = dbList;

  const int16_t footerTop = int16_t(interior.bottom - kFooterRoom);
  footerFields[0] = Label(this, this, kTotalLeft, footerTop, kTotalWidth, kFooterHeight, sizFixedLeft, sizFixedBottom);
  footerFields[0]->SetFontNumber(applFont);
  // Field 0 is wider and placed above, so field i takes its left edge from entry i - 1.
  for (int i = 1; i < kColumns; ++i) {
    footerFields[i] = Label(this, this, kNumberLeft[i - 1], footerTop, kNumberWidth, kFooterHeight, sizFixedLeft,
                            sizFixedBottom);
    footerFields[i]->SetFontNumber(kFooterFont);
    if (i > 1) footerFields[i]->SetAlignment(teFlushRight);
  }
  for (CEditText* field : footerFields) field->SetFontStyle(bold | extend);
  // No count is -1, so the first Dawdle finds a difference and fills the footer.
  shownDBs = shownGames = shownDeleted = -1;

  auto* sizeBox = new CSizeBox;
  sizeBox->ISizeBox(this, this);
  // By now dbList exists, which ChangeSize asserts. An empty rectangle, such as one of all zeros,
  // is passed over and the window stays where it is.
  const Rect saved = RecordRect(gPrefsPtr, kPrefDBListRect);
  if (saved.right > saved.left && saved.bottom > saved.top) RestoreWindowPos(this, &saved);
}

void CDBListWindow::Dispose() {
  if (gPrefsPtr) {
    // The rectangle starts as the stored one, so when GetWindowPos fails the old value is written
    // back and the preferences are not marked dirty. This has to happen while the window still
    // exists.
    Rect r = RecordRect(gPrefsPtr, kPrefDBListRect);
    if (GetWindowPos(this, &r)) MarkPrefsDirty();
    SetRecordRect(gPrefsPtr, kPrefDBListRect, r);
  }
  CWindow::Dispose();
}

void CDBListWindow::Dawdle(int32_t* maxSleep) {
  *maxSleep = std::min<int32_t>(*maxSleep, 15);
  DBListTotals totals;
  CountDBList(&totals);
  if (totals.databases == shownDBs && totals.games == shownGames && totals.deleted == shownDeleted) return;
  char text[256], total[256], unit[256];
  // One database takes the singular word; 0 or 2 take the plural. The two strings need separate
  // buffers because both are used in the same call.
  std::snprintf(text, sizeof text, "%s: %ld %s", StrX(total, kTotalMessage), long(totals.databases),
                StrX(unit, totals.databases == 1 ? kOneDatabase : kDatabases));
  SetFieldText(footerFields[0], text);
  std::snprintf(text, sizeof text, "%ld", long(totals.games));
  SetFieldText(footerFields[2], text);
  std::snprintf(text, sizeof text, "%ld", long(totals.deleted));
  SetFieldText(footerFields[3], text);
  FormatListSize(totals.kb, text);
  SetFieldText(footerFields[4], text);
  shownDBs = totals.databases;
  shownGames = totals.games;
  shownDeleted = totals.deleted;
}

void CDBListWindow::ChangeSize(int16_t width, int16_t height) {
  ASSERT(dbList != nullptr);
  (void)width;
  CWindow::ChangeSize(kDBListStringPos[kColumns], WholeRowsHeight(dbList, dbList->cellHeight, height, sizeRect, 15));
}
