#include <gtest/gtest.h>

#include "DisplayTest.h"
#include "toolbox/Cursors.h"
#include "toolbox/Endian.h"
#include "toolbox/Events.h"

namespace {

using CursorsTest = DisplayTest;

TEST_F(CursorsTest, HidingNestsAndObscuringEndsWithTheMouse) {
  InitCursor();
  EXPECT_TRUE(host.CursorVisible());
  HideCursor();
  HideCursor();
  ShowCursor();
  EXPECT_FALSE(host.CursorVisible());
  ShowCursor();
  EXPECT_TRUE(host.CursorVisible());
  ShowCursor();  // never above visible
  HideCursor();
  EXPECT_FALSE(host.CursorVisible());
  ShowCursor();

  ObscureCursor();
  EXPECT_FALSE(host.CursorVisible());
  host.MouseMove(Point{40, 40});
  EventRecord e;
  GetNextEvent(everyEvent, &e);
  EXPECT_TRUE(host.CursorVisible());
}

TEST_F(CursorsTest, CursorsReadFromTheirStoredForms) {
  uint8_t curs[68] = {};
  for (int i = 0; i < 16; ++i) {
    PutBE16(curs + 2 * i, uint16_t(0x8000 >> i));
    PutBE16(curs + 32 + 2 * i, 0xFFFF);
  }
  PutBE16(curs + 64, 3);
  PutBE16(curs + 66, 4);
  Cursor c;
  ASSERT_TRUE(CursorFromData(curs, sizeof curs, &c));
  EXPECT_EQ(c.data[1], 0x4000);
  EXPECT_EQ(c.mask[15], 0xFFFF);
  EXPECT_EQ(c.hotSpot.v, 3);
  EXPECT_EQ(c.hotSpot.h, 4);
  EXPECT_FALSE(CursorFromData(curs, 67, &c));

  uint8_t crsr[96] = {};
  std::copy(curs, curs + 68, crsr + 20);
  CCrsrHandle color = ColorCursorFromData(crsr, sizeof crsr);
  ASSERT_NE(color, nullptr);
  SetCCursor(color);
  EXPECT_EQ(host.LastCursor().data[2], 0x2000);
  DisposeCCursor(color);
  EXPECT_EQ(ColorCursorFromData(crsr, 40), nullptr);
}

}  // namespace
