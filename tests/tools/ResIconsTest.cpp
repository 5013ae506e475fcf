// Colour icons and cursors drawn in the resource source as rows of
// characters, read back by the toolbox's own readers.
#include <gtest/gtest.h>

#include <cstring>

#include "CompiledResources.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

TEST(ResourceCompilerIcons, AColourIconPlotsItsPixelsAndLeavesClearOnesAlone) {
  // Both '.' and a blank stand for a clear pixel. The rows therefore read red, clear, blue and
  // blue, red, clear.
  CompiledResources compiled(
      "resource 'cicn' 300 {\n"
      "  colours { \"R\" 0xFFFF 0 0  \"k\" 0 0 0x8080 }\n"
      "  pixels { \"R.k\" \"kR \" }\n"
      "}\n");
  CIconHandle icon = GetCIcon(300);
  ASSERT_NE(icon, nullptr);
  GWorldPtr world = nullptr;
  const Rect box{0, 0, 2, 3};
  ASSERT_EQ(NewGWorld(&world, 32, &box, nullptr, nullptr, 0), noErr);
  CGrafPtr saved;
  GDHandle device;
  GetGWorld(&saved, &device);
  SetGWorld(world, nullptr);
  RGBColor green{0, 0xFFFF, 0};
  // The box is painted green before the icon is plotted, so a pixel the icon leaves alone stays
  // 0x00FF00 and can be told from one drawn in black or white.
  RGBForeColor(&green);
  PaintRect(&box);
  PlotCIcon(&box, icon);
  // The earlier port is set again before the world is disposed of, or the current port would be
  // one that no longer exists.
  SetGWorld(saved, device);
  const PixMap& pm = *GetPortBitMapForCopyBits(world);
  // A 16-bit colour component keeps its high byte in a 32-bit pixel: 0x8080 becomes 0x80.
  const uint32_t expected[2][3] = {{0xFF0000, 0x00FF00, 0x000080}, {0x000080, 0xFF0000, 0x00FF00}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Row32(pm, y)[x] & kRGBMask, expected[y][x]) << x << "," << y;
  DisposeGWorld(world);
  DisposeCIcon(icon);
}

TEST(ResourceCompilerIcons, AColourCursorKeepsItsImageMaskAndHotSpot) {
  std::string rows;
  for (int y = 0; y < 16; ++y) rows += y == 0 ? "\"XO..............\" " : "\"................\" ";
  CompiledResources compiled("resource 'crsr' 301 { hotspot {3, 5} pixels { " + rows + "} }\n");
  CCrsrHandle cursor = GetCCursor(301);
  ASSERT_NE(cursor, nullptr);
  const Cursor& bw = (*cursor)->bw;
  // The leftmost pixel is the highest bit. 'X' sets both image and mask, 'O' the mask alone, so
  // "XO" gives 0x8000 in the image and 0xC000 in the mask.
  EXPECT_EQ(bw.data[0], 0x8000);
  EXPECT_EQ(bw.mask[0], 0xC000);
  EXPECT_EQ(bw.data[1], 0);
  // The source gives the hot spot as v, then h, the order of a Point.
  EXPECT_EQ(bw.hotSpot.v, 3);
  EXPECT_EQ(bw.hotSpot.h, 5);
  DisposeCCursor(cursor);
}

TEST(ResourceCompilerIcons, FaultsNameTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  // The last source breaks two rules, a hot spot outside the cursor and too few rows. The message
  // expected is the one about the hot spot, so its range has to be checked before the rows are
  // counted.
  const Case cases[] = {
      {"resource 'cicn' 1 { pixels { \"A\" } }", "a.r:1: expected colours"},
      {"resource 'cicn' 1 { colours { \"A\" 0 0 0 } pixels { \"A\" \"AA\" } }",
       "a.r:1: every row of pixels has the same length"},
      {"resource 'cicn' 1 { colours { \"A\" 0 0 0 } pixels { \"AB\" } }", "a.r:1: no colour for 'B'"},
      {"resource 'cicn' 1 { colours { \".\" 0 0 0 } pixels { \".\" } }", "a.r:1: each colour has a character"},
      {"resource 'crsr' 1 { hotspot {1, 1} pixels { \"X\" } }", "a.r:1: a cursor is 16 rows of 16 pixels"},
      {"resource 'crsr' 1 { hotspot {16, 1} pixels { \"X\" } }", "a.r:1: v must be from 0 to 15"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(CompileSources({{"a.r", c.source}}, &image, &error)) << c.source;
    // Only the beginning is compared, so a message may go on after the text given here.
    EXPECT_EQ(error.compare(0, std::strlen(c.error), c.error), 0) << error;
  }
}

}  // namespace
