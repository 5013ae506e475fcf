// A database class of the tests' line format, a fixture that opens such
// databases in the test's scratch folder, and stand-ins for the database
// window and for game documents that record what they are asked.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DatabaseTestSupport.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/DatabaseWindow.h"
#include "framework/CDirectorOwner.h"

// The line format as a database class; its write-access probe answers
// gNextProbe when that is set.
class TestBase : public CDatabase {
  DECLARE_CLASS(TestBase)

 public:
  TestGameFormat lines;
  OSErr probeAnswer = noErr;

  Handle ReadGame(int32_t n) override;
  int32_t WriteGame(Handle data) override;
  void ParseHeader(Handle data, GameInfo& header, int16_t mode) override;
  Handle FormatGame(CChessObj* game) override;

 protected:
  OSErr ProbeWriteAccess() override;

 private:
  void Attach();
};
extern OSErr gNextProbe;

// Records its calls as words, in order.
class FakeWindow : public DatabaseWindow {
 public:
  std::vector<std::string> log;
  bool visible = false;
  int16_t rect[4] = {};
  std::map<int32_t, std::string> previews;  // game -> text the preview holds
  int16_t matchingPly = 0;
  int16_t shownSortType = -1;  // the last sort type the database showed
  std::function<void()> onSearchResults;

  void Select() override {
    Note("select");
    visible = true;
  }
  void Update() override { Note("update"); }
  bool IsVisible() override { return visible; }
  void Hide() override {
    Note("hide");
    visible = false;
  }
  // Takes the other's rectangle.
  void PlaceLike(DatabaseWindow* other) override {
    Note("place");
    std::memcpy(rect, static_cast<FakeWindow*>(other)->rect, sizeof rect);
  }
  void ClearSearchFields() override { Note("clear"); }
  void RunListCommand() override { Note("list"); }
  void RedrawStatusIcons() override { Note("icons"); }
  void ShowCommand(int32_t command, int16_t state) override {
    Note("command " + std::to_string(command) + " " + std::to_string(state));
  }
  void DropListRows() override { Note("drop"); }
  void ShowSearchResults() override {
    Note("results");
    if (onSearchResults) onSearchResults();
  }
  void ShowFilteredList(int32_t rows) override { Note("filtered " + std::to_string(rows)); }
  void UnselectList() override { Note("unselect"); }
  void SelectGameRange(int32_t first, int32_t last) override {
    Note("range " + std::to_string(first) + "-" + std::to_string(last));
  }
  void GetSummaryRect(int16_t r[4]) override { std::memcpy(r, rect, sizeof rect); }
  Handle PreviewText(int32_t n) override;
  void SelectPreview(int32_t start, int32_t end) override {
    Note("preview " + std::to_string(start) + "-" + std::to_string(end));
  }
  int16_t MatchingPly(int32_t) override { return matchingPly; }
  void SetSortType(int16_t sortType) override { shownSortType = sortType; }

 private:
  void Note(const std::string& what) { log.push_back(what); }
};

// A game document: the game it shows, owned.
class FakeGameDoc : public CObject {
  DECLARE_CLASS(FakeGameDoc)

 public:
  CChessObj* game = nullptr;
  CDatabase* database = nullptr;
  int32_t gameNo = -1;
  void Dispose() override;
};

class Database : public HookedTest {
 protected:
  TempFolder dir;
  CDirectorOwner* owner = nullptr;
  FakeWindow window;
  int windowsMade = 0;
  std::vector<std::string> docCalls;  // "new", "select n", "set n", "show n", "unlink n"
  std::vector<FakeGameDoc*> docs;     // every document made, disposed at the end

  void SetUp() override;
  void TearDown() override;
  // The window hook: the fake window for every database.
  void InstallWindow();
  // The game-document hooks.
  void InstallGameDocs();
  CDatabase* OpenDB(const char* name);
  static int32_t AddGame(CDatabase* db, const char* white, int result);
};
