// Searching, sorting and listing the players of a large database: what a
// user waits on in the database window. Unpacks bench-main.pgn (191,573
// games) once and opens it in a scratch folder (its index rebuilt once, with
// position indexes), then times a player search, an Elo search, the exact
// start position and the position after 1.e4 c5 with their move
// statistics, a sort by date, event, round, White and Black (sort type 6)
// and the players list; the position searches also on one thread (rows
// "-1"), with the position after 1.d4 Nf6 2.c4 e6 3.Nc3 Bb4. Each figure is
// the median of several runs, wall and CPU time. The same
// run times the same operations in Scid (bench/scid_search.tcl, installed by
// bench/install_scid.sh) on a base imported from the file, and prints both
// times, their ratio and the games each found.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BenchCorpus.h"
#include "chess/FenBoard.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/PosFilter.h"
#include "database/SortKeys.h"
#include "database/formats/TextDatabases.h"
#include "framework/CDirectorOwner.h"
#include "toolbox/files/Files.h"
#include "toolbox/processes/Process.h"

namespace fs = std::filesystem;

namespace {

const char* const kTkScid = "/usr/games/tkscid";
constexpr int kRuns = 5;

struct Figure {
  double ms = 0;
  long count = -1;
  double cpuMs = 0;  // of all the process's threads
};

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double CpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// The median wall and CPU times of kRuns runs of `body`, each after
// `setup`, and the count that `count` gives after the last.
Figure Timed(const std::function<void()>& setup, const std::function<void()>& body,
             const std::function<long()>& count) {
  std::vector<double> times, cpuTimes;
  for (int run = 0; run < kRuns; ++run) {
    setup();
    auto start = std::chrono::steady_clock::now();
    const double cpu = CpuMilliseconds();
    body();
    cpuTimes.push_back(CpuMilliseconds() - cpu);
    times.push_back(Milliseconds(start));
  }
  std::sort(times.begin(), times.end());
  std::sort(cpuTimes.begin(), cpuTimes.end());
  return {times[kRuns / 2], count(), cpuTimes[kRuns / 2]};
}

// The five search texts with the players text given.
struct Texts {
  std::string players;
  const char* fields[5];
  explicit Texts(std::string text) : players(std::move(text)), fields{players.c_str(), "", "", "", ""} {}
};

// An exact position filter with statistics for the position `fen` at `ply`.
PosFilter ExactPosition(const char* fen, int16_t ply) {
  PosFilter filter{};
  filter.valid = filter.exact = true;
  filter.whiteMode = filter.blackMode = 4;
  filter.ply = ply;
  if (!FenToBoard(fen, &filter.board)) std::fprintf(stderr, "bad position %s\n", fen);
  return filter;
}

std::map<std::string, Figure> OurFigures(CDatabase* db) {
  std::map<std::string, Figure> figures;
  auto none = [] {};
  auto matches = [db] { return long(db->nMatches); };
  auto search = [db](const std::string& text, PosFilter* filter) {
    return [db, text, filter] {
      Texts texts(text);
      db->DoSearch(texts.fields, filter, 1, nullptr);
    };
  };
  figures["player"] = Timed(none, search("Chen, Da.-", nullptr), matches);
  figures["elo"] = Timed(none, search("2500-2500", nullptr), matches);
  // Each position on all threads, then on one, one after the other: both
  // find the sorts' kept orders as the other did. The start comes first, as
  // when a user opens the tree of the openings.
  const int16_t threads = db->gameIndex->searchThreads;
  auto onThreads = [db, threads, &figures, &search, &matches, &none](const char* name, PosFilter* filter) {
    db->gameIndex->searchThreads = threads;
    figures[name] = Timed(none, search("", filter), matches);
    db->gameIndex->searchThreads = 1;
    figures[std::string(name) + "-1"] = Timed(none, search("", filter), matches);
    db->gameIndex->searchThreads = threads;
  };
  PosFilter start = ExactPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0);
  onThreads("start", &start);
  PosFilter e4c5 = ExactPosition("rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2", 2);
  onThreads("e4c5", &e4c5);
  PosFilter nimzo = ExactPosition("rnbqk2r/pppp1ppp/4pn2/8/1bPP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4", 6);
  db->gameIndex->searchThreads = 1;
  figures["nimzo-1"] = Timed(none, search("", &nimzo), matches);
  db->gameIndex->searchThreads = threads;
  auto listAll = [db] { db->ListAllGames(); };
  listAll();
  auto first = std::chrono::steady_clock::now();
  db->Sort(6);
  std::printf("our first sort, names ranked: %.1f ms\n", Milliseconds(first));
  figures["sort"] = Timed(listAll, [db] { db->Sort(6); }, matches);
  figures["players"] = Timed(listAll, [db] { db->ShowNames(1); }, [db] { return long(db->nPlayers); });
  return figures;
}

// Scid's figures by name; empty when Scid cannot run.
std::map<std::string, Figure> ScidFigures(const std::string& pgn, const fs::path& folder) {
  std::map<std::string, Figure> figures;
  const std::string bench = std::string(VYX_SOURCE_DIR) + "/bench";
  if (RunProgram("/bin/bash", {bench + "/install_scid.sh"}) != 0 || access(kTkScid, X_OK) != 0) return figures;
  const std::string log = (folder / "scid.log").string();
  const std::vector<std::string> args = {bench + "/scid_search.tcl", pgn, (folder / "scid").string(),
                                         std::to_string(kRuns)};
  if (RunProgram(kTkScid, args, {.outputPath = log, .errorsToOutput = true}) != 0) return figures;
  std::FILE* f = std::fopen(log.c_str(), "r");
  char name[32];
  Figure figure;
  while (f && std::fscanf(f, "%31s ms %lf count %ld", name, &figure.ms, &figure.count) == 3) figures[name] = figure;
  if (f) std::fclose(f);
  return figures;
}

}  // namespace

int main() {
  const fs::path source = UnpackedBenchMain();
  const char* tmp = std::getenv("VYX_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "search-bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path data = folder / "bench-main.pgn";
  std::error_code linked;
  fs::create_hard_link(source, data, linked);
  if (linked) fs::copy_file(source, data);
  FSSpec spec;
  if (FSPathMakeFSSpec(data.c_str(), &spec) != noErr) {
    std::fprintf(stderr, "cannot name %s\n", data.c_str());
    return 1;
  }
  RegisterTextDatabases();
  gDatabasePrefs.buildPosIndex = true;
  auto* owner = new CDirectorOwner;
  owner->IDirectorOwner(nullptr);
  CDatabase* db = NewDatabaseObject('.PGN', owner);
  db->OpenFile(&spec);
  auto start = std::chrono::steady_clock::now();
  db->gameIndex->LoadIndex();
  std::printf("games %d, index with position indexes built in %.1f s\n", db->gameIndex->nGames,
              Milliseconds(start) / 1000);
  const std::map<std::string, Figure> ours = OurFigures(db);
  db->Close(false);
  owner->Dispose();
  const std::map<std::string, Figure> scid = ScidFigures(source.string(), folder);
  if (scid.empty()) std::printf("scid: not available\n");

  // Scid searches on one thread: its figure stands beside both of ours.
  std::printf("%-8s %10s %10s %7s %9s %9s %12s\n", "", "ours ms", "scid ms", "ratio", "ours", "scid", "ours cpu ms");
  for (const char* name : {"player", "elo", "e4c5", "start", "sort", "players", "e4c5-1", "nimzo-1", "start-1"}) {
    const Figure& our = ours.at(name);
    std::string scidName = name;
    if (scidName.ends_with("-1")) scidName.resize(scidName.size() - 2);
    auto other = scid.find(scidName);
    if (other == scid.end()) {
      std::printf("%-8s %10.2f %10s %7s %9ld %9s %12.2f\n", name, our.ms, "-", "-", our.count, "-", our.cpuMs);
    } else {
      const Figure& their = other->second;
      std::printf("%-8s %10.2f %10.2f %7.2f %9ld %9ld %12.2f\n", name, our.ms, their.ms,
                  their.ms > 0 ? our.ms / their.ms : 0.0, our.count, their.count, our.cpuMs);
    }
  }
  fs::remove_all(folder);
  return 0;
}
