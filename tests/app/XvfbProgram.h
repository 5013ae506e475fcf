// The program run under a virtual X server for the tests that drive it as
// a person would: its output folder, starting it, and shots of its window.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/processes/Process.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

// The X window the program shows.
constexpr const char* kProgramWindow = "Vyxboard";

// The output folder `name` of the test run, emptied. It is not the scratch
// folder of TestTempDir, where the parent process writes the log of a run.
std::string XvfbOutputFolder(const char* name);

// A folder "home" in `out`, and a copy there of the program's sample
// game file `name`; the copy's path.
std::string SampleGamesCopy(const std::string& out, const char* name);

// The program started with a home of its own and the files to open, its
// output and errors written to `log`.
bool StartProgram(ChildProcess* program, const std::string& home, const std::vector<std::string>& files,
                  const std::string& log);

// What the program's window shows.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int h, int v) const { return pixels[size_t(v) * size_t(width) + size_t(h)]; }
  bool Grab();
  bool Save(const std::string& path);
};

// A tenth of a second.
void PauseBriefly();

// The program's window once `ready` holds for what it shows; a minute at
// most, for a machine under load.
template <typename Ready>
bool WaitForScreen(Shot* shot, Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    if (shot->Grab() && ready(*shot)) return true;
    PauseBriefly();
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// Where the title of bar menu `menuID` and one of its items are, from the
// program's own menu resources laid out as the program lays them out.
void MenuPlaces(int16_t menuID, int16_t item, Point* title, Point* place);
// Where the File menu's title and its Quit item (or item `item`) are.
void QuitPlaces(Point* title, Point* quit);
void FileMenuPlaces(int16_t item, Point* title, Point* place);
// A menu item chosen with the pointer: pressed on the title and held
// until the menu shows, moved to the item until it is highlighted, and
// released there. A shot of the open menu is kept.
bool ChooseFromTheMenu(Point title, Point item, const std::string& shotPath);
// File > Quit with the pointer: pressed on the title and held until the
// menu shows, moved to Quit until the item is highlighted, and released
// there. A shot of the open menu is kept.
bool QuitFromTheMenu(Point title, Point quit, const std::string& shotPath);

// The content's top-left of the first window with a toolbar: where the
// toolbar's blue begins.
bool ContentCorner(const Shot& s, int* left, int* top);
// A digest of a band of rows of the shot.
uint64_t Band(const Shot& s, int top, int bottom);
// The window once `ready` holds for what it shows and two shots a tenth
// of a second apart are alike: a change drawn in steps has ended.
template <typename Ready>
bool WaitForSettled(Shot* shot, Ready ready) {
  uint64_t last = 0;
  return WaitForScreen(shot, [&](const Shot& s) {
    const uint64_t now = Band(s, 0, s.height);
    const bool settled = now == last;
    last = now;
    return ready(s) && settled;
  });
}
