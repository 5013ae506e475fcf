/*
 * Plots icon families and colour icons on the fixture's screen and probes single pixels of the
 * result. The icon data is built in memory and handed over directly or through resource files that
 * ResFiles opens. Where the mask matters, the place is painted grey first, so that a pixel the
 * mask leaves out reads 0x808080 and cannot be taken for the icon's own black or white. Rectangles
 * are given as top, left, bottom, right, but Probe takes the horizontal position first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DisplayTest.h"
#include "ResFileFixture.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/Icons.h"

namespace {

using IconsTest = DisplayTest;

// A black-and-white member of side n: the image black in its left half, the
// mask covering the top three quarters.
std::vector<uint8_t> BlackAndWhite(int n) {
  // One bit stands for a pixel, the top bit of a byte being leftmost. The mask follows the image,
  // so its row y is row n + y of the data: for n = 32 a row is 4 bytes and the whole 2 * 32 * 4 =
  // 256.
  int rowBytes = n / 8;
  std::vector<uint8_t> data(size_t(2 * n * rowBytes), 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (x < n / 2) data[size_t(y * rowBytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
      if (y < 3 * n / 4) data[size_t((n + y) * rowBytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
  return data;
}

void Grey(Rect r) {
  RGBColor grey = RGB(0x808080);
  RGBForeColor(&grey);
  PaintRect(&r);
  // Put back so that the grey does not carry over into whatever is drawn next.
  ForeColor(blackColor);
}

TEST_F(IconsTest, FamiliesPlotTheBestMemberThroughItsMask) {
  std::vector<uint8_t> large = BlackAndWhite(32), small = BlackAndWhite(16);
  std::vector<uint8_t> large8(1024, 5);  // index 5 of the 256-colour palette: yellow
  IconFamilyData family;
  family.large1 = large.data();
  family.small1 = small.data();
  Rect r{0, 0, 32, 32};
  Grey(r);
  ASSERT_EQ(PlotIconFamily(&r, kAlignNone, kTransformNone, family), noErr);
  // Column 2 is in the black half and column 20 in the white one; row 30 lies below the mask,
  // which ends at row 3 * 32 / 4 = 24.
  EXPECT_EQ(Probe(2, 2), kBlack);
  EXPECT_EQ(Probe(20, 2), kWhite);
  EXPECT_EQ(Probe(2, 30), 0x808080u);

  // The 1024 bytes are 32 x 32 pixels with no mask among them, so large1 still has to supply it.
  family.large8 = large8.data();
  PlotIconFamily(&r, kAlignNone, kTransformNone, family);
  EXPECT_EQ(Probe(20, 2), 0xFFFF00u);

  // A 16 x 16 rectangle takes the small member; a wide one is centred.
  Rect s{40, 0, 56, 16};
  Grey(s);
  PlotIconFamily(&s, kAlignNone, kTransformNone, family);
  EXPECT_EQ(Probe(2, 42), kBlack);
  EXPECT_EQ(Probe(12, 42), kWhite);
  EXPECT_EQ(Probe(2, 54), 0x808080u);
  Rect wide{60, 0, 92, 48};
  Grey(wide);
  PlotIconFamily(&wide, kAlignAbsoluteCenter, kTransformSelected, family);
  // The 32-pixel icon is centred in 48 columns, which leaves (48 - 32) / 2 = 8 on each side: it
  // covers columns 8 to 39, and 7 and 40 stay grey.
  EXPECT_EQ(Probe(7, 62), 0x808080u);
  EXPECT_EQ(Probe(40, 62), 0x808080u);
  EXPECT_EQ(Probe(8, 62), Probe(39, 62));
  EXPECT_LT(Probe(8, 62), 0xFFFF00u);  // darkened yellow
  EXPECT_GT(Probe(8, 62), 0x808080u);

  IconFamilyData none;
  EXPECT_EQ(PlotIconFamily(&r, kAlignNone, kTransformNone, none), noMaskFoundErr);
}

TEST_F(IconsTest, IconIDsGatherTheirMembersFromTheResourceChain) {
  std::vector<uint8_t> large = BlackAndWhite(32), small = BlackAndWhite(16);
  ResFiles files;
  // The file opened last is searched first, and the members of one ID may be spread over both
  // files, as those of 128 are.
  files.Open("Older.rsrc", {{'ics#', 128, small}, {'icl8', 130, std::vector<uint8_t>(1024, 5)}});
  files.Open("Newer.rsrc", {{'ICN#', 128, large},
                            {'icl8', 128, std::vector<uint8_t>(1024, 5)},
                            {'ICN#', 129, std::vector<uint8_t>(large.begin(), large.end() - 1)},
                            {'ICN#', 132, large},
                            {'icl4', 132, std::vector<uint8_t>(512, 0x3F)},
                            {'ics#', 132, small},
                            {'ics8', 132, std::vector<uint8_t>(256, 215)}});
  Rect r{0, 0, 32, 32};
  Grey(r);
  SetResLoad(false);  // members are loaded all the same
  ASSERT_EQ(PlotIconID(&r, kAlignNone, kTransformNone, 128), noErr);
  SetResLoad(true);
  EXPECT_EQ(Probe(2, 2), 0xFFFF00u);
  EXPECT_EQ(Probe(20, 2), 0xFFFF00u);
  EXPECT_EQ(Probe(2, 30), 0x808080u);

  // The small member comes from the older file; it has no colour member.
  Rect s{40, 0, 56, 16};
  Grey(s);
  ASSERT_EQ(PlotIconID(&s, kAlignNone, kTransformNone, 128), noErr);
  EXPECT_EQ(Probe(2, 42), kBlack);
  EXPECT_EQ(Probe(12, 42), kWhite);
  EXPECT_EQ(Probe(2, 54), 0x808080u);

  // The 4-bit large member (nibbles 3 and 15: red, black) and the 8-bit small
  // one (index 215: the first red of the ramp).
  ASSERT_EQ(PlotIconID(&r, kAlignNone, kTransformNone, 132), noErr);
  EXPECT_EQ(Probe(0, 0), 0xDD0806u);
  EXPECT_EQ(Probe(1, 0), kBlack);
  ASSERT_EQ(PlotIconID(&s, kAlignNone, kTransformNone, 132), noErr);
  EXPECT_EQ(Probe(0, 40), 0xEE0000u);

  // 129 has a mask member one byte short, which counts as not found; 130 has a colour member but
  // no mask; 131 has nothing. The grey probe shows that a failed call draws nothing.
  const struct {
    int16_t id;
    OSErr result;
  } failures[] = {{129, resNotFound}, {130, noMaskFoundErr}, {131, resNotFound}};
  for (const auto& f : failures) {
    Grey(r);
    EXPECT_EQ(PlotIconID(&r, kAlignNone, kTransformNone, f.id), f.result) << f.id;
    EXPECT_EQ(Probe(2, 2), 0x808080u) << f.id;
  }
}

// A colour icon of 8 x 4 pixels, 2 bits deep, with a three-colour table.
std::vector<uint8_t> ColourIcon() {
  // The record takes 82 bytes: a 50-byte pixel map, two 14-byte bitmaps and 4 bytes more. After it
  // come the mask bits, the black-and-white bits, the colour table and the pixels, in that order.
  const int w = 8, h = 4, pixRowBytes = 2, maskRowBytes = 2, bwRowBytes = 2;
  std::vector<uint8_t> d(82, 0);
  // The high bit of the row bytes marks a pixel map rather than a plain bitmap.
  PutBE16(&d[4], 0x8000 | pixRowBytes);
  PutBE16(&d[10], h);
  PutBE16(&d[12], w);
  PutBE16(&d[32], 2);  // pixel size
  PutBE16(&d[54], maskRowBytes);
  PutBE16(&d[60], h);
  PutBE16(&d[62], w);
  PutBE16(&d[68], bwRowBytes);
  for (int y = 0; y < h; ++y) {  // mask: all but the last column
    // 0xFE is seven set bits and a clear one; the zero byte after it pads the row to 2 bytes.
    d.push_back(0xFE);
    d.push_back(0);
  }
  d.insert(d.end(), size_t(bwRowBytes * h), 0);
  const uint32_t table[3][4] = {{0, 0xFFFF, 0, 0}, {1, 0, 0xFFFF, 0}, {2, 0, 0, 0xFFFF}};
  d.insert(d.end(), 6, 0);
  d.push_back(0);
  // The table stores its entry count less one.
  d.push_back(2);  // three entries
  for (auto& e : table)
    for (uint32_t v : e) {
      d.push_back(uint8_t(v >> 8));
      d.push_back(uint8_t(v));
    }
  for (int y = 0; y < h; ++y) {  // pixels: 0 0 1 1 2 2 0 0
    // At 2 bits a pixel, 0x05 is 00 00 01 01 and 0xA0 is 10 10 00 00.
    d.push_back(0x05);
    d.push_back(0xA0);
  }
  return d;
}

TEST_F(IconsTest, ColourIconsReadTheirTableAndMask) {
  std::vector<uint8_t> data = ColourIcon();
  CIconHandle icon = CIconFromData(data.data(), data.size());
  ASSERT_NE(icon, nullptr);
  Rect r{0, 0, 4, 8};
  Grey(r);
  PlotCIcon(&r, icon);
  EXPECT_EQ(Probe(0, 0), 0xFF0000u);
  EXPECT_EQ(Probe(2, 1), 0x00FF00u);
  EXPECT_EQ(Probe(5, 3), 0x0000FFu);
  // The pixel here has index 0, red, so grey can only come from the mask.
  EXPECT_EQ(Probe(7, 0), 0x808080u);
  DisposeCIcon(icon);
  // Cutting the data at each length short of the full one ends it once inside every section, and
  // none of these may give an icon.
  for (size_t n = 0; n < data.size(); ++n) EXPECT_EQ(CIconFromData(data.data(), n), nullptr) << n;
}

TEST_F(IconsTest, ColourIconsComeFromTheirResources) {
  std::vector<uint8_t> data = ColourIcon();
  ResFiles files;
  files.Open("Icons.rsrc", {{'cicn', 320, data}, {'cicn', 321, std::vector<uint8_t>(data.begin(), data.end() - 1)}});
  CIconHandle icon = GetCIcon(320);
  ASSERT_NE(icon, nullptr);
  Rect r{0, 0, 4, 8};
  PlotCIcon(&r, icon);
  EXPECT_EQ(Probe(2, 1), 0x00FF00u);
  DisposeCIcon(icon);
  EXPECT_EQ(GetCIcon(321), nullptr);  // damaged
  EXPECT_EQ(GetCIcon(322), nullptr);  // missing
}

}  // namespace
