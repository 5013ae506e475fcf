// The database window as its database sees it (DatabaseWindow): each
// request goes to the window's own operations.
#pragma once

#include "database/DatabaseWindow.h"

class CDatabaseWindow;

class DBWindowLink final : public DatabaseWindow {
 public:
  // Null until the owner sets it; the methods dereference it without a check, so set it before
  // handing the link to a database.
  CDatabaseWindow* window = nullptr;

  void Select() override;
  void Update() override;
  bool IsVisible() override;
  void Hide() override;
  // Takes over the other window's place while keeping this window's own database-list width.
  void PlaceLike(DatabaseWindow* other) override;
  void ClearSearchFields() override;
  void RunListCommand() override;
  void RedrawStatusIcons() override;
  void ShowCommand(int32_t command, int16_t state) override;
  void DropListRows() override;
  void ShowSearchResults() override;
  void ShowFilteredList(int32_t rows) override;
  void UnselectList() override;
  // Both ends are inclusive.
  void SelectGameRange(int32_t first, int32_t last) override;
  void GetSummaryRect(int16_t rect[4]) override;
  // Null when the preview is collapsed, has no text or shows a game other than n.
  Handle PreviewText(int32_t n) override;
  void SelectPreview(int32_t start, int32_t end) override;
  int16_t MatchingPly(int32_t n) override;
  void SetSortType(int16_t sortType) override;
  int32_t ListRows() override;
  int32_t SelectedRows() override;
  int32_t FirstSelectedRow(int32_t from) override;
  void SelectRow(int32_t row) override;
  void ScrollToSelection() override;
  void RedrawList() override;
  void GetSearchTexts(char texts[5][256]) override;
  PosFilter* GetPosFilter() override;
  // The field number indexes the window's search fields directly, so it must be a valid index;
  // text must end in a zero byte.
  void SetSearchText(int16_t field, const char* text) override;
  void ForgetPreview() override;
  bool PreviewIsGopher() override;
};
