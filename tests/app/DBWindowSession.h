// The real application on the headless host with databases of the test's
// own: copies of the database fixtures opened into their database
// windows, which the test drives with the scripted mouse and keys.
#pragma once

#include <string>
#include <vector>

#include "AppSession.h"

class CDatabase;
class CDatabaseWindow;
struct GameInfo;

class DBWindowSession {
 public:
  DBWindowSession();
  ~DBWindowSession();

  // A copy of fixture `name` (with its sidecar and offsets files) in the
  // games folder of the test; its path.
  std::string Copy(const char* fixture, const char* name = nullptr);
  // Opens the file as the program does and answers its window.
  CDatabaseWindow* Open(const std::string& path);
  // The global middle of a pane, or of a row of the game list.
  static Point Middle(const class CPane* pane);
  static Point RowPoint(CDatabaseWindow* window, int32_t row, int column = 0);
  void ClickRow(CDatabaseWindow* window, int32_t row, uint16_t modifiers = 0);
  void DoubleClickRow(CDatabaseWindow* window, int32_t row);
  // Types into search field `field` of the window and presses Return.
  void Search(CDatabaseWindow* window, int field, const char* text);
  void Command(CDatabaseWindow* window, int32_t command);
  // Game numbers of the list's rows, top to bottom.
  static std::vector<int32_t> ListedGames(CDatabaseWindow* window);
  static GameInfo Header(CDatabase* db, int32_t n);
  static std::string Text(const class CEditText* field);

  TempHome home;
  AppSession session{home};
  std::string folder;
};
