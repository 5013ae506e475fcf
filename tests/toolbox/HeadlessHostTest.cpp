/*
 * Checks the headless host from two sides: the PNG files it writes of the screen or of a port, and
 * the frames and ticks it counts while a program polls. Both tests draw with QuickDraw first and
 * then ask the host what came of it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "DisplayTest.h"
#include "TestSupport.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/events/Events.h"

namespace {

using HeadlessHostTest = DisplayTest;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(HeadlessHostTest, SnapshotsAreImagesOfTheScreenOrOnePort) {
  World w(32, Rect{10, 20, 40, 70});
  SetGWorld(w, nullptr);
  Rect r{10, 20, 20, 30};
  PaintRect(&r);
  std::string dir = TestTempDir();
  ASSERT_TRUE(host.SnapshotPort(w, dir + "/port.png"));
  ASSERT_TRUE(host.SnapshotScreen(dir + "/screen.png"));
  std::vector<uint8_t> port = ReadFile(dir + "/port.png"), screen = ReadFile(dir + "/screen.png");
  ASSERT_GT(port.size(), 24u);
  EXPECT_EQ(std::vector<uint8_t>(port.begin() + 1, port.begin() + 4), (std::vector<uint8_t>{'P', 'N', 'G'}));
  // A PNG holds its width and height as big-endian numbers at offsets 16 and 20; the port's bounds
  // give 70 - 20 = 50 and 40 - 10 = 30.
  EXPECT_EQ(GetBE32(&port[16]), 50u);  // width
  EXPECT_EQ(GetBE32(&port[20]), 30u);  // height
  EXPECT_EQ(GetBE32(&screen[16]), 320u);
  EXPECT_FALSE(host.SnapshotPort(w, dir + "/no/such/folder.png"));
}

TEST_F(HeadlessHostTest, PresentingAndBusyLoops) {
  int frames = host.Frames();
  SetPort(nullptr);
  Rect r{0, 0, 5, 5};
  PaintRect(&r);
  EventRecord e;
  GetNextEvent(everyEvent, &e);
  EXPECT_EQ(host.Frames(), frames + 1);
  GetNextEvent(everyEvent, &e);  // nothing changed: nothing shown
  EXPECT_EQ(host.Frames(), frames + 1);

  uint32_t t0 = TickCount();
  // The body is empty, so time has to move on while TickCount is merely polled.
  while (TickCount() < t0 + 3) {
  }
  EXPECT_EQ(TickCount(), t0 + 3);
}

}  // namespace
