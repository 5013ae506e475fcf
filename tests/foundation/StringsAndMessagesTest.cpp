/*
 * Checks length-prefixed string helpers, messages looked up by number, the alert text for an error
 * code and the two text logs. The message tests need the application's resource file, which their
 * fixture opens and closes around each test. The logging test replaces the window hooks with
 * counters, so no real text window is involved.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "foundation/Strings.h"
#include "toolbox/files/Resources.h"

namespace {

TEST(Strings, Compare) {
  EXPECT_LT(pstrcmp(PStr("abc"), PStr("abd")), 0);
  // When one string is a prefix of the other the result is exactly -1 or 1; for differing
  // characters only the sign is checked.
  EXPECT_EQ(pstrcmp(PStr("ab"), PStr("abc")), -1);
  EXPECT_EQ(pstrcmp(PStr("abc"), PStr("abc")), 0);
  EXPECT_GT(pstrcmp(PStr("\x8E"), PStr("z")), 0);  // bytes compare unsigned
  EXPECT_EQ(pstrcasecmp(PStr("ABC"), PStr("abc")), 0);
  EXPECT_EQ(pstrcasecmp(PStr("ab"), PStr("ABC")), -1);
  EXPECT_EQ(pstrcasecmp(PStr("abcd"), PStr("ABC")), 1);
  EXPECT_LT(pstrcasecmp(PStr("abc"), PStr("ABD")), 0);
}

TEST(Strings, ConcatenationSaturatesAt255) {
  Str255 s;
  // The 251 bytes are the length byte and 250 letters. Ten more characters are offered, but a
  // length byte cannot exceed 255, so only "01234" is added.
  std::memcpy(s, PStr(std::string(250, 'a').c_str()), 251);
  ConcatPStrings(s, PStr("0123456789"));
  EXPECT_EQ(s[0], 255);
  EXPECT_EQ(PText(s).substr(250), "01234");
  std::memcpy(s, PStr(std::string(250, 'a').c_str()), 251);
  pstrcat(s, PStr("0123456789"));  // never wraps past 255
  EXPECT_EQ(s[0], 255);
  pstrcpy(s, PStr("short"));
  pstrcat(s, PStr(" text"));
  EXPECT_EQ(PText(s), "short text");
  Str255 copy;
  CopyPString(s, copy);
  EXPECT_EQ(PText(copy), "short text");
}

class Messages : public testing::Test {
 protected:
  void SetUp() override {
    FSSpec spec;
    ASSERT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &spec), noErr);
    ref_ = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_GT(ref_, 0) << ResError();
  }
  void TearDown() override { CloseResFile(ref_); }
  int16_t ref_ = 0;
};

TEST_F(Messages, NumberedMessagesComeFromStringLists) {
  char buffer[256];
  // The last two digits are the item and the rest is the list: 13502 is item 2 of list 135, and
  // 38005 is item 5 of list 380.
  EXPECT_STREQ(StrX(buffer, 13502), "The disk is full.");
  unsigned char p[256];
  EXPECT_EQ(PText(PStrX(p, 38005)), "The document's type is not recognised.");
  EXPECT_STREQ(StrX(strbuffer, 38099), "");  // a missing item is empty
  EXPECT_STREQ(StrX(buffer, 99901), "");     // so is a missing list
}

TEST_F(Messages, EveryFailureHasAMessage) {
  // The table ends with a zero, and entry i belongs to item i + 1 of list 135, so the two must
  // stay in the same order.
  for (int i = 0; sysErrors[i]; ++i) {
    char buffer[256];
    EXPECT_GT(std::strlen(StrX(buffer, 13501 + i)), 5u) << sysErrors[i];
  }
  for (int code : {2, 5, 13}) {
    char buffer[256];
    EXPECT_GT(std::strlen(StrX(buffer, 38000 + code)), 5u) << code;
  }
}

TEST_F(Messages, FailureErrorShowsTheRealText) {
  struct Case {
    int16_t code;
    const char* text;
  } cases[] = {{-43, "The file or folder could not be found."},
               {5, "The document's type is not recognised."},
               {-36, "The operation could not be completed (error -36)."},
               {77, "The operation could not be completed (error 77)."}};  // no message of its own
  for (const Case& c : cases) {
    // The log is emptied for each code, so its size shows that one call raises one alert.
    ScriptedAlerts::Reset();
    gLastError = c.code;
    FailureError();
    ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
    EXPECT_EQ(ScriptedAlerts::log[0].text, c.text) << c.code;
  }
}

// Stands in for a text window. Append replaces the text, so only the latest line is kept, and it
// relies on the length it is given rather than on a terminator.
struct Captured {
  static std::string text;
  static int appends, flushes;
  static void Append(CDisplayText*, const char* t, int32_t length) {
    text.assign(t, size_t(length));
    ++appends;
  }
  static void Flush(CDisplayText*) { ++flushes; }
};
std::string Captured::text;
int Captured::appends = 0, Captured::flushes = 0;

TEST(Logging, WritesOnlyToWindowsThatExist) {
  // This is only a non-null token for the hooks, which ignore it; it does not point to a window
  // and must not be used as one.
  CDisplayText* window = reinterpret_cast<CDisplayText*>(&Captured::text);
  gTextWindowHooks = {Captured::Append, Captured::Flush};
  Captured::appends = Captured::flushes = 0;
  gConsole = window;
  gEnablePrintf = false;
  printd("Game %d: %s\n", 7, "bad move");
  EXPECT_EQ(Captured::appends, 0);
  gEnablePrintf = true;
  printd("Game %d: %s\n", 7, "bad move");
  EXPECT_EQ(Captured::text, "Game 7: bad move\n");
  EXPECT_EQ(Captured::flushes, 1);
  log_printf("no play log yet");
  // The count is still 1 from the console line, so a null play log drops its text.
  EXPECT_EQ(Captured::appends, 1);
  gPlayLog = window;
  log_printf("<red>%s</red>\n", "check");
  EXPECT_EQ(Captured::text, "<red>check</red>\n");
  EXPECT_EQ(Captured::flushes, 1);  // the play log is not flushed

  std::string huge(10000, 'x');
  log_printf("%s\n", huge.c_str());
  // The newline stood at the far end of the 10001 characters, so the cut must put one back as the
  // last character it keeps.
  EXPECT_EQ(Captured::text.size(), size_t(kLogLineMax - 1));
  EXPECT_EQ(Captured::text.back(), '\n');
  gConsole = gPlayLog = nullptr;
  gEnablePrintf = false;
  gTextWindowHooks = {};
}

}  // namespace
