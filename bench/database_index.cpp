// Index rebuild and reopening of a generated database of 200,000 games of
// the tests' line format, in a scratch folder: prints entries per second,
// the index size on disk, the peak memory, the time to load and validate
// the saved index, and a fingerprint of the index (games, result counts).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "TestGameFormat.h"
#include "database/DatabaseHooks.h"
#include "toolbox/files/Files.h"

namespace {

constexpr int kGames = 200000;
const char* const kName = "bench.pgn";

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Bytes of every file of the folder but the data file.
long IndexBytes(const std::string& folder, const std::string& dataPath) {
  long bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path() != dataPath) bytes += long(entry.file_size());
  }
  return bytes;
}

void WriteGames(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  for (int i = 0; i < kGames; ++i) {
    std::string line = TestGameLine("Player" + std::to_string(i % 5003), "Player" + std::to_string(i % 4001),
                                    1950 + i % 70, (i * 7) % 4, 20 + i % 120, 2000 + i % 700);
    std::fwrite(line.data(), 1, line.size(), f);
  }
  std::fclose(f);
}

}  // namespace

int main() {
  char folderTemplate[] = "/tmp/vyx-database-index-XXXXXX";
  const char* tmp = std::getenv("VYX_TEST_TMP");
  std::string folder = tmp ? std::string(tmp) + "/database-index-bench" : mkdtemp(folderTemplate);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string dataPath = folder + "/" + kName;
  WriteGames(dataPath);
  FSSpec spec;
  if (FSPathMakeFSSpec(dataPath.c_str(), &spec) != noErr) {
    std::fprintf(stderr, "cannot name %s\n", dataPath.c_str());
    return 1;
  }

  TestGameFormat db;
  db.Open(spec);
  auto start = std::chrono::steady_clock::now();
  db.index->LoadIndex();  // no index yet: rebuilds and saves
  double rebuild = Seconds(start);
  int32_t games = db.index->nGames;
  spec = db.index->dataSpec;  // over 80,000 games: moved into its package
  db.Close();

  start = std::chrono::steady_clock::now();
  db.Open(spec);
  db.index->LoadIndex();
  double reopen = Seconds(start);
  bool ready = db.index->indexState == kIndexReady && db.index->nGames == games;
  int32_t* counts = db.index->resultCounts;
  std::printf("games %d  results %d/%d/%d/%d\n", games, counts[0], counts[1], counts[2], counts[3]);
  db.Close();

  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("rebuild: %.0f entries/s (%.2f s)\n", games / rebuild, rebuild);
  std::string packedData = folder + "/" + kName + ".vdb/" + kName;
  long dataBytes = long(std::filesystem::file_size(std::filesystem::exists(packedData) ? packedData : dataPath));
  std::printf("index on disk: %ld bytes (data %ld bytes)\n", IndexBytes(folder, packedData), dataBytes);
  std::printf("reopen (load and validate): %.1f ms%s\n", reopen * 1000, ready ? "" : "  NOT READY");
  std::printf("peak memory: %ld KB\n", usage.ru_maxrss);
  std::filesystem::remove_all(folder);
  return ready ? 0 : 1;
}
