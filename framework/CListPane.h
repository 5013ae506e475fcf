// A scrolling list of equally high rows with a selection of any set of
// rows, one bit per row. The panorama's vertical unit is one row, so its
// position's vertical part is the first visible row. Rows are placed in
// 32-bit frame coordinates (long-coordinate rule), so lists of hundreds of
// thousands of rows scroll, draw and take clicks to their end. Clicks
// select with Shift (extend), Command (toggle) and dragging; the arrow keys
// move the selection; Control-click shows a contextual menu. Subclasses draw
// the rows; the base draws an optional text per row.
#pragma once

#include "framework/CPanorama.h"

class CArray;
class CListPane;

// Draws one row: its rectangle (port coordinates), the row, the message
// (0 draw the row, 1 draw its text, 2 hilite it), whether it is selected
// and the row's bytes (null and 0 when it has none).
typedef void (*ListDrawProc)(CListPane* pane, const Rect* rowRect, int32_t row, int16_t message, Boolean selected,
                             const void* data, int16_t length);

class CListPane : public CPanorama {
  DECLARE_CLASS(CListPane)

 public:
  enum : uint8_t {
    kSingleSelection = 0x80,   // Shift and Command clicks act as plain clicks
    kDragSelectsRange = 0x40,  // a plain drag selects a range as with Shift
  };
  enum : int16_t { kDrawRow = 0, kDrawText = 1, kHiliteRow = 2 };

  ListDrawProc drawProc;
  int16_t fontNum;
  int16_t fontSize;
  int16_t cellHeight;  // pixels per row
  int16_t textOffset;  // baseline below the row's top
  int32_t nRows;
  int32_t numSelected;
  CArray* rowTexts;  // a handle (or null) per row; null until the first SetRow
  Handle selection;  // row r is bit r % 8 of byte r / 8
  uint8_t listFlags;
  int32_t clickCmd;  // sent after a click or an arrow key; 0 none
  int16_t contextMenuID;
  int32_t contextRow;  // the Control-clicked row while its menu's command runs; else -1

  // With any scroll option the list sits inside a new scroll pane of the
  // given place and size, with a border; otherwise it is a plain panorama
  // there. A null drawProc draws the row texts.
  void IListPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                 int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, int16_t unused, ListDrawProc aDrawProc,
                 Boolean hasHoriz, Boolean hasVert, Boolean hasSizeBox);
  void Dispose() override;

  // The row's text becomes a copy of length bytes of data.
  virtual void SetRow(int32_t row, const void* data, int16_t length);
  // Row height: the font's line height plus extra.
  virtual void SetCellHeight(int16_t extra);
  // Inserts count rows before rowNumb (nRows appends); clears the selection.
  virtual void AddRow(int32_t count, int32_t rowNumb);
  // Removes count rows from rowNumb; clears the selection. Rows that do not
  // exist are reported by an assertion and nothing is removed.
  virtual void DelRow(int32_t count, int32_t rowNumb);
  virtual void SetClickCmd(int32_t command) { clickCmd = command; }
  // False outside 0..nRows - 1.
  virtual Boolean IsSelected(int32_t row) const;
  virtual Boolean IsAllSelected() const { return numSelected == nRows; }
  // Ignored outside 0..nRows - 1; a visible row is drawn at once.
  virtual void SetSelect(int32_t row, Boolean on);
  // The first selected row at or after from; -1 when none.
  virtual int32_t CurSelect(int32_t from) const;
  virtual void SelectAll();
  virtual void SelectNone();
  // On: from..to all selected; off: the selected rows of from..to cleared.
  virtual void SelectRange(int32_t from, int32_t to, Boolean on);
  // Moves the first selected row one down (or up) and scrolls to it.
  virtual void SelectNext();
  virtual void SelectPrevious();
  // The port is prepared. Rows at or past nRows are drawn empty.
  virtual void DrawRow(int32_t row);
  virtual void RefreshRow(int32_t row);
  // The row's band in port coordinates.
  virtual void RowRect(int32_t row, Rect* rect);

  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;
  void DoAutoKey(char character, unsigned char keyCode, EventRecord* event) override;
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  // Window points in one row, less than 4 pixels apart each way.
  Boolean HitSamePart(Point a, Point b) const override;
  // Also sets the rows' font and size.
  void Prepare() override;
  void Draw(const Rect* area) override;
  void ScrollToSelection() override;

  // The row under a vertical frame coordinate (rounding down).
  int32_t RowAt(int32_t frameV) const;

 private:
  // Rows from..to in frame coordinates, across the frame.
  LongRect Band(int32_t from, int32_t to) const;
  void ShowContextMenu(int32_t row, Point hitPt);
  // The selection as `first` after a Shift-click on row; sets anchor and
  // high.
  void ExtendTo(int32_t row, int32_t* anchor, int32_t* high);
  // One step of a range drag to row; false when nothing changes.
  Boolean DragRange(int32_t row, int32_t last, int32_t* anchor, int32_t* high);
  Handle RowText(int32_t row) const;
};

// Draws the row's text at 3 pixels from the left on the row's baseline
// (messages 0 and 1); hilites the row for message 2.
void StdDrawProc(CListPane* pane, const Rect* rowRect, int32_t row, int16_t message, Boolean selected,
                 const void* data, int16_t length);
