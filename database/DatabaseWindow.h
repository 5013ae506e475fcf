// What a database asks of its window: the application's database window
// (made by the makeWindow hook) implements it; tests stand in for it.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

struct PosFilter;

class DatabaseWindow {
 public:
  virtual void Select() = 0;  // brought to the front
  virtual void Update() = 0;  // redrawn now
  virtual bool IsVisible() = 0;
  virtual void Hide() = 0;
  // Moved and sized to the global position and size of `other`.
  virtual void PlaceLike(DatabaseWindow* other) = 0;
  virtual void ClearSearchFields() = 0;  // the five search fields emptied
  virtual void RunListCommand() = 0;     // command 503: the game list filled anew
  virtual void RedrawStatusIcons() = 0;
  // The command's toolbar button drawn pressed (state 1) or normal (0).
  virtual void ShowCommand(int32_t command, int16_t state) = 0;
  virtual void DropListRows() = 0;
  virtual void ShowSearchResults() = 0;  // the listed games as they stand
  // Rows past `rows` removed; the list redrawn unselected, the statistics
  // redrawn.
  virtual void ShowFilteredList(int32_t rows) = 0;
  virtual void UnselectList() = 0;
  // The rows of games first..last selected and scrolled into view.
  virtual void SelectGameRange(int32_t first, int32_t last) = 0;
  // Global rectangle (top, left, bottom, right), the right edge less the
  // database-list pane's width.
  virtual void GetSummaryRect(int16_t rect[4]) = 0;
  // A copy of the text the preview pane holds when it shows game n, else
  // null.
  virtual Handle PreviewText(int32_t n) = 0;
  virtual void SelectPreview(int32_t start, int32_t end) = 0;
  // The ply at which the window's position search matches game n.
  virtual int16_t MatchingPly(int32_t n) = 0;
  // The list's sort type shown as `sortType`.
  virtual void SetSortType(int16_t sortType) = 0;

  // The game list's rows: their number, the number selected, the first
  // selected at or after `from` (-1 none).
  virtual int32_t ListRows() { return 0; }
  virtual int32_t SelectedRows() { return 0; }
  virtual int32_t FirstSelectedRow(int32_t) { return -1; }
  virtual void SelectRow(int32_t) {}
  virtual void ScrollToSelection() {}
  virtual void RedrawList() {}
  // The five search texts (system text) and the position filter that the
  // window's search command uses; null without one.
  virtual void GetSearchTexts(char texts[5][256]) {
    for (int i = 0; i < 5; ++i) texts[i][0] = 0;
  }
  virtual PosFilter* GetPosFilter() { return nullptr; }
  virtual void SetSearchText(int16_t, const char*) {}
  // The preview shows no game any more, so that it is made anew.
  virtual void ForgetPreview() {}
  // The preview pane has the keyboard.
  virtual bool PreviewIsGopher() { return false; }

 protected:
  ~DatabaseWindow() = default;
};
