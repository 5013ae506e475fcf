/*
 * Drives the cursor calls against a simulated host and checks what that host shows: whether the
 * cursor is visible and which image it was last given. Diagonal builds a stored cursor whose rows
 * all differ, so one row is enough to recognise it. The tests follow that image from raw bytes,
 * through a resource file and on to the host, and compare it with the built-in cursors used when
 * no file supplies one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DisplayTest.h"
#include "ResFileFixture.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/events/Events.h"

namespace {

using CursorsTest = DisplayTest;

TEST_F(CursorsTest, HidingNestsAndObscuringEndsWithTheMouse) {
  InitCursor();
  EXPECT_TRUE(host.CursorVisible());
  HideCursor();
  HideCursor();
  // Two hides need two shows, so the cursor is still hidden after the first.
  ShowCursor();
  EXPECT_FALSE(host.CursorVisible());
  ShowCursor();
  EXPECT_TRUE(host.CursorVisible());
  ShowCursor();  // never above visible
  // Had the extra ShowCursor been counted, this single hide would merely cancel it and the cursor
  // would stay visible.
  HideCursor();
  EXPECT_FALSE(host.CursorVisible());
  ShowCursor();

  // Obscuring is apart from the nesting count: no ShowCursor follows, and the mouse move that
  // GetNextEvent takes in brings the cursor back.
  ObscureCursor();
  EXPECT_FALSE(host.CursorVisible());
  host.MouseMove(Point{40, 40});
  EventRecord e;
  GetNextEvent(everyEvent, &e);
  EXPECT_TRUE(host.CursorVisible());
}

// A 'CURS' image: a diagonal, a full mask, hot spot (3, 4).
std::vector<uint8_t> Diagonal() {
  // 32 bytes of image, 32 of mask, then the hot spot as v and h, all big-endian: 68 bytes. Row i
  // has the single bit 0x8000 >> i, so row 1 is 0x4000.
  std::vector<uint8_t> curs(68, 0);
  for (int i = 0; i < 16; ++i) {
    PutBE16(&curs[size_t(2 * i)], uint16_t(0x8000 >> i));
    PutBE16(&curs[size_t(32 + 2 * i)], 0xFFFF);
  }
  PutBE16(&curs[64], 3);
  PutBE16(&curs[66], 4);
  return curs;
}

TEST_F(CursorsTest, CursorsReadFromTheirStoredForms) {
  std::vector<uint8_t> stored = Diagonal();
  const uint8_t* curs = stored.data();
  Cursor c;
  ASSERT_TRUE(CursorFromData(curs, stored.size(), &c));
  EXPECT_EQ(c.data[1], 0x4000);
  EXPECT_EQ(c.mask[15], 0xFFFF);
  EXPECT_EQ(c.hotSpot.v, 3);
  EXPECT_EQ(c.hotSpot.h, 4);
  // One byte short of 68 is refused, not padded.
  EXPECT_FALSE(CursorFromData(curs, 67, &c));

  uint8_t crsr[96] = {};
  // The black and white image sits at offset 20 of the colour form and ends at 88. The rest stays
  // zero, and the host is expected to get this plain image.
  std::copy(curs, curs + 68, crsr + 20);
  CCrsrHandle color = ColorCursorFromData(crsr, sizeof crsr);
  ASSERT_NE(color, nullptr);
  SetCCursor(color);
  EXPECT_EQ(host.LastCursor().data[2], 0x2000);
  DisposeCCursor(color);
  // 40 bytes end in the middle of that image.
  EXPECT_EQ(ColorCursorFromData(crsr, 40), nullptr);
}

TEST_F(CursorsTest, CursorIDsComeFromTheResourceChainOrAreBuiltIn) {
  // Without a file: the I-beam and the watch, each drawn inside its mask.
  CursHandle watch = GetCursor(watchCursor), iBeam = GetCursor(iBeamCursor);
  ASSERT_NE(watch, nullptr);
  ASSERT_NE(iBeam, nullptr);
  EXPECT_NE(watch, iBeam);
  for (CursHandle h : {watch, iBeam}) {
    const Cursor& c = **h;
    // An image bit outside the mask would invert the screen beneath it instead of drawing black.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(c.data[i] & ~c.mask[i], 0) << i;
    EXPECT_TRUE(c.hotSpot.h >= 0 && c.hotSpot.h < 16 && c.hotSpot.v >= 0 && c.hotSpot.v < 16);
  }
  EXPECT_EQ(GetCursor(128), nullptr);

  std::vector<uint8_t> curs = Diagonal(), crsr(96, 0);
  std::copy(curs.begin(), curs.end(), crsr.begin() + 20);
  ResFiles files;
  // Opened after the lookups above, so neither the failed search for 128 nor the built-in watch
  // already handed out may hide what the file holds. Number 130 is cut to 67 bytes to make it
  // damaged.
  files.Open("Cursors.rsrc", {{'CURS', 128, curs},
                              {'CURS', watchCursor, curs},
                              {'CURS', 130, std::vector<uint8_t>(curs.begin(), curs.end() - 1)},
                              {'crsr', 354, crsr}});
  CursHandle diagonal = GetCursor(128);
  ASSERT_NE(diagonal, nullptr);
  EXPECT_EQ((**diagonal).data[1], 0x4000);
  EXPECT_EQ((**diagonal).hotSpot.v, 3);
  EXPECT_EQ((**diagonal).hotSpot.h, 4);
  SetCursor(*diagonal);
  EXPECT_EQ(host.LastCursor().data[2], 0x2000);
  // Looking the cursor up again, as cursor adjustment does on every mouse
  // move, gives the same handle and takes no memory.
  int32_t blocks = TBLiveBlocks();
  EXPECT_EQ(GetCursor(128), diagonal);
  EXPECT_EQ(TBLiveBlocks(), blocks);
  EXPECT_EQ(GetCursor(watchCursor), diagonal);  // the file's own comes first
  EXPECT_EQ(GetCursor(iBeamCursor), iBeam);
  EXPECT_EQ(GetCursor(130), nullptr);  // damaged
  EXPECT_EQ(GetCursor(131), nullptr);  // missing

  CCrsrHandle color = GetCCursor(354);
  ASSERT_NE(color, nullptr);
  SetCCursor(color);
  EXPECT_EQ(host.LastCursor().data[3], 0x1000);
  DisposeCCursor(color);
  EXPECT_EQ(GetCCursor(355), nullptr);
  InitCursor();
}

}  // namespace
