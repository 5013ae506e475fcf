// Opening a large PGN file as a database: the index rebuild a user waits on.
// Unpacks bench-main.pgn (191,573 games) once, opens it in a scratch folder
// (rebuilding its index), and prints games per second, the sizes on disk,
// the peak memory and the time to reopen it from the saved index, with a
// fingerprint of the index. The same run times Scid's import of the file
// (bench/scid_import.tcl, installed by bench/install_scid.sh) and prints the
// ratio of the two rates.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchCorpus.h"
#include "database/CDatabase.h"
#include "database/formats/TextDatabases.h"
#include "framework/CDirectorOwner.h"
#include "toolbox/files/Files.h"
#include "toolbox/processes/Process.h"

namespace fs = std::filesystem;

namespace {

const char* const kTkScid = "/usr/games/tkscid";

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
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

CDatabase* OpenPGN(CDirectorOwner* owner, FSSpec* spec) {
  CDatabase* db = NewDatabaseObject('.PGN', owner);
  db->OpenFile(spec);
  db->gameIndex->LoadIndex();
  return db;
}

// Scid's import rate of the file in games per second, 0 when Scid cannot run.
double ScidRate(const std::string& pgn, const fs::path& folder) {
  const std::string bench = std::string(VYX_SOURCE_DIR) + "/bench";
  if (RunProgram("/bin/bash", {bench + "/install_scid.sh"}) != 0 || access(kTkScid, X_OK) != 0) return 0;
  const fs::path scid = folder / "scid";
  fs::create_directories(scid);
  const std::string log = (folder / "scid.log").string();
  if (RunProgram(kTkScid, {bench + "/scid_import.tcl", pgn, (scid / "base").string()},
                 {.outputPath = log, .errorsToOutput = true}) != 0)
    return 0;
  long games = 0;
  double seconds = 0;
  std::FILE* f = std::fopen(log.c_str(), "r");
  bool read = f && std::fscanf(f, "scid games %ld seconds %lf", &games, &seconds) == 2;
  if (f) std::fclose(f);
  if (!read || seconds <= 0) return 0;
  std::printf("scid: %ld games in %.2f s, %.0f games/s; on disk %ju bytes\n", games, seconds, games / seconds,
              FolderBytes(scid, {}));
  return games / seconds;
}

}  // namespace

int main() {
  const fs::path source = UnpackedBenchMain();
  const char* tmp = std::getenv("VYX_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "pgn-import-bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path data = folder / "bench-main.pgn";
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
  CDatabase* db = OpenPGN(owner, &spec);
  const double rebuild = Seconds(start);
  const Fingerprint opened = Print(db->gameIndex);
  // Saving the games into the own format, once that format exists, is timed
  // here as the second step of an import.
  db->Close(false);
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);

  // The data file now lies in the database's package folder.
  const fs::path packed = folder / "bench-main.pgn.vdb" / "bench-main.pgn";
  const fs::path dataNow = fs::exists(packed) ? packed : data;
  FSPathMakeFSSpec(dataNow.c_str(), &spec);
  start = std::chrono::steady_clock::now();
  db = OpenPGN(owner, &spec);
  const double reopen = Seconds(start);
  const Fingerprint reopened = Print(db->gameIndex);
  const bool same = reopened.games == opened.games && reopened.hashes == opened.hashes;
  db->Close(false);
  owner->Dispose();

  const double rate = opened.games / rebuild;
  std::printf("games %d  results %d/%d/%d/%d  hash xor %08x\n", opened.games, opened.results[0], opened.results[1],
              opened.results[2], opened.results[3], opened.hashes);
  std::printf("open (index rebuild): %.2f s, %.0f games/s\n", rebuild, rate);
  std::printf("on disk: data %ju bytes, index %ju bytes\n", fs::file_size(dataNow), FolderBytes(folder, dataNow));
  std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
  std::printf("reopen (load and validate): %.1f ms%s\n", reopen * 1000, same ? "" : "  INDEX DIFFERS");
  const double scid = ScidRate(dataNow.string(), folder);
  if (scid > 0) std::printf("ratio to scid: %.2f\n", rate / scid);
  else std::printf("scid: not available\n");
  fs::remove_all(folder);
  return same ? 0 : 1;
}
