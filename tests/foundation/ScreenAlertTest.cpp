/*
 * Shows alerts on an in-memory screen and checks their pixels, their answers and what they leave
 * behind. Each test queues its keys or clicks before it calls DoMyAlert, because the alert waits
 * for input inside that call. The fixture sets the usual alert responder aside, installs a host
 * that photographs the screen at each wait, and opens a resource file with two alerts and one
 * message list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AlertBytes.h"
#include "ResFileFixture.h"
#include "foundation/Alerts.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/hosts/Screen.h"
#include "toolbox/windows/Windows.h"

namespace {

constexpr Rect kAlertBounds{60, 40, 160, 280};  // global
constexpr Rect kOK{70, 160, 90, 230};           // local
constexpr Rect kCancel{70, 80, 90, 150};
constexpr Rect kOther{70, 10, 90, 70};
constexpr Rect kText{10, 60, 50, 230};

// A headless host that keeps the alert's pixels as they were at the last
// wait for input, when the alert was on the screen.
class WatchingHost : public HeadlessHost {
 public:
  WatchingHost() : HeadlessHost(320, 240) {}
  bool WaitEvent(HostEvent* event, uint32_t timeout) override {
    // The picture is taken before the base class hands out the next event, since that event may
    // close the alert. Clearing first means that only the last wait counts: 100 rows of 240
    // pixels.
    const PixMap& screen = ScreenPixMap();
    shown.clear();
    for (int v = kAlertBounds.top; v < kAlertBounds.bottom; ++v) {
      const auto* row = reinterpret_cast<const uint32_t*>(screen.baseAddr + v * screen.rowBytes);
      shown.insert(shown.end(), row + kAlertBounds.left, row + kAlertBounds.right);
    }
    return HeadlessHost::WaitEvent(event, timeout);
  }
  std::vector<uint32_t> shown;
};

// A big-endian count is followed by strings that each start with a length byte, so no string may
// exceed 255 bytes.
std::vector<uint8_t> StringListBytes(const std::vector<std::string>& strings) {
  std::vector<uint8_t> out;
  AppendBE16(out, uint16_t(strings.size()));
  for (const std::string& s : strings) {
    out.push_back(uint8_t(s.size()));
    AppendText(out, s);
  }
  return out;
}

std::vector<uint8_t> ItemsWithText(const std::string& text) {
  return ItemListBytes({{kButtonDialogItem, kOK, "OK"},
                        {kButtonDialogItem, kCancel, "Cancel"},
                        {kButtonDialogItem, kOther, "Other"},
                        {kStaticTextDialogItem, kText, text}});
}

// For kOK the local centre is 80 down and 195 across, which becomes 140 and 235 on the screen.
Point Global(const Rect& local) {
  return Point{int16_t(kAlertBounds.top + (local.top + local.bottom) / 2),
               int16_t(kAlertBounds.left + (local.left + local.right) / 2)};
}

class ScreenAlertTest : public testing::Test {
 protected:
  WatchingHost host;
  ResFiles files;
  AlertResponder savedResponder = gAlertResponder;

  void SetUp() override {
    SetHost(&host);
    gAlertResponder = nullptr;
    // The literal is split because "\x017" would be read as one hexadecimal escape.
    const unsigned char seven[] = "\x01"
                                  "7";
    ParamText(seven, nullptr, nullptr, nullptr);
    // Alert 180 gets its text through ^0, while 181 has the finished sentence written into it, so
    // both should look the same once the message and its code are filled in.
    files.Open("alerts", {{'ALRT', 180, AlertBytes(kAlertBounds, 180)},
                          {'DITL', 180, ItemsWithText("^0")},
                          {'ALRT', 181, AlertBytes(kAlertBounds, 181)},
                          {'DITL', 181, ItemsWithText("Code 7 failed.")},
                          {'STR#', 400, StringListBytes({"Code ^0 failed."})}});
  }
  void TearDown() override {
    gAlertResponder = savedResponder;
    gEventSources = EventSources();
    SetHost(nullptr);
  }
  void PressReturn() {
    host.KeyDown(kVK_Return, kReturnCharCode);
    host.KeyUp(kVK_Return, kReturnCharCode);
  }
};

TEST_F(ScreenAlertTest, ShowsTheMessageWithItsParametersAndPutsThemBack) {
  PressReturn();
  EXPECT_EQ(DoMyAlert(181, 0), 1);
  std::vector<uint32_t> literal = host.shown;
  PressReturn();
  EXPECT_EQ(DoMyAlert(180, 40001), 1);
  EXPECT_EQ(host.shown, literal);
  // At least one pixel must differ from the first, or two blank pictures would pass as equal.
  EXPECT_NE(std::count(literal.begin(), literal.end(), literal[0]), std::ptrdiff_t(literal.size()));
  // The alert used parameter 0 for its own message, so the "7" from SetUp must be back afterwards.
  EXPECT_EQ(gDialogParam[0][0], 1);
  EXPECT_EQ(gDialogParam[0][1], '7');
  EXPECT_EQ(GetWindowList(), nullptr);
}

TEST_F(ScreenAlertTest, AnswersByTheButtonChosen) {
  struct Case {
    Rect button;
    int16_t answer;
  };
  // The answer is not the item number: Cancel is the second item but answers 3, and Other is the
  // third but answers 2.
  for (const Case& c : {Case{kOK, 1}, Case{kCancel, 3}, Case{kOther, 2}}) {
    host.Click(Global(c.button));
    EXPECT_EQ(DoMyAlert(180, 40001), c.answer);
    EXPECT_EQ(GetWindowList(), nullptr);
  }
}

TEST_F(ScreenAlertTest, WritesTheTextWhenTheAlertIsMissingOrNoHostRuns) {
  EXPECT_EQ(DoMyAlert(253, 0), 3);  // no such alert
  SetHost(nullptr);
  EXPECT_EQ(DoMyAlert(180, 40001), 1);  // no host: nothing waits for input
  EXPECT_EQ(host.PendingInput(), 0u);
}

}  // namespace
