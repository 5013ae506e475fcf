// The real application on the headless host with engines to play against:
// Debian's stockfish (from the user's Engines folder, and once more as
// "stockfish2" of the program's Engines folder) and "fake", a small
// UCI engine of the program's Engines folder that answers each search
// with the move of a list chosen by the number of moves played, or never
// answers when the list has none (a stop gets a best move of no move).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AppSession.h"

class CGameDoc;

class EngineSession {
 public:
  // `fakeMoves`: the fake engine's answers in UCI notation, the first for a
  // search after no moves of the game, the next after one, and so on.
  explicit EngineSession(const std::vector<std::string>& fakeMoves = {});
  ~EngineSession();

  TempHome home;
  AppSession session{home};

  // A new game document, with `fen` set up unless empty.
  CGameDoc* NewGame(const char* fen = "");
  // Runs the event loop until `done` holds; false when it did not within
  // a generous limit. Between steps it waits a moment for the engine's
  // process, so that the virtual clock does not race ahead of it.
  bool RunUntil(const std::function<bool()>& done);
  // Presses and releases a key (Return ends a dialog with its default
  // button, Escape cancels it), delivered by the next event-loop steps.
  void Key(uint8_t keyCode, uint8_t charCode);
  // The alerts shown so far as "alert message", and forgets them.
  std::vector<std::string> TakeAlerts();
};

// The game of a text (PGN or plain) put into the document.
void LoadGame(CGameDoc* doc, const std::string& text);

// The text of the time-control menu's first item, which the session
// chooses for engine moves, analysis and annotation.
void SetFirstTimeControl(const char* text);
// The session sets it to this: 50 ms a move.
extern const char kFastTimeControl[];
bool HaveStockfish();
