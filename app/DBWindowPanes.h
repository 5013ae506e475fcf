// The panes of the database window besides its lists: coloured strips
// (toolbar, database-list header, footer), the search fields, the two
// splitters, the opening-column button and the deferred preview refresh.
#pragma once

#include <functional>

#include "framework/CChore.h"
#include "framework/CPane.h"
#include "framework/widgets/CDialogText.h"
#include "framework/widgets/CIconButton.h"

class CDatabaseWindow;

// The database window the pane sits in.
CDatabaseWindow* DatabaseWindowOf(const CPane* pane);

// The window height nearest `height` (within the window's size limits)
// that shows whole rows of `list`: the list's top in the window plus
// `margin`, plus whole rows of `rowHeight`.
int16_t WholeRowsHeight(const CPane* list, int16_t rowHeight, int16_t height, const Rect& sizeRect, int16_t margin);

// Colour cursor resource `id` shown.
void ShowColorCursor(int16_t id);

// While the button is held, `follow` gets how far the mouse has moved
// since the press (h, v), whenever it moved, looked at once a tick. The
// pane may move meanwhile.
void FollowMouse(CPane* pane, const std::function<void(int16_t dh, int16_t dv)>& follow);

// A strip that erases to its own colour and draws its border over it.
class CColorPane : public CPane {
  DECLARE_CLASS(CColorPane)

 public:
  RGBColor background;

  void Draw(const Rect* area) override;
};

// The database-list header and the footer.
class CDBHeader : public CColorPane {
  DECLARE_CLASS(CDBHeader)
};
class CErasePane : public CColorPane {
  DECLARE_CLASS(CErasePane)
};

// The toolbar, with the database's status area at its left: the format,
// the line ends of a text database and the index icons.
class CDBToolbar : public CColorPane {
  DECLARE_CLASS(CDBToolbar)

 public:
  void Draw(const Rect* area) override;
  // The status area drawn anew.
  void RefreshIcon();
};

// A search field; a paste of games goes to the window, which adds them to
// the database.
class CDBDialogText : public CDialogText {
  DECLARE_CLASS(CDBDialogText)

 public:
  void DoCommand(int32_t command) override;
};

// The splitter right of the database list (horizontal drags) and the one
// above the game view (vertical drags); a double click shows or hides the
// pane beside them.
class CDBDragPane : public CColorPane {
  DECLARE_CLASS(CDBDragPane)

 public:
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void AdjustCursor(Point where, RgnHandle mouseRgn) override;
  void Draw(const Rect* area) override;
};
class CDragPane : public CColorPane {
  DECLARE_CLASS(CDragPane)

 public:
  void DoClick(Point hitPt, EventModifiers modifiers, uint32_t when) override;
  void AdjustCursor(Point where, RgnHandle mouseRgn) override;
  void Draw(const Rect* area) override;
};

// The button that chooses what the opening column shows: menu 135 pops up
// under it; it stays pressed while the column shows moves.
class COpeningMovesIconButton : public CIconButton {
  DECLARE_CLASS(COpeningMovesIconButton)

 public:
  Boolean Track() override;
};

// The game view's refresh, once after the event that changed the
// selection.
class CGameViewChore : public CChore {
  DECLARE_CLASS(CGameViewChore)

 public:
  CDatabaseWindow* window;

  void Perform(int32_t* maxSleep) override;
};
