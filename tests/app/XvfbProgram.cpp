/*
 * Prepares a folder and home for a run of the program, starts it there, and drives and reads its
 * window from outside. Menu positions are computed in the test process from the program's resource
 * file, then handed to the pointer code, which waits on screen shots between its steps. The
 * colours it waits for are the fixed pixel values below, so a change in how menus or toolbars are
 * drawn must be matched here.
 */
#include "XvfbProgram.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "PointerDriver.h"
#include "XWindowGrab.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/menus/MenuDrawing.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/hosts/PngWriter.h"

namespace fs = std::filesystem;

void PauseBriefly() { usleep(100000); }

std::string XvfbOutputFolder(const char* name) {
  const char* root = std::getenv("VYX_TEST_TMP");
  const fs::path folder = fs::path(root ? root : fs::temp_directory_path().string()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
}

std::string SampleGamesCopy(const std::string& out, const char* name) {
  fs::create_directories(out + "/home");
  const std::string games = out + "/" + name;
  // copy_file throws when the target exists, so a second copy of the same name needs the folder
  // emptied first, as XvfbOutputFolder does.
  fs::copy_file(fs::path(VYX_PROGRAM).parent_path() / "Sample Games" / name, games);
  return games;
}

bool StartProgram(ChildProcess* program, const std::string& home, const std::vector<std::string>& files,
                  const std::string& log) {
  // Run through env: the assignments before the program's path become its environment, and what
  // follows the path becomes its arguments. The order of this list therefore matters.
  std::vector<std::string> args{"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
                                "HOME=" + home,  "XDG_DATA_HOME=" + home + "/.local/share",
                                "XDG_CONFIG_HOME=" + home + "/.config", VYX_PROGRAM};
  args.insert(args.end(), files.begin(), files.end());
  return program->Start("/usr/bin/env", args, {.outputPath = log, .errorsToOutput = true});
}

bool Shot::Grab() { return GrabNamedXWindow(kProgramWindow, &width, &height, &pixels); }

bool Shot::Save(const std::string& path) {
  if (pixels.empty()) return false;
  // The PixMap borrows the pixels without copying them. A row is width * 4 bytes, since each pixel
  // is one 32-bit value.
  PixMap pm{reinterpret_cast<Ptr>(pixels.data()), width * 4, Rect{0, 0, int16_t(height), int16_t(width)}, 32};
  return WritePng(path, pm, 0, 0, width, height);
}

namespace {
constexpr uint32_t kMenuFill = 0xFFFFFF, kMenuSelection = 0x2F6FD8, kToolbarBlue = 0xBEBEFF;
constexpr int16_t kFileMenu = 2, kQuitItem = 15;
}  // namespace

// A failed ASSERT returns from here at once and leaves both points unset, so callers should set
// them beforehand or check for a fatal failure.
void MenuPlaces(int16_t menuID, int16_t itemNumber, Point* title, Point* place) {
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec((fs::path(VYX_PROGRAM).parent_path() / "Vyxboard.rsrc").c_str(), &spec), noErr);
  const int16_t ref = FSpOpenDataForkResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0);
  // The bar holds menus 1 to 6 in order: those up to this one.
  std::vector<MenuRef> menus;
  for (int16_t id = 1; id <= menuID; ++id)
    if (MenuRef menu = GetMenu(id)) {
      menus.push_back(menu);
      InsertMenu(menu, 0);
    }
  MenuPort port;
  const Rect r = TitleRect(int16_t(menus.size() - 1));
  *title = Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
  MenuLayout layout = LayOutMenu(GetMenuHandle(menuID), Point{kMenuBarHeight, r.left});
  // Item numbers start at 1 and the layout's vector at 0, so item 15 is items[14].
  const Rect& item = layout.items[size_t(itemNumber - 1)];
  *place = Point{int16_t((item.top + item.bottom) / 2), int16_t((item.left + item.right) / 2)};
  // The bar is emptied before its menus are disposed, so it does not keep references to menus that
  // are gone.
  ClearMenuBar();
  for (MenuRef menu : menus) DisposeMenu(menu);
  CloseResFile(ref);
}

void QuitPlaces(Point* title, Point* quit) { MenuPlaces(kFileMenu, kQuitItem, title, quit); }

void FileMenuPlaces(int16_t item, Point* title, Point* place) { MenuPlaces(kFileMenu, item, title, place); }

// Pressed on the title and held until the menu shows (white where the
// desktop was), moved to the item until it is highlighted, and released
// there. A shot of the open menu is kept.
bool ChooseFromTheMenu(Point title, Point item, const std::string& shotPath) {
  PointerDriver pointer;
  if (!pointer.Open(kProgramWindow)) return false;
  const int h = item.h, v = item.v - 6;  // in the item, above its text
  pointer.MoveTo(title.h, title.v);
  usleep(100000);
  pointer.Press();
  Shot shot;
  bool ok = WaitForScreen(&shot, [&](const Shot& s) { return s.At(h, v) == kMenuFill; });
  // Moved in quarters of the way: from 20 to 100 the stops are 40, 60, 80 and 100.
  for (int step = 1; step <= 4; ++step) {
    pointer.MoveTo(title.h + (item.h - title.h) * step / 4, title.v + (item.v - title.v) * step / 4);
    usleep(50000);
  }
  // If the menu never showed, this second wait is skipped, but the shot is still saved and the
  // button still released.
  ok = ok && WaitForScreen(&shot, [&](const Shot& s) { return s.At(h, v) == kMenuSelection; });
  shot.Save(shotPath);
  pointer.Release();
  return ok;
}

bool QuitFromTheMenu(Point title, Point quit, const std::string& shotPath) {
  return ChooseFromTheMenu(title, quit, shotPath);
}

// Scans row by row from the top, so the match is the leftmost one in the highest row that has the
// colour. Without a match, left and top are not touched.
bool ContentCorner(const Shot& s, int* left, int* top) {
  for (int v = 0; v < s.height; ++v)
    for (int h = 0; h < s.width; ++h)
      if (s.At(h, v) == kToolbarBlue) {
        *left = h;
        *top = v;
        return true;
      }
  return false;
}

// Each pixel is mixed in before the multiplication, so the order of the pixels counts as well as
// their values. The rows are clamped to the shot, and an empty band gives the starting value.
uint64_t Band(const Shot& s, int top, int bottom) {
  uint64_t sum = 1469598103934665603ull;
  for (int v = std::max(top, 0); v < std::min(bottom, s.height); ++v)
    for (int h = 0; h < s.width; ++h) sum = (sum ^ s.At(h, v)) * 1099511628211ull;
  return sum;
}
