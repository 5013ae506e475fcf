// The program itself under a virtual X server, as a person starts it: it
// shows its menu bar and the database named on its command line, quits
// through the File menu worked with the pointer, and leaves its
// preferences written; the second start reads them and reopens the
// database. Screenshots go to the test's output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PointerDriver.h"
#include "XWindowGrab.h"
#include "XvfbRun.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/hosts/PngWriter.h"
#include "toolbox/menus/MenuDrawing.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/processes/Process.h"
#include "toolbox/windows/WindowLook.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBarFill = 0xF6F6F6, kMenuFill = 0xFFFFFF, kMenuSelection = 0x2F6FD8;
constexpr int16_t kFileMenu = 2, kQuitItem = 15;
constexpr const char* kTitle = "Vyxboard";

// A test's output folder, emptied. It is not the scratch folder of
// TestTempDir, where the parent process writes the log of this run.
std::string OutputFolder(const char* name = "VyxboardXvfbTest.output") {
  const char* root = std::getenv("VYX_TEST_TMP");
  const fs::path folder = fs::path(root ? root : fs::temp_directory_path().string()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string();
}

struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int h, int v) const { return pixels[size_t(v) * size_t(width) + size_t(h)]; }
  bool Save(const std::string& path) {
    if (pixels.empty()) return false;
    PixMap pm{reinterpret_cast<Ptr>(pixels.data()), width * 4, Rect{0, 0, int16_t(height), int16_t(width)}, 32};
    return WritePng(path, pm, 0, 0, width, height);
  }
};

// The program's window once `ready` holds for what it shows.
template <typename Ready>
bool WaitForScreen(Shot* shot, Ready ready) {
  // A minute, for a machine under load.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    if (GrabNamedXWindow(kTitle, &shot->width, &shot->height, &shot->pixels) && ready(*shot)) return true;
    usleep(100000);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

// Where the File menu's title and its Quit item are, from the program's
// own menu resources laid out as the program lays them out.
void QuitPlaces(Point* title, Point* quit) {
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec((fs::path(VYX_PROGRAM).parent_path() / "Vyxboard.rsrc").c_str(), &spec), noErr);
  const int16_t ref = FSpOpenDataForkResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0);
  MenuRef menus[] = {GetMenu(1), GetMenu(kFileMenu)};
  for (MenuRef menu : menus) InsertMenu(menu, 0);
  MenuPort port;
  const Rect r = TitleRect(1);
  *title = Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
  MenuLayout layout = LayOutMenu(GetMenuHandle(kFileMenu), Point{kMenuBarHeight, r.left});
  const Rect& item = layout.items[kQuitItem - 1];
  *quit = Point{int16_t((item.top + item.bottom) / 2), int16_t((item.left + item.right) / 2)};
  ClearMenuBar();
  for (MenuRef menu : menus) DisposeMenu(menu);
  CloseResFile(ref);
}

// File > Quit with the pointer: pressed on the title and held until the
// menu shows (white where the desktop was), moved to Quit until the item
// is highlighted, and released there. A shot of the open menu is kept.
bool QuitFromTheMenu(Point title, Point quit, const std::string& shotPath) {
  PointerDriver pointer;
  if (!pointer.Open(kTitle)) return false;
  const int h = quit.h, v = quit.v - 6;  // in the Quit item, above its text
  pointer.MoveTo(title.h, title.v);
  usleep(100000);
  pointer.Press();
  Shot shot;
  bool ok = WaitForScreen(&shot, [&](const Shot& s) { return s.At(h, v) == kMenuFill; });
  for (int step = 1; step <= 4; ++step) {
    pointer.MoveTo(title.h + (quit.h - title.h) * step / 4, title.v + (quit.v - title.v) * step / 4);
    usleep(50000);
  }
  ok = ok && WaitForScreen(&shot, [&](const Shot& s) { return s.At(h, v) == kMenuSelection; });
  shot.Save(shotPath);
  pointer.Release();
  return ok;
}

bool StartProgram(ChildProcess* program, const std::string& home, const std::vector<std::string>& files,
                  const std::string& log) {
  std::vector<std::string> args{"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
                                "HOME=" + home,  "XDG_DATA_HOME=" + home + "/.local/share",
                                "XDG_CONFIG_HOME=" + home + "/.config", VYX_PROGRAM};
  args.insert(args.end(), files.begin(), files.end());
  return program->Start("/usr/bin/env", args, {.outputPath = log, .errorsToOutput = true});
}

TEST(VyxboardXvfbTest, StartsOpensAFileQuitsFromTheMenuAndStartsAgain) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("VyxboardXvfbTest.StartsOpens*", 300000, &output), 0) << output;
    return;
  }
  const std::string out = OutputFolder();
  const std::string home = out + "/home";
  fs::create_directories(home);
  const std::string games = out + "/Engine Games.pgn";
  fs::copy_file(fs::path(VYX_PROGRAM).parent_path() / "Sample Games" / "Engine Games.pgn", games);
  Point title, quit;
  QuitPlaces(&title, &quit);

  ChildProcess first;
  ASSERT_TRUE(StartProgram(&first, home, {games}, out + "/first.log"));
  // The menu bar, and the database's window with its name in bold on
  // white below its title bar.
  Shot shot;
  const bool shown = WaitForScreen(&shot, [](const Shot& s) {
    return s.At(s.width - 10, 5) == kBarFill && s.At(s.width - 10, s.height - 10) == kDesktopColor &&
           s.At(350, 150) == 0xFFFFFF;
  });
  shot.Save(out + "/first-start.png");
  ASSERT_TRUE(shown) << "see " << out << "/first-start.png (" << shot.width << " x " << shot.height << ")"
                     << (first.Ended() ? ", the program ended" : "");

  ASSERT_TRUE(QuitFromTheMenu(title, quit, out + "/first-menu.png")) << "the File menu opens";
  EXPECT_EQ(first.Wait(60000), 0) << "Quit ends the program";
  EXPECT_TRUE(fs::is_regular_file(home + "/.config/Vyxboard Prefs.rsrc"));

  // The second start reads the preferences and reopens the database.
  ChildProcess second;
  ASSERT_TRUE(StartProgram(&second, home, {}, out + "/second.log"));
  Shot again;
  const bool reopened = WaitForScreen(&again, [&](const Shot& s) {
    return s.At(s.width - 10, 5) == kBarFill && s.At(350, 150) == 0xFFFFFF;
  });
  again.Save(out + "/second-start.png");
  EXPECT_TRUE(reopened) << "see " << out << "/second-start.png";
  ASSERT_TRUE(QuitFromTheMenu(title, quit, out + "/second-menu.png"));
  EXPECT_EQ(second.Wait(60000), 0);
}

// A single-game file named on the command line opens in a game window;
// the arrow keys step through the game on its board and back.
TEST(VyxboardXvfbTest, AGameFileOpensInAGameWindowAndTheKeysStepThroughIt) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("VyxboardXvfbTest.AGameFile*", 300000, &output), 0) << output;
    return;
  }
  constexpr uint32_t kToolbar = 0xBEBEFF;
  constexpr unsigned long kRightArrowKeysym = 0xFF53, kLeftArrowKeysym = 0xFF51;
  const std::string out = OutputFolder("VyxboardXvfbTest.game");
  const std::string home = out + "/home";
  fs::create_directories(home);
  const std::string game = out + "/Annotated Game.pgn";
  fs::copy_file(fs::path(VYX_PROGRAM).parent_path() / "Sample Games" / "Annotated Game.pgn", game);
  Point title, quit;
  QuitPlaces(&title, &quit);
  ChildProcess program;
  ASSERT_TRUE(StartProgram(&program, home, {game}, out + "/program.log"));
  // The game window's toolbar below its title bar.
  int toolbarX = -1, toolbarY = -1;
  Shot opened;
  const bool shown = WaitForScreen(&opened, [&](const Shot& s) {
    for (int v = 30; v < s.height / 2; ++v)
      for (int h = 0; h < s.width / 2; ++h)
        if (s.At(h, v) == kToolbar) {
          toolbarX = h, toolbarY = v;
          return true;
        }
    return false;
  });
  opened.Save(out + "/game-opened.png");
  ASSERT_TRUE(shown) << "see " << out << "/game-opened.png";
  PointerDriver keys;
  ASSERT_TRUE(keys.Open(kTitle));
  keys.TypeKey(kRightArrowKeysym, 9, 150);
  Shot stepped;
  const bool moved = WaitForScreen(&stepped, [&](const Shot& s) { return s.pixels != opened.pixels; });
  usleep(500000);
  GrabNamedXWindow(kTitle, &stepped.width, &stepped.height, &stepped.pixels);
  stepped.Save(out + "/game-stepped.png");
  EXPECT_TRUE(moved) << "see " << out << "/game-stepped.png";
  EXPECT_EQ(stepped.At(toolbarX, toolbarY), kToolbar);
  keys.TypeKey(kLeftArrowKeysym, 9, 150);
  Shot back;
  const bool returned = WaitForScreen(&back, [&](const Shot& s) {
    int differing = 0;
    for (size_t i = 0; i < s.pixels.size() && i < opened.pixels.size(); ++i) differing += s.pixels[i] != opened.pixels[i];
    return differing < 400;  // the notation's caret and the message line may differ
  });
  back.Save(out + "/game-back.png");
  EXPECT_TRUE(returned) << "back at the start: see " << out << "/game-back.png";
  ASSERT_TRUE(QuitFromTheMenu(title, quit, out + "/game-menu.png"));
  EXPECT_EQ(program.Wait(60000), 0);
}

}  // namespace
