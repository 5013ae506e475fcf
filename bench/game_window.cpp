// A game window on the headless host: the longest commented game of the
// corpus's engine games opened as a single-game file, stepped through to
// its end with the forward command, then the notation pane redrawn whole,
// and the notation's update for a one-move change alone. Glides are set to
// take no time, so that a step costs what a glide's first frame costs.
// Prints the times per step and a fingerprint of the text shown.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchCorpus.h"
#include "app/BoardPrefs.h"
#include "app/CAppChess.h"
#include "app/CChessText.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "app/NotationFormat.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "foundation/AppFolders.h"
#include "foundation/Failure.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/DirectoryRegistry.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/menus/Menus.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The process's processor time in milliseconds: on a shared machine the
// wall clock also counts the time other programs had the processor.
double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Seconds and nanoseconds both become milliseconds: 2 s and 500,000,000 ns give 2500. Only the
  // difference of two readings is used.
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The longest game of the commented corpus file, alone in a file.
std::string LongestGame(const fs::path& folder) {
  std::ifstream in(BenchCorpusFile("engine-games-commented.pgn"));
  std::stringstream s;
  s << in.rdbuf();
  const std::string all = s.str();
  std::string best;
  int bestPlies = 0;
  // Each pass cuts out one game. The match starts at the newline before the next Event tag, so
  // that newline stays with the current game and the next one begins at its bracket: with a game
  // at 100 and the newline at 499, the substring takes 400 characters and the next pass starts at
  // 500. When no further tag is found, the rest of the file is the last game and npos ends the
  // loop.
  for (size_t at = 0; at != std::string::npos;) {
    const size_t next = all.find("\n[Event ", at + 1);
    const std::string game = all.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at);
    const size_t tag = game.find("[PlyCount \"");
    // 11 is the length of the tag's opening up to and including the quote, so atoi starts at the
    // first digit and stops at the closing quote. A game without the tag counts as 0 plies and
    // can't be chosen.
    const int plies = tag == std::string::npos ? 0 : std::atoi(game.c_str() + tag + 11);
    // The strict comparison keeps the earlier of two games with equal counts.
    if (plies > bestPlies) {
      bestPlies = plies;
      best = game;
    }
    at = next == std::string::npos ? next : next + 1;
  }
  const fs::path path = folder / "Longest Game.pgn";
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path) << best;
  return path.string();
}

std::string MakeUser() {
  const fs::path home = fs::temp_directory_path() / "vyx-bench" / "game-window-home";
  fs::remove_all(home);
  fs::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  TBSetDirectoryRegistry("");
  return home.string();
}

// Takes a copy, so sorting leaves the caller's order alone. It needs at least one value; for an
// even count it gives the upper of the two middle ones, 3 for 1, 2, 3, 4.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  // Comes first because the game file is written into this folder, and so that the environment
  // already points there when the host and the application are made.
  const std::string home = MakeUser();
  const std::string file = LongestGame(home);
  HeadlessHost host(1280, 1024);
  SetHost(&host);
  FSSpec appSpec;
  FSPathMakeFSSpec((std::string(VYX_APP_FOLDER) + "/Vyxboard.rsrc").c_str(), &appSpec);
  const int16_t resources = FSpOpenDataForkResFile(&appSpec, fsRdPerm);
  gAppSpec = appSpec;
  auto* app = new CAppChess;
  gApplication = app;
  std::vector<double> steps, stepsCpu, updates, updatesCpu;
  double open = 0, redraw = 0;
  int plies = 0;
  uint32_t fingerprint = 0;
  size_t textLength = 0;
  TRY {
    app->IApplication(10, 30000, 25000, 20000);
    FailOSErr(AEPostLaunchEvent(0, nullptr));
    app->Preload();
    app->phase = 1;
    SetPref(kPrefGlidePercent, 0);
    FSSpec spec;
    FSPathMakeFSSpec(file.c_str(), &spec);
    auto begin = Clock::now();
    auto* doc = dynamic_cast<CGameDoc*>(app->OpenDoc(&spec, 0, nullptr));
    if (!doc) Failure(-43);
    open = Ms(begin);
    CGameWindow* window = doc->GameWindow();
    CChessObj* game = doc->itsGame;
    plies = game->lineEnd;
    while (game->curPly < game->lineEnd) {
      begin = Clock::now();
      const double cpu = CpuMs();
      // The loop ends only when curPly reaches lineEnd, so it relies on this command moving the
      // game forward.
      window->DoCommand(cmdMoveForward);
      steps.push_back(Ms(begin));
      stepsCpu.push_back(CpuMs() - cpu);
    }
    begin = Clock::now();
    window->notationText->Refresh();
    window->Update();
    redraw = Ms(begin);
    for (int16_t ply = 1; ply < plies; ply += 4) {
      // Sets up a change of one move outside the timed span. For ply 5 the text is formatted at 5,
      // the game goes back to 4 and the pane is told to show that, then UpdateText alone is timed
      // with the text for 5. Every fourth ply is sampled: 1, 5, 9 and so on, below the last.
      game->GotoPly(ply);
      Handle text = nullptr, styles = nullptr;
      FormatNotation(game, NotationFlags(), &text, &styles);
      game->GotoPly(int16_t(ply - 1));
      window->notationText->ShowPosition();
      begin = Clock::now();
      const double cpu = CpuMs();
      window->notationText->UpdateText(text, styles);
      updates.push_back(Ms(begin));
      updatesCpu.push_back(CpuMs() - cpu);
      // The loop owns both handles and frees them after the clocks are read; styles may still be
      // null.
      DisposeHandle(text);
      if (styles) DisposeHandle(styles);
    }
    Handle shown = window->notationText->GetTextHandle();
    textLength = size_t(GetHandleSize(shown));
    for (size_t i = 0; i < textLength; ++i) fingerprint = fingerprint * 31 + uint8_t((*shown)[i]);
    doc->Close(false);
    app->Quit();
    app->phase = 2;
    app->Exit();
  }
  // A failure raised in the block above, including the explicit one for a document that didn't
  // open, ends the run with status 1 before any figure is printed. The scratch home then stays
  // until the next run's MakeUser removes it.
  CATCH(code) {
    std::fprintf(stderr, "the benchmark failed with %d\n", code);
    return 1;
  }
  ENDTRY
  app->Dispose();
  ClearMenuBar();
  CloseResFile(resources);
  // The host is a local of main, so the global pointer to it is cleared before it is destroyed.
  SetHost(nullptr);
  std::printf("game window: the corpus's longest commented game, %d plies\n", plies);
  std::printf("open %.1f ms\n", open);
  // The aims are printed for the reader only; a slower run still exits with 0.
  std::printf(
      "step forward with the board's frame and the notation: median %.2f ms, slowest %.2f ms, processor time median "
      "%.2f ms (aim: under 5 ms)\n",
      Median(steps), *std::max_element(steps.begin(), steps.end()), Median(stepsCpu));
  std::printf(
      "notation update for a one-move change: median %.3f ms, slowest %.3f ms, processor time median %.3f ms (aim: "
      "under 1 ms)\n",
      Median(updates), *std::max_element(updates.begin(), updates.end()), Median(updatesCpu));
  std::printf("notation pane redrawn whole: %.2f ms\n", redraw);
  // The hash starts at 0 and takes each byte as hash * 31 + byte, wrapping at 32 bits, so the
  // order of characters counts: the text "ab" gives 97 * 31 + 98 = 3105, printed as 00000c21.
  std::printf("fingerprint: %zu characters shown, hash %08x\n", textLength, fingerprint);
  fs::remove_all(home);
  return 0;
}
