// Speed of the own database format's record writer and reader on the real
// games of the corpus (see BenchCorpus.h): the games are parsed once, then
// encoded, and the records decoded into game objects, plain and collecting
// the position index as an index rebuild does. Each benchmark reports the
// record bytes per game and an xor of the record hashes as its fingerprint.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BenchCorpus.h"
#include "chess/CChessObj.h"
#include "database/CIndexChessObj.h"
#include "database/formats/VyxCodec.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"
#include "tools/pgn/PgnGames.h"

namespace {

std::vector<CChessObj*>& Games() {
  static std::vector<CChessObj*> games = [] {
    std::vector<CChessObj*> out;
    for (const char* name : {"engine-games-commented.pgn", "puzzles.pgn", "engine-games.pgn"}) {
      std::ifstream in(BenchCorpusFile(name), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      const std::string file = PgnFileAsMacRoman(text.str());
      for (std::string_view game : SplitPgnGames(file)) {
        Handle h = NewHandle(SizeOfLength(game.size()));
        std::memcpy(*h, game.data(), game.size());
        CChessObj* g = new CChessObj;
        g->ParseGame(h, 2);
        DisposeHandle(h);
        out.push_back(g);
      }
    }
    return out;
  }();
  return games;
}

// The records of the games the format holds.
std::vector<Handle>& Records() {
  static std::vector<Handle> records = [] {
    std::vector<Handle> out;
    for (CChessObj* game : Games())
      if (Handle h = FormatVyxGame(game)) out.push_back(h);
    return out;
  }();
  return records;
}

uint64_t RecordHash(Handle h) { return std::hash<std::string_view>{}(std::string_view(*h, size_t(GetHandleSize(h)))); }

void Report(benchmark::State& state, int64_t games, int64_t bytes, uint64_t fingerprint) {
  state.SetItemsProcessed(games);
  state.SetBytesProcessed(bytes);
  state.counters["games"] = double(Records().size());
  state.counters["bytes_per_game"] = double(bytes) / double(games);
  state.counters["fingerprint"] = double(fingerprint & 0xFFFFFFFF);
}

void BM_EncodeVyx(benchmark::State& state) {
  int64_t games = 0, bytes = 0;
  uint64_t fingerprint = 0;
  for (auto _ : state) {
    fingerprint = 0;
    for (CChessObj* game : Games()) {
      Handle h = FormatVyxGame(game);
      if (!h) continue;
      bytes += GetHandleSize(h);
      fingerprint ^= RecordHash(h);
      DisposeHandle(h);
      ++games;
    }
  }
  Report(state, games, bytes, fingerprint);
}
BENCHMARK(BM_EncodeVyx)->Unit(benchmark::kMillisecond);

// Decodes every record into a game object made by `make`; `end` finishes it.
void Decode(benchmark::State& state, CChessObj* (*make)(), void (*end)(CChessObj*)) {
  int64_t games = 0, bytes = 0, plies = 0;
  for (auto _ : state) {
    for (Handle h : Records()) {
      CChessObj* game = make();
      ParseVyxGame(h, game, 2);
      end(game);
      plies += game->info.resultPly;
      game->Dispose();
      bytes += GetHandleSize(h);
      ++games;
    }
  }
  Report(state, games, bytes, uint64_t(plies / state.iterations()));
}

void BM_DecodeVyx(benchmark::State& state) {
  Decode(state, [] { return new CChessObj; }, [](CChessObj*) {});
}
BENCHMARK(BM_DecodeVyx)->Unit(benchmark::kMillisecond);

void BM_DecodeVyxIndexed(benchmark::State& state) {
  Decode(state, []() -> CChessObj* { return new CIndexChessObj; },
         [](CChessObj* game) { static_cast<CIndexChessObj*>(game)->EndParse(); });
}
BENCHMARK(BM_DecodeVyxIndexed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
