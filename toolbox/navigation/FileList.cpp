/*
 * Turns the folder browser's entries into rows and maps points back to entry indexes. The scroll
 * bar's value is the one record of the top row: RowAt, Reveal and Draw read it through TopRow, so
 * no second copy can drift. Attach must come before Reset or scrolling, and Reset has to follow
 * each new listing because the scroll range depends on the entry count. Reset and Reveal move the
 * scroll bar but do not call Draw.
 */
#include "toolbox/navigation/FileList.h"

#include <algorithm>

#include "toolbox/controls/ControlLook.h"
#include "toolbox/controls/ScrollBarClick.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr uint32_t kFolderColor = 0x6AA6E8;
constexpr int16_t kNameIndent = 24;

// Multiplying by 0x101 repeats a byte in both halves of the 16-bit component, so 0xE8 becomes
// 0xE8E8 and 0xFF reaches the full 0xFFFF.
void SetForeColor(uint32_t rgb) {
  RGBColor c{uint16_t(((rgb >> 16) & 0xFF) * 0x101), uint16_t(((rgb >> 8) & 0xFF) * 0x101),
             uint16_t((rgb & 0xFF) * 0x101)};
  RGBForeColor(&c);
}

// A folder: a body with a tab on its top left.
void DrawFolderSign(int16_t left, int16_t top) {
  Rect tab{top, left, int16_t(top + 3), int16_t(left + 6)};
  Rect body{int16_t(top + 2), left, int16_t(top + 11), int16_t(left + 14)};
  PaintRect(&tab);
  PaintRect(&body);
}

// A file: a framed page.
void DrawFileSign(int16_t left, int16_t top) {
  Rect page{top, int16_t(left + 2), int16_t(top + 13), int16_t(left + 12)};
  FrameRect(&page);
}

}  // namespace

FileList::FileList(const Rect& bounds, const NavDialogState* state) : bounds_(bounds), state_(state) {}

Rect FileList::ScrollBarBounds(const Rect& bounds) {
  return Rect{bounds.top, int16_t(bounds.right - kScrollBarWidth), bounds.bottom, bounds.right};
}

void FileList::Attach(ControlRef scrollBar) {
  scrollBar_ = scrollBar;
  Reset();
}

Rect FileList::RowArea() const {
  return Rect{int16_t(bounds_.top + 1), int16_t(bounds_.left + 1), int16_t(bounds_.bottom - 1),
              int16_t(bounds_.right - kScrollBarWidth)};
}

// Rounds down to whole rows: an area 185 pixels high gives 10 rows of 18, and the last 5 pixels
// stay blank.
int16_t FileList::VisibleRows() const {
  Rect area = RowArea();
  return int16_t((area.bottom - area.top) / kRowHeight);
}

int16_t FileList::TopRow() const { return scrollBar_ ? GetControlValue(scrollBar_) : 0; }

int FileList::RowAt(Point local) const {
  Rect area = RowArea();
  if (!PtInRect(local, &area)) return -1;
  // With the area's top at 101, top row 5 and a click at v 140, this is 5 + 39 / 18 = row 7; a
  // list of 7 entries then gives -1.
  int row = TopRow() + (local.v - area.top) / kRowHeight;
  return row < int(state_->browser.Entries().size()) ? row : -1;
}

void FileList::Reset() {
  int count = int(state_->browser.Entries().size());
  // The maximum is the last useful top row: 25 entries with 10 visible give 15, which shows
  // entries 15 to 24. A list that fits gives 0.
  SetControlMaximum(scrollBar_, int16_t(std::max(0, count - VisibleRows())));
  SetControlValue(scrollBar_, 0);
}

void FileList::SetTop(int16_t row) { SetControlValue(scrollBar_, row); }

void FileList::Reveal(size_t index) {
  int16_t top = TopRow();
  if (int(index) < top) SetTop(int16_t(index));
  // Scrolls just far enough to make the entry the bottom row: index 17 with 10 visible rows gives
  // top row 8. An entry already in view moves nothing.
  if (int(index) >= top + VisibleRows()) SetTop(int16_t(int(index) - VisibleRows() + 1));
}

void FileList::Draw() const {
  SetForeColor(kControlBorderColor);
  Rect frame{bounds_.top, bounds_.left, bounds_.bottom, int16_t(bounds_.right - kScrollBarWidth + 1)};
  FrameRect(&frame);
  Rect area = RowArea();
  // Clears rows left from a longer list or another scroll position; DrawRow paints a background
  // for selected rows alone.
  EraseRect(&area);
  const auto& entries = state_->browser.Entries();
  for (int16_t i = 0; i < VisibleRows() && size_t(TopRow() + i) < entries.size(); ++i) {
    int16_t top = int16_t(area.top + i * kRowHeight);
    DrawRow(size_t(TopRow() + i), Rect{top, area.left, int16_t(top + kRowHeight), area.right});
  }
  ForeColor(blackColor);
}

void FileList::DrawRow(size_t index, const Rect& row) const {
  const FolderEntry& entry = state_->browser.Entries()[index];
  bool selected = state_->IsSelected(index);
  // Dimming changes the look only: clicking a grey file in a save dialog can still lend its name
  // to the name field.
  bool dimmed = state_->kind == NavDialogKind::kSave && !entry.info.isFolder;
  if (selected) {
    SetForeColor(kControlAccentColor);
    PaintRect(&row);
  }
  int16_t signTop = int16_t(row.top + 3);
  SetForeColor(selected ? kControlMarkColor : entry.info.isFolder ? kFolderColor : kControlBorderColor);
  if (entry.info.isFolder)
    DrawFolderSign(int16_t(row.left + 5), signTop);
  else
    DrawFileSign(int16_t(row.left + 5), signTop);
  SetForeColor(selected ? kControlMarkColor : dimmed ? kControlDisabledTextColor : kControlTextColor);
  FontInfo info;
  GetFontInfo(&info);
  // Centres the text's height in the row: ascent 12 and descent 3 put the baseline at (18 + 9) / 2
  // = 13 below the row's top.
  MoveTo(int16_t(row.left + kNameIndent), int16_t(row.top + (kRowHeight + info.ascent - info.descent) / 2));
  DrawString(entry.name);
}

void FileList::TrackScrollBar(Point local) {
  TrackScrollBarClick(scrollBar_, local, int16_t(VisibleRows() - 1), [this] { Draw(); });
}
