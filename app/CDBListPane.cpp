/*
 * Shows gDBList, the list of folders and files that the panes share, below a row 0 for all
 * databases. Rows of the pane and items of the list are numbered apart: ItemNo and RowOfItem
 * convert, and both depend on which folders are expanded. Expansion and selection are kept per
 * pane in bits of each item's flags, chosen by paneSlot, or in ownFlags when no slot is free.
 * After a change to the list or to a folder's expansion, UpdateItem(-1) must run to match rows and
 * selection to the flags.
 */
#include "app/CDBListPane.h"

#include <cstdio>
#include <cstring>

#include "app/AppQuickDraw.h"
#include "app/CAppChess.h"
#include "app/CDBListDoc.h"
#include "app/CDatabaseWindow.h"
#include "app/Classify.h"
#include "app/DBListCommands.h"
#include "app/Prefs.h"
#include "database/CDatabase.h"
#include "database/DBInfo.h"
#include "database/DatabaseFormats.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CView.h"
#include "framework/Commands.h"
#include "framework/Utilities.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CDBListPane, CListPane);

namespace {

constexpr int32_t kCmdListClick = 8913;
constexpr int32_t kCmdOpenRows = 1521;
constexpr int32_t kContextCommandOffset = 1000;  // 1523..1525: the list commands 523..525
constexpr int16_t kContextMenu = 195;
constexpr int16_t kRowIsDatabase = 0x40, kOwnEntries = 0x01, kPosIndexes = 0x02, kOpeningStats = 0x04;
constexpr uint8_t kOwnExpanded = 1, kOwnSelected = 2;
constexpr OSType kFolder = 'FOLD', kGameFile = 'GAME', kHTML = '.HTM', kPDF = '.PDF', kView = 'VIEW',
                 kDivider = 'DIVL';
constexpr int32_t kSingleGameLabel = 33012;
// Each slot owns two flag bits, starting at 16 << (2 * slot). Slot 1 would take 0x40, which is
// kRowIsDatabase, so the slots of database windows begin at 2; slot 5 ends at the top bit of the
// 16.
constexpr int16_t kFirstSlot = 2, kLastSlot = 5;
constexpr int16_t kCollapsedIcon = 800, kExpandedIcon = 801;
constexpr int16_t kPositionIndexIcon = 1102, kOpeningsIcon = 1103;
constexpr int16_t kTypeColumn = 196, kGamesEnd = 278, kDeletedEnd = 330, kSizeEnd = 374, kMarkColumn = 372;

constexpr RGBColor kDividerColor{0xCB20, 0xCB20, 0xCB20};
constexpr RGBColor kAllDBColor{0x2200, 0x2E00, 0x3A00};
constexpr RGBColor kBlackColour{0, 0, 0};
constexpr RGBColor kSelectColor{0x4500, 0x5C00, 0x7400};
constexpr RGBColor kWhiteColour{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBackground{0xD100, 0xD700, 0xE200};

int16_t RowIcon(OSType type) {
  switch (type) {
    case kFolder: return 322;
    case kHTML: return 323;
    case kPDF: return 324;
    case kGameFile: return 311;
    case kView: return 313;
    default: return 312;
  }
}

// The format number counts from 1, and 0 means no database format. A type that matches nothing
// here leaves the label empty; out must hold 256 bytes.
void TypeLabel(OSType type, char* out) {
  out[0] = 0;
  if (const int16_t format = DatabaseFormatNo(type))
    std::snprintf(out, 256, "%s", kDatabaseFormatTable[format - 1].desc);
  else if (type == kHTML)
    std::strcpy(out, "HTML");
  else if (type == kPDF)
    std::strcpy(out, "PDF");
  else if (type == kFolder)
    std::strcpy(out, "--");
  else if (type == kGameFile)
    StrX(out, kSingleGameLabel);
}

void DrawRight(int16_t right, int16_t v, const char* text) {
  const auto length = int16_t(std::strlen(text));
  MoveTo(int16_t(right - TextWidth(text, 0, length)), v);
  DrawText(text, 0, length);
}

// The slots the database windows' lists use now.
bool SlotInUse(int32_t slot, const CDBListPane* except) {
  CList* directors = gApplication ? gApplication->itsDirectors : nullptr;
  // CList items are numbered from 1. Directors other than databases fall out at the casts.
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i) {
    auto* db = dynamic_cast<CDatabase*>(static_cast<CObject*>(directors->NthItem(i)));
    auto* window = db ? dynamic_cast<CDatabaseWindow*>(db->itsWindow) : nullptr;
    if (window && window->dbListPane && window->dbListPane != except && window->dbListPane->paneSlot == slot)
      return true;
  }
  return false;
}

}  // namespace

// 1023 gives 1023K and 1536 gives 1.5M; out must hold 256 bytes.
void FormatListSize(int64_t kb, char* out) {
  if (kb >= 1024)
    std::snprintf(out, 256, "%.1fM", double(kb) / 1024);
  else
    std::snprintf(out, 256, "%lldK", static_cast<long long>(kb));
}

// The panes share one list, so a change is passed to the list window and to each database window
// that has a list; n is as for UpdateItem.
void UpdateDBListPanes(int32_t n) {
  if (gDBListDoc) gDBListDoc->UpdateItem(n);
  CList* directors = gApplication ? gApplication->itsDirectors : nullptr;
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i) {
    auto* db = dynamic_cast<CDatabase*>(static_cast<CObject*>(directors->NthItem(i)));
    auto* window = db ? dynamic_cast<CDatabaseWindow*>(db->itsWindow) : nullptr;
    if (window && window->dbListPane) window->dbListPane->UpdateItem(n);
  }
}

void CDBListPane::IDBListPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                              int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  IListPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing, 0, nullptr, false, true,
            false);
  fontNum = GetPref(kPrefListFont);
  fontSize = 10;
  SetCellHeight(5);
  textOffset = int16_t(textOffset - 5 / 2 + 2);
  listFlags |= kDragSelectsRange;
  SetClickCmd(kCmdListClick);
  SetCanBeGopher(true);
  contextMenuID = kContextMenu;
  // A pane outside a database window gets slot 0. Inside one, kOwnBits stands for no slot yet, and
  // the loop ends at the first slot that no other window holds.
  const bool inDatabaseWindow = dynamic_cast<CDatabaseWindow*>(supervisor) != nullptr;
  paneSlot = inDatabaseWindow ? kOwnBits : 0;
  for (int16_t slot = kFirstSlot; inDatabaseWindow && slot <= kLastSlot && paneSlot == kOwnBits; ++slot)
    if (!SlotInUse(slot, this)) paneSlot = slot;
  if (paneSlot == kOwnBits) {
    // No slot is left: the state lives in the pane itself and is gone when the pane is.
    ownFlags.assign(gDBList.size(), 0);
    return;
  }
  // Slot 2 gives 256 and 512. For slot 5 the selected mask is 0x8000, negative as an int16_t,
  // which the bit tests bear because they compare only with zero.
  expandedMask = int16_t(16 << (2 * paneSlot));
  selectedMask = int16_t(32 << (2 * paneSlot));
  // A reused slot may still hold the bits of the window that had it before. Slot 0 is not cleared,
  // so the list window finds its earlier state.
  if (paneSlot > 0)
    for (DBInfo& row : gDBList) row.flags = int16_t(row.flags & ~(expandedMask | selectedMask));
}

void CDBListPane::Dispose() {
  ownFlags.clear();
  ownFlags.shrink_to_fit();
  CListPane::Dispose();
}

bool CDBListPane::Expanded(int32_t index) const {
  // ownFlags may be shorter than a list that has grown since; such items count as collapsed.
  if (paneSlot == kOwnBits) return size_t(index) < ownFlags.size() && (ownFlags[size_t(index)] & kOwnExpanded);
  return (gDBList[size_t(index)].flags & expandedMask) != 0;
}

bool CDBListPane::Selected(int32_t index) const {
  if (paneSlot == kOwnBits) return size_t(index) < ownFlags.size() && (ownFlags[size_t(index)] & kOwnSelected);
  return (gDBList[size_t(index)].flags & selectedMask) != 0;
}

void CDBListPane::SetExpanded(int32_t index, bool on) {
  if (paneSlot == kOwnBits) {
    if (size_t(index) >= ownFlags.size()) ownFlags.resize(gDBList.size(), 0);
    ownFlags[size_t(index)] = uint8_t(on ? ownFlags[size_t(index)] | kOwnExpanded : ownFlags[size_t(index)] & ~kOwnExpanded);
    return;
  }
  int16_t& flags = gDBList[size_t(index)].flags;
  flags = int16_t(on ? flags | expandedMask : flags & ~expandedMask);
  MarkPrefsDirty();
}

void CDBListPane::SetSelectedFlag(int32_t index, bool on) {
  if (paneSlot == kOwnBits) {
    if (size_t(index) >= ownFlags.size()) ownFlags.resize(gDBList.size(), 0);
    ownFlags[size_t(index)] = uint8_t(on ? ownFlags[size_t(index)] | kOwnSelected : ownFlags[size_t(index)] & ~kOwnSelected);
    return;
  }
  int16_t& flags = gDBList[size_t(index)].flags;
  flags = int16_t(on ? flags | selectedMask : flags & ~selectedMask);
  MarkPrefsDirty();
}

// An item without a parent has a row of its own at all times; a member has one while its folder is
// expanded. A parent number past the end of the list hides the item.
bool CDBListPane::IsVisibleItem(int32_t index) const {
  const int16_t parent = gDBList[size_t(index)].parentRow;
  return parent < 0 || (size_t(parent) < gDBList.size() && Expanded(parent));
}

int32_t CDBListPane::VisibleCount() const {
  int32_t count = 0;
  for (size_t i = 0; i < gDBList.size(); ++i) count += IsVisibleItem(int32_t(i)) ? 1 : 0;
  return count;
}

// Counts visible items up to the wanted row. A row past the end gives the last visible item, and
// an empty list gives -1, which must not be used as an index.
int32_t CDBListPane::ItemNo(int32_t row) {
  ASSERT(row >= 1);
  int32_t seen = 0, last = -1;
  for (size_t i = 0; i < gDBList.size(); ++i) {
    if (!IsVisibleItem(int32_t(i))) continue;
    last = int32_t(i);
    if (++seen == row) return last;
  }
  return last;
}

// Gives -1 for an item hidden in a collapsed folder. Counting starts at 1, as row 0 is all
// databases: with a collapsed folder at item 0 and its members at 1 and 2, item 3 is row 2.
int32_t CDBListPane::RowOfItem(int32_t index) const {
  if (!IsVisibleItem(index)) return -1;
  int32_t row = 0;
  for (int32_t i = 0; i <= index; ++i) row += IsVisibleItem(i) ? 1 : 0;
  return row;
}

// Fills name, type, games, deleted games, size and index mark; a column without a value is an
// empty string.
void CDBListPane::ItemToStrings(int32_t index, char strings[6][256]) {
  const DBInfo& row = gDBList[size_t(index)];
  for (int i = 0; i < 6; ++i) strings[i][0] = 0;
  std::snprintf(strings[0], 256, "%.*s", row.spec.name[0], reinterpret_cast<const char*>(row.spec.name + 1));
  TypeLabel(row.type, strings[1]);
  if (row.type == kHTML || row.type == kPDF || row.type == kGameFile) return;
  int64_t games = row.nGames, deleted = row.delGames, kb = row.totalKB;
  if (row.type == kFolder) {
    games = deleted = kb = 0;
    // A folder's members follow it directly in the list, so the sum ends at the first item with
    // another parent. Members with an unknown count add nothing, not even their size.
    for (size_t i = size_t(index) + 1; i < gDBList.size() && gDBList[i].parentRow == index; ++i) {
      const DBInfo& member = gDBList[i];
      if (member.type == kGameFile || member.nGames == -1) continue;
      games += member.nGames;
      deleted += member.delGames;
      kb += member.totalKB;
    }
  }
  // The game count is a question mark when it is unknown or kOwnEntries is not set on a database.
  // Otherwise 120 games with 5 deleted show as 115 and 5.
  if (row.nGames == -1 || (row.type != kFolder && !(row.flags & kOwnEntries))) {
    std::strcpy(strings[2], "?");
    if (row.nGames >= 0) std::snprintf(strings[3], 256, "%lld", static_cast<long long>(deleted));
  } else if (games >= 0) {
    std::snprintf(strings[2], 256, "%lld", static_cast<long long>(games - deleted));
    std::snprintf(strings[3], 256, "%lld", static_cast<long long>(deleted));
  }
  FormatListSize(kb, strings[4]);
  if (row.type == kFolder) return;
  if (!(row.flags & kOwnEntries))
    std::strcpy(strings[5], "\xA5");
  else if (row.flags & kOpeningStats)
    std::strcpy(strings[5], "#");
  else if (row.flags & kPosIndexes)
    std::strcpy(strings[5], "*");
}

void CDBListPane::DrawRow(int32_t row) {
  Rect r;
  RowRect(row, &r);
  const bool selected = IsSelected(row);
  RGBBackColor(selected ? &kSelectColor : paneSlot == 0 ? &kWhiteColour : &kBackground);
  RGBForeColor(selected ? &kWhiteColour : &kBlackColour);
  TextFace(normal);
  EraseRect(&r);
  const int16_t y = int16_t(r.top + textOffset);
  if (row == 0) {
    TextFace(bold);
    RGBForeColor(selected ? &kWhiteColour : &kAllDBColor);
    MoveTo(int16_t(r.left + 12), int16_t(y + 1));
    DrawTruncText("ALL DATABASES", 13, 165);
  } else if (row < nRows && !gDBList.empty()) {
    const int32_t index = ItemNo(row);
    const DBInfo& info = gDBList[size_t(index)];
    if (info.type == kDivider) {
      RGBForeColor(&kDividerColor);
      MoveTo(r.left, int16_t(r.top + textOffset / 2));
      LineTo(r.right, int16_t(r.top + textOffset / 2));
    } else {
      const int16_t indent = info.parentRow < 0 ? 16 : 32;
      const int16_t left = r.left;
      if (info.type == kFolder) {
        const Rect triangle{int16_t(y - 11), int16_t(left + 1), int16_t(y + 5), int16_t(left + 17)};
        PlotIconID(&triangle, kAlignNone, kTransformNone, Expanded(index) ? kExpandedIcon : kCollapsedIcon);
      }
      const Rect icon{int16_t(y - 11), int16_t(left + indent), int16_t(y + 5), int16_t(left + indent + 16)};
      if (CIconHandle ci = GetCIcon(RowIcon(info.type))) {
        PlotCIcon(&icon, ci);
        DisposeCIcon(ci);
      }
      char texts[6][256];
      ItemToStrings(index, texts);
      TextSize(11);
      const bool plainFile = info.type == kGameFile || info.type == kHTML || info.type == kPDF;
      TextFace(plainFile ? italic : normal);
      // The name starts at indent + 20 and may be 171 - indent wide, so it ends at 191 for either
      // indent, just left of the type column at 196.
      MoveTo(int16_t(left + indent + 20), int16_t(y + 1));
      DrawTruncText(texts[0], int16_t(std::strlen(texts[0])), int16_t(171 - indent));
      TextFace(normal);
      TextSize(10);
      MoveTo(int16_t(left + kTypeColumn), y);
      DrawText(texts[1], 0, int16_t(std::strlen(texts[1])));
      DrawRight(int16_t(left + kGamesEnd), y, texts[2]);
      DrawRight(int16_t(left + kDeletedEnd), y, texts[3]);
      DrawRight(int16_t(left + kSizeEnd), y, texts[4]);
      const Rect mark{int16_t(y - 11), int16_t(left + kMarkColumn), int16_t(y + 5), int16_t(left + kMarkColumn + 16)};
      if (texts[5][0] == '*')
        PlotIconID(&mark, kAlignNone, kTransformNone, kPositionIndexIcon);
      else if (texts[5][0] == '#')
        PlotIconID(&mark, kAlignNone, kTransformNone, kOpeningsIcon);
      else if (texts[5][0]) {
        MoveTo(int16_t(left + kMarkColumn + 4), y);
        DrawText(texts[5], 0, int16_t(std::strlen(texts[5])));
      }
    }
  }
  RGBBackColor(&kWhiteColour);
  RGBForeColor(&kBlackColour);
  TextFace(normal);
}

// Row 0 and the other rows exclude each other. For an item the row and its flag are set together,
// and a folder carries its members along, including those that have no row while it is collapsed.
void CDBListPane::SetSelect(int32_t row, Boolean on) {
  if (row < 0 || row >= nRows) return;
  if (row == 0) {
    if (on)
      for (int32_t r = CurSelect(1); r > 0; r = CurSelect(r + 1)) CListPane::SetSelect(r, false);
    CListPane::SetSelect(0, on);
    return;
  }
  CListPane::SetSelect(0, false);
  const bool was = IsSelected(row);
  CListPane::SetSelect(row, on);
  const int32_t index = ItemNo(row);
  SetSelectedFlag(index, on);
  const DBInfo& info = gDBList[size_t(index)];
  if (info.type != kFolder || size_t(index) + 1 >= gDBList.size()) return;
  // Clearing an open folder that was not selected leaves its members as they are; otherwise
  // members selected one by one would be lost.
  if (!on && !was && Expanded(index)) return;
  for (size_t i = size_t(index) + 1; i < gDBList.size() && gDBList[i].parentRow == index; ++i) {
    SetSelectedFlag(int32_t(i), on);
    if (Expanded(index)) CListPane::SetSelect(RowOfItem(int32_t(i)), on);
  }
}

// The database is found by volume, directory and name. An unnamed one leaves the selection alone;
// one hidden in a collapsed folder ends with nothing selected.
void CDBListPane::SelectDatabase(CDatabase* db) {
  if (!db || db->dbSpec.name[0] == 0) return;
  SelectNone();
  for (size_t i = 0; i < gDBList.size(); ++i) {
    const FSSpec& s = gDBList[i].spec;
    if (s.vRefNum == db->dbSpec.vRefNum && s.parID == db->dbSpec.parID && pstrcmp(s.name, db->dbSpec.name) == 0) {
      const int32_t row = RowOfItem(int32_t(i));
      if (row > 0) SetSelect(row, true);
      break;
    }
  }
  ScrollToSelection();
}

void CDBListPane::UpdateItem(int32_t n) {
  if (n < 0) {
    if (paneSlot == kOwnBits) ownFlags.resize(gDBList.size(), 0);
    // One more than the visible items, for row 0. Rows are added or removed at the end, which is
    // enough because a row's text is looked up when it is drawn.
    const int32_t rows = 1 + VisibleCount();
    if (rows > nRows)
      AddRow(rows - nRows, nRows);
    else if (rows < nRows)
      DelRow(nRows - rows, rows);
    // The rows are set from the flags through the base class, since this class's SetSelect would
    // write the flags and carry folder members along.
    CListPane::SetSelect(0, false);
    for (size_t i = 0; i < gDBList.size(); ++i) {
      const int32_t row = RowOfItem(int32_t(i));
      if (row > 0) CListPane::SetSelect(row, Selected(int32_t(i)));
    }
    Refresh();
    return;
  }
  if (size_t(n) >= gDBList.size()) return;
  if (const int32_t row = RowOfItem(n); row > 0) RefreshRow(row);
  // A member's counts go into its folder's sums, so the nearest folder above it is redrawn too.
  for (int32_t i = n - 1; i >= 0 && gDBList[size_t(n)].parentRow >= 0; --i) {
    if (gDBList[size_t(i)].type != kFolder) continue;
    if (const int32_t row = RowOfItem(i); row > 0) RefreshRow(row);
    break;
  }
}

void CDBListPane::DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) {
  LongPt hit;
  QDToFrame(hitPt, &hit);
  const int32_t row = RowAt(hit.v);
  if (row >= 1 && row < nRows && hit.h - frame.left <= 16 && gDBList[size_t(ItemNo(row))].type == kFolder) {
    const int32_t index = ItemNo(row);
    // Stays true if the button is already up, so a quick click toggles the folder; a slower one
    // counts by the mouse's last place in the loop.
    Boolean inside = true;
    while (StillDown()) {
      Point mouse;
      Prepare();
      GetMouse(&mouse);
      LongPt p;
      QDToFrame(mouse, &p);
      inside = p.h - frame.left <= 16 && RowAt(p.v) == row;
    }
    if (!inside) return;
    SetExpanded(index, !Expanded(index));
    MarkPrefsDirty();
    UpdateItem(-1);
    return;
  }
  CListPane::DoClick(hitPt, modifiers, when);
}

void CDBListPane::DoCommand(int32_t command) {
  switch (command) {
    case cmdSelectAll:
      // Collapsed folders pass the selection on to their hidden members through SetSelect.
      for (int32_t row = 1; row < nRows; ++row) SetSelect(row, true);
      Refresh();
      return;
    case kCmdListClick: {
      if (ControlKeyIsDown()) return;
      const int32_t row = CurSelect(0);
      if (row < 0) return;
      if (gClicks == 2) {
        // Starts the count afresh, so a third click is not taken together with the double click.
        gClicks = 0;
        OpenRow(row);
      } else {
        SwitchWindowTo(row);
      }
      return;
    }
    case kCmdOpenRows: OpenContextRow(); return;
    case kCmdListRebuild + kContextCommandOffset:
    case kCmdListCompact + kContextCommandOffset:
    case kCmdListRemoveIndex + kContextCommandOffset:
      RunDBListCommand(command - kContextCommandOffset, ContextTargets(), true);
      return;
    default: CListPane::DoCommand(command);
  }
}

// The unnamed view of this pane's selection when the Control-clicked row
// is one of several selected, else the row's own file.
void CDBListPane::OpenContextRow() {
  if (contextRow < 0) return;
  if (IsSelected(contextRow) && numSelected > 1 && paneSlot != kOwnBits) {
    FSSpec view{};
    // An empty name with the slot as parID stands for the view of what is selected in that slot. A
    // pane with kOwnBits has no such number and opens the row itself.
    view.parID = paneSlot;
    gApplication->OpenDocument(&view);
    return;
  }
  OpenRow(contextRow);
}

// The Control-clicked row alone, or with every row selected in this pane
// when it is one of them (or there is none).
std::vector<int32_t> CDBListPane::ContextTargets() {
  std::vector<int32_t> targets;
  // Row 0 and no row both give -1, and then the whole selection is the target.
  const int32_t context = contextRow >= 1 && contextRow < nRows ? ItemNo(contextRow) : -1;
  if (context >= 0) targets.push_back(context);
  if (context >= 0 && !IsSelected(contextRow)) return targets;
  for (size_t i = 0; i < gDBList.size(); ++i)
    if (int32_t(i) != context && Selected(int32_t(i))) targets.push_back(int32_t(i));
  return targets;
}

// A double click: the row's file, or the view of all databases for row 0,
// in a window of its own.
void CDBListPane::OpenRow(int32_t row) {
  FSSpec spec{};
  if (row == 0)
    spec.parID = -1;
  else
    spec = gDBList[size_t(ItemNo(row))].spec;
  gApplication->OpenDocument(&spec);
}

// A single click in a database window shows the clicked database there.
void CDBListPane::SwitchWindowTo(int32_t row) {
  auto* window = dynamic_cast<CDatabaseWindow*>(GetWindow());
  if (!window) return;
  FSSpec spec{};
  if (row == 0) {
    spec.parID = -1;
  } else {
    spec = gDBList[size_t(ItemNo(row))].spec;
    int16_t flags = 0;
    FSSpec mainSpec;
    const OSType type = ClassifyDoc(&spec, &flags, &mainSpec);
    if (!IsDatabaseType(type) && type != kFolder) return;
    // With several rows selected, or the clicked file already open as a document, the window shows
    // the view of this pane's selection instead, which needs a slot.
    if (numSelected > 1 || static_cast<CAppChess*>(gApplication)->FindDocumentFromFile(&spec)) {
      if (paneSlot == kOwnBits) return;
      spec = FSSpec{};
      spec.parID = paneSlot;
    }
  }
  Boolean opened = false;
  CDatabase* db = static_cast<CAppChess*>(gApplication)->OpenDatabase(&spec, 0, false, false, &opened);
  // The window changes over only when opened is set; otherwise it keeps the database it shows.
  if (!db || !opened) return;
  window->SetDatabase(db);
  db->ShowDatabase();
}
