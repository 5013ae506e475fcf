// Stored 'MENU' and 'MBAR' resources built byte by byte, and a fixture that
// leaves the menu list empty and frees the menus a test made.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/menus/Menus.h"

struct StoredItem {
  std::string text;
  uint8_t icon = 0, cmd = 0, mark = 0, style = 0;
};

inline void AppendPascal(std::vector<uint8_t>& out, const std::string& s) {
  out.push_back(uint8_t(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

inline std::vector<uint8_t> MenuBytes(int16_t id, const std::string& title, const std::vector<StoredItem>& items,
                                      uint32_t enableFlags = 0xFFFFFFFF) {
  std::vector<uint8_t> out;
  AppendBE16(out, uint16_t(id));
  for (int i = 0; i < 4; ++i) AppendBE16(out, 0);
  AppendBE32(out, enableFlags);
  AppendPascal(out, title);
  for (const StoredItem& item : items) {
    AppendPascal(out, item.text);
    out.insert(out.end(), {item.icon, item.cmd, item.mark, item.style});
  }
  out.push_back(0);
  return out;
}

inline std::vector<uint8_t> MBarBytes(const std::vector<int16_t>& ids) {
  std::vector<uint8_t> out;
  AppendBE16(out, uint16_t(ids.size()));
  for (int16_t id : ids) AppendBE16(out, uint16_t(id));
  return out;
}

// Menus made through Keep are disposed at the end of the test.
class MenuFixture {
 protected:
  std::vector<MenuRef> made_;
  MenuRef Keep(MenuRef menu) {
    EXPECT_NE(menu, nullptr);
    made_.push_back(menu);
    return menu;
  }
  ~MenuFixture() {
    for (MenuRef m : made_) DisposeMenu(m);
    ClearMenuBar();
  }
};

#include <algorithm>

#include "DisplayTest.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/menus/MenuDrawing.h"

// A copy of the screen's pixels.
struct Shot {
  std::vector<uint32_t> px;
  int width = 0;

  static Shot Take() {
    const PixMap& pm = ScreenPixMap();
    Shot shot;
    shot.width = pm.bounds.right;
    const uint32_t* first = reinterpret_cast<const uint32_t*>(pm.baseAddr);
    shot.px.assign(first, first + size_t(pm.bounds.right) * size_t(pm.bounds.bottom));
    return shot;
  }
  uint32_t At(int16_t h, int16_t v) const { return px[size_t(v) * size_t(width) + size_t(h)] & 0xFFFFFF; }
  // How dark the darkest pixel of r is: its brightest channel, 0..255
  // (below 0x40 for black text, mid values for grey, 255 for white).
  int Darkest(const Rect& r) const {
    int darkest = 255;
    for (int16_t v = r.top; v < r.bottom; ++v)
      for (int16_t h = r.left; h < r.right; ++h) {
        uint32_t c = At(h, v);
        darkest = std::min<int>(darkest, int(std::max({c >> 16, (c >> 8) & 0xFF, c & 0xFF})));
      }
    return darkest;
  }
};

constexpr uint32_t kBarFill = 0xF6F6F6, kRule = 0xC4C4C4, kSelection = 0x2F6FD8, kFrame = 0xA8A8A8;

// The test bar: File, Edit (with the Recent submenu) and a disabled Extra.
class MenuBarTest : public DisplayTest, protected MenuFixture {
 protected:
  static constexpr MenuID kFile = 128, kEdit = 129, kRecent = 130, kExtra = 131;

  void SetUp() override {
    DisplayTest::SetUp();
    Install(MenuBytes(kFile, "File", {{"New", 0, 'N'}, {"Open", 0, 'O'}, {"Close", 0, 'W'}, {"-"}, {"Quit", 0, 'Q'}},
                      0xFFFFFFFF & ~(1u << 3)));
    Install(MenuBytes(kEdit, "Edit", {{"Undo", 0, 'Z'}, {"Cut", 0, 'X', checkMark}, {"Recent", 0, hMenuCmd, kRecent}}));
    Install(MenuBytes(kExtra, "Extra", {{"Thing", 0, 'T'}}, 0xFFFFFFFE));
    Install(MenuBytes(kRecent, "Recent", {{"One"}, {"Two", 0, '2'}}), hierMenu);
    DrawMenuBar();
  }

  void Install(const std::vector<uint8_t>& bytes, MenuID before = 0) {
    InsertMenu(Keep(MenuFromData(bytes.data(), bytes.size())), before);
  }

  static Rect Title(size_t index) {
    MenuPort port;
    return TitleRect(index);
  }

  static int32_t Choice(MenuID menu, int item) { return int32_t(uint32_t(menu) << 16 | uint32_t(item)); }
};
