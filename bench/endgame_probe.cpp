// Random probes into four-man endgame tables: King and Queen against King
// and Rook, with either side to move, from the tables the build generates.
// Prints probes per second and a fingerprint (the sum of the values found),
// which a change of results alters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "chess/EndgameTables.h"
#include "chess/Position.h"

namespace {

// Legal positions, a fixed set from a fixed seed.
std::vector<Board> Positions(int count) {
  std::vector<Board> boards;
  std::mt19937 random(2024);
  while (int(boards.size()) < count) {
    Board b{};
    b.castling = 0;
    b.enpas = -1;
    b.side = int16_t(random() % 2);
    bool clash = false;
    for (int16_t code : {kWKing, kBKing, kWQueen, kBRook}) {
      const int sq = int(random() % 64);
      clash |= b.square[sq] != 0;
      b.square[sq] = code;
    }
    if (clash) continue;
    setposition(&b);
    if (validbd) boards.push_back(b);
  }
  return boards;
}

void BM_EndgameProbe(benchmark::State& state) {
  tablebaseDir = VYX_ENDGAME_TABLES;
  const std::vector<Board> boards = Positions(4096);
  size_t i = 0;
  int64_t fingerprint = 0, probes = 0;
  for (auto _ : state) {
    setposition(&boards[i++ % boards.size()]);
    const int16_t v = evalendgame();
    benchmark::DoNotOptimize(v);
    fingerprint += v;
    ++probes;
  }
  state.counters["probes/s"] = benchmark::Counter(double(probes), benchmark::Counter::kIsRate);
  state.counters["fingerprint"] = double(fingerprint);
}
BENCHMARK(BM_EndgameProbe)->Iterations(40960);

}  // namespace

BENCHMARK_MAIN();
