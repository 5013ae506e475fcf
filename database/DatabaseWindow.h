// What a database asks of its window: the application's database window
// (made by the makeWindow hook) implements it; tests stand in for it.
#pragma once

#include <cstdint>

#include "toolbox/memory/MacTypes.h"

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

 protected:
  ~DatabaseWindow() = default;
};
