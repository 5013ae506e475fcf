// Game text parsing throughput: every game of a large PGN file parsed with
// CChessObj::ParseGame as the index rebuild does (letter set detected,
// header and moves), against Debian's pgn-extract reading the same file.
// Prints games and megabytes per second, the ratio, and a fingerprint of
// what was read.
//
//   parse [path of a PGN file]
// Without a path it reads the shared corpus's benchmark file (see
// BenchCorpus.h), unpacked into a scratch folder.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchCorpus.h"
#include "chess/CChessObj.h"
#include "toolbox/memory/MacMemory.h"
#include "tools/pgn/PgnExtract.h"
#include "tools/pgn/PgnGames.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : UnpackedBenchMain();
  const std::string file = ReadFile(path);
  if (file.empty()) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  const double mb = double(file.size()) / (1 << 20);

  auto t0 = std::chrono::steady_clock::now();
  const std::string text = PgnFileAsMacRoman(file);
  const std::vector<std::string_view> texts = SplitPgnGames(text);
  const double edge = Seconds(t0);

  t0 = std::chrono::steady_clock::now();
  CChessObj* game = new CChessObj;
  Handle data = NewHandle(0);
  uint64_t games = 0, plies = 0, damaged = 0, fingerprint = 0;
  for (std::string_view one : texts) {
    SetHandleSize(data, SizeOfLength(one.size()));
    std::memcpy(*data, one.data(), one.size());
    game->letterSet = -1;
    game->ParseGame(data, 1);
    ++games;
    plies += uint64_t(game->lineEnd - game->firstPly);
    damaged += (game->info.flags & kInfoParseError) != 0;
    fingerprint = fingerprint * 1000003 + uint64_t(game->GetHash()) + uint64_t(game->lineEnd);
  }
  const double ours = Seconds(t0);
  DisposeHandle(data);
  game->Dispose();

  std::printf("file   %s, %.1f MB\n", path.c_str(), mb);
  std::printf("parse  %llu games, %llu plies, %llu with a parse error, fingerprint %016llx\n",
              (unsigned long long)games, (unsigned long long)plies, (unsigned long long)damaged,
              (unsigned long long)fingerprint);
  std::printf("text   %.2f s  to Mac Roman and split into games\n", edge);
  std::printf("ours   %.2f s  %.0f games/s  %.1f MB/s  (ParseGame, mode 1, letter set detected)\n", ours,
              games / ours, mb / ours);
  if (PgnExtractPath().empty()) {
    std::printf("pgn-extract is not installed: no comparison\n");
    return 0;
  }
  t0 = std::chrono::steady_clock::now();
  RunPgnExtract({"-s", "-o", "/dev/null", path}, "/dev/null");
  const double theirs = Seconds(t0);
  std::printf("pgn-extract -s -o /dev/null  %.2f s  %.0f games/s  %.1f MB/s\n", theirs, games / theirs, mb / theirs);
  std::printf("ratio  %.2f times as fast as pgn-extract (%.2f with the text conversion)\n", theirs / ours,
              theirs / (ours + edge));
  return 0;
}
