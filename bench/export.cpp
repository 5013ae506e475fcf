// Writing a large database out as PGN: bench-main.pgn (191,573 games) is
// opened once by `dbtool info` in a scratch folder (its index built, not
// timed), then `dbtool export` writes it out; the figure is the median of
// three runs, wall and CPU time. The same run imports the file into Scid
// (bench/scid_export.tcl, Scid installed by bench/install_scid.sh), times
// its export of the base, and prints "export OURS_MS SCID_MS RATIO", the
// ratio ours over Scid's ("-" where Scid cannot run).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchCorpus.h"
#include "toolbox/processes/Process.h"

namespace fs = std::filesystem;

namespace {

const char* const kTkScid = "/usr/games/tkscid";
constexpr int kRuns = 3;

struct Times {
  double wallMs = 0;
  double cpuMs = 0;
};

double ChildrenCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// One run of the developer tool, timed; ends the program when it fails.
Times RunDbTool(const std::vector<std::string>& args, const fs::path& folder) {
  const double cpu = ChildrenCpuMs();
  const auto start = std::chrono::steady_clock::now();
  const std::string log = (folder / "dbtool.log").string();
  if (RunProgram(VYX_DBTOOL, args, {.outputPath = log, .errorsToOutput = true}) != 0) {
    std::fprintf(stderr, "dbtool %s failed: see %s\n", args[0].c_str(), log.c_str());
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
          ChildrenCpuMs() - cpu};
}

// Scid's export time in ms; negative when Scid cannot run.
double ScidExportMs(const std::string& pgn, const fs::path& folder) {
  const std::string bench = std::string(VYX_SOURCE_DIR) + "/bench";
  if (RunProgram("/bin/bash", {bench + "/install_scid.sh"}) != 0 || access(kTkScid, X_OK) != 0) return -1;
  const fs::path scid = folder / "scid";
  fs::create_directories(scid);
  const std::string log = (folder / "scid.log").string();
  const int status = RunProgram(kTkScid,
                                {bench + "/scid_export.tcl", pgn, (scid / "base").string(), (scid / "out.pgn").string()},
                                {.outputPath = log, .errorsToOutput = true});
  std::FILE* f = status == 0 ? std::fopen(log.c_str(), "r") : nullptr;
  double ms = -1;
  long games = 0;
  if (f && std::fscanf(f, "scid export ms %lf games %ld", &ms, &games) == 2)
    std::printf("scid: %ld games exported\n", games);
  if (f) std::fclose(f);
  return ms;
}

}  // namespace

int main() {
  const auto [folder, data] = BenchMainInScratch("export-bench", "pgn");
  // A database this large moves into its package folder when first indexed.
  const Times indexed = RunDbTool({"info", data.string()}, folder);
  std::printf("index built in %.1f s\n", indexed.wallMs / 1000);
  const std::string opened = (folder / "pgn" / "bench-main.pgn.vdb" / "bench-main.pgn").string();
  const std::string out = (folder / "out.pgn").string();
  std::vector<Times> runs;
  for (int run = 0; run < kRuns; ++run) runs.push_back(RunDbTool({"export", opened, out}, folder));
  std::sort(runs.begin(), runs.end(), [](const Times& a, const Times& b) { return a.wallMs < b.wallMs; });
  const Times ours = runs[kRuns / 2];
  std::printf("ours: %.0f ms wall, %.0f ms CPU, %ju bytes written\n", ours.wallMs, ours.cpuMs,
              uintmax_t(fs::file_size(out)));
  const double scid = ScidExportMs(UnpackedBenchMain(), folder);
  if (scid > 0) std::printf("export %.0f %.0f %.2f\n", ours.wallMs, scid, ours.wallMs / scid);
  else std::printf("export %.0f - -\n", ours.wallMs);
  fs::remove_all(folder);
  return 0;
}
