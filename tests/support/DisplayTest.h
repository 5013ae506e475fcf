// A headless host for each test, with pixel probes and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/QuickDraw.h"

// A colour as 0xRRGGBB.
inline uint32_t PackedRGB(const RGBColor& c) {
  // Components are 16 bits wide and only the high byte of each is kept: red 0xABCD puts 0xAB in
  // bits 16 to 23.
  return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
}

// A region that frees itself.
struct Rgn {
  // Set here so that both constructors start from an empty region, which the list constructor then
  // grows.
  RgnHandle h = NewRgn();
  Rgn() = default;
  Rgn(std::initializer_list<Rect> rects) {
    for (const Rect& r : rects) {
      RgnHandle one = NewRgn();
      RectRgn(one, &r);
      // h is both source and destination, so the union accumulates; overlapping rectangles count
      // once.
      UnionRgn(h, one, h);
      DisposeRgn(one);
    }
  }
  ~Rgn() { DisposeRgn(h); }
  // A copy would dispose of the same handle twice.
  Rgn(const Rgn&) = delete;
  Rgn& operator=(const Rgn&) = delete;
  operator RgnHandle() const { return h; }
};

// An off-screen world that frees itself.
struct World {
  GWorldPtr gw = nullptr;
  World(int16_t depth, Rect bounds) { EXPECT_EQ(NewGWorld(&gw, depth, &bounds, nullptr, nullptr, 0), noErr); }
  ~World() { DisposeGWorld(gw); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  operator GWorldPtr() const { return gw; }
  // The bitmap belongs to the world, so the pointer must not outlive this object.
  const BitMap* Bits() const { return GetPortBitMapForCopyBits(gw); }
};

class DisplayTest : public testing::Test {
 protected:
  HeadlessHost host{320, 240};
  void SetUp() override { SetHost(&host); }
  // Runs before the host member is destroyed, so the toolbox is not left pointing at a dead host.
  void TearDown() override { SetHost(nullptr); }

  // The colour at a point of the current port as 0xRRGGBB.
  static uint32_t Probe(int16_t h, int16_t v) {
    RGBColor c;
    GetCPixel(h, v, &c);
    return PackedRGB(c);
  }
};

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

inline RGBColor RGB(uint32_t rgb) {
  // Multiplying by 0x101 repeats the byte in both halves: 0x80 becomes 0x8080. PackedRGB takes the
  // high byte and so returns the original value.
  return RGBColor{uint16_t(((rgb >> 16) & 0xFF) * 0x101), uint16_t(((rgb >> 8) & 0xFF) * 0x101),
                  uint16_t((rgb & 0xFF) * 0x101)};
}

inline bool operator==(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.top << "," << r.left << "," << r.bottom << "," << r.right << ")";
}
