// The game list of a database window: one row per listed game in five
// columns (players, event with round and date, result with the move count,
// opening, game number), or the players, events or member databases in the
// other list modes. Rows are drawn from the listing and the index entries
// when they come into view; nothing is cached between draws.
#pragma once

#include "framework/CListPane.h"

class CDatabase;
class CDatabaseWindow;
struct GameInfo;

class CDatabaseResults : public CListPane {
  DECLARE_CLASS(CDatabaseResults)

 public:
  int32_t lastSelected;     // the row SelectGameNo tries after
  int16_t openingMovesPly;  // the opening column shows moves from this ply; -1 off
  int16_t savedHOffset, savedVOffset, savedWidth;  // while printing: how far the list moved, its width

  // In a scroll pane of the given place and size with a vertical bar,
  // elastic both ways; the list font and size of the preferences.
  void IDatabaseResults(CDatabaseWindow* window, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                        int32_t anHEncl, int32_t aVEncl);
  CDatabaseWindow* Window() const;
  CDatabase* Database() const;

  void DrawRow(int32_t row) override;
  // Also schedules the window's preview.
  void SetSelect(int32_t row, Boolean on) override;
  // Selects the row of the game; false when no row shows it.
  Boolean SelectGameNo(int32_t gameNo);
  // Selects the rows of games first..last - 1.
  void SelectGameRange(int32_t first, int32_t last);
  // Vertical only.
  void Scroll(int32_t h, int32_t v, Boolean redraw) override;

  void DoCommand(int32_t command) override;
  void UpdateMenus() override;
  Boolean BecomeGopher(Boolean becoming) override;

  void Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight) override;
  void AboutToPrint(int16_t* pageWidth, int16_t* pageHeight) override;
  void DonePrinting() override;

 private:
  void DrawGameRow(const Rect& rowRect, int32_t row);
  void DrawNameRow(const Rect& rowRect, int32_t row);
  void DrawMemberRow(const Rect& rowRect, int32_t row);
  void SetListFont(int16_t font, int16_t size);
};
