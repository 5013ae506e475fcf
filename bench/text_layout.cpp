// Laying out and drawing styled chess notation: 100,000 characters of moves,
// comments and paragraph breaks in 5,000 style runs, wrapped at 600 pixels
// and drawn into a 600 x 800 view on the headless host. Reports the time of
// a full layout, of drawing the view, and of one keystroke in the middle of
// the text (laid out and drawn with the middle on screen), with the line
// count and a fingerprint of the screen.
#include <benchmark/benchmark.h>

#include <string>

#include "ScreenFingerprint.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/styledtext/StyledText.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr int32_t kLength = 100000, kRuns = 5000;
constexpr LongRect kView{0, 0, 800, 600};

std::string Notation() {
  const char* moves[] = {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5", "Bb3", "d6"};
  std::string text;
  for (int ply = 0; int32_t(text.size()) < kLength; ++ply) {
    if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
    text += moves[ply % 14];
    text += ply % 9 == 4 ? " {a quiet move that keeps the balance} " : " ";
    if (ply % 40 == 39) text += "\r";
  }
  text.resize(kLength);
  return text;
}

// Styles in turn, every kLength / kRuns characters.
Handle StyleScrap() {
  TextStyle styles[4];
  styles[1].tsFace = bold;
  styles[2].tsFont = kFontIDSerif;
  styles[2].tsFace = italic;
  styles[2].tsColor = RGBColor{0, 0x6000, 0};
  styles[3].tsSize = 14;
  StyleRunList runs;
  for (int32_t i = 0; i < kRuns; ++i) runs.push_back(StyleRun{i * (kLength / kRuns), styles[i % 4]});
  return NewStyleScrap(runs);
}

struct Scene {
  HeadlessHost host{600, 800};
  GrafPtr port = nullptr;
  WEReference we = nullptr;

  Scene() {
    SetHost(&host);
    port = CreateNewPort();
    TextFont(applFont);
    TextSize(12);
    WENew(&kView, &kView, 0, &we);
    std::string text = Notation();
    Handle styles = StyleScrap();
    WEInsert(text.data(), kLength, styles, nullptr, we);
    DisposeHandle(styles);
  }
  ~Scene() {
    WEDispose(we);
    DisposePort(port);
    SetHost(nullptr);
  }
  void Draw() {
    WEUpdate(nullptr, we);
    QDFlushPortBuffer(nullptr, nullptr);
  }
};

void BM_FullLayout(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) WECalText(scene.we);
  state.counters["lines"] = double(WECountLines(scene.we));
}
BENCHMARK(BM_FullLayout)->Unit(benchmark::kMillisecond);

void BM_DrawTheView(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.Draw();
  state.counters["fingerprint"] = double(ScreenFingerprint() & 0xFFFFFFFF);
}
BENCHMARK(BM_DrawTheView)->Unit(benchmark::kMillisecond);

// Alternately types a letter and deletes it at the middle of the text,
// scrolled so that the middle is on screen.
void BM_KeystrokeInTheMiddle(benchmark::State& state) {
  Scene scene;
  constexpr int32_t middle = kLength / 2;
  LongPt at;
  WEGetPoint(middle, 1, &at, nullptr, scene.we);
  LongRect dest{kView.top + 400 - at.v, kView.left, kView.bottom + 400 - at.v, kView.right};
  WESetDestRect(&dest, scene.we);
  WESetSelection(middle, middle, scene.we);
  scene.Draw();
  bool typed = false;
  for (auto _ : state) {
    WEKey(typed ? int16_t(kBackspaceCharCode) : int16_t('x'), 0, scene.we);
    typed = !typed;
  }
  if (typed) WEKey(kBackspaceCharCode, 0, scene.we);
  state.counters["lines"] = double(WECountLines(scene.we));
  state.counters["fingerprint"] = double(ScreenFingerprint() & 0xFFFFFFFF);
}
BENCHMARK(BM_KeystrokeInTheMiddle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
