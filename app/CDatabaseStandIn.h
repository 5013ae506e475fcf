// What a database shows until the database window exists: a plain window
// titled by the database's name that tells its game count. It answers the
// database's window requests that make sense for it and leaves the others.
#pragma once

#include "database/DatabaseWindow.h"
#include "framework/CPane.h"

class CDatabase;

class CDatabaseStandIn : public CPane, public DatabaseWindow {
  DECLARE_CLASS(CDatabaseStandIn)

 public:
  CDatabase* itsDatabase;
  Str255 name;  // what the window tells, taken from the database
  int32_t games;
  int32_t deleted;

  // Makes the window (the database's, which owns it) and the pane in it.
  static CDatabaseStandIn* Make(CDatabase* db);

  void Draw(const Rect* area) override;  // CDatabaseStandInDraw.cpp
  // The name and counts taken anew and drawn.
  void Recount();

  void Select() override;
  void Update() override;
  bool IsVisible() override;
  void Hide() override;
  void PlaceLike(DatabaseWindow* other) override;
  void ClearSearchFields() override {}
  void RunListCommand() override { Recount(); }
  void RedrawStatusIcons() override { Recount(); }
  void ShowCommand(int32_t, int16_t) override {}
  void DropListRows() override { Recount(); }
  void ShowSearchResults() override { Recount(); }
  void ShowFilteredList(int32_t) override { Recount(); }
  void UnselectList() override {}
  void SelectGameRange(int32_t, int32_t) override {}
  void GetSummaryRect(int16_t rect[4]) override;
  Handle PreviewText(int32_t) override { return nullptr; }
  void SelectPreview(int32_t, int32_t) override {}
  int16_t MatchingPly(int32_t) override { return 0; }
  void SetSortType(int16_t) override {}
};
