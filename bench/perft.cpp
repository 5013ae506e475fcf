// Perft speed of the rules core, with bulk counting at the last ply.
//
//   perft             the standard positions at fixed depths: nodes, time and
//                     nodes per second; when stockfish is installed, its
//                     "go perft" time on the same positions and the ratio
//                     (stockfish's time over ours). Each time is the best of
//                     three runs, so that a busy machine disturbs it less.
//   perft FEN DEPTH   one position: node count and the position's 64-bit hash
//
// The node counts are the fingerprint: a change that alters them is a fault.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chess/FenBoard.h"
#include "chess/Perft.h"
#include "chess/Position.h"
#include "PerftSuite.h"
#include "Stockfish.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int OnePosition(const std::string& fen, int depth) {
  Board b;
  if (!FenToBoard(fen.c_str(), &b) || depth < 0) {
    std::fprintf(stderr, "perft: need a FEN (placement, side, castling, en passant) and a depth\n");
    return 2;
  }
  setposition(&b);
  const auto start = std::chrono::steady_clock::now();
  const uint64_t nodes = perft(depth);
  const double seconds = Seconds(start);
  std::printf("nodes %" PRIu64 "\nhash  %016" PRIx64 "\ntime  %.3f s (%.1f M nodes/s)\n", nodes, gethash(),
              seconds, nodes / seconds / 1e6);
  return 0;
}

constexpr int kRuns = 3;

struct BenchCase {
  const char* name;
  int depth;
};

int Suite() {
  const BenchCase cases[] = {{"start", 6},      {"kiwipete", 5},   {"position 3", 6},
                             {"position 4", 5}, {"position 5", 5}, {"position 6", 5}};
  Stockfish engine;
  const bool compare = engine.ready();
  std::printf("%-12s %5s %12s %9s %9s", "position", "depth", "nodes", "seconds", "Mnodes/s");
  if (compare) std::printf(" %12s %9s", "stockfish s", "ratio");
  std::printf("\n");

  uint64_t totalNodes = 0, hashes = 0;
  double ours = 0, theirs = 0;
  bool allRight = true;
  for (const BenchCase& c : cases) {
    const PerftPosition* p = nullptr;
    for (const PerftPosition& q : PerftSuite())
      if (std::string(q.name) == c.name) p = &q;
    Board b;
    FenToBoard(p->fen, &b);
    setposition(&b);
    hashes ^= gethash();
    uint64_t nodes = 0;
    double seconds = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      const auto start = std::chrono::steady_clock::now();
      nodes = perft(c.depth);
      seconds = std::min(seconds, Seconds(start));
    }
    const bool right = nodes == p->nodes[c.depth - 1];
    allRight &= right;
    totalNodes += nodes;
    ours += seconds;
    std::printf("%-12s %5d %12" PRIu64 "%s %9.3f %9.1f", c.name, c.depth, nodes, right ? " " : "!", seconds,
                nodes / seconds / 1e6);
    if (compare) {
      double sfSeconds = 1e30;
      for (int run = 0; run < kRuns; ++run)
        sfSeconds = std::min(sfSeconds, engine.Perft(std::string("fen ") + p->fen, c.depth).seconds);
      theirs += sfSeconds;
      std::printf(" %12.3f %9.2f", sfSeconds, sfSeconds / seconds);
    }
    std::printf("\n");
  }
  std::printf("%-12s %5s %12" PRIu64 "  %9.3f %9.1f", "total", "", totalNodes, ours, totalNodes / ours / 1e6);
  if (compare) std::printf(" %12.3f %9.2f", theirs, theirs / ours);
  std::printf("\nfingerprint %" PRIu64 " nodes, hash xor %016" PRIx64 "%s\n", totalNodes, hashes,
              allRight ? "" : "  (! counts differ from the published ones)");
  if (!compare)
    std::printf("stockfish %s: no comparison\n", engine.missing() ? "is not installed" : engine.failure().c_str());
  return allRight ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return Suite();
  if (argc < 3) {
    std::fprintf(stderr, "usage: perft [FEN DEPTH]\n");
    return 2;
  }
  std::string fen = argv[1];  // the FEN may come as one word or as several
  for (int i = 2; i < argc - 1; ++i) fen += std::string(" ") + argv[i];
  return OnePosition(fen, std::atoi(argv[argc - 1]));
}
