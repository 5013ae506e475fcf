// Scrolling a game-list-sized list pane: 200,000 rows, each drawing its
// label ("Row 123"), in a 400 x 600 list with a vertical scroll bar on the
// headless host. One run pages from the top to the end with the Page Down
// key, each page drawn and shown. Reports the time per page, the pages of
// a run and a fingerprint of the final screen (the list's last page).
#include <benchmark/benchmark.h>

#include "ListTestSupport.h"
#include "ScreenFingerprint.h"
#include "framework/CListPane.h"
#include "framework/CScrollPane.h"
#include "framework/CWindow.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr int32_t kRows = 200000;
constexpr unsigned char kHomeKey = 115, kPageDownKey = 121;

void Key(CListPane* list, unsigned char keyCode) {
  EventRecord event{};
  event.what = keyDown;
  list->DoKeyDown(0, keyCode, &event);
  QDFlushPortBuffer(nullptr, nullptr);
}

void BM_PageThroughTwoHundredThousandRows(benchmark::State& state) {
  HeadlessHost host(1024, 768);
  SetHost(&host);
  FSSpec spec;
  if (FSPathMakeFSSpec(VYX_APP_RESOURCES, &spec) != noErr) {
    state.SkipWithError("the application's resource file is missing");
    SetHost(nullptr);
    return;
  }
  const int16_t appResources = FSpOpenResFile(&spec, fsRdPerm);
  const Rect content{40, 40, 660, 460};
  WindowRef macWindow = NewCWindow(nullptr, &content, reinterpret_cast<const unsigned char*>(""), true, plainDBox,
                                   kFirstWindowOfClass, false, nullptr);
  auto* window = new CWindow;
  window->IView(nullptr, nullptr);
  window->AttachMacWindow(macWindow);
  window->visible = window->active = true;
  auto* list = new CListPane;
  list->IListPane(window, window, 400, 600, 10, 10, sizFixedLeft, sizFixedTop, 0, DrawNumberedRow, false, true,
                  false);
  list->AddRow(kRows, 0);
  window->Update();
  int64_t pages = 0;
  for (auto _ : state) {
    Key(list, kHomeKey);
    const int32_t end = kRows - list->itsScrollPane->vSpan;
    for (pages = 0; list->position.v < end; ++pages) Key(list, kPageDownKey);
  }
  state.counters["pages"] = double(pages);
  state.counters["per_page"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["last_row"] = double(list->position.v + list->itsScrollPane->vSpan - 1);
  state.counters["fingerprint"] = double(ScreenFingerprint() & 0xFFFFFFFF);
  window->Dispose();
  CloseResFile(appResources);
  SetHost(nullptr);
}
BENCHMARK(BM_PageThroughTwoHundredThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
