/*
 * Checks pane borders from four sides: their flags, the rectangle they cover, the pixels they draw
 * and their loading from 'PBrd' resources. Two related text rules follow, the adjustment for one
 * application font and the text settings a pane puts into its port. The plain border tests make a
 * border with NewBorder and dispose it themselves. The drawing tests attach borders to panes in a
 * window and read pixels back after an update.
 */
#include <gtest/gtest.h>

#include "ResFileFixture.h"
#include "ViewTestSupport.h"
#include "foundation/Failure.h"
#include "framework/CEnvironment.h"
#include "framework/CPaneBorder.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr Pattern kBlackPattern{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

// The caller owns the border and has to dispose it.
CPaneBorder* NewBorder(int32_t flags) {
  auto* border = new CPaneBorder;
  border->IPaneBorder(flags);
  return border;
}

TEST(PaneBorder, OnlyABoxKeepsItsShadow) {
  CPaneBorder* border = NewBorder(0);
  border->SetShadow(2, 2, 3, 3);
  // 15 sets all four side bits. 11 lacks bit 4, the right side, so the border is no longer a box
  // and its shadow is dropped.
  border->SetBorderFlags(15);
  EXPECT_TRUE(border->hasShadow);
  border->SetBorderFlags(11);
  EXPECT_FALSE(border->hasShadow);
  border->Dispose();
}

TEST(PaneBorder, TheBorderRectangleGrowsByThePenOnTheFlaggedSides) {
  struct Case {
    int32_t flags;
    int16_t pen;
    Rect margin;
    bool shadow;
    Rect expected;
  };
  const Rect frame{10, 20, 50, 80};
  // Rectangles are top, left, bottom, right. In the third row the pen of 1 turns {10, 20, 50, 80}
  // into {9, 19, 51, 81}, and the shadow size of 3 then adds to bottom and right only, giving {9,
  // 19, 54, 84}; the shadow offset plays no part. In the fourth the margin gives {8, 18, 52, 82}
  // and the pen one more on each side. In the fifth only the margin counts.
  const Case cases[] = {
      {11, 1, {0, 0, 0, 0}, false, {9, 19, 51, 80}},      // left, top, bottom
      {15, 2, {0, 0, 0, 0}, false, {8, 18, 52, 82}},      // a box: every side
      {15, 1, {0, 0, 0, 0}, true, {9, 19, 54, 84}},       // with a 3 x 3 shadow
      {0x10, 1, {-2, -2, 2, 2}, false, {7, 17, 53, 83}},  // an oval outside a margin
      {0x40, 1, {-1, -1, 1, 1}, false, {9, 19, 51, 81}},  // fixed frames are not grown
  };
  for (const Case& c : cases) {
    CPaneBorder* border = NewBorder(c.flags);
    border->SetPenSize(c.pen, c.pen);
    border->SetMargin(&c.margin);
    if (c.shadow) border->SetShadow(2, 2, 3, 3);
    Rect r = frame;
    border->CalcBorderRect(&r);
    EXPECT_EQ(r, c.expected) << "flags " << c.flags;
    border->Dispose();
  }
}

using BorderDrawingTest = WindowFixture;

TEST_F(BorderDrawingTest, FixedFramesDrawJustOutsideTheFrame) {
  ProbePane* inset = MakePane(window, 50, 40, 20, 30);
  // The pane covers h 20 to 69 and v 30 to 69. The margin of one pixel outward puts the frame at v
  // 29 and h 19, which is where the pixels are read. The second pane ends at h 159, so its right
  // line is at h 160.
  SetPaneBorder(inset, CPaneBorder::kBorderInset, 1, &kBlackPattern, -1, -1, 1, 1);
  ProbePane* pale = MakePane(window, 50, 40, 110, 30);
  SetPaneBorder(pale, CPaneBorder::kBorderPaleFrame, 1, &kBlackPattern, -1, -1, 1, 1);
  window->Prepare();
  Rect all{0, 0, 150, 200};
  // Invalidates an area larger than both panes, so that the update also draws the lines that lie
  // outside their frames.
  InvalWindowRect(window->GetMacWindow(), &all);
  UpdateWindow();
  EXPECT_EQ(At(40, 29), 0xCBCBCBu);   // light gray top, just above the frame
  EXPECT_EQ(At(19, 50), 0xCBCBCBu);   // and left
  EXPECT_EQ(At(130, 29), 0xEAEAEAu);  // pale gray top
  EXPECT_EQ(At(160, 50), 0xEAEAEAu);  // and right
  EXPECT_EQ(At(40, 40), 0x3366CCu);   // the pane itself
}

// A 'PBrd' resource as stored, big-endian.
std::vector<uint8_t> StoredBorder(int32_t flags, int16_t penV, int16_t penH, int16_t shadowV, int16_t shadowH,
                                  int16_t patternID) {
  std::vector<uint8_t> b;
  AppendBE32(b, uint32_t(flags));
  // After the 4-byte flags come thirteen 2-byte words, 30 bytes in all. Each pair is stored
  // vertical first, while the getters hand out horizontal first; the offsets and corners use
  // unequal values so that a swap would show.
  for (int16_t w : {penV, penH, /*shadow offset*/ int16_t(1), int16_t(2), shadowV, shadowH,
                    /*corners*/ int16_t(10), int16_t(12), patternID,
                    /*margin*/ int16_t(-1), int16_t(-2), int16_t(3), int16_t(4)})
    AppendBE16(b, uint16_t(w));
  return b;
}

TEST(PaneBorderResource, IsReadFieldByFieldBigEndian) {
  const std::vector<uint8_t> stripes{0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F};
  std::vector<uint8_t> shortOne = StoredBorder(11, 1, 1, 0, 0, 0);
  // Leaves 29 of the 30 bytes, so the last margin word cannot be read whole.
  shortOne.pop_back();
  ResFiles files;
  // Border 128 names a pattern that exists, 130 a missing one of positive ID and 131 a missing one
  // of negative ID.
  files.Open("borders.rsrc", {{'PBrd', 128, StoredBorder(0x20, 2, 3, 0, 5, 300)},
                              {'PBrd', 129, StoredBorder(0x20, 1, 1, 4, 4, 0)},
                              {'PBrd', 130, StoredBorder(11, 1, 1, 0, 0, 301)},
                              {'PBrd', 131, StoredBorder(11, 1, 1, 0, 0, -5)},
                              {'PBrd', 132, shortOne},
                              {'PAT ', 300, stripes}});

  CPaneBorder* rounded = NewBorder(0);
  rounded->IResPaneBorder(128);
  EXPECT_EQ(rounded->GetBorderFlags(), 0x20);
  EXPECT_FALSE(rounded->hasShadow);  // one shadow size is 0
  int16_t h, v;
  rounded->GetPenSize(&h, &v);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(v, 2);
  rounded->GetRounding(&h, &v);
  EXPECT_EQ(h, 12);
  EXPECT_EQ(v, 10);
  Rect margin;
  rounded->GetMargin(&margin);
  EXPECT_EQ(margin, (Rect{-1, -2, 3, 4}));
  Pattern p;
  rounded->GetPattern(&p);
  EXPECT_EQ(std::vector<uint8_t>(p.pat, p.pat + 8), stripes);
  rounded->Dispose();

  CPaneBorder* shadowed = NewBorder(0);
  shadowed->IResPaneBorder(129);
  // The stored flags were 0x20: two nonzero shadow sizes override them, since only a box keeps a
  // shadow.
  EXPECT_EQ(shadowed->GetBorderFlags(), 15);  // shadow sizes make it a box
  EXPECT_TRUE(shadowed->hasShadow);
  int16_t offsetH, offsetV, sizeH, sizeV;
  shadowed->GetShadow(&offsetH, &offsetV, &sizeH, &sizeV);
  EXPECT_EQ(offsetH, 2);
  EXPECT_EQ(offsetV, 1);
  shadowed->Dispose();

  CPaneBorder* plain = NewBorder(0);
  plain->IResPaneBorder(131);  // a missing pattern of negative ID: black
  plain->GetPattern(&p);
  EXPECT_EQ(std::vector<uint8_t>(p.pat, p.pat + 8), std::vector<uint8_t>(8, 0xFF));
  plain->Dispose();

  struct Refusal {
    int16_t id;
    int16_t code;
  };
  // 130 fails for its missing pattern, 132 for its missing byte and 133 because there is no such
  // resource.
  for (Refusal r : {Refusal{130, resNotFound}, Refusal{132, mapReadErr}, Refusal{133, resNotFound}}) {
    CPaneBorder* border = NewBorder(0);
    // Stays 0 if nothing is raised, so a load that wrongly succeeds fails the comparison below.
    int16_t failed = 0;
    TRY { border->IResPaneBorder(r.id); }
    CATCH(code) { failed = code; }
    ENDTRY
    EXPECT_EQ(failed, r.code) << "'PBrd' " << r.id;
    // A border whose loading failed must still be fit to dispose.
    border->Dispose();
  }
}

TEST(AppFontRule, AppliesOnlyToTheApplicationFontNamedOsaka) {
  struct Case {
    const char* name;
    int16_t font, size, face;
    int16_t expectedSize, expectedFace;
  };
  // Names are Pascal strings with an octal length byte: \013 is 11. Size 9 becomes 10, 10 and 11
  // become 12, and 12 stays. Bold is removed and takes condense with it, so bold | condense |
  // underline leaves underline. The last two rows each miss one condition, the font number or the
  // name, and come back unchanged.
  const Case cases[] = {
      {"\005Osaka", applFont, 9, bold | italic, 10, italic},
      {"\005osaka", applFont, 11, 0, 12, 0},
      {"\005Osaka", applFont, 12, bold | condense | underline, 12, underline},
      {"\005Osaka", applFont, 10, condense, 12, condense},  // condense goes only with bold
      {"\005Osaka", kFontIDSans, 9, bold, 9, bold},
      {"\013DejaVu Sans", applFont, 9, bold, 9, bold},
  };
  for (const Case& c : cases) {
    // The function changes size and face in place, so it works on copies and the table keeps the
    // input for the messages.
    int16_t size = c.size, face = c.face;
    AdjustForAppFont(reinterpret_cast<const unsigned char*>(c.name), c.font, &size, &face);
    // The + 1 skips the length byte, leaving a C string that can be printed.
    EXPECT_EQ(size, c.expectedSize) << c.name + 1 << " " << c.size;
    EXPECT_EQ(face, c.expectedFace) << c.name + 1 << " " << c.size;
  }
}

using EnvironmentTest = WindowFixture;

TEST_F(EnvironmentTest, SetEnvGivesThePaneItsTextSettingsBack) {
  ProbePane* notation = MakePane(window, 50, 40, 0, 0);
  ProbePane* other = MakePane(window, 50, 40, 60, 0);
  // Both panes get their settings before either is prepared, which shows that each keeps its own.
  SetEnv(notation, kFontIDMono, 10, bold);
  SetEnv(other, kFontIDSerif, 14, italic);
  notation->Prepare();
  GrafPtr port = GetQDGlobalsThePort();
  EXPECT_EQ(GetPortTextFont(port), kFontIDMono);
  EXPECT_EQ(GetPortTextSize(port), 10);
  EXPECT_EQ(GetPortTextFace(port), bold);
  other->Prepare();
  // The same port is read again: the panes share it, so preparing one has to replace what the
  // other left there.
  EXPECT_EQ(GetPortTextFont(port), kFontIDSerif);
  EXPECT_EQ(GetPortTextFace(port), italic);
}

}  // namespace
