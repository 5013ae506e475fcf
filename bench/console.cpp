// The console window holding 100,000 styled lines (each with a coloured and
// a bold word, as printd writes them): appending one more line, and
// scrolling to the end with the End key from the top. Each must stay under
// a millisecond however long the text grows. Reports both times and a
// fingerprint (the text's length and line count).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/Logging.h"
#include "framework/CApplication.h"
#include "framework/CDisplayText.h"
#include "framework/CWASTEText.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr int kLines = 100000;
constexpr unsigned char kEndKey = 119;

std::string Line(int i) {
  char line[80];
  int n = std::snprintf(line, sizeof line, "%6d. <red>e4</red> e5 <bold>Nf3</bold> Nc6 Bb5 a6\n", i);
  return std::string(line, size_t(n));
}

// The headless application with an empty menu bar and a visible console
// full of lines.
class Console {
 public:
  Console() : host_(1024, 768) {
    SetHost(&host_);
    OpenResources();
    app_ = new CApplication;
    app_->IApplication(10, 30000, 25000, 20000);
    STWindowOptions options{{7, 'C', 'o', 'n', 's', 'o', 'l', 'e'}, {40, 10, 740, 1010}, true, 4, 9};
    freopenw(&options);
    gConsole->maxLength = 1 << 30;
    std::string text;
    for (int i = 0; i < kLines; ++i) text += Line(i);
    gConsole->AppendStyleText(text.data(), int32_t(text.size()));
  }
  ~Console() {
    app_->Dispose();
    for (int16_t ref : {menus_, app_resources_}) CloseResFile(ref);
    SetHost(nullptr);
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

 private:
  void OpenResources() {
    FSSpec spec;
    FSPathMakeFSSpec(VYX_APP_RESOURCES, &spec);
    app_resources_ = FSpOpenResFile(&spec, fsRdPerm);
    const char* tmp = std::getenv("VYX_TEST_TMP");
    std::filesystem::path folder = std::filesystem::path(tmp ? tmp : "/tmp") / "console-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FSPathMakeFSSpec((folder / "Menus.rsrc").c_str(), &spec);
    FSpCreateResFile(&spec, 'VYXB', 'rsrc', 0);
    menus_ = FSpOpenResFile(&spec, fsRdWrPerm);
    Handle emptyBar = NewHandleClear(2);  // no menus
    AddResource(emptyBar, 'MBAR', 1, nullptr);
    UpdateResFile(menus_);
  }

  HeadlessHost host_;
  CApplication* app_ = nullptr;
  int16_t app_resources_ = 0;
  int16_t menus_ = 0;
};

void Fingerprint(benchmark::State& state) {
  CWASTEText* pane = gConsole->TextPane();
  state.counters["length"] = pane->GetLength();
  state.counters["lines"] = pane->GetNumLines();
}

void BM_AppendLine(benchmark::State& state) {
  Console console;
  int i = kLines;
  for (auto _ : state) {
    std::string line = Line(i++);
    gConsole->AppendStyleText(line.data(), int32_t(line.size()));
  }
  Fingerprint(state);
}
BENCHMARK(BM_AppendLine)->Unit(benchmark::kMicrosecond);

void BM_ScrollToEnd(benchmark::State& state) {
  Console console;
  CWASTEText* pane = gConsole->TextPane();
  EventRecord key{};
  key.what = keyDown;
  const LongPt top{0, 0};
  for (auto _ : state) {
    state.PauseTiming();
    pane->ScrollTo(&top, true);
    state.ResumeTiming();
    pane->DoKeyDown(0, kEndKey, &key);
  }
  Fingerprint(state);
}
BENCHMARK(BM_ScrollToEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
