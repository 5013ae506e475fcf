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
