// Speed of the game formatter on the real games of the corpus: the games are
// parsed once, then written as PGN and as styled notation-pane text. Each
// benchmark reports the bytes written per game as a fingerprint, so that a
// speed-up that changes the output shows. The games come from the shared
// corpus (see BenchCorpus.h).
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchCorpus.h"
#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/OutBuf.h"
#include "chess/OutFormat.h"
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
      std::string file = text.str();
      size_t taken = 0;
      for (std::string_view game : SplitPgnGames(file)) {
        if (++taken > 200) break;
        std::string mac = PgnFileAsMacRoman(game);
        Handle h = NewHandle(SizeOfLength(mac.size()));
        std::memcpy(*h, mac.data(), mac.size());
        CChessObj* g = new CChessObj;
        g->letterSet = -1;
        g->ParseGame(h, 2);
        DisposeHandle(h);
        out.push_back(g);
      }
    }
    return out;
  }();
  return games;
}

void Format(benchmark::State& state, int32_t flags) {
  gPrefsShortHook = [](int32_t offset) -> int16_t {
    return offset == kPrefNotationFont ? 3 : offset == kPrefNotationSize ? 10 : 0;
  };
  std::vector<CChessObj*>& games = Games();
  int64_t bytes = 0, written = 0;
  for (auto _ : state) {
    for (CChessObj* game : games) {
      Handle h = game->FormatGame(flags | kFmtReturnOutBuf);
      OutBuf out;
      std::memcpy(&out, *h, sizeof out);
      bytes += out.length;
      DisposeOutBuf(&out);
      DisposeHandle(h);
      ++written;
    }
  }
  state.SetItemsProcessed(written);
  state.SetBytesProcessed(bytes);
  state.counters["bytes_per_game"] = double(bytes) / double(written);
}

void BM_FormatPGN(benchmark::State& state) { Format(state, kFmtPGN | kFmtWrap); }
BENCHMARK(BM_FormatPGN)->Unit(benchmark::kMillisecond);

void BM_FormatPane(benchmark::State& state) { Format(state, FmtStyle(kFmtStyled | kFmtPane, 0x400 | 0x1000)); }
BENCHMARK(BM_FormatPane)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
