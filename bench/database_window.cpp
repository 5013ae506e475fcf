// The database window over the corpus's bench-main.pgn (191,573 games) in
// the real program on the headless host: opening with its index present
// until the first page of the list is drawn, scrolling the list by pages
// to its end, a player typed into the players field, the position after
// 1.e4 c5 with its move statistics in the game view, and a sort by date.
// The index is built once, on the first run, in a scratch folder that
// later runs reuse. Each figure is the median of several runs; a search's
// figure also gives the search's own time, so that the window's share
// shows. Fingerprint: the games found and the first and last games of the
// sorted list.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AppSession.h"
#include "BenchCorpus.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowPanes.h"
#include "app/DBWindowTables.h"
#include "chess/FenBoard.h"
#include "database/CDatabase.h"
#include "database/MoveStats.h"
#include "database/PosFilter.h"
#include "foundation/Alerts.h"
#include "framework/CDesktop.h"
#include "framework/CScrollPane.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 5;
constexpr const char* kAfterE4C5 = "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2";
constexpr const char* kPlayer = "Chen, Da.";
constexpr int16_t kSortByDate = 6;

fs::path Scratch() {
  const char* tmp = std::getenv("VYX_TEST_TMP");
  return fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "database-window-bench";
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The median of kRuns runs of `body`, each after `setup`.
double Timed(const std::function<void()>& setup, const std::function<void()>& body) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    setup();
    const auto start = std::chrono::steady_clock::now();
    body();
    times.push_back(Milliseconds(start));
  }
  return Median(times);
}

// The database, as a file or as the package its large index moved it into.
std::string DatabasePath(const fs::path& folder) {
  const fs::path package = folder / "bench-main.pgn.vdb";
  return fs::exists(package) ? package.string() : (folder / "bench-main.pgn").string();
}

CDatabaseWindow* OpenWindow(AppSession& session, const std::string& path) {
  FSSpec spec;
  if (FSPathMakeFSSpec(path.c_str(), &spec) != noErr) return nullptr;
  session.app->OpenDocument(&spec);
  gDesktop->UpdateWindows();
  return dynamic_cast<CDatabaseWindow*>(gDesktop->GetTopWindow());
}

void CloseWindow(AppSession& session, CDatabaseWindow* window) {
  window->Database()->Close(false);
  session.RunSteps();
}

void TypeSearch(AppSession& session, CDatabaseWindow* window, const char* text) {
  window->searchFields[0]->SetTextPtr(text, int32_t(std::strlen(text)));
  window->searchFields[0]->BecomeGopher(true);
  session.host.KeyDown(0x24, 13);
  session.host.KeyUp(0x24, 13);
  session.RunSteps();
  gDesktop->UpdateWindows();
}

}  // namespace

// What the tests' main gives the application sessions.
std::string TestTempDir() { return Scratch().string(); }
std::string AppResourcePath() { return VYX_APP_RESOURCES; }

int main() {
  const std::string source = UnpackedBenchMain();
  const fs::path folder = Scratch() / "games";
  fs::create_directories(folder);
  if (!fs::exists(folder / "bench-main.pgn") && !fs::exists(folder / "bench-main.pgn.vdb")) {
    std::error_code linked;
    fs::create_hard_link(source, folder / "bench-main.pgn", linked);
    if (linked) fs::copy_file(source, folder / "bench-main.pgn");
  }
  // An alert would wait for a user: it is answered and told.
  gAlertResponder = [](int16_t alertID, int32_t message) -> int16_t {
    std::fprintf(stderr, "alert %d, message %d\n", int(alertID), int(message));
    return 1;
  };
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  TempHome home;
  AppSession session(home, 1280, 1024);
  session.Start();

  // The first open builds the index when there is none yet.
  auto start = std::chrono::steady_clock::now();
  CDatabaseWindow* window = OpenWindow(session, DatabasePath(folder));
  if (!window) {
    std::fprintf(stderr, "the database did not open\n");
    return 1;
  }
  const int32_t games = window->Database()->gameIndex->nGames;
  std::printf("games %d, first open %.0f ms\n", int(games), Milliseconds(start));
  CloseWindow(session, window);

  // Open with the index present, to the first page drawn.
  std::vector<double> opens;
  for (int run = 0; run < kRuns; ++run) {
    start = std::chrono::steady_clock::now();
    window = OpenWindow(session, DatabasePath(folder));
    opens.push_back(Milliseconds(start));
    if (run + 1 < kRuns) CloseWindow(session, window);
  }
  CDatabase* db = window->Database();
  CDatabaseResults* list = window->gameList;
  std::printf("open to the first page: %.1f ms\n", Median(opens));

  // Scroll by pages to the end, each page drawn at once.
  int16_t hSpan, vSpan;
  list->GetFrameSpan(&hSpan, &vSpan);
  const LongPt top{0, 0};
  list->ScrollTo(&top, true);
  int32_t pages = 0;
  start = std::chrono::steady_clock::now();
  while (list->position.v + vSpan < list->nRows) {
    list->Scroll(0, vSpan, true);
    ++pages;
  }
  const double scrolled = Milliseconds(start);
  std::printf("scroll by pages: %d pages of %d rows, %.3f ms a page\n", int(pages), int(vSpan),
              pages ? scrolled / pages : 0.0);

  // A player typed into the players field; the search itself alone.
  const char* const player[5] = {kPlayer, "", "", "", ""};
  const double playerSearch = Timed([] {}, [&] { db->DoSearch(player, window->posFilters, 1, nullptr); });
  const double playerShown = Timed([&] { window->DoCommand(kCmdClearSearch); }, [&] { TypeSearch(session, window, kPlayer); });
  const int32_t playerGames = db->nMatches;
  std::printf("player search \"%s\": %d games, shown in %.1f ms, the search %.1f ms\n", kPlayer, int(playerGames),
              playerShown, playerSearch);

  // The position after 1.e4 c5 with its move statistics.
  window->DoCommand(kCmdClearSearch);
  PosFilter& filter = *window->posFilters;
  filter.valid = filter.exact = true;
  filter.whiteMode = filter.blackMode = 4;
  filter.ply = 2;
  FenToBoard(kAfterE4C5, &filter.board);
  const char* const none[5] = {"", "", "", "", ""};
  const double positionSearch = Timed([] {}, [&] { db->DoSearch(none, window->posFilters, 1, nullptr); });
  const double positionShown = Timed([] {}, [&] {
    window->DoCommand(kCmdSearch);
    session.RunSteps();
    gDesktop->UpdateWindows();
  });
  std::printf("position after 1.e4 c5: %d games, %d moves played from it, shown in %.1f ms, the search %.1f ms\n",
              int(db->nMatches), db->moveStats ? int(db->moveStats->afterCount) : 0, positionShown, positionSearch);

  // Sort every game by date.
  window->DoCommand(kCmdClearSearch);
  const double sorted = Timed([&] { db->ListAllGames(); }, [&] {
    db->gameIndex->opRunning = true;
    db->Sort(kSortByDate);
    db->gameIndex->opRunning = false;
    window->ShowSearchResults();
    gDesktop->UpdateWindows();
  });
  std::printf("sort by date: %.1f ms; first game %d, last game %d\n", sorted, int(db->MatchingGame(0)) + 1,
              int(db->MatchingGame(db->nMatches - 1)) + 1);
  std::printf("fingerprint: %d %d %d %d\n", int(games), int(playerGames), int(db->MatchingGame(0)),
              int(db->MatchingGame(db->nMatches - 1)));
  session.Quit();
  return 0;
}
