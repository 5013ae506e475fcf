/*
 * Exercises the clipboard window together with the scrap behind it. The first tests put data in
 * different flavours and check which view is built; the others check how the toggle command shows,
 * raises and hides the window, and what suspending, quitting and a modal window do to it. The
 * toggle goes through app->DoCommand. The view is built when the window is shown or when data is
 * put through gClipboard while it is visible, so a change made directly to the scrap is not seen
 * until the next showing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AppTestSupport.h"
#include "ViewTestSupport.h"
#include "framework/CBartender.h"
#include "framework/CClipboard.h"
#include "framework/CDesktop.h"
#include "framework/CPicture.h"
#include "framework/CScrollBar.h"
#include "framework/CScrollPane.h"
#include "framework/Commands.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/scrap/Scrap.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr int32_t cmdToggle = cmdToggleClipboard;

class ClipboardTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_NE(gClipboard, nullptr);
    // Data left in the scrap would decide which view the next test gets.
    gClipboard->EmptyScrap();
  }

  static Handle RedPicture(Rect frame = Rect{0, 0, 30, 40}) {
    // A picture is recorded through the current port, so the clipboard window's port is made
    // current first.
    gClipboard->GetWindow()->Prepare();
    PicHandle pic = OpenPicture(&frame);
    RGBColor red = RGB(kRed);
    RGBForeColor(&red);
    PaintRect(&frame);
    // Sets the port's colour back, so that later drawing in this window is not red.
    ForeColor(blackColor);
    ClosePicture();
    return pic;
  }
  static void Put(ResType flavor, Handle data) {
    gClipboard->PutData(flavor, data);
    // PutData leaves the handle with its caller. It is disposed here, so whoever calls Put must
    // not use the handle afterwards.
    DisposeHandle(data);
  }
  static void PutText(const char* text) {
    // The scrap text has no terminating zero; its length is the size of the handle.
    Handle h = NewHandle(Size(std::strlen(text)));
    std::memcpy(*h, text, std::strlen(text));
    Put('TEXT', h);
  }
  static std::string ToggleText() {
    Str255 text;
    gBartender->GetCmdText(cmdToggle, text);
    // The first byte of a Str255 is its length and the characters follow it.
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  static CWindow* Window() { return gClipboard->GetWindow(); }
  // The colour at a point of the clipboard window's content.
  static uint32_t At(int16_t h, int16_t v) {
    // Pending drawing has to be done before the pixel is read, and the port made current again for
    // GetCPixel.
    Window()->Update();
    Window()->Prepare();
    RGBColor c;
    GetCPixel(h, v, &c);
    return PackedRGB(c);
  }
};

TEST_F(ClipboardTest, ShowsThePictureBeforeTheText) {
  EXPECT_FALSE(Window()->IsVisible());
  // The text goes in first, yet the picture is what gets shown.
  PutText("some text");
  Put('PICT', RedPicture());
  app->DoCommand(cmdToggle);
  EXPECT_EQ(gDesktop->GetTopWindow(), Window());
  ASSERT_NE(gClipboard->itsContents, nullptr);
  EXPECT_TRUE(member(gClipboard->itsContents, CPicture));
  EXPECT_EQ(gClipboard->itsScrollPane->itsPanorama, gClipboard->itsContents);
  EXPECT_EQ(gClipboard->itsContents->bounds, (LongRect{0, 0, 30, 40}));
  // The picture is 40 wide and 30 high, so h 10 lies inside it and h 60 beside it.
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(60, 10), kWhite);
  EXPECT_EQ(ToggleText(), "Hide Clipboard");

  // Putting data while shown rebuilds the view.
  Put('PICT', RedPicture(Rect{0, 0, 300, 500}));
  ASSERT_NE(gClipboard->itsContents, nullptr);
  EXPECT_EQ(gClipboard->itsContents->bounds, (LongRect{0, 0, 300, 500}));
  // A height of 300 exceeds the visible part, so there must be a range to scroll.
  EXPECT_GT(gClipboard->itsScrollPane->itsVertSBar->GetMaxValue(), 0);
}

TEST_F(ClipboardTest, NoPictureNorTextLeavesItEmpty) {
  // Only the size of this block matters; its content is not looked at.
  Handle game = NewHandle(4);
  Put('GAME', game);
  app->DoCommand(cmdToggle);
  EXPECT_TRUE(Window()->IsVisible());
  EXPECT_EQ(gClipboard->itsContents, nullptr);
  EXPECT_EQ(gClipboard->itsScrollPane->itsPanorama, nullptr);
  EXPECT_EQ(gClipboard->DataSize('GAME'), 4);
}

TEST_F(ClipboardTest, MissingFlavourIsNoFailure) {
  // Starts as a non-null handle, so that the null found afterwards can only come from GetData.
  char* notABlock = nullptr;
  Handle data = &notABlock;  // must be overwritten
  EXPECT_FALSE(gClipboard->GetData('PICT', &data));
  EXPECT_EQ(data, nullptr);
  // scrapSize keeps the Scrap Manager's noTypeErr, while DataSize turns the same case into a plain
  // 0.
  EXPECT_EQ(gClipboard->scrapSize, -102);
  EXPECT_EQ(gClipboard->DataSize('PICT'), 0);
  PutText("abc");
  ASSERT_TRUE(gClipboard->GetData('TEXT', &data));
  EXPECT_EQ(std::string(*data, size_t(GetHandleSize(data))), "abc");
  EXPECT_EQ(gClipboard->scrapSize, 3);
  // GetData hands out a handle that the caller has to dispose.
  DisposeHandle(data);
  EXPECT_EQ(gClipboard->Status(), 1);
  gClipboard->ScrapConverted();
  EXPECT_EQ(gClipboard->Status(), 2);
}

TEST_F(ClipboardTest, ToggleBringsACoveredWindowUp) {
  // The toggle has three cases: a hidden window is shown, a covered one is brought forward and the
  // front one is hidden.
  app->DoCommand(cmdToggle);
  TestDocument* doc = NewDocument("doc");
  doc->GetWindow()->Select();
  ASSERT_EQ(gDesktop->GetTopWindow(), doc->GetWindow());
  app->DoCommand(cmdToggle);  // behind: comes forward
  EXPECT_EQ(gDesktop->GetTopWindow(), Window());
  EXPECT_TRUE(Window()->IsVisible());
  app->DoCommand(cmdToggle);  // in front: goes
  EXPECT_FALSE(Window()->IsVisible());
  EXPECT_FALSE(gClipboard->windowShown);
  EXPECT_EQ(ToggleText(), "Show Clipboard");
  // The close box hides it too.
  app->DoCommand(cmdToggle);
  Window()->Close();
  EXPECT_FALSE(Window()->IsVisible());
  // Closing only hides the window; the clipboard lives on and can show it again.
  EXPECT_NE(gClipboard, nullptr);
}

TEST_F(ClipboardTest, QuittingHidesTheWindowAndGoesOn) {
  NewDocument("doc");
  // Puts the clipboard in front, so Quit meets it before the document. Its window is only hidden,
  // and that must count as progress.
  app->DoCommand(cmdToggle);
  EXPECT_TRUE(app->Quit());
  EXPECT_FALSE(app->running);
  EXPECT_FALSE(Window()->IsVisible());
  EXPECT_EQ(app->log.back(), "doc:closed");
}

TEST_F(ClipboardTest, BackgroundChangesWaitForToggle) {
  Put('PICT', RedPicture());
  app->DoCommand(cmdToggle);
  CPanorama* shown = gClipboard->itsContents;
  app->Suspend();
  EXPECT_FALSE(Window()->IsVisible());  // parked
  // Changes the scrap without going through gClipboard, as another application would while this
  // one is in the background.
  ClearCurrentScrap();
  app->Resume();
  EXPECT_TRUE(Window()->IsVisible());
  // Resuming brings back the old view, even though the scrap is now empty.
  EXPECT_EQ(gClipboard->itsContents, shown);
  app->DoCommand(cmdToggle);  // hide
  app->DoCommand(cmdToggle);  // show, up to date
  EXPECT_EQ(gClipboard->itsContents, nullptr);
}

TEST_F(ClipboardTest, MenuOffersTheToggleUnlessModal) {
  auto enabled = [] {
    // Items are enabled or disabled during the menu update, so the state is stale without it.
    gBartender->UpdateAllMenus();
    int16_t menuID = 0, item = 0;
    MenuRef menu = nullptr;
    gBartender->FindMenuItem(cmdToggle, &menuID, &menu, &item);
    return Boolean(IsMenuItemEnabled(menu, MenuItemIndex(item)));
  };
  EXPECT_TRUE(enabled());
  TestDocument* dialog = NewDocument("dialog", kDialogWIND);
  dialog->GetWindow()->SetModal(true);
  // The modal window has to be the front one for the toggle to go dim.
  dialog->GetWindow()->Select();
  EXPECT_FALSE(enabled());
}

}  // namespace
