// Display speed on a 1440 x 900 screen, for the headless host and the SDL
// host: frames that fill the screen, copy an off-screen world over it and
// present it; then 10,000 lines of text, presented page by page. Prints
// frames per second and a fingerprint of the final screen (the same for
// every run and host).
//
// The SDL host uses SDL's off-screen driver unless a display is available;
// set SDL_VIDEODRIVER to choose.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScreenFingerprint.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/hosts/SdlHost.h"

namespace {

constexpr int16_t kWidth = 1440, kHeight = 900;
constexpr int kFrames = 200;
constexpr int kLines = 10000;
constexpr int16_t kLineHeight = 15;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Run(const char* name) {
  GrafPort screen;
  OpenPort(&screen);
  Rect all{0, 0, kHeight, kWidth};
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 32, &all, nullptr, nullptr, 0) != noErr) return;
  SetGWorld(world, nullptr);
  for (int16_t y = 0; y < kHeight; y += 30) {
    RGBColor c{uint16_t(y * 70), 0x8000, uint16_t(0xFFFF - y * 70)};
    RGBForeColor(&c);
    Rect band{y, 0, int16_t(y + 30), kWidth};
    PaintRect(&band);
  }
  SetPort(&screen);

  Clock::time_point start = Clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    RGBColor fill{uint16_t(frame * 300), 0x4000, 0x2000};
    RGBForeColor(&fill);
    PaintRect(&all);
    ForeColor(blackColor);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(&screen), &all, &all, srcCopy, nullptr);
    QDFlushPortBuffer(&screen, nullptr);
  }
  double fillSeconds = Seconds(start);

  ForeColor(blackColor);
  TextFont(applFont);
  TextSize(12);
  const char line[] = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O";
  const int perPage = kHeight / kLineHeight;
  int pages = 0;
  start = Clock::now();
  for (int i = 0; i < kLines; ++i) {
    int row = i % perPage;
    if (row == 0) {
      if (i) {
        QDFlushPortBuffer(&screen, nullptr);
        ++pages;
      }
      EraseRect(&all);
    }
    MoveTo(4, int16_t((row + 1) * kLineHeight - 3));
    DrawText(line, 0, int16_t(sizeof line - 1));
  }
  QDFlushPortBuffer(&screen, nullptr);
  ++pages;
  double textSeconds = Seconds(start);

  std::printf("%-8s fill+copy+present: %7.1f frames/s   text: %8.0f lines/s, %6.1f pages/s   fingerprint %016llx\n",
              name, kFrames / fillSeconds, kLines / textSeconds, pages / textSeconds,
              static_cast<unsigned long long>(ScreenFingerprint()));
  DisposeGWorld(world);
  ClosePort(&screen);
}

}  // namespace

int main() {
  {
    HeadlessHost headless(kWidth, kHeight);
    SetHost(&headless);
    Run("headless");
    SetHost(nullptr);
  }
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  std::unique_ptr<SdlHost> sdl = SdlHost::Open(kWidth, kHeight, "display_bench", &error);
  if (!sdl) {
    std::printf("sdl      not available: %s\n", error.c_str());
    return 0;
  }
  SetHost(sdl.get());
  Run("sdl");
  SetHost(nullptr);
  return 0;
}
