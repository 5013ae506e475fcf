// The program under a virtual X server, started in a fresh home: File >
// Games > Database List, chosen with the pointer, shows the sample games
// of the new games folder, and a double click on a database opens it.
// Screenshots go to the test's output folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "PointerDriver.h"
#include "XvfbProgram.h"
#include "XvfbRun.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "toolbox/menus/MenuDrawing.h"
#include "toolbox/menus/Menus.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBarFill = 0xF6F6F6, kMenuSelection = 0x2F6FD8;
constexpr uint32_t kDatabaseIconBlue = 0x99B3E6;  // the database row icon's band
constexpr uint32_t kListHeaderGrey = 0xDDDDDD;
constexpr int16_t kFileMenu = 2, kGamesItem = 4, kGamesMenu = 7, kDatabaseListItem = 2;

Point Middle(const Rect& r) { return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)}; }

// Where the pointer goes for File > Games > Database List: the File title,
// the Games item, and the Database List item of its submenu, from the
// program's own menus laid out as the program lays them out.
void DatabaseListPlaces(Point* title, Point* games, Point* list) {
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec((fs::path(VYX_PROGRAM).parent_path() / "Vyxboard.rsrc").c_str(), &spec), noErr);
  const int16_t ref = FSpOpenDataForkResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0);
  MenuRef menus[] = {GetMenu(1), GetMenu(kFileMenu), GetMenu(kGamesMenu)};
  InsertMenu(menus[0], 0);
  InsertMenu(menus[1], 0);
  InsertMenu(menus[2], hierMenu);
  {
    MenuPort port;
    const Rect r = TitleRect(1);
    *title = Middle(r);
    const MenuLayout file = LayOutMenu(GetMenuHandle(kFileMenu), Point{kMenuBarHeight, r.left});
    const Rect& item = file.items[kGamesItem - 1];
    *games = Middle(item);
    const Point topLeft{int16_t(item.top - ItemOffset(menus[2], 1)), int16_t(file.bounds.right - 2)};
    const MenuLayout sub = LayOutMenu(menus[2], topLeft, &file.bounds.left);
    const Rect& target = sub.items[kDatabaseListItem - 1];
    *list = Point{int16_t((target.top + target.bottom) / 2), int16_t(target.left + 30)};
  }
  ClearMenuBar();
  for (MenuRef menu : menus) DisposeMenu(menu);
  CloseResFile(ref);
}

// The first pixel of that colour, scanning rows from the top.
bool Find(const Shot& s, uint32_t colour, int* h, int* v) {
  for (int y = 30; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.At(x, y) == colour) {
        *h = x, *v = y;
        return true;
      }
  return false;
}

}  // namespace

TEST(DBListXvfbTest, TheFirstStartListsTheSampleGamesAndOpensOneFromTheList) {
  if (!InXvfbChild()) {
    if (!XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunTestUnderXvfb("DBListXvfbTest.*", 300000, &output), 0) << output;
    return;
  }
  const std::string out = XvfbOutputFolder("DBListXvfbTest.output");
  const std::string home = out + "/home";
  fs::create_directories(home);
  Point title, games, list, quitTitle, quit;
  DatabaseListPlaces(&title, &games, &list);
  QuitPlaces(&quitTitle, &quit);

  ChildProcess program;
  ASSERT_TRUE(StartProgram(&program, home, {}, out + "/program.log"));
  Shot started;
  ASSERT_TRUE(WaitForScreen(&started, [](const Shot& s) { return s.At(s.width - 10, 5) == kBarFill; }));
  usleep(500000);

  // File > Games > Database List: across the Games item into its submenu.
  PointerDriver pointer;
  ASSERT_TRUE(pointer.Open(kProgramWindow));
  pointer.MoveTo(title.h, title.v);
  usleep(100000);
  pointer.Press();
  usleep(300000);
  pointer.MoveTo(title.h, games.v);
  usleep(100000);
  pointer.MoveTo(games.h, games.v);
  usleep(300000);
  for (int step = 1; step <= 4; ++step) {
    pointer.MoveTo(games.h + (list.h - games.h) * step / 4, games.v);
    usleep(50000);
  }
  pointer.MoveTo(list.h, list.v);
  Shot menu;
  const bool highlighted = WaitForScreen(&menu, [&](const Shot& s) { return s.At(list.h, list.v - 5) == kMenuSelection; });
  menu.Save(out + "/games-menu.png");
  pointer.Release();
  ASSERT_TRUE(highlighted) << "see " << out << "/games-menu.png";

  // The list window with the sample database's row.
  Shot shown;
  int h = 0, v = 0;
  const bool listed = WaitForScreen(&shown, [&](const Shot& s) { return Find(s, kDatabaseIconBlue, &h, &v); });
  usleep(300000);
  shown.Grab();
  shown.Save(out + "/database-list.png");
  ASSERT_TRUE(listed) << "see " << out << "/database-list.png";

  // A double click on the database's name opens its window.
  pointer.MoveTo(h + 40, v);
  usleep(100000);
  for (int click = 0; click < 2; ++click) {
    pointer.Press();
    usleep(30000);
    pointer.Release();
    usleep(60000);
  }
  Shot opened;
  int gh = 0, gv = 0;
  const bool window = WaitForScreen(&opened, [&](const Shot& s) { return Find(s, kListHeaderGrey, &gh, &gv); });
  usleep(500000);
  opened.Grab();
  opened.Save(out + "/database-opened.png");
  EXPECT_TRUE(window) << "see " << out << "/database-opened.png";

  ASSERT_TRUE(QuitFromTheMenu(quitTitle, quit, out + "/quit-menu.png"));
  EXPECT_EQ(program.Wait(60000), 0);
}
