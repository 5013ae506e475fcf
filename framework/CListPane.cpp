/*
 * Shows a list of equally high rows, drawn by a replaceable procedure, with a selection that keys
 * and the mouse change. The selection is one bit per row in a handle, with numSelected kept beside
 * it, and the texts are optional handles in an array made at the first SetRow. The vertical scale
 * is the row height, so bounds and scroll position count rows while frame coordinates count
 * pixels. Clicks and arrow keys change bits through SetSelect, which redraws visible rows, and
 * then send clickCmd unless it is 0.
 */
#include "framework/CListPane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/CArray.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CBartender.h"
#include "framework/CPaneBorder.h"
#include "framework/CScrollPane.h"
#include "framework/Utilities.h"
#include "toolbox/events/Events.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CListPane, CPanorama);

namespace {

// The scroll frame's border: left, top and bottom sides.
constexpr int32_t kScrollFrameBorder =
    CPaneBorder::kBorderLeft | CPaneBorder::kBorderTop | CPaneBorder::kBorderBottom;
constexpr int16_t kBarRoom = 15;
constexpr int16_t kTextIndent = 3;
constexpr int16_t kSamePartSlop = 4;
// The contextual menu shows this item at the click.
constexpr int16_t kContextMenuItem = 2;
// Rows of the text array added at a time.
constexpr int16_t kTextBlock = 64;

// Eight rows take one byte and nine take two; an empty list still keeps one, so the handle is
// never empty.
int32_t SelectionBytes(int32_t rows) { return std::max((rows + 7) / 8, 1); }

// Floor division, so that points above row 0 give negative rows.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void CListPane::IListPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                          int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, int16_t,
                          ListDrawProc aDrawProc, Boolean hasHoriz, Boolean hasVert, Boolean hasSizeBox) {
  CScrollPane* scrollPane = nullptr;
  if (hasHoriz || hasVert || hasSizeBox) {
    scrollPane = new CScrollPane;
    scrollPane->IScrollPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing, hasHoriz,
                            hasVert, hasSizeBox);
    Pattern black;
    GetQDGlobalsBlack(&black);
    SetPaneBorder(scrollPane, kScrollFrameBorder, 1, &black, 1, 1, hasVert ? -16 : -1, hasHoriz ? -16 : -1);
    // The list fits inside the frame and its bars: 200 wide with a vertical bar leaves 200 - 2 -
    // 15 = 183.
    IPanorama(scrollPane, supervisor, int16_t(aWidth - 2 - (hasVert ? kBarRoom : 0)),
              int16_t(aHeight - 2 - (hasHoriz ? kBarRoom : 0)), 1, 1, sizElastic, sizElastic);
  } else {
    IPanorama(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  }
  UseLongCoordinates(true);
  drawProc = aDrawProc ? aDrawProc : StdDrawProc;
  SetWantsClicks(true);
  clickCmd = 0;
  fontNum = 0;
  fontSize = kDefaultTextSize;
  nRows = numSelected = 0;
  contextRow = -1;
  contextMenuID = 0;
  listFlags = 0;
  rowTexts = nullptr;
  selection = NewHandleOrFail(1);
  **selection = 0;
  // Measures with the font set above, so it must follow fontNum and fontSize.
  SetCellHeight(0);
  LongRect empty{0, 0, 0, width};
  SetBounds(&empty);
  // Installed last, when the bounds and scales the scroll pane works with are set.
  if (scrollPane) scrollPane->InstallPanorama(this);
}

void CListPane::Dispose() {
  __ForgetHandle(&selection);
  if (rowTexts) {
    // The array holds only handles, so each text is disposed of before the array. Array items
    // count from 1, rows from 0.
    for (int32_t i = 1; i <= rowTexts->GetNumItems(); ++i) {
      Handle text;
      rowTexts->GetArrayItem(&text, i);
      if (text) DisposeHandle(text);
    }
    __ForgetObject(rowTexts);
  }
  CPanorama::Dispose();
}

// ---- Rows ----

Handle CListPane::RowText(int32_t row) const {
  Handle text = nullptr;
  if (rowTexts && row >= 0 && row < rowTexts->GetNumItems()) rowTexts->GetArrayItem(&text, row + 1);
  return text;
}

// Stores a copy of the data and does not refresh the row.
void CListPane::SetRow(int32_t row, const void* data, int16_t length) {
  if (!ASSERT_HOLDS(row >= 0 && row < nRows && length >= 0)) return;
  if (!rowTexts) {
    // The array is filled with one null per row before it becomes rowTexts, so a failure leaves
    // the list without texts and not with too few items.
    auto* texts = new CArray;
    TRY {
      texts->IArray(sizeof(Handle));
      texts->SetBlockSize(kTextBlock);
      const Handle none = nullptr;
      for (int32_t i = 0; i < nRows; ++i) texts->AddEnd(&none);
    }
    CATCH(code) {
      texts->Dispose();
      RERAISE;
    }
    ENDTRY
    rowTexts = texts;
  }
  // The new copy is made before the old text is given up, so a failed allocation keeps the old
  // one.
  Handle copy = NewHandleOrFail(length);
  std::memcpy(*copy, data, size_t(length));
  Handle old = RowText(row);
  rowTexts->SetArrayItem(&copy, row + 1);
  if (old) DisposeHandle(old);
}

// Half the extra goes above the text: with ascent 12, descent 3, leading 1 and extra 4, rows are
// 20 high and the baseline is 14 down.
void CListPane::SetCellHeight(int16_t extra) {
  Prepare();
  FontInfo info;
  GetFontInfo(&info);
  // At least a pixel: rows are found by dividing by it.
  cellHeight = int16_t(std::max(extra + info.ascent + info.descent + info.leading, 1));
  textOffset = int16_t(info.ascent + extra / 2);
  SetScales(hScale, cellHeight);
}

// Inserts before rowNumb, or at the end when it equals nRows. The selection is cleared, not moved
// along with its rows.
void CListPane::AddRow(int32_t count, int32_t rowNumb) {
  if (count == 0) return;
  if (!ASSERT_HOLDS(count > 0 && count <= INT32_MAX - nRows && rowNumb >= 0 && rowNumb <= nRows)) return;
  const int32_t oldBytes = SelectionBytes(nRows), newBytes = SelectionBytes(nRows + count);
  // Resized first, so a failure leaves the row count as it was. Only added bytes need zeroing:
  // going from 3 to 13 rows adds one.
  ResizeHandleOrFail(selection, newBytes);
  std::memset(*selection + oldBytes, 0, size_t(newBytes - oldBytes));
  nRows += count;
  SelectNone();
  if (rowTexts) {
    const Handle none = nullptr;
    for (int32_t i = 0; i < count; ++i) rowTexts->InsertAtIndex(&none, rowNumb + 1);
  }
  LongRect newBounds = bounds;
  newBounds.bottom = nRows;
  SetBounds(&newBounds);
  // The rows after the new ones have moved down, so everything to the end is redrawn.
  LongRect band = Band(rowNumb, nRows - 1);
  RefreshLongRect(&band);
}

// The selection is cleared while the rows are still there, so that no bit
// of a removed row stays set.
void CListPane::DelRow(int32_t count, int32_t rowNumb) {
  if (count == 0) return;
  if (!ASSERT_HOLDS(count > 0 && rowNumb >= 0 && rowNumb <= nRows - count)) return;
  const int32_t formerLast = nRows - 1;
  SelectNone();
  nRows -= count;
  ResizeHandleOrFail(selection, SelectionBytes(nRows));
  if (rowTexts) {
    for (int32_t i = 0; i < count; ++i) {
      // Each deletion moves the next row into the same index, so the index does not advance.
      if (Handle text = RowText(rowNumb)) DisposeHandle(text);
      rowTexts->DeleteItem(rowNumb + 1);
    }
  }
  LongRect newBounds = bounds;
  newBounds.bottom = nRows;
  SetBounds(&newBounds);
  // If the top visible row no longer exists, the list goes back to its start: with row 15 on top,
  // cutting 20 rows to 10 scrolls to row 0.
  if (position.v > 0 && position.v >= nRows) {
    LongPt top{0, 0};
    ScrollTo(&top, true);
  }
  // Reaches to the former last row, so that the places left empty are erased.
  LongRect band = Band(rowNumb, formerLast);
  RefreshLongRect(&band);
}

// ---- Selection ----

Boolean CListPane::IsSelected(int32_t row) const {
  if (row < 0 || row >= nRows) return false;
  // Row 10 is bit 2 of byte 1.
  return ((*selection)[row / 8] >> (row % 8)) & 1;
}

void CListPane::SetSelect(int32_t row, Boolean on) {
  // Rows out of range and rows already in the wanted state are ignored. Callers pass such rows
  // freely, and the count stays right because each change that gets past here flips exactly one
  // bit.
  if (row < 0 || row >= nRows || IsSelected(row) == (on ? 1 : 0)) return;
  (*selection)[row / 8] = char((*selection)[row / 8] ^ (1 << (row % 8)));
  numSelected += on ? 1 : -1;
  if (row >= frame.top / cellHeight && row <= frame.bottom / cellHeight && ReallyVisible()) {
    Prepare();
    DrawRow(row);
  }
}

// Gives the first selected row at or after from, or -1. Calling it again with the result plus one
// walks the selection.
int32_t CListPane::CurSelect(int32_t from) const {
  const auto* bits = reinterpret_cast<const uint8_t*>(*selection);
  for (int32_t row = std::max(from, 0); row < nRows;) {
    // Whole bytes can be skipped only from a byte's first row.
    if (row % 8 == 0 && bits[row / 8] == 0) {
      row += 8;  // a whole byte unselected
      continue;
    }
    if ((bits[row / 8] >> (row % 8)) & 1) return row;
    ++row;
  }
  return -1;
}

void CListPane::SelectAll() {
  for (int32_t row = 0; row < nRows; ++row) SetSelect(row, true);
  numSelected = nRows;
}

void CListPane::SelectNone() {
  for (int32_t row = CurSelect(0); row >= 0; row = CurSelect(row + 1)) SetSelect(row, false);
  numSelected = 0;
}

// An empty range, with from above to, does nothing, which DragRange relies on. Clearing visits
// only the selected rows.
void CListPane::SelectRange(int32_t from, int32_t to, Boolean on) {
  if (on) {
    for (int32_t row = from; row <= to; ++row) SetSelect(row, true);
    return;
  }
  for (int32_t row = CurSelect(from); row >= 0 && row <= to; row = CurSelect(row + 1)) SetSelect(row, false);
}

void CListPane::SelectNext() {
  // With nothing selected this is -1, so row 0 becomes selected. With several selected only the
  // first one moves.
  const int32_t first = CurSelect(0);
  if (first >= nRows - 1) return;
  SetSelect(first, false);
  SetSelect(first + 1, true);
  ScrollToSelection();
}

void CListPane::SelectPrevious() {
  const int32_t first = CurSelect(0);
  if (first < 1) return;
  SetSelect(first, false);
  SetSelect(first - 1, true);
  ScrollToSelection();
}

// Scrolls up to the first selected row if it lies above. Otherwise it looks at the last selected
// row less than one span after the first, and scrolls down just enough to show it, which keeps the
// first in view. With a span of 10 from row 0, a selection of 12 and 15 scrolls to row 6.
void CListPane::ScrollToSelection() {
  const int32_t first = CurSelect(0);
  if (first < 0) return;
  int16_t hSpan, vSpan;
  GetFrameSpan(&hSpan, &vSpan);
  LongPt to = position;
  if (first < position.v) {
    to.v = first;
  } else {
    int32_t lastInSpan = first;
    for (int32_t row = CurSelect(first + 1); row >= 0 && row < first + vSpan; row = CurSelect(row + 1))
      lastInSpan = row;
    if (lastInSpan < position.v + vSpan - 1) return;
    to.v = lastInSpan - vSpan + 1;
  }
  if (to.v != position.v) ScrollTo(&to, true);
}

// ---- Drawing ----

int32_t CListPane::RowAt(int32_t frameV) const { return FloorDiv(frameV, cellHeight); }

LongRect CListPane::Band(int32_t from, int32_t to) const {
  return LongRect{from * cellHeight, frame.left, (to + 1) * cellHeight, frame.right};
}

void CListPane::RowRect(int32_t row, Rect* rect) {
  LongRect band = Band(row, row);
  FrameToQDR(&band, rect);
}

void CListPane::RefreshRow(int32_t row) {
  LongRect band = Band(row, row);
  RefreshLongRect(&band);
}

// Measuring and drawing use the port's font, so the list's font is set with each preparation.
void CListPane::Prepare() {
  CPanorama::Prepare();
  TextFont(fontNum);
  TextSize(fontSize);
}

void CListPane::Draw(const Rect* area) {
  LongRect r;
  QDToFrameR(area, &r);
  if (!printing && !SectLongRect(&r, &frame, &r)) return;
  // The bottom edge is outside the area: 0 to 32 with rows 16 high is rows 0 and 1. The end is not
  // cut to nRows, so space below the list is erased too, and a draw procedure must accept rows
  // past the last with null data.
  const int32_t last = RowAt(r.bottom - 1);
  for (int32_t row = std::max(RowAt(r.top), 0); row <= last; ++row) DrawRow(row);
}

void CListPane::DrawRow(int32_t row) {
  Rect r;
  RowRect(row, &r);
  EraseRect(&r);
  const Boolean selected = IsSelected(row);
  if (selected) {
    // Clearing this bit makes the next inversion use the highlight colour. QuickDraw sets it again
    // afterwards, so it is cleared before each InvertRect.
    LMSetHiliteMode(uint8_t(LMGetHiliteMode() & ~(1 << hiliteBit)));
    InvertRect(&r);
  }
  Handle text = RowText(row);
  if (!text) {
    drawProc(this, &r, row, kDrawRow, selected, nullptr, 0);
    return;
  }
  // The draw procedure gets a bare pointer, so the text must not move until it returns.
  HandleLock lock(text);
  drawProc(this, &r, row, kDrawRow, selected, *text, int16_t(std::min<Size>(GetHandleSize(text), INT16_MAX)));
}

void StdDrawProc(CListPane* pane, const Rect* rowRect, int32_t, int16_t message, Boolean, const void* data,
                 int16_t length) {
  if (message == CListPane::kHiliteRow) {
    LMSetHiliteMode(uint8_t(LMGetHiliteMode() & ~(1 << hiliteBit)));
    InvertRect(rowRect);
    return;
  }
  if (length <= 0) return;
  MoveTo(int16_t(rowRect->left + kTextIndent), int16_t(rowRect->top + pane->textOffset));
  DrawText(data, 0, length);
}

// ---- Keys and clicks ----

void CListPane::DoKeyDown(char character, unsigned char keyCode, EventRecord* event) {
  if (IsScrollKey(keyCode)) {
    CPanorama::DoKeyDown(character, keyCode, event);
    return;
  }
  switch (keyCode) {
    case kVK_DownArrow: SelectNext(); break;
    case kVK_UpArrow: SelectPrevious(); break;
    default:
      if (itsSupervisor) itsSupervisor->DoKeyDown(character, keyCode, event);
      return;
  }
  // Sent after either arrow, even at the end of the list where the selection did not move. Keys
  // passed on have returned before this.
  if (clickCmd) DoCommand(clickCmd);
}

void CListPane::DoAutoKey(char character, unsigned char keyCode, EventRecord* event) {
  DoKeyDown(character, keyCode, event);
}

Boolean CListPane::HitSamePart(Point a, Point b) const {
  LongPt fa, fb;
  WindToFrame(a, &fa);
  WindToFrame(b, &fb);
  // Two clicks match on the same row and less than 4 pixels apart each way: 3 matches, 4 does not.
  return RowAt(fa.v) == RowAt(fb.v) && std::abs(a.h - b.h) < kSamePartSlop && std::abs(a.v - b.v) < kSamePartSlop;
}

void CListPane::ShowContextMenu(int32_t row, Point hitPt) {
  // Tells the command's handler which row was clicked. The selection is left alone, and the row is
  // not checked, so it may lie past the last one.
  contextRow = row;
  // The menu is installed just while it is shown and its command runs, and is removed on failure
  // too.
  gBartender->AddMenu(contextMenuID, false, 0);
  TRY {
    Point global = hitPt;
    LocalToGlobal(&global);
    const int16_t item = PopUpSelect(gBartender->FindMacMenu(contextMenuID), global, kContextMenuItem, false);
    if (item > 0)
      if (const int32_t command = gBartender->FindCmdNumber(contextMenuID, item)) DoCommand(command);
  }
  CATCH(code) {
    gBartender->RemoveMenu(contextMenuID);
    contextRow = -1;
    RERAISE;
  }
  ENDTRY
  gBartender->RemoveMenu(contextMenuID);
  contextRow = -1;
}

// Joins the clicked row to the first selected run and clears the rest. With 3, 4, 5 and 9
// selected, row 7 gives 3 to 7, and row 1 gives 1 to 5; the anchor is 3 in both. With nothing
// selected the anchor is -1 and rows 0 to row are selected.
void CListPane::ExtendTo(int32_t row, int32_t* anchor, int32_t* high) {
  *anchor = CurSelect(0);
  int32_t runEnd = *anchor;
  if (runEnd >= 0)
    while (IsSelected(runEnd + 1)) ++runEnd;
  const int32_t low = std::min(row, *anchor);
  *high = std::max(runEnd, row);
  for (int32_t r = CurSelect(0); r >= 0; r = CurSelect(r + 1))
    if (r < low || r > *high) SetSelect(r, false);
  SelectRange(low, *high, true);
}

// Moves the free end of the range from last to row, changing only the rows between, while the
// anchor row stays selected. False means nothing changed, and the caller then keeps its last row.
Boolean CListPane::DragRange(int32_t row, int32_t last, int32_t* anchor, int32_t* high) {
  // Inside a run made by a shift-click the mouse changes nothing; only leaving the run does.
  if (*anchor < *high && row >= *anchor && row <= *high) return false;
  if (last < *anchor) {
    if (row < last) {
      SelectRange(row, last - 1, true);
    } else if (row < *anchor) {
      SelectRange(last, row - 1, false);
    } else {
      // The mouse crossed the anchor downwards: with anchor 5, going from 3 to 7 clears 3 and 4
      // and selects 6 and 7.
      SelectRange(last, *anchor - 1, false);
      SelectRange(*anchor + 1, row, true);
    }
    *high = *anchor;
  } else if (row < *anchor) {
    // Crossing upwards from a single anchor drops the rows below it. A shift-made run is kept
    // instead, and its far end becomes the anchor: run 3 to 7 dragged to 1 becomes 1 to 7,
    // anchored at 7.
    if (*anchor == *high) SelectRange(*anchor + 1, last, false);
    SelectRange(row, *anchor - 1, true);
    if (*anchor != *high)
      *anchor = *high;
    else
      *high = *anchor;
  } else {
    if (row < last)
      SelectRange(row + 1, last, false);
    else
      SelectRange(last + 1, row, true);
    *high = *anchor;
  }
  return true;
}

void CListPane::DoClick(Point hitPt, EventModifiers modifiers, uint32_t) {
  LongPt hit;
  QDToFrame(hitPt, &hit);
  const int32_t row = RowAt(hit.v);
  if (contextMenuID != 0 && (modifiers & controlKey)) {
    ShowContextMenu(row, hitPt);
    return;
  }
  const Boolean single = (listFlags & kSingleSelection) != 0;
  const Boolean shift = !single && (modifiers & shiftKey);
  const Boolean toggle = !single && !shift && (modifiers & cmdKey);
  const Boolean range = !single && (shift || (listFlags & kDragSelectsRange));
  // For a command-click this is the opposite of the row's state, and the drag then gives the same
  // state to the rows it sweeps over.
  const Boolean state = !(IsSelected(row) && !(modifiers & shiftKey));
  int32_t anchor = row, high = row;
  if (shift) {
    ExtendTo(row, &anchor, &high);
  } else if (toggle) {
    SetSelect(row, state);
  } else {
    // The clicked row is left out of the clearing, so a row already selected is not redrawn twice.
    for (int32_t r = CurSelect(0); r >= 0; r = CurSelect(r + 1))
      if (r != row) SetSelect(r, false);
    SetSelect(row, true);
  }
  for (int32_t last = row; StillDown();) {
    Prepare();
    Point mouse;
    GetMouse(&mouse);
    LongPt at;
    QDToFrame(mouse, &at);
    int16_t hSpan, vSpan;
    GetFrameSpan(&hSpan, &vSpan);
    // At most one row beyond the visible ones counts, so the selection grows no faster than
    // scrolling reveals rows: at position 10 with a span of 8, rows 9 to 18. It is worked out
    // before AutoScroll can change the position.
    const int32_t now = std::clamp(RowAt(at.v), position.v - 1, position.v + vSpan);
    AutoScroll(&at);
    if (now == last) continue;
    if (range) {
      if (!DragRange(now, last, &anchor, &high)) continue;
    } else if (toggle) {
      // Both ends are included, so a fast move that skips rows still covers them.
      SelectRange(std::min(last, now), std::max(last, now), state);
    } else {
      SetSelect(last, false);
      SetSelect(now, true);
    }
    last = now;
  }
  // Sent once, after the button is released, when the selection is final.
  if (clickCmd) DoCommand(clickCmd);
}
