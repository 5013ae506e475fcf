/*
 * Checks the text console from its tag parser up to its window. ReadStyleTags is tested alone
 * first, as a table of inputs with the plain text and style runs they must give. The fixture then
 * opens the console through freopenw, and its tests append tagged text or print to it and read
 * text, styles, scroll position and visibility back from the pane. The console lives in the global
 * gConsole, so each test has to end with it disposed and the print settings reset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "foundation/Logging.h"
#include "framework/CDisplayText.h"
#include "framework/CScrollPane.h"
#include "framework/CWASTEText.h"
#include "framework/StyleTags.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kRed{65535, 20000, 20000};
constexpr RGBColor kBlue{10000, 10000, 65535};

// The vectors faces and colors run in parallel: entry i of both describes run i, so they need the
// same length.
struct RunCase {
  const char* input;
  const char* plain;
  std::vector<std::pair<int32_t, Style>> faces;  // run starts and faces
  std::vector<RGBColor> colors;                  // of the same runs
};

TEST(StyleTagsTest, TagsBecomeRuns) {
  // Run starts count characters of the plain text, with the tags taken out. In the second tagged
  // case both closing tags fall at offset 2 and give one run there, past the last character. In
  // the colour case c and d are both red, so they share the run starting at 2. An unfinished or
  // unknown tag stays in the text as it was typed.
  const RunCase cases[] = {
      {"plain", "plain", {{0, normal}}, {kBlack}},
      {"a<bold>b</bold>c", "abc", {{0, normal}, {1, bold}, {2, normal}}, {kBlack, kBlack, kBlack}},
      // The style in force at the end starts a run of its own.
      {"<bold>a<italic>b</italic></bold>", "ab", {{0, bold}, {1, bold | italic}, {2, normal}},
       {kBlack, kBlack, kBlack}},
      // The colours share one memory: both closing tags bring back red.
      {"<red>a<blue>b</blue>c</red>d", "abcd", {{0, normal}, {1, normal}, {2, normal}}, {kRed, kBlue, kRed}},
      // A closing tag without its opening one changes nothing.
      {"a</bold>b<red>c</bold>d</italic>", "abcd", {{0, normal}, {2, normal}}, {kBlack, kRed}},
      {"x<bold", "x<bold", {{0, normal}}, {kBlack}},
      {"1 < 2 <b>", "1 < 2 <b>", {{0, normal}}, {kBlack}},
  };
  for (const RunCase& c : cases) {
    std::string plain;
    StyleRunList runs;
    ReadStyleTags(c.input, int32_t(std::strlen(c.input)), &plain, &runs);
    EXPECT_EQ(plain, c.plain) << c.input;
    // Stops here on a mismatch, since the loop below indexes the expected vectors by the number of
    // actual runs.
    ASSERT_EQ(runs.size(), c.faces.size()) << c.input;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].start, c.faces[i].first) << c.input << " " << i;
      EXPECT_EQ(runs[i].style.tsFace, c.faces[i].second) << c.input << " " << i;
      EXPECT_EQ(runs[i].style.tsColor, c.colors[i]) << c.input << " " << i;
      EXPECT_EQ(runs[i].style.tsFont, 1);
      EXPECT_EQ(runs[i].style.tsSize, 9);
    }
  }
}

class DisplayTextTest : public AppTest {
 protected:
  CDisplayText* console = nullptr;

  void SetUp() override {
    AppTest::SetUp();
    ASSERT_EQ(freopenw(nullptr), 0);
    console = gConsole;
    ASSERT_NE(console, nullptr);
  }
  void TearDown() override {
    // Goes through gConsole and not the console member, because a test may have disposed the
    // console already; Dispose clears the global but leaves the member dangling.
    if (gConsole) gConsole->Dispose();
    gEnablePrintf = false;
    gTextWindowHooks = {};
    AppTest::TearDown();
  }

  CWASTEText* Pane() const { return console->TextPane(); }
  std::string Text() const {
    Handle h = Pane()->GetTextHandle();
    return std::string(*h, size_t(GetHandleSize(h)));
  }
  // Passes the tagged length, not the length of the text that will show.
  void Append(const std::string& s) { console->AppendStyleText(s.data(), int32_t(s.size())); }
  TextStyle StyleAt(int32_t offset) const {
    TextStyle style;
    Pane()->GetCharStyle(offset, &style);
    return style;
  }
};

TEST_F(DisplayTextTest, ConsoleIsMadeOnce) {
  EXPECT_TRUE(gEnablePrintf);
  CWindow* window = StdoutWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsVisible());
  Str255 title;
  window->GetTitle(title);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "stdio");
  // Differs from the first window in title, place and visibility, yet the second freopenw keeps
  // the existing console and window.
  STWindowOptions other{{4, 'o', 't', 'h', 'r'}, {50, 50, 200, 300}, true, 1, 12};
  freopenw(&other);
  EXPECT_EQ(gConsole, console);
  EXPECT_EQ(StdoutWindow(), window);
}

TEST_F(DisplayTextTest, AppendsStyledTextAndShows) {
  Append("Hello <red>this</red> is a test\n");
  EXPECT_EQ(Text(), "Hello this is a test\r");
  EXPECT_EQ(StyleAt(0).tsColor, kBlack);
  // The word "this" takes offsets 6 to 9, so 9 is the last red character and 10 the black space
  // after it. The newline is stored as a return.
  EXPECT_EQ(StyleAt(6).tsColor, kRed);
  EXPECT_EQ(StyleAt(9).tsColor, kRed);
  EXPECT_EQ(StyleAt(10).tsColor, kBlack);
  EXPECT_TRUE(StdoutWindow()->IsVisible());
  EXPECT_TRUE(console->dirty);

  printd("<bold>%d</bold>\n", 42);
  EXPECT_EQ(Text(), "Hello this is a test\r42\r");
  // The first line is 20 characters and a return, so offset 21 is the 4 of "42". Tags in a printd
  // format are read just as in appended text.
  EXPECT_EQ(StyleAt(21).tsFace, bold);
}

// 95 + 10 = 105 passes the limit of 100, so the old text gives way to a marker line of 12
// characters, return included. The 150 after it exceed the limit again, and the marker and the new
// text make 162.
TEST_F(DisplayTextTest, AppendPastTheLimitEmptiesFirst) {
  console->maxLength = 100;
  Append(std::string(95, 'x'));
  Append("0123456789");
  EXPECT_EQ(Text(), "(autoflush)\r0123456789");
  Append(std::string(150, 'y'));  // too long alone: still appended
  EXPECT_EQ(Pane()->GetLength(), 12 + 150);
}

// The view follows the text: after many lines the last one shows at the
// bottom of the pane.
TEST_F(DisplayTextTest, ScrollsToTheEnd) {
  for (int i = 0; i < 200; ++i) Append("line " + std::to_string(i) + "\n");
  CWASTEText* pane = Pane();
  LongPt at;
  pane->GetPosition(&at);
  int32_t bottom = pane->GetHeight(0, pane->GetNumLines());
  EXPECT_GT(at.v, 0);
  // The scroll position counts in units of vScale, so it is scaled before the pane height is
  // added. The lower edge of the view may not pass the end of the text, nor stop more than one
  // line above it.
  EXPECT_LE(at.v * pane->vScale + pane->height, bottom);
  EXPECT_GE(at.v * pane->vScale + pane->height, bottom - pane->Get1Height(1));
  int32_t start, end;
  pane->GetSelection(&start, &end);
  EXPECT_EQ(end, pane->GetLength());
}

// Close only hides the window and keeps the text; Dispose is what clears the global. The play log
// follows the same rule with gPlayLog.
TEST_F(DisplayTextTest, CloseHidesAndDisposeForgets) {
  Append("kept\n");
  EXPECT_TRUE(console->Close(false));
  EXPECT_EQ(gConsole, console);
  EXPECT_FALSE(StdoutWindow()->IsVisible());
  EXPECT_EQ(Text(), "kept\r");
  console->Dispose();
  EXPECT_EQ(gConsole, nullptr);
  EXPECT_EQ(StdoutWindow(), nullptr);
  printd("nowhere\n");  // no console: nothing happens

  auto* log = new CDisplayText;
  const unsigned char title[] = {3, 'L', 'o', 'g'};
  const Rect bounds{40, 40, 200, 300};
  log->IDisplayText(app, title, &bounds, false, 4, 9, nullptr);
  gPlayLog = log;
  log->showOnOutput = false;
  log_printf("move %d\n", 1);
  EXPECT_FALSE(log->GetWindow()->IsVisible());
  // "move 1" and the return make 7: the text is stored even though the window stays hidden.
  EXPECT_EQ(log->TextPane()->GetLength(), 7);
  log->Dispose();
  EXPECT_EQ(gPlayLog, nullptr);
}

}  // namespace
