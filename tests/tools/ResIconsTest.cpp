// Colour icons and cursors drawn in the resource source as rows of
// characters, read back by the toolbox's own readers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CompiledResources.h"
#include "toolbox/quickdraw/Cursors.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

// The pixels (0xRRGGBB, row by row) of `box` painted green in a new world,
// then `plot` run there.
template <typename Plot>
std::vector<uint32_t> PlottedOnGreen(const Rect& box, Plot plot) {
  GWorldPtr world = nullptr;
  if (NewGWorld(&world, 32, &box, nullptr, nullptr, 0) != noErr) return {};
  CGrafPtr saved;
  GDHandle device;
  GetGWorld(&saved, &device);
  SetGWorld(world, nullptr);
  RGBColor green{0, 0xFFFF, 0};
  RGBForeColor(&green);
  PaintRect(&box);
  plot();
  SetGWorld(saved, device);
  const PixMap& pm = *GetPortBitMapForCopyBits(world);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < box.bottom; ++y)
    for (int x = 0; x < box.right; ++x) pixels.push_back(Row32(pm, y)[x] & kRGBMask);
  DisposeGWorld(world);
  return pixels;
}

TEST(ResourceCompilerIcons, AColourIconPlotsItsPixelsAndLeavesClearOnesAlone) {
  CompiledResources compiled(
      "resource 'cicn' 300 {\n"
      "  colours { \"R\" 0xFFFF 0 0  \"k\" 0 0 0x8080 }\n"
      "  pixels { \"R.k\" \"kR \" }\n"
      "}\n");
  CIconHandle icon = GetCIcon(300);
  ASSERT_NE(icon, nullptr);
  const Rect box{0, 0, 2, 3};
  const std::vector<uint32_t> pixels = PlottedOnGreen(box, [&] { PlotCIcon(&box, icon); });
  const uint32_t expected[2][3] = {{0xFF0000, 0x00FF00, 0x000080}, {0x000080, 0xFF0000, 0x00FF00}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixels[size_t(y * 3 + x)], expected[y][x]) << x << "," << y;
  DisposeCIcon(icon);
}

TEST(ResourceCompilerIcons, AColourCursorKeepsItsImageMaskAndHotSpot) {
  std::string rows;
  for (int y = 0; y < 16; ++y) rows += y == 0 ? "\"XO..............\" " : "\"................\" ";
  CompiledResources compiled("resource 'crsr' 301 { hotspot {3, 5} pixels { " + rows + "} }\n");
  CCrsrHandle cursor = GetCCursor(301);
  ASSERT_NE(cursor, nullptr);
  const Cursor& bw = (*cursor)->bw;
  EXPECT_EQ(bw.data[0], 0x8000);
  EXPECT_EQ(bw.mask[0], 0xC000);
  EXPECT_EQ(bw.data[1], 0);
  EXPECT_EQ(bw.hotSpot.v, 3);
  EXPECT_EQ(bw.hotSpot.h, 5);
  DisposeCCursor(cursor);
}

TEST(ResourceCompilerIcons, ASmallIconPlotsBlackWhiteAndClearPixels) {
  std::string rows;
  for (int y = 0; y < 16; ++y) rows += y == 0 ? "\"XO..............\" " : "\"................\" ";
  CompiledResources compiled("resource 'ics#' 302 { pixels { " + rows + "} }\n");
  const Rect box{0, 0, 16, 16};
  const std::vector<uint32_t> pixels =
      PlottedOnGreen(box, [&] { EXPECT_EQ(PlotIconID(&box, kAlignNone, kTransformNone, 302), noErr); });
  EXPECT_EQ(pixels[0], 0x000000u);
  EXPECT_EQ(pixels[1], 0xFFFFFFu);
  EXPECT_EQ(pixels[2], 0x00FF00u) << "a clear pixel leaves the background";
}

TEST(ResourceCompilerIcons, FaultsNameTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"resource 'cicn' 1 { pixels { \"A\" } }", "a.r:1: expected colours"},
      {"resource 'cicn' 1 { colours { \"A\" 0 0 0 } pixels { \"A\" \"AA\" } }",
       "a.r:1: every row of pixels has the same length"},
      {"resource 'cicn' 1 { colours { \"A\" 0 0 0 } pixels { \"AB\" } }", "a.r:1: no colour for 'B'"},
      {"resource 'cicn' 1 { colours { \".\" 0 0 0 } pixels { \".\" } }", "a.r:1: each colour has a character"},
      {"resource 'crsr' 1 { hotspot {1, 1} pixels { \"X\" } }", "a.r:1: a cursor is 16 rows of 16 pixels"},
      {"resource 'crsr' 1 { hotspot {16, 1} pixels { \"X\" } }", "a.r:1: v must be from 0 to 15"},
      {"resource 'ics#' 1 { pixels { \"X\" } }", "a.r:1: a small icon is 16 rows of 16 pixels"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(CompileSources({{"a.r", c.source}}, &image, &error)) << c.source;
    EXPECT_EQ(error.compare(0, std::strlen(c.error), c.error), 0) << error;
  }
}

}  // namespace
