/*
 * Runs the application with chess engines installed and lets tests load games, press keys and wait
 * for an engine's answer. The constructor writes the engine scripts before starting the session,
 * and sets the time control and engine names after it. Tests then act on the document and turn the
 * event loop through RunUntil. Alerts gather in a global log, and those not fetched with
 * TakeAlerts fail the test when the session ends.
 */
#include "EngineSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "Stockfish.h"
#include "TestSupport.h"
#include "app/AppCommands.h"
#include "app/AppGlobals.h"
#include "app/CGameDoc.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "toolbox/memory/MacMemory.h"
#include "foundation/Strings.h"
#include "framework/CBartender.h"
#include "toolbox/menus/Menus.h"

const char kFastTimeControl[] = "0.05";

namespace {

// Answers "position ... moves m1 .. mk" then "go" with line k + 1 of the
// list beside it, and "stop" with no move at all.
const char kFakeEngine[] = R"(#!/bin/sh
list="$0.moves"
k=0
while read -r command rest; do
  case "$command" in
    uci) echo "id name fake"; echo "uciok" ;;
    isready) echo "readyok" ;;
    position)
      k=0; counting=0
      for word in $rest; do
        if [ $counting = 1 ]; then k=$((k + 1)); fi
        if [ "$word" = moves ]; then counting=1; fi
      done ;;
    go)
      move=$(sed -n "$((k + 1))p" "$list")
      if [ -n "$move" ]; then echo "info depth 1 score cp 0 pv $move"; echo "bestmove $move"; fi ;;
    stop) echo "bestmove 0000" ;;
    quit) exit 0 ;;
  esac
done
)";

}  // namespace

bool HaveStockfish() { return !StockfishPath().empty(); }

EngineSession::EngineSession(const std::vector<std::string>& fakeMoves) {
  const std::string engine = session.appFolder + "/Tools/Engines/fake";
  std::ofstream(engine) << kFakeEngine;
  chmod(engine.c_str(), 0755);
  // The script looks for its own path with .moves added. After two moves k is 2, so the third line
  // is the answer.
  std::ofstream list(engine + ".moves");
  for (const std::string& move : fakeMoves) list << move << "\n";
  // Closing writes out the buffered lines, so the list is complete before an engine can read it.
  list.close();
  if (HaveStockfish()) {
    const std::string second = session.appFolder + "/Tools/Engines/stockfish2";
    std::ofstream(second) << "#!/bin/sh\nexec " << StockfishPath() << "\n";
    chmod(second.c_str(), 0755);
  }
  // The log is global and may still hold alerts of an earlier session.
  ScriptedAlerts::Reset();
  session.Start();
  SetFirstTimeControl(kFastTimeControl);
  SetPref(kPrefTimeControlItem, 1);
  SetPref(kPrefAnnotationTimeItem, 1);
  CopyCToPString("stockfish", gDefaultSearchEngName);
  CopyCToPString("stockfish", gAnnotationEngName);
}

EngineSession::~EngineSession() {
  for (const AlertRecord& a : ScriptedAlerts::log) ADD_FAILURE() << "alert " << a.alertID << " " << a.message;
  session.Quit();
}

CGameDoc* EngineSession::NewGame(const char* fen) {
  session.app->DoCommand(kCmdNewGame);
  session.RunSteps();
  auto* doc = dynamic_cast<CGameDoc*>(gLastDoc);
  // An empty fen leaves the new game as it is. The cast gives null when the last document is not a
  // game, and the caller then gets null.
  if (doc && fen[0]) LoadGame(doc, std::string("[SetUp \"1\"]\n[FEN \"") + fen + "\"]\n\n*\n");
  return doc;
}

void SetFirstTimeControl(const char* text) {
  Str255 name;
  CopyCToPString(text, name);
  // Needs the menu, so the session must have been started.
  SetMenuItemText(gBartender->FindMacMenu(kTimeControlMenu), 1, name);
}

void LoadGame(CGameDoc* doc, const std::string& text) {
  auto* game = new CChessObj;
  Handle h = NewHandle(Size(text.size()));
  std::memcpy(*h, text.data(), text.size());
  game->ParseGame(h, 2);
  // The text's handle is freed here, while the game object is left with the document.
  DisposeHandle(h);
  doc->SetGame(game, nullptr, nullptr);
}

// The limit is 20 seconds of real time, not of the host's virtual clock.
bool EngineSession::RunUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    // A failure raised in the event loop is caught and reported, and the loop goes on.
    const int16_t failed = CaughtCode([&] { session.app->Process1Event(); });
    EXPECT_EQ(failed, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void EngineSession::Key(uint8_t keyCode, uint8_t charCode) {
  session.host.KeyDown(keyCode, charCode);
  session.host.ScriptWait(1);
  session.host.KeyUp(keyCode, charCode);
  session.host.ScriptWait(2);
}

std::vector<std::string> EngineSession::TakeAlerts() {
  std::vector<std::string> alerts;
  for (const AlertRecord& a : ScriptedAlerts::log) alerts.push_back(std::to_string(a.alertID) + " " + std::to_string(a.message));
  ScriptedAlerts::log.clear();
  return alerts;
}
