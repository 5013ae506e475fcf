/*
 * Puts flavours on the scrap, reads them back, and checks how text passes between the scrap and
 * the desktop clipboard of a headless host. The scrap keeps lines ending in CR and Mac Roman text,
 * while the desktop side has LF and UTF-8. A clear makes earlier references stale, so Read fetches
 * the current one on every call.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolbox/hosts/HeadlessHost.h"
#include "toolbox/scrap/Scrap.h"

namespace {

class ScrapTest : public testing::Test {
 protected:
  HeadlessHost host{64, 64};
  // The host must be in place before the clear. The clear itself drops whatever an earlier test
  // left, as the scrap is not part of the fixture.
  void SetUp() override {
    SetHost(&host);
    ClearCurrentScrap();
  }
  // The host is a member and dies with the fixture, so the toolbox has to let go of it first.
  void TearDown() override { SetHost(nullptr); }

  static ScrapRef Current() {
    ScrapRef scrap = nullptr;
    EXPECT_EQ(GetCurrentScrap(&scrap), noErr);
    return scrap;
  }
  // Asks for the size, then fetches that many bytes. A failure returns an empty string just as an
  // empty flavour does, so a caller who must tell them apart passes err.
  static std::string Read(ScrapFlavorType type, OSStatus* err = nullptr) {
    ScrapRef scrap = Current();
    Size size = 0;
    OSStatus status = GetScrapFlavorSize(scrap, type, &size);
    if (err) *err = status;
    if (status != noErr) return {};
    std::string bytes(size_t(size), '\0');
    EXPECT_EQ(GetScrapFlavorData(scrap, type, &size, bytes.data()), noErr);
    bytes.resize(size_t(size));
    return bytes;
  }
};

TEST_F(ScrapTest, FlavoursRoundTripAndAClearDropsThem) {
  // The length is given because the data begins with a zero byte.
  const std::string styl("\x00\x01\x00\x00\x00\x00\x00\x0C", 8);
  ScrapRef scrap = Current();
  ASSERT_EQ(PutScrapFlavor(scrap, FourCC("styl"), kScrapFlavorMaskNone, Size(styl.size()), styl.data()), noErr);
  ASSERT_EQ(PutScrapFlavor(scrap, FourCC("TEXT"), kScrapFlavorMaskNone, 3, "abc"), noErr);
  EXPECT_EQ(Read(FourCC("styl")), styl);
  EXPECT_EQ(Read(FourCC("TEXT")), "abc");

  // A short buffer gets what fits.
  char two[2];
  // Size goes in as the room in the buffer and comes back as the number of bytes copied.
  Size size = 2;
  EXPECT_EQ(GetScrapFlavorData(Current(), FourCC("TEXT"), &size, two), noErr);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(std::string(two, 2), "ab");

  OSStatus err = noErr;
  Read(FourCC("PICT"), &err);
  EXPECT_EQ(err, noTypeErr);

  ASSERT_EQ(ClearCurrentScrap(), noErr);
  Read(FourCC("TEXT"), &err);
  EXPECT_EQ(err, noTypeErr);
  // The reference taken before the clear is stale.
  EXPECT_EQ(PutScrapFlavor(scrap, FourCC("TEXT"), 0, 1, "x"), noScrapErr);
}

TEST_F(ScrapTest, TextGoesToTheDesktopAsUTF8AndComesBackAsMacRoman) {
  // Nine bytes in Mac Roman: 0x8E is the accented e, which takes two bytes in UTF-8, and the CR
  // becomes LF.
  ASSERT_EQ(PutScrapFlavor(Current(), FourCC("TEXT"), 0, 9, "caf\x8E\r1.e4"), noErr);
  EXPECT_EQ(host.ClipboardText(), "caf\xC3\xA9\n1.e4");

  // Only text marked for this process stays off the desktop.
  ASSERT_EQ(PutScrapFlavor(Current(), FourCC("TEXT"), kScrapFlavorMaskSenderOnly, 1, "x"), noErr);
  EXPECT_EQ(host.ClipboardText(), "caf\xC3\xA9\n1.e4");

  // Another program copies: our flavours describe the old contents and go.
  ASSERT_EQ(PutScrapFlavor(Current(), FourCC("styl"), 0, 2, "\x00\x00"), noErr);
  uint32_t before = ScrapChangeCount();
  host.SetClipboardText("Dvo\xC5\x99\xC3\xA1k\r\nline\n");
  EXPECT_NE(ScrapChangeCount(), before);
  // Mac Roman has no r with caron, so a plain r stands in; the accented a becomes 0x87. CR LF and
  // a lone LF both end up as one CR.
  EXPECT_EQ(Read(FourCC("TEXT")), "Dvor\x87k\rline\r");
  OSStatus err = noErr;
  Read(FourCC("styl"), &err);
  EXPECT_EQ(err, noTypeErr);
}

TEST_F(ScrapTest, BadArgumentsAreRefused) {
  ScrapRef scrap = Current();
  EXPECT_EQ(GetCurrentScrap(nullptr), paramErr);
  EXPECT_EQ(PutScrapFlavor(nullptr, FourCC("TEXT"), 0, 1, "x"), noScrapErr);
  EXPECT_EQ(PutScrapFlavor(scrap, FourCC("TEXT"), 0, -1, "x"), paramErr);
  EXPECT_EQ(PutScrapFlavor(scrap, FourCC("TEXT"), 0, 4, nullptr), paramErr);
  EXPECT_EQ(GetScrapFlavorSize(scrap, FourCC("TEXT"), nullptr), paramErr);
  // An empty flavour is still a flavour.
  ASSERT_EQ(PutScrapFlavor(scrap, FourCC("TEXT"), 0, 0, nullptr), noErr);
  // Starts at -1 so that the 0 has to come from the call.
  Size size = -1;
  EXPECT_EQ(GetScrapFlavorSize(scrap, FourCC("TEXT"), &size), noErr);
  EXPECT_EQ(size, 0);
}

}  // namespace
