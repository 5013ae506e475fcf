// The games-folder scan in the real program on the headless host, with a
// games folder of 500 databases in 50 folders (10 each, two games apiece):
// the rescan when nothing changed (the folder test alone), and the full
// rebuild when every database and folder carries a new date, so that each
// database is opened for its counts. Each figure is the median of several
// runs. Fingerprint: the rows of the list and its database rows.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AppSession.h"
#include "app/GamesFolderList.h"
#include "app/Prefs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 50, kDatabasesEach = 10, kRuns = 7;
const char kGames[] =
    "[Event \"Bench\"]\n[White \"W\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n"
    "[Event \"Bench\"]\n[White \"B\"]\n[Black \"W\"]\n[Result \"0-1\"]\n\n1. d4 d5 2. c4 e6 0-1\n";

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The median of kRuns runs of `body`, each after `setup`.
double Timed(const std::function<void()>& setup, const std::function<void()>& body) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    setup();
    const auto begin = std::chrono::steady_clock::now();
    body();
    times.push_back(Milliseconds(begin));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Every database and folder of the tree dated `seconds` later.
void Redate(const fs::path& games, int seconds) {
  const auto when = fs::file_time_type::clock::now() + std::chrono::seconds(seconds);
  for (const auto& entry : fs::recursive_directory_iterator(games))
    if (!entry.path().filename().string().starts_with("._")) fs::last_write_time(entry.path(), when);
  fs::last_write_time(games, when);
}

}  // namespace

// What the tests' main gives the application sessions.
std::string TestTempDir() {
  const fs::path scratch = fs::temp_directory_path() / "games-folder-bench";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  return scratch.string();
}
std::string AppResourcePath() { return VYX_APP_RESOURCES; }

int main() {
  TempHome home;
  AppSession session(home, 1280, 800);
  const fs::path games = fs::path(home.home) / "Desktop" / "Vyxboard Games";
  fs::create_directories(games);
  for (int f = 0; f < kFolders; ++f) {
    const fs::path folder = games / ("Folder " + std::to_string(f + 1));
    fs::create_directories(folder);
    for (int d = 0; d < kDatabasesEach; ++d) std::ofstream(folder / ("Games " + std::to_string(d + 1) + ".pgn")) << kGames;
  }
  session.Start();  // the first scan, not timed

  const double unchanged = Timed([] {}, [] { UpdateDatabaseList(); });
  int run = 0;
  const double changed = Timed([&] { Redate(games, 60 * ++run); }, [] { UpdateDatabaseList(); });

  int databases = 0;
  for (const DBInfo& row : gDBList) databases += (row.flags & 0x40) != 0;
  std::printf("games folder of %d databases in %d folders\n", kFolders * kDatabasesEach, kFolders);
  std::printf("  rescan, nothing changed:   %8.2f ms\n", unchanged);
  std::printf("  rescan, every file changed: %8.2f ms\n", changed);
  std::printf("fingerprint: %zu rows, %d databases\n", gDBList.size(), databases);
  session.Quit();
  return 0;
}
