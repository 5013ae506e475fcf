// The real application on the headless host with game documents opened
// from files and databases of the test's scratch folder, and the points of
// their windows for scripted input.
#pragma once

#include <string>

#include "AppSession.h"
#include "chess/ChessTypes.h"

class CDatabase;
class CGameDoc;
class CGameWindow;

class GameSession {
 public:
  GameSession();
  ~GameSession();

  TempHome home;
  AppSession session{home};

  // A copy of a fixture (a path under tests/fixtures) or of a sample game
  // in the scratch folder; its path.
  std::string CopyFixture(const std::string& fixture, const std::string& name);
  std::string CopySampleGame(const char* name);
  CDatabase* OpenDatabase(const std::string& path);
  CGameDoc* OpenGame(CDatabase* db, int32_t n);
  CGameDoc* OpenGameFile(const std::string& path);
  CGameDoc* NewGame();

  // Scripted keys, run through the event loop.
  void Key(uint8_t keyCode, uint8_t charCode, int times = 1, uint16_t modifiers = 0);
  void Type(const std::string& text);
  void Wheel(Point where, int32_t delta);
  void Click(Point where);
  void Drag(Point from, Point to);

  // Global centre of a square of the window's board.
  static Point SquarePoint(CGameWindow* window, int16_t sq);
  // Global point of a text offset of the window's notation (the middle of
  // the character's line).
  static Point NotationPoint(CGameWindow* window, int32_t offset);
  static Point Middle(const Rect& r);
  static std::string NotationText(CGameWindow* window);
};

// Square by name, "e4".
int16_t SquareNamed(const char* name);
// The legal move of the game's position in coordinates ("e2e4"), 0 when none.
Move CoordinateMove(class CChessObj* game, const char* text);
