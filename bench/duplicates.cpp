// Finding the duplicates of a large database: bench-main.pgn (191,573
// games, 3,965 planted copies) is opened as a database in a scratch folder
// (its index built once, not timed), and the duplicates list of all its
// games is made with the default options; prints the time and the number
// of copies found. Also found under option 0x20 (equal ply counts), which
// leaves out truncated copies. The same run times pgn-extract -D (the
// games it drops) and Scid's duplicate search (bench/scid_duplicates.tcl,
// Scid installed by bench/install_scid.sh) on the same file. Our figures
// give the CPU time of all the process's threads beside the wall time.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchCorpus.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/formats/TextDatabases.h"
#include "foundation/CHashFile.h"
#include "framework/CDirectorOwner.h"
#include "toolbox/files/Files.h"
#include "toolbox/processes/Process.h"

namespace fs = std::filesystem;

namespace {

const char* const kTkScid = "/usr/games/tkscid";
const char* const kPgnExtract = "/usr/games/pgn-extract";

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The duplicates list of every game under the options: copies found and
// seconds taken (the signature table made anew).
void FindDuplicates(CDatabase* db, int32_t options, const char* label) {
  gDatabasePrefs.duplicateOptions = options;
  __ForgetObject(db->gameIndex->sigHashTable);
  db->dupMode = false;
  db->ListAllGames();
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  db->ShowDuplicates();
  const double seconds = Seconds(start), cpu = CpuSeconds() - cpuStart;
  std::printf("%s: %d copies in %d groups, %.3f s (CPU %.3f s)\n", label, db->dupCount, db->nMatches - db->dupCount,
              seconds, cpu);
}

// The games pgn-extract -D leaves out: its closing line says how many of
// the file's games it kept.
void PgnExtract(const std::string& pgn, const fs::path& folder) {
  if (access(kPgnExtract, X_OK) != 0) {
    std::printf("pgn-extract: not available\n");
    return;
  }
  const std::string log = (folder / "pgn-extract.log").string();
  const auto start = std::chrono::steady_clock::now();
  const int status = RunProgram(kPgnExtract, {"-D", "-o", (folder / "kept.pgn").string(), pgn},
                                {.outputPath = log, .errorsToOutput = true});
  const double seconds = Seconds(start);
  long kept = -1, total = -1;
  std::FILE* f = status == 0 ? std::fopen(log.c_str(), "r") : nullptr;
  char line[4096];
  while (f && std::fgets(line, sizeof line, f)) std::sscanf(line, "%ld games matched out of %ld", &kept, &total);
  if (f) std::fclose(f);
  if (kept < 0) std::printf("pgn-extract: no count of the games kept (status %d)\n", status);
  else std::printf("pgn-extract -D: %ld games dropped, %.3f s (parsing included)\n", total - kept, seconds);
}

void Scid(const std::string& pgn, const fs::path& folder) {
  const std::string bench = std::string(VYX_SOURCE_DIR) + "/bench";
  if (RunProgram("/bin/bash", {bench + "/install_scid.sh"}) != 0 || access(kTkScid, X_OK) != 0) {
    std::printf("scid: not available\n");
    return;
  }
  const fs::path scid = folder / "scid";
  fs::create_directories(scid);
  const std::string log = (folder / "scid.log").string();
  long found = 0;
  double seconds = 0;
  const int status = RunProgram(kTkScid, {bench + "/scid_duplicates.tcl", pgn, (scid / "base").string()},
                                {.outputPath = log, .errorsToOutput = true});
  std::FILE* f = status == 0 ? std::fopen(log.c_str(), "r") : nullptr;
  const bool read = f && std::fscanf(f, "scid duplicates %ld seconds %lf", &found, &seconds) == 2;
  if (f) std::fclose(f);
  if (read) std::printf("scid sc_base duplicates: %ld found, %.3f s\n", found, seconds);
  else std::printf("scid: the duplicate search did not run\n");
}

}  // namespace

int main() {
  const fs::path source = UnpackedBenchMain();
  const auto [folder, data] = BenchMainInScratch("duplicates-bench", "pgn");
  FSSpec spec;
  if (FSPathMakeFSSpec(data.c_str(), &spec) != noErr) {
    std::fprintf(stderr, "cannot name %s\n", data.c_str());
    return 1;
  }
  RegisterTextDatabases();
  auto* owner = new CDirectorOwner;
  owner->IDirectorOwner(nullptr);
  CDatabase* db = NewDatabaseObject('.PGN', owner);
  auto start = std::chrono::steady_clock::now();
  db->OpenFile(&spec);
  db->gameIndex->LoadIndex();
  std::printf("games %d, index built in %.2f s\n", db->gameIndex->nGames, Seconds(start));
  FindDuplicates(db, 0, "default options");
  FindDuplicates(db, 0x20, "equal ply counts (0x20)");
  db->Close(false);
  owner->Dispose();
  PgnExtract(source.string(), folder);
  Scid(source.string(), folder);
  fs::remove_all(folder);
  return 0;
}
