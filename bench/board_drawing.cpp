// The board pane on the headless host at the largest square size (144
// pixels): a full redraw of the position, one step of a floating piece,
// and the first drawing at a new size, which fills the piece-image cache
// (from the chess font, and from the built piece set "Classic"). Reports
// the times and a fingerprint of the screen after the redraw.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BoardTestWindow.h"
#include "ScreenFingerprint.h"
#include "app/AppGlobals.h"
#include "app/BoardDrawing.h"
#include "app/BoardPrefs.h"
#include "app/CBoardPane.h"
#include "app/FloatShape.h"
#include "app/PieceCache.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/FenBoard.h"
#include "toolbox/files/Resources.h"
#include "toolbox/hosts/HeadlessHost.h"

namespace {

constexpr int16_t kLargest = 144;
constexpr Rect kContent{10, 10, 1250, 1250};
const char kPosition[] = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8";

// The application's resources and default preferences, the built piece
// sets, and a window with a board of the largest size.
struct BoardBench {
  HeadlessHost host{1280, 1280};
  int16_t resources = 0;
  BoardTestWindow* window = nullptr;

  BoardBench() {
    SetHost(&host);
    FSSpec spec;
    FSPathMakeFSSpec(VYX_APP_RESOURCES, &spec);
    resources = FSpOpenResFile(&spec, fsRdPerm);
    UseDefaultPrefs(resources);
    gPiecesFolder = BuiltPieceSets(VYX_APP_RESOURCES);
    auto* game = new CChessObj;
    Board start;
    FenToBoard(kPosition, &start);
    game->SetBoard(&start);
    window = new BoardTestWindow;
    window->IBoardTestWindow(kContent, kLargest, game);
    window->boardPane->DrawItAll();
  }
  ~BoardBench() {
    window->Dispose();
    DisposeBoardCaches();
    DisposePrefs();
    CloseResFile(resources);
    gPiecesFolder = FSSpec{};
    SetHost(nullptr);
  }
  void UsePieceSet(const char* name) {
    std::memset(gPrefsPtr + kPrefPieceSet, 0, 32);
    gPrefsPtr[kPrefPieceSet] = uint8_t(std::strlen(name));
    std::memcpy(gPrefsPtr + kPrefPieceSet + 1, name, std::strlen(name));
  }
};

void BM_RedrawLargestBoard(benchmark::State& state) {
  BoardBench bench;
  for (auto _ : state) bench.window->boardPane->DrawItAll();
  state.counters["fingerprint"] = double(ScreenFingerprint() & 0xFFFFFFFF);
}
BENCHMARK(BM_RedrawLargestBoard)->Unit(benchmark::kMillisecond);

// One move of a floating knight by a few pixels, back and forth.
void BM_GlideStep(benchmark::State& state) {
  BoardBench bench;
  CBoardPane* pane = bench.window->boardPane;
  pane->Prepare();
  PrepBoard(kLargest);
  const int16_t sq = 21;  // f3
  const Rect r = SquareRect(gBoardRect, sq);
  const Point start{r.top, r.left};
  FloatShape(kFloatStart, kLargest, sq, gBoard.square[sq], start, start, start);
  Point current = start;
  int16_t step = 0;
  for (auto _ : state) {
    const Point next{int16_t(start.v - 3 * (step % 20)), int16_t(start.h + 5 * (step % 20))};
    FloatShape(kFloatMove, kLargest, sq, gBoard.square[sq], start, current, next);
    current = next;
    ++step;
  }
  FloatShape(kFloatEnd, kLargest, sq, gBoard.square[sq], start, current, current);
  UnprepBoard();
}
BENCHMARK(BM_GlideStep)->Unit(benchmark::kMicrosecond);

// Square sizes near the largest, one more than the caches keep, so that
// each drawing is the first at its size.
void FillCache(benchmark::State& state, const char* pieceSet) {
  BoardBench bench;
  bench.UsePieceSet(pieceSet);
  gDepth = -1;
  int16_t size = kLargest;
  for (auto _ : state) {
    PrepBoard(size);
    UnprepBoard();
    size = size == kLargest - 12 ? kLargest : int16_t(size - 3);
  }
}
void BM_FillCacheFromTheFont(benchmark::State& state) { FillCache(state, ""); }
void BM_FillCacheFromAPieceSet(benchmark::State& state) { FillCache(state, "Classic"); }
BENCHMARK(BM_FillCacheFromTheFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillCacheFromAPieceSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
