/*
 * Checks two panes by the pixels they leave in a test window: one shows a recorded picture, the
 * other an icon that acts as a button. Each fixture builds its pane inside the window that
 * WindowFixture supplies; the tests then set content, force an update or script mouse events, and
 * read single pixels with At(h, v). The picture tests also follow who owns the picture handle when
 * the pane is disposed. The icon tests send the click command to a supervisor that writes it to a
 * log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainTestSupport.h"
#include "ResFileFixture.h"
#include "ViewTestSupport.h"
#include "foundation/Failure.h"
#include "framework/CIconPane.h"
#include "framework/CPicture.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;

// A picture whose stored frame is `frame`, all red, with a black column
// at content pixel h = 50 (when the picture reaches that far).
PicHandle RedPicture(Rect frame) {
  // Drawing between OpenPicture and ClosePicture is recorded instead of shown, and the frame
  // passed here becomes the picture's stored frame.
  PicHandle pic = OpenPicture(&frame);
  RGBColor red = RGB(kRed);
  RGBForeColor(&red);
  PaintRect(&frame);
  ForeColor(blackColor);
  Rect column{frame.top, int16_t(frame.left + 50), frame.bottom, int16_t(frame.left + 51)};
  PaintRect(&column);
  ClosePicture();
  return pic;
}

std::vector<uint8_t> Bytes(Handle h) { return std::vector<uint8_t>(*h, *h + GetHandleSize(h)); }

class PicturePaneTest : public WindowFixture {
 protected:
  // A picture pane of 100 x 60 at window (20, 20).
  CPicture* MakePicture() {
    auto* p = new CPicture;
    // The pane covers h 20 to 119 and v 20 to 79 in the window; the pixel positions in the tests
    // are counted from that.
    p->IPicture(window, window, 100, 60, 20, 20, sizFixedLeft, sizFixedTop);
    return p;
  }
  void Redraw() {
    window->Prepare();
    Rect all{0, 0, 150, 200};
    InvalWindowRect(window->GetMacWindow(), &all);
    UpdateWindow();
  }
};

TEST_F(PicturePaneTest, TheContentIsThePicturesStoredFrameMovedToZero) {
  CPicture* p = MakePicture();
  p->SetMacPicture(RedPicture(Rect{10, 20, 110, 220}));
  EXPECT_EQ(p->bounds, (LongRect{0, 0, 100, 200}));
  EXPECT_TRUE(p->ownsPicture);
  EXPECT_FALSE(p->isResource);

  // Larger than the pane, it scrolls.
  Redraw();
  // Content column 50 lies at window h = 20 + 50 = 70. Scrolling by 20 brings it to 50 with no
  // Redraw in between, so Scroll has to refresh the pixels itself.
  EXPECT_EQ(At(70, 40), kBlack);
  p->Scroll(20, 0, true);
  EXPECT_EQ(At(50, 40), kBlack);
  EXPECT_EQ(At(70, 40), kRed);
}

TEST_F(PicturePaneTest, ASmallerPictureIsDrawnAtTheTopLeftAtItsOwnSize) {
  CPicture* p = MakePicture();
  p->SetMacPicture(RedPicture(Rect{0, 0, 20, 30}));
  Redraw();
  EXPECT_EQ(At(20, 20), kRed);
  // The picture is 30 wide and 20 high from (20, 20), so (49, 39) is its last pixel, and h = 50
  // and v = 40 are the first outside.
  EXPECT_EQ(At(49, 39), kRed);
  EXPECT_EQ(At(50, 30), kWhite);
  EXPECT_EQ(At(30, 40), kWhite);
}

TEST_F(PicturePaneTest, AScaledPictureFillsTheFrameThroughResizes) {
  CPicture* p = MakePicture();
  p->SetMacPicture(RedPicture(Rect{0, 0, 20, 30}));
  p->SetScaled(true);
  EXPECT_TRUE(p->autoRefresh);
  EXPECT_EQ(p->bounds, p->frame);
  // The rectangle holds the change of each edge: 60 high and 100 wide become 80 and 140, which
  // ends the red at h = 159 and v = 99.
  Rect grow{0, 0, 20, 40};
  p->ChangeSize(&grow, true);
  EXPECT_EQ(p->bounds, (LongRect{0, 0, 80, 140}));
  Redraw();
  EXPECT_EQ(At(20, 20), kRed);
  EXPECT_EQ(At(159, 99), kRed);
  EXPECT_EQ(At(160, 99), kWhite);

  p->SetScaled(false);
  EXPECT_EQ(p->bounds, (LongRect{0, 0, 20, 30}));
  EXPECT_FALSE(p->autoRefresh);
}

TEST_F(PicturePaneTest, PicturesOwnedAreReleased) {
  CPicture* p = MakePicture();
  // Taken while the pane exists, so disposing it may bring the count below this; hence the looser
  // comparison after Dispose.
  const int32_t before = TBLiveBlocks();
  p->SetMacPicture(RedPicture(Rect{0, 0, 20, 30}));
  p->SetMacPicture(RedPicture(Rect{0, 0, 40, 40}));
  EXPECT_EQ(TBLiveBlocks(), before + 1);  // the first is released
  p->Dispose();
  EXPECT_LE(TBLiveBlocks(), before);  // the second goes with the pane

  PicHandle stored = RedPicture(Rect{0, 0, 20, 30});
  ResFiles files;
  files.Open("pictures.rsrc", {{'PICT', 128, Bytes(stored)}, {'PICT', 129, Bytes(stored)}});
  KillPicture(stored);
  // 128 is loaded and made purgeable beforehand, and the pane then uses it without owning it. 129
  // is left as loaded, so the pane owns it and makes it purgeable on disposal.
  PicHandle purgeable = GetPicture(128);
  HPurge(purgeable);
  p = MakePicture();
  p->UsePICT(128);
  EXPECT_TRUE(p->isResource);
  EXPECT_FALSE(p->ownsPicture);
  p->Dispose();
  EXPECT_EQ(GetPicture(128), purgeable);
  EXPECT_GT(GetHandleSize(purgeable), 0);

  p = MakePicture();
  p->UsePICT(129);
  EXPECT_TRUE(p->ownsPicture);
  PicHandle owned = p->GetMacPicture();
  p->Dispose();
  EXPECT_TRUE(HGetState(owned) & kHandlePurgeableBit);  // given back to the Resource Manager

  p = MakePicture();
  int16_t failed = 0;
  TRY { p->UsePICT(130); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, resNotFound);
}

TEST_F(PicturePaneTest, TemplatesNameThePictureAndTheScaling) {
  PicHandle stored = RedPicture(Rect{0, 0, 20, 30});
  std::vector<uint8_t> t;
  for (int16_t w : {1, 1, 0, 100, 60, 20, 20, 0, 2, 0, 2, /*bounds*/ 0, 0, 60, 100, /*scales*/ 1, 1, /*position*/ 0,
                    0, /*picture*/ 128, /*scaled*/ 1})
    AppendBE16(t, uint16_t(w));
  ResFiles files;
  files.Open("picture-view.rsrc", {{'PICT', 128, Bytes(stored)}, {'View', 200, t}});
  KillPicture(stored);
  auto* p = new CPicture;
  p->IViewRes('View', 200, window, window);
  EXPECT_TRUE(p->scaled);
  EXPECT_TRUE(p->autoRefresh);
  EXPECT_TRUE(p->isResource);
  EXPECT_EQ(p->bounds, (LongRect{0, 0, 20, 30}));  // until the scaling is set again
  // The local files object is destroyed before TearDown runs, so the pane cannot be left for the
  // window's teardown.
  p->Dispose();  // while its resource file is open
}

// An 'ICN#' of a white image with a full mask, and an 'ICON' beside it.
std::vector<uint8_t> WhiteIconFamily() {
  // 32 x 32 pixels at one bit each take 128 bytes: the first half is the image, the second the
  // mask.
  std::vector<uint8_t> icn(256, 0);
  std::fill(icn.begin() + 128, icn.end(), 0xFF);
  return icn;
}

class IconPaneTest : public WindowFixture {
 protected:
  ResFiles files;
  std::vector<std::string> log;
  LoggingBureaucrat* supervisor = nullptr;

  void SetUp() override {
    WindowFixture::SetUp();
    files.Open("icons.rsrc", {{'ICON', 128, std::vector<uint8_t>(128, 0)}, {'ICN#', 128, WhiteIconFamily()}});
    supervisor = new LoggingBureaucrat;
    supervisor->Init(window, &log, "director");
  }
  void TearDown() override {
    // Icons made here refer to the supervisor, so the window holding them goes first. The base
    // class then gets a fresh window in place of the disposed one.
    window->Dispose();
    window = new TestWindow;
    window->Init(kContent, nullptr);
    supervisor->Dispose();
    WindowFixture::TearDown();
  }

  CIconPane* MakeIcon() {
    auto* icon = new CIconPane;
    icon->IIconPane(window, supervisor, 50, 40, sizFixedLeft, sizFixedTop, 128, false);
    icon->SetWantsClicks(true);
    icon->SetClickCmd(77);
    return icon;
  }
  // Presses on the icon, goes to `away` and comes back or not, releases.
  void PressAndRelease(bool comeBack) {
    Point on{int16_t(kContent.top + 50), int16_t(kContent.left + 60)};
    Point away{int16_t(kContent.top + 120), int16_t(kContent.left + 150)};
    // The whole gesture is scripted before the click is dispatched, because tracking runs inside
    // DispatchClick until the release.
    host.MouseDown(on);
    host.ScriptWait(3);
    host.MouseMove(away);
    host.ScriptWait(3);
    host.MouseMove(comeBack ? on : away);
    host.ScriptWait(3);
    host.MouseUp(comeBack ? on : away);
    EventRecord e;
    ASSERT_TRUE(WaitNextEvent(mDownMask, &e, 0, nullptr));
    window->DispatchClick(&e);
  }
};

TEST_F(IconPaneTest, OnlyAReleaseOverTheIconSendsItsCommand) {
  MakeIcon();
  PressAndRelease(false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(At(60, 50), kWhite);  // drawn plain again

  PressAndRelease(true);
  EXPECT_EQ(log, (std::vector<std::string>{"director:command 77"}));
  EXPECT_EQ(At(60, 50), kWhite);
}

TEST_F(IconPaneTest, TheIconIsDrawnSelectedWhileHeld) {
  CIconPane* icon = MakeIcon();
  icon->DrawIcon(true);
  EXPECT_LT(At(60, 50), kWhite);
  icon->DrawIcon(false);
  EXPECT_EQ(At(60, 50), kWhite);
}

TEST_F(IconPaneTest, TheIconResourceMustExist) {
  auto* icon = new CIconPane;
  int16_t failed = 0;
  TRY { icon->IIconPane(window, supervisor, 0, 0, sizFixedLeft, sizFixedTop, 129, true); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, resNotFound);
}

TEST_F(IconPaneTest, TemplatesGiveTheIconAndTheCommand) {
  std::vector<uint8_t> t;
  for (int16_t w : {1, 1, 1, 32, 32, 5, 6, 0, 2, 1, 1, /*icon*/ 128}) AppendBE16(t, uint16_t(w));
  t.push_back(1);  // use colour
  t.push_back(0);
  // A command above 65535 shows that more than 16 bits are read. View 301 lacks its last byte, so
  // reading runs off the end and fails.
  AppendBE32(t, 0x00012345);
  files.Open("icon-view.rsrc", {{'View', 300, t}, {'View', 301, std::vector<uint8_t>(t.begin(), t.end() - 1)}});
  auto* icon = new CIconPane;
  icon->IViewRes('View', 300, window, supervisor);
  EXPECT_EQ(icon->iconID, 128);
  EXPECT_EQ(icon->GetClickCmd(), 0x12345);
  EXPECT_EQ(icon->hEncl, 5);

  auto* damaged = new CIconPane;
  int16_t failed = 0;
  TRY { damaged->IViewRes('View', 301, window, supervisor); }
  CATCH(code) { failed = code; }
  ENDTRY
  EXPECT_EQ(failed, mapReadErr);
}

}  // namespace
