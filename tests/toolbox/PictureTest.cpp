/*
 * Records QuickDraw drawing into pictures, plays them back and compares pixels, and feeds playback
 * hand-built and damaged picture data. A picture is recorded from the current port between
 * OpenPicture and ClosePicture, so each test selects its world first and selects the right one
 * again before DrawPicture. Sources and Scene supply drawing that the replay and damage tests
 * share, and DifferentPixels compares two worlds. The last test packs and unpacks single rows
 * without a display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "DisplayTest.h"
#include "ResFileFixture.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/PackBits.h"
#include "toolbox/quickdraw/PictFormat.h"
#include "toolbox/quickdraw/PictureRecorder.h"
#include "toolbox/quickdraw/Pictures.h"

namespace {

using PictureTest = DisplayTest;

// Rect lists top, left, bottom, right, so the frame is 100 high and 120 wide.
const Rect kFrame{0, 0, 100, 120};

// Images used as CopyBits sources: a 1-bit checker and a 32-bit gradient.
struct Sources {
  World bits{1, Rect{0, 0, 8, 8}};
  World deep{32, Rect{0, 0, 6, 10}};
  // Leaves `deep` as the current port, so select a world again before drawing anything else.
  Sources() {
    SetGWorld(bits, nullptr);
    Pattern gray;
    GetQDGlobalsGray(&gray);
    Rect all{0, 0, 8, 8};
    FillRect(&all, &gray);
    SetGWorld(deep, nullptr);
    for (int16_t x = 0; x < 10; ++x) {
      // Red rises by 25 a column over a constant blue: column 0 is 0x000040 and column 9, with
      // 225, is 0xE10040. Neighbouring columns differ, so a shifted copy shows up.
      RGBColor c = RGB(uint32_t(x * 25) << 16 | 0x40);
      RGBForeColor(&c);
      Rect column{0, x, 6, int16_t(x + 1)};
      PaintRect(&column);
    }
  }
};

// Shapes, lines, text and bits; drawn into the current port.
void Scene(const Sources& src, GrafPtr port) {
  Rect r{5, 5, 25, 45}, oval{30, 5, 50, 45}, round{55, 5, 75, 45}, erase{10, 10, 15, 15};
  PenSize(2, 3);
  FrameRect(&r);
  ForeColor(redColor);
  PaintOval(&oval);
  Pattern gray;
  GetQDGlobalsGray(&gray);
  FillRoundRect(&round, 12, 10, &gray);
  ForeColor(blackColor);
  PenNormal();
  MoveTo(50, 5);
  LineTo(90, 40);
  EraseRect(&erase);
  // Leaves a band 4 pixels thick on every side, a region that is not a rectangle. The destination
  // of DiffRgn is also its first source.
  Rgn ring{{80, 50, 95, 70}};
  Rgn hole{{84, 54, 91, 66}};
  DiffRgn(ring, hole, ring);
  InvertRgn(ring);
  TextFont(kFontIDSans);
  TextSize(14);
  TextFace(bold);
  MoveTo(50, 70);
  DrawText("Nf3!", 0, 4);
  TextFace(normal);
  // The 1-bit image is doubled from 8 to 16 pixels a side, and the 32-bit one is copied at its own
  // size. CopyBits draws into `port` while the other calls use the current port, so the two must
  // be the same.
  Rect b1{0, 0, 8, 8}, d1{80, 80, 96, 96}, b2{0, 0, 6, 10}, d2{50, 90, 56, 100};
  CopyBits(src.bits.Bits(), GetPortBitMapForCopyBits(port), &b1, &d1, srcCopy, nullptr);
  CopyBits(src.deep.Bits(), GetPortBitMapForCopyBits(port), &b2, &d2, srcCopy, nullptr);
}

// Counts the pixels of `r` that differ in any channel, each once at most. It switches ports for
// every pixel and leaves `b` current.
int DifferentPixels(GWorldPtr a, GWorldPtr b, Rect r) {
  int n = 0;
  for (int16_t y = r.top; y < r.bottom; ++y)
    for (int16_t x = r.left; x < r.right; ++x) {
      RGBColor ca, cb;
      SetGWorld(a, nullptr);
      GetCPixel(x, y, &ca);
      SetGWorld(b, nullptr);
      GetCPixel(x, y, &cb);
      n += ca.red != cb.red || ca.green != cb.green || ca.blue != cb.blue;
    }
  return n;
}

// Leaves `into` as the current port. The caller owns the picture and frees it with KillPicture.
PicHandle RecordScene(const Sources& src, GWorldPtr into) {
  SetGWorld(into, nullptr);
  PicHandle pic = OpenPicture(&kFrame);
  Scene(src, into);
  ClosePicture();
  return pic;
}

TEST_F(PictureTest, ARecordedPictureReplaysPixelForPixel) {
  Sources src;
  World direct(32, kFrame), recorded(32, kFrame), replay(32, kFrame);
  SetGWorld(direct, nullptr);
  Scene(src, direct);
  PicHandle pic = RecordScene(src, recorded);
  ASSERT_NE(pic, nullptr);
  // While recording, only bit transfers draw.
  SetGWorld(recorded, nullptr);
  // (25, 40) is the middle of the oval, which is recorded but not drawn; (85, 85) lies in the
  // checker's target, 80 to 96 each way.
  EXPECT_EQ(Probe(25, 40), kWhite);
  EXPECT_NE(Probe(85, 85), kWhite);

  Size size = GetHandleSize(pic);
  // The size field has 16 bits, so only the low half of the handle's size is compared.
  EXPECT_EQ(GetBE16(*pic), uint16_t(size));
  Rect frame;
  QDGetPictureBounds(pic, &frame);
  EXPECT_EQ(frame, kFrame);
  // Ten bytes come first, two of size and eight of frame. Then follow the version opcode 0x0011
  // and 0x02FF for version 2.
  EXPECT_EQ(GetBE32(*pic + 10), 0x001102FFu);

  SetGWorld(replay, nullptr);
  DrawPicture(pic, &kFrame);
  EXPECT_EQ(DifferentPixels(direct, replay, kFrame), 0);
  KillPicture(pic);
}

TEST_F(PictureTest, PlaybackMapsTheFrameOntoTheDestination) {
  World w(32, Rect{0, 0, 200, 200});
  SetGWorld(w, nullptr);
  Rect frame{0, 0, 40, 40}, square{10, 10, 20, 20};
  PicHandle pic = OpenPicture(&frame);
  PaintRect(&square);
  ClosePicture();
  // Doubling the frame takes the square from 10–20 to 20–40, so 39 is its last black pixel. The
  // second rectangle keeps the size and shifts by 120 across and 100 down, which puts the left
  // edge at 130.
  Rect twice{0, 0, 80, 80}, moved{100, 120, 140, 160};
  DrawPicture(pic, &twice);
  EXPECT_EQ(Probe(20, 20), kBlack);
  EXPECT_EQ(Probe(39, 39), kBlack);
  EXPECT_EQ(Probe(19, 19), kWhite);
  EXPECT_EQ(Probe(40, 40), kWhite);
  DrawPicture(pic, &moved);
  EXPECT_EQ(Probe(130, 110), kBlack);
  EXPECT_EQ(Probe(129, 110), kWhite);
  // Playback leaves the port's settings as they were.
  PenSize(3, 3);
  DrawPicture(pic, &moved);
  Point pen;
  GetPortPenSize(GetQDGlobalsThePort(), &pen);
  EXPECT_EQ(pen.h, 3);
  KillPicture(pic);
}

// Drawing after SetOrigin plays back where it was drawn.
TEST_F(PictureTest, OriginChangesAreRecorded) {
  // After SetOrigin(100, 50) the second square's local position, 125 across and 75 down, is pixel
  // 25, 25. Were the change not recorded, playback would put it outside the 40-pixel frame.
  World w(32, Rect{0, 0, 40, 40});
  SetGWorld(w, nullptr);
  Rect frame{0, 0, 40, 40}, first{5, 5, 10, 10}, moved{25 + 50, 25 + 100, 30 + 50, 30 + 100};
  PicHandle pic = OpenPicture(&frame);
  PaintRect(&first);
  SetOrigin(100, 50);
  PaintRect(&moved);
  SetOrigin(0, 0);
  ClosePicture();
  World replay(32, frame);
  SetGWorld(replay, nullptr);
  DrawPicture(pic, &frame);
  EXPECT_EQ(Probe(7, 7), kBlack);
  EXPECT_EQ(Probe(27, 27), kBlack);
  EXPECT_EQ(Probe(17, 17), kWhite);
  KillPicture(pic);
}

// Text of the default size (0) grows with the picture like text of any
// other size.
TEST_F(PictureTest, ScaledPlaybackScalesTheDefaultTextSize) {
  World w(32, Rect{0, 0, 80, 240});
  SetGWorld(w, nullptr);
  TextFont(kFontIDSans);
  TextSize(0);
  const int16_t width = TextWidth("MMMM", 0, 4);
  Rect frame{0, 0, 40, 120};
  PicHandle pic = OpenPicture(&frame);
  MoveTo(0, 20);
  DrawText("MMMM", 0, 4);
  ClosePicture();
  Rect twice{0, 0, 80, 240};
  // Recording text draws nothing, so any pixel found below comes from this playback. At an
  // unscaled size the text would end near `width`, not near twice that.
  DrawPicture(pic, &twice);
  int16_t right = 0;
  for (int16_t v = 0; v < 80; ++v)
    for (int16_t h = 0; h < 240; ++h)
      if (Probe(h, v) != kWhite) right = std::max<int16_t>(right, h);
  EXPECT_NEAR(right, 2 * width, 6);
  KillPicture(pic);
}

TEST_F(PictureTest, PictureResourcesComeFromTheResourceChain) {
  World w(32, Rect{0, 0, 40, 40});
  SetGWorld(w, nullptr);
  Rect frame{10, 20, 30, 40}, square{10, 20, 20, 30};
  PicHandle pic = OpenPicture(&frame);
  PaintRect(&square);
  ClosePicture();
  // Copies the bytes out, since KillPicture frees the handle they are in.
  std::vector<uint8_t> stored(*pic, *pic + GetHandleSize(pic));
  KillPicture(pic);
  ResFiles files;
  int16_t ref = files.Open("Pictures.rsrc", {{'PICT', 200, stored}});
  files.Open("Other.rsrc", {});  // the picture is found down the chain

  // With loading off, GetPicture returns a handle of size 0 that LoadResource fills later. Loading
  // is turned on again at once so that later calls are not affected.
  SetResLoad(false);
  PicHandle resource = GetPicture(200);
  SetResLoad(true);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(HomeResFile(resource), ref);
  EXPECT_EQ(GetHandleSize(resource), 0);
  LoadResource(resource);
  EXPECT_EQ(ResError(), noErr);
  Rect bounds, whole{0, 0, 40, 40};
  EXPECT_EQ(*QDGetPictureBounds(resource, &bounds), frame);
  // The 20-pixel frame starts at 20, 10 and is doubled onto `whole`, so the square at its corner
  // covers 0 to 20 each way.
  DrawPicture(resource, &whole);
  EXPECT_EQ(Probe(5, 5), kBlack);
  EXPECT_EQ(Probe(25, 5), kWhite);
  // A second request gives the same handle, not another copy. The missing ID then returns null and
  // sets the error, which has to be read before another resource call.
  EXPECT_EQ(GetPicture(200), resource);
  EXPECT_EQ(GetPicture(201), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
}

// Every shortened copy and many damaged copies play without reading or
// writing out of bounds (the sanitizer build checks that), leave no memory
// block behind and draw nothing outside the clip, which a damaged clip
// opcode may narrow but never widen.
TEST_F(PictureTest, DamagedPicturesStopSafely) {
  Sources src;
  World recorded(32, kFrame);
  PicHandle pic = RecordScene(src, recorded);
  const Size size = GetHandleSize(pic);
  const std::vector<char> good(*pic, *pic + size);
  World w(32, Rect{0, 0, 160, 180});
  SetGWorld(w, nullptr);
  const Rect dst{30, 20, 130, 140};  // kFrame moved by (20, 30)
  ClipRect(&dst);
  DrawPicture(pic, &dst);
  EXPECT_NE(Probe(112, 82), kWhite);  // the 32-bit image, so the clip lets drawing through
  KillPicture(pic);

  // Taken after the intact picture is gone, so every later playback must bring the count back to
  // exactly this number.
  const int32_t blocks = TBLiveBlocks();
  // The handle holds exactly `n` bytes, so a read past the end of the data is also a read past its
  // block.
  const auto play = [&](const char* bytes, Size n) {
    Handle h = NewHandle(n);
    std::memcpy(*h, bytes, size_t(n));
    DrawPicture(h, &dst);
    DisposeHandle(h);
    EXPECT_EQ(TBLiveBlocks(), blocks);
  };
  // Cuts the picture at 0, 3, 6 and so on, starting with an empty handle.
  for (Size n = 0; n < size; n += 3) play(good.data(), n);
  uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::vector<char> bytes = good;
    for (int k = 0; k < 4; ++k) {
      // The seed is fixed, so every run damages the same bytes. Position and value come from the
      // higher bits, as the low bits of such a generator repeat quickly.
      seed = seed * 1103515245 + 12345;
      // Skips the first 10 bytes, so the size and frame stay intact and the damage falls on the
      // opcodes and their data.
      bytes[10 + (seed >> 8) % size_t(size - 10)] = char(seed >> 24);
    }
    play(bytes.data(), size);
  }
  int outside = 0;
  for (int16_t v = 0; v < 160; ++v)
    for (int16_t h = 0; h < 180; ++h) {
      const Point p{v, h};
      outside += !PtInRect(p, &dst) && Probe(h, v) != kWhite;
    }
  EXPECT_EQ(outside, 0);
  Rgn clip, expected{dst};
  GetClip(clip);
  EXPECT_TRUE(EqualRgn(clip, expected));  // playback restores the clip
}

TEST_F(PictureTest, ForeignBitImageFormsAndVersionOnePictures) {
  World w(32, Rect{0, 0, 20, 20});
  SetGWorld(w, nullptr);
  Rect frame{0, 0, 20, 20};
  // An 8-bit indexed image with a two-colour table, rows of 8 bytes packed.
  PictWriter out;
  // The size word stays 0, and the picture must play all the same.
  out.Word(0);
  out.PutRect(frame);
  out.Word(kPictVersion);
  out.Word(0x02FF);
  out.Word(kPictPackBitsRect);
  // The high bit marks a pixel map rather than a 1-bit bitmap; the rest is the row length, 8
  // bytes.
  out.Word(0x8000 | 8);
  Rect bounds{0, 0, 2, 8};
  out.PutRect(bounds);
  out.Word(0);      // version
  out.Word(0);      // packType
  out.Long(0);      // packSize
  // Resolution across and down in 16.16 fixed point: 0x48 is 72 dots per inch.
  out.Long(0x480000);
  out.Long(0x480000);
  out.Word(0);      // indexed
  out.Word(8);      // pixel size
  out.Word(1);
  out.Word(8);
  out.Long(0);
  out.Long(0);
  out.Long(0);
  out.Long(0);      // colour table seed
  out.Word(0);      // flags
  // The table stores its entry count less one.
  out.Word(1);      // two entries
  out.Word(0);
  out.PutRGB(RGB(0x00FF00));
  out.Word(1);
  out.PutRGB(RGB(0x0000FF));
  out.PutRect(bounds);
  out.PutRect(Rect{0, 0, 2, 8});
  out.Word(srcCopy);
  const uint8_t row0[8] = {0, 0, 0, 0, 1, 1, 1, 1}, row1[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  for (const uint8_t* row : {row0, row1}) {
    std::vector<uint8_t> packed;
    PackRow(row, 8, &packed);
    // Rows this short have their packed length in a single byte.
    out.Byte(uint8_t(packed.size()));
    out.Bytes(packed.data(), packed.size());
  }
  // Version 2 opcodes start at even offsets, and the packed rows may end at an odd one.
  out.Align();
  out.Word(kPictEnd);
  Handle h = NewHandle(Size(out.bytes.size()));
  std::memcpy(*h, out.bytes.data(), out.bytes.size());
  DrawPicture(h, &frame);
  // Index 0 is green and index 1 blue: the first row changes at column 4, and the second is blue
  // throughout.
  EXPECT_EQ(Probe(0, 0), 0x00FF00u);
  EXPECT_EQ(Probe(4, 0), 0x0000FFu);
  EXPECT_EQ(Probe(0, 1), 0x0000FFu);
  DisposeHandle(h);

  // Version 1: one-byte opcodes, no alignment.
  const uint8_t v1[] = {0, 0, 0, 0, 0, 0, 0, 20, 0, 20, 0x11, 0x01, 0x31, 0, 15, 0, 15, 0, 18, 0, 18, 0xFF};
  // After size and frame come opcode 0x11 with version 1, then 0x31, which paints the rectangle
  // from 15 to 18, and 0xFF to end.
  h = NewHandle(sizeof v1);
  std::memcpy(*h, v1, sizeof v1);
  DrawPicture(h, &frame);
  EXPECT_EQ(Probe(16, 16), kBlack);
  EXPECT_EQ(Probe(14, 16), kWhite);
  DisposeHandle(h);
}

// A PackBits run or literal covers at most 128 bytes, so the 300 equal bytes and the 200 distinct
// ones must each be split.
TEST(PackBitsTest, RowsRoundTripAndDamageIsRefused) {
  std::vector<std::vector<uint8_t>> rows = {
      {},
      std::vector<uint8_t>(300, 7),
      {1, 2, 1, 2, 1, 2, 1},
      {5, 5, 6, 6, 6, 7, 7, 8, 8, 8, 8},
  };
  std::vector<uint8_t> literal;
  for (int i = 0; i < 200; ++i) literal.push_back(uint8_t(i));
  rows.push_back(literal);
  for (const auto& row : rows) {
    std::vector<uint8_t> packed, back(row.size());
    PackRow(row.data(), row.size(), &packed);
    // UnpackRow returns the number of packed bytes it used, or 0 when it refuses.
    EXPECT_EQ(UnpackRow(packed.data(), packed.size(), back.data(), back.size()), packed.size());
    EXPECT_EQ(back, row);
    // An empty row uses 0 bytes even when it succeeds, and has nothing to cut off.
    if (!row.empty()) {
      EXPECT_EQ(UnpackRow(packed.data(), packed.size() - 1, back.data(), back.size()), 0u);
      std::vector<uint8_t> shorter(row.size() - 1);
      // A buffer one byte too small is refused, not overrun.
      EXPECT_EQ(UnpackRow(packed.data(), packed.size(), shorter.data(), shorter.size()), 0u);
    }
  }
}

}  // namespace
