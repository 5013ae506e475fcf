// The games-folder list in the database-list window and at the left of a
// database window: a first row "ALL DATABASES", then the databases and
// folders of the list (gDBList), the members of a folder shown while it is
// expanded. Each pane keeps which folders it shows expanded and which rows
// are selected: the database-list window (slot 0) and the panes of slots
// 2..5 in two flag bits of every row (kept with the preferences), a pane
// beyond those four in a list of its own.
#pragma once

#include <vector>

#include "framework/CListPane.h"

class CDatabase;
struct DBInfo;

class CDBListPane : public CListPane {
  DECLARE_CLASS(CDBListPane)

 public:
  static constexpr int16_t kOwnBits = -1;  // paneSlot of a pane with bits of its own

  int32_t paneSlot;
  int16_t expandedMask;
  int16_t selectedMask;
  std::vector<uint8_t> ownFlags;  // a pane of its own: per row, kOwnExpanded | kOwnSelected

  // In a scroll pane with a vertical bar; the list font at size 10. Slot 0
  // unless the supervisor is a database window.
  void IDBListPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                   int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);
  void Dispose() override;

  // The gDBList index shown in list row `row` (1 and more); the last
  // visible one for a row past the end.
  int32_t ItemNo(int32_t row);
  // The six column texts of gDBList row `index`: name, type, games,
  // deleted games, size, index mark.
  void ItemToStrings(int32_t index, char strings[6][256]);
  void SelectDatabase(CDatabase* db);
  // -1: the rows made anew from the list; n: list row n redrawn, and the
  // folder it belongs to.
  void UpdateItem(int32_t n);

  void DrawRow(int32_t row) override;
  void SetSelect(int32_t row, Boolean on) override;
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void DoCommand(int32_t command) override;

  bool Expanded(int32_t index) const;
  bool Selected(int32_t index) const;

 private:
  void SetExpanded(int32_t index, bool on);
  void SetSelectedFlag(int32_t index, bool on);
  bool IsVisibleItem(int32_t index) const;
  int32_t VisibleCount() const;
  // The list row of gDBList row `index`, -1 when it is not visible.
  int32_t RowOfItem(int32_t index) const;
  void OpenRow(int32_t row);
  void SwitchWindowTo(int32_t row);
  void OpenContextRow();
  std::vector<int32_t> ContextTargets();
};

// A size in KB as the list shows it: "%ldK" below 1024 KB, else "%.1fM".
void FormatListSize(int64_t kb, char* out);
// UpdateItem(n) on the list of every window that shows one.
void UpdateDBListPanes(int32_t n);
