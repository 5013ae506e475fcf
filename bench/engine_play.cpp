// Engine play against Debian's stockfish on the headless host, as the
// application tests run it: (1) from the engine's answer arriving to its
// move drawn on the board, over a game of engine moves; (2) an annotation
// pass over a 40-move game at 50 ms a move, its whole time against the
// engine's (the move time of every search), and the application's own
// share of it. The overhead aimed at is under 5 % of the engine's time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EngineSession.h"
#include "TestSupport.h"
#include "app/AppCommands.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/BoardPrefs.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/EngineHooks.h"
#include "foundation/Alerts.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDesktop.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/menus/Menus.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kMoveSeconds = 0.05;
constexpr int kPlayedMoves = 40;

fs::path Scratch() {
  const char* tmp = std::getenv("VYX_TEST_TMP");
  return fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "engine-play-bench";
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Every final answer of an engine: when it arrived and when the
// application was done with it, the windows drawn.
struct AnswerTimes {
  std::vector<double> handlingMs;
  void (*forward)(uint32_t, char*, CObject*) = nullptr;
};
AnswerTimes gTimes;

void TimedAnswer(uint32_t kind, char* text, CObject* engine) {
  const auto arrived = Clock::now();
  gTimes.forward(kind, text, engine);
  if (kind == 'stat') return;
  if (gDesktop) gDesktop->UpdateWindows();
  FlushScreen();
  gTimes.handlingMs.push_back(Ms(Clock::now() - arrived));
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string FortyMoveGame() {
  std::ifstream in(std::string(VYX_SOURCE_DIR) + "/tests/fixtures/engine/forty-moves.pgn");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// What the tests' main gives the application sessions; alerts go to the
// responder below.
std::string TestTempDir() { return Scratch().string(); }
std::string AppResourcePath() { return VYX_APP_RESOURCES; }
std::vector<AlertRecord> ScriptedAlerts::log;
std::deque<int16_t> ScriptedAlerts::answers;
void ScriptedAlerts::Reset() {}

int main() {
  if (!HaveStockfish()) {
    std::fprintf(stderr, "stockfish is not installed\n");
    return 1;
  }
  gAlertResponder = [](int16_t alertID, int32_t message) -> int16_t {
    std::fprintf(stderr, "alert %d, message %d\n", int(alertID), int(message));
    return 1;
  };
  fs::create_directories(Scratch());
  EngineSession s;
  SetPref(kPrefGlidePercent, 0);
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", kMoveSeconds);
  SetFirstTimeControl(text);
  gTimes.forward = gEngineHooks.uciEvent;
  gEngineHooks.uciEvent = TimedAnswer;

  // (1) The engine plays both sides; each answer is timed to the board drawn.
  CGameDoc* doc = s.NewGame();
  doc->DoCommand(603);
  doc->DoCommand(601);
  CChessObj* game = doc->itsGame;
  if (!s.RunUntil([&] { return game->curPly >= kPlayedMoves || game->GameOver(); })) {
    std::fprintf(stderr, "the engines did not play\n");
    return 1;
  }
  doc->CancelSearch(2);
  const std::vector<double> moves = gTimes.handlingMs;
  std::printf("engine answered to its move drawn: %zu moves, median %.2f ms, slowest %.2f ms\n", moves.size(),
              Median(moves), *std::max_element(moves.begin(), moves.end()));
  doc->SetDirty(false);
  doc->Close(false);

  // (2) An annotation pass over a 40-move game.
  doc = s.NewGame();
  LoadGame(doc, FortyMoveGame());
  game = doc->itsGame;
  lastAnnotStartMovNo = 0;
  lastAnnotEndMovNo = 1000;
  gTimes.handlingMs.clear();
  const auto start = Clock::now();
  doc->Annotate(false);
  if (!s.RunUntil([&] { return doc->searchKind == 0 && !gApplication->urgentsToDo && game->curPly == game->lineEnd; })) {
    std::fprintf(stderr, "the annotation did not end\n");
    return 1;
  }
  const double total = Ms(Clock::now() - start);
  const double searches = double(gTimes.handlingMs.size());
  const double engine = searches * kMoveSeconds * 1000;
  double handling = 0;
  for (double ms : gTimes.handlingMs) handling += ms;
  std::printf("annotation of %d plies at %.0f ms a move: %.0f searches, %.0f ms in all against %.0f ms of engine time: "
              "overhead %.1f %% (aim: under 5 %%)\n",
              game->lineEnd, kMoveSeconds * 1000, searches, total, engine, 100 * (total - engine) / engine);
  std::printf("of which the application's handling of the answers: %.0f ms (%.2f %% of the engine's time), median "
              "%.2f ms an answer\n",
              handling, 100 * handling / engine, Median(gTimes.handlingMs));
  doc->SetDirty(false);
  gEngineHooks.uciEvent = gTimes.forward;
  return 0;
}
