// Opening a large PGN file as a database: the index rebuild a user waits on.
// Unpacks bench-main.pgn (191,573 games) once, opens it in a scratch folder
// (rebuilding its index), and prints games per second, the sizes on disk,
// the peak memory and the time to reopen it from the saved index, with a
// fingerprint of the index. Then it saves the games into the own format, as
// Save As and dbtool convert do, and prints the save's games per second,
// that database's size against the PGN's, the peak memory after the save
// and its reopen time. The same run times Scid's import of the file
// (bench/scid_import.tcl, installed by bench/install_scid.sh) and prints the
// ratio of the two rates. Beside the wall times: the CPU time of our open
// (all its threads) and of Scid's whole process.
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchCorpus.h"
#include "database/CDatabase.h"
#include "database/formats/TextDatabases.h"
#include "foundation/Failure.h"
#include "framework/CDirectorOwner.h"
#include "toolbox/files/Files.h"
#include "toolbox/processes/Process.h"
#include "tools/dbtool/OwnFormatCopy.h"

namespace fs = std::filesystem;

namespace {

const char* const kTkScid = "/usr/games/tkscid";

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// CPU seconds of all of this process's threads so far.
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds, user and system, of the children waited for so far.
double ChildCpuSeconds() {
  struct rusage usage;
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Bytes of the files under the folder, but the one given.
uintmax_t FolderBytes(const fs::path& folder, const fs::path& except) {
  uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path() != except) bytes += entry.file_size();
  return bytes;
}

// A name for the scratch copy of the data file: a hard link where it can be.
void LinkOrCopy(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_hard_link(from, to, error);
  if (error) fs::copy_file(from, to);
}

struct Fingerprint {
  int32_t games = 0;
  int32_t results[4] = {};
  uint32_t hashes = 0;  // xor of the signature hashes
};

Fingerprint Print(CGameIndex* index) {
  Fingerprint f;
  f.games = index->nGames;
  for (int i = 0; i < 4; ++i) f.results[i] = index->resultCounts[i];
  for (int32_t n = 0; n < index->nGames; ++n) f.hashes ^= index->GetSigHash(n);
  return f;
}

CDatabase* OpenDatabase(OSType type, CDirectorOwner* owner, FSSpec* spec) {
  CDatabase* db = NewDatabaseObject(type, owner);
  db->OpenFile(spec);
  db->gameIndex->LoadIndex();
  return db;
}

// Where the data file `data` lies once its database has been closed: in its
// package folder when the index moved it there.
fs::path DataFileNow(const fs::path& data) {
  const fs::path packed = data.parent_path() / (data.filename().string() + ".vdb") / data.filename();
  return fs::exists(packed) ? packed : data;
}

double PeakMegabytes() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

struct OwnFormatFigures {
  int32_t games = -1;  // written; -1 when the save failed
  double saveSeconds = 0, peakMegabytes = 0, reopenSeconds = 0;
  uintmax_t dataBytes = 0, indexBytes = 0;
  Fingerprint reopened;
};

// Saves the open database into the own format in the empty `folder`, then
// reopens that database from its saved index.
OwnFormatFigures SaveInOwnFormat(CDatabase* db, CDirectorOwner* owner, const fs::path& folder) {
  OwnFormatFigures f;
  const fs::path data = folder / "bench-main";
  FSSpec spec;
  FSPathMakeFSSpec(data.c_str(), &spec);
  auto start = std::chrono::steady_clock::now();
  TRY { f.games = SaveAsOwnFormat(db, spec, owner); }
  CATCH(code) { std::fprintf(stderr, "saving in the own format failed with error %d\n", code); }
  ENDTRY
  f.saveSeconds = Seconds(start);
  f.peakMegabytes = PeakMegabytes();
  if (f.games < 0) return f;
  const fs::path dataNow = DataFileNow(data);
  f.dataBytes = fs::file_size(dataNow);
  f.indexBytes = FolderBytes(folder, dataNow);
  FSPathMakeFSSpec(dataNow.c_str(), &spec);
  start = std::chrono::steady_clock::now();
  CDatabase* own = OpenDatabase('.VYX', owner, &spec);
  f.reopenSeconds = Seconds(start);
  f.reopened = Print(own->gameIndex);
  own->Close(false);
  return f;
}

// Scid's import rate of the file in games per second, 0 when Scid cannot run.
double ScidRate(const std::string& pgn, const fs::path& folder) {
  const std::string bench = std::string(VYX_SOURCE_DIR) + "/bench";
  if (RunProgram("/bin/bash", {bench + "/install_scid.sh"}) != 0 || access(kTkScid, X_OK) != 0) return 0;
  const fs::path scid = folder / "scid";
  fs::create_directories(scid);
  const std::string log = (folder / "scid.log").string();
  const double cpuBefore = ChildCpuSeconds();
  if (RunProgram(kTkScid, {bench + "/scid_import.tcl", pgn, (scid / "base").string()},
                 {.outputPath = log, .errorsToOutput = true}) != 0)
    return 0;
  const double cpu = ChildCpuSeconds() - cpuBefore;
  long games = 0;
  double seconds = 0;
  std::FILE* f = std::fopen(log.c_str(), "r");
  bool read = f && std::fscanf(f, "scid games %ld seconds %lf", &games, &seconds) == 2;
  if (f) std::fclose(f);
  if (!read || seconds <= 0) return 0;
  std::printf("scid: %ld games in %.2f s (process CPU %.2f s), %.0f games/s; on disk %ju bytes\n", games, seconds,
              cpu, games / seconds, FolderBytes(scid, {}));
  return games / seconds;
}

}  // namespace

int main() {
  const fs::path source = UnpackedBenchMain();
  const char* tmp = std::getenv("VYX_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "pgn-import-bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path pgnFolder = folder / "pgn", ownFolder = folder / "own";
  fs::create_directories(pgnFolder);
  fs::create_directories(ownFolder);
  const fs::path data = pgnFolder / "bench-main.pgn";
  LinkOrCopy(source, data);
  FSSpec spec;
  if (FSPathMakeFSSpec(data.c_str(), &spec) != noErr) {
    std::fprintf(stderr, "cannot name %s\n", data.c_str());
    return 1;
  }
  RegisterTextDatabases();
  auto* owner = new CDirectorOwner;
  owner->IDirectorOwner(nullptr);

  auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  CDatabase* db = OpenDatabase('.PGN', owner, &spec);
  const double rebuild = Seconds(start), rebuildCpu = CpuSeconds() - cpuStart;
  const Fingerprint opened = Print(db->gameIndex);
  const double peak = PeakMegabytes();
  const OwnFormatFigures own = SaveInOwnFormat(db, owner, ownFolder);
  db->Close(false);

  const fs::path dataNow = DataFileNow(data);
  FSPathMakeFSSpec(dataNow.c_str(), &spec);
  start = std::chrono::steady_clock::now();
  db = OpenDatabase('.PGN', owner, &spec);
  const double reopen = Seconds(start);
  const Fingerprint reopened = Print(db->gameIndex);
  const bool same = reopened.games == opened.games && reopened.hashes == opened.hashes;
  db->Close(false);
  owner->Dispose();

  const double rate = opened.games / rebuild;
  std::printf("games %d  results %d/%d/%d/%d  hash xor %08x\n", opened.games, opened.results[0], opened.results[1],
              opened.results[2], opened.results[3], opened.hashes);
  std::printf("open (index rebuild): %.2f s (CPU %.2f s), %.0f games/s\n", rebuild, rebuildCpu, rate);
  const uintmax_t pgnBytes = fs::file_size(dataNow);
  std::printf("on disk: data %ju bytes, index %ju bytes\n", pgnBytes, FolderBytes(pgnFolder, dataNow));
  std::printf("peak memory: %.1f MB\n", peak);
  std::printf("reopen (load and validate): %.1f ms%s\n", reopen * 1000, same ? "" : "  INDEX DIFFERS");
  const bool saved = own.games == opened.games && own.reopened.games == own.games;
  if (own.games >= 0) {
    std::printf("own format: games %d  hash xor %08x\n", own.games, own.reopened.hashes);
    std::printf("save in own format: %.2f s, %.0f games/s\n", own.saveSeconds, own.games / own.saveSeconds);
    std::printf("own format on disk: data %ju bytes, index %ju bytes, %.1f %% of the PGN\n", own.dataBytes,
                own.indexBytes, 100.0 * double(own.dataBytes + own.indexBytes) / double(pgnBytes));
    std::printf("peak memory after the save: %.1f MB\n", own.peakMegabytes);
    std::printf("own format reopen (load and validate): %.1f ms%s\n", own.reopenSeconds * 1000,
                saved ? "" : "  GAMES DIFFER");
  }
  const double scid = ScidRate(dataNow.string(), folder);
  if (scid > 0) std::printf("ratio to scid: %.2f\n", rate / scid);
  else std::printf("scid: not available\n");
  fs::remove_all(folder);
  return same && saved ? 0 : 1;
}
