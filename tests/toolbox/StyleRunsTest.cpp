#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/text/StyleRuns.h"

namespace {

// Styles named by letter: a plain, b bold, i italic, r red, s size 24.
TextStyle Named(char name) {
  TextStyle s;
  if (name == 'b') s.tsFace = bold;
  if (name == 'i') s.tsFace = italic;
  if (name == 'r') s.tsColor = RGBColor{0xFFFF, 0, 0};
  if (name == 's') s.tsSize = 24;
  return s;
}

char NameOf(const TextStyle& s) {
  for (char c : std::string("abirs"))
    if (Named(c) == s) return c;
  return '?';
}

// The runs spelt one letter per character: "aabb" is two a's then two b's.
std::string Spelt(const StyleRuns& runs) {
  std::string out;
  for (size_t i = 0; i < runs.Runs().size(); ++i)
    out.append(size_t(runs.RunEnd(i) - runs.Runs()[i].start), NameOf(runs.Runs()[i].style));
  return out;
}

StyleRunList RunsOf(const std::string& spelt) {
  StyleRunList runs;
  for (size_t i = 0; i < spelt.size(); ++i)
    if (i == 0 || spelt[i] != spelt[i - 1]) runs.push_back(StyleRun{int32_t(i), Named(spelt[i])});
  return runs;
}

StyleRuns Make(const std::string& spelt) {
  StyleRuns runs;
  runs.Insert(0, int32_t(spelt.size()), RunsOf(spelt));
  return runs;
}

TEST(StyleRuns, EditsKeepRunsOrderedMergedAndNeverEmpty) {
  struct Case {
    const char* start;
    const char* op;  // i<at><spelt>, d<at><count>, or a<from><to>: bold set, toggled with a final 't'
    const char* after;
    size_t runCount;
  } cases[] = {
      {"aaaa", "i2bb", "aabbaa", 3},
      {"aabb", "i2aa", "aaaabb", 2},      // merges with the run before
      {"aabb", "i2bb", "aabbbb", 2},      // and with the run after
      {"aabbaa", "d22", "aaaa", 1},       // a run removed whole joins its neighbours
      {"aabbaa", "d13", "aaa", 1},
      {"aabb", "d04", "", 1},             // no text: one run, the style of the first gone
      {"abab", "a03b", "bbbb", 1},
      {"aaaa", "a13b", "abba", 3},
      {"abba", "a14t", "abbb", 2},        // toggled: not all bold, so set
  };
  for (const Case& c : cases) {
    StyleRuns runs = Make(c.start);
    std::string op = c.op;
    int32_t at = op[1] - '0';
    if (op[0] == 'i') runs.Insert(at, int32_t(op.size() - 2), RunsOf(op.substr(2)));
    if (op[0] == 'd') runs.Delete(at, op[2] - '0');
    if (op[0] == 'a') {
      TextStyle b = Named('b');
      runs.Apply(at, op[2] - '0', op[3] == 't' ? int16_t(doFace | doToggle) : int16_t(doFace), b);
    }
    SCOPED_TRACE(std::string(c.start) + " " + c.op);
    if (std::string(c.after).empty()) {
      EXPECT_EQ(runs.Length(), 0);
      EXPECT_EQ(NameOf(runs.StyleAt(0)), 'a');
    } else {
      EXPECT_EQ(Spelt(runs), c.after);
    }
    EXPECT_EQ(runs.Runs().size(), c.runCount);
    EXPECT_EQ(runs.Runs().front().start, 0);
  }
}

TEST(StyleRuns, ToggleSetsABitUnlessEveryCharacterHasIt) {
  StyleRuns runs = Make("abba");
  TextStyle b = Named('b');
  runs.Apply(0, 4, doFace | doToggle, b);
  EXPECT_EQ(Spelt(runs), "bbbb");
  runs.Apply(0, 4, doFace | doToggle, b);
  EXPECT_EQ(Spelt(runs), "aaaa");
}

TEST(StyleRuns, SlicesAndContinuity) {
  StyleRuns runs = Make("aabbrr");
  StyleRunList slice = runs.Slice(1, 5);
  ASSERT_EQ(slice.size(), 3u);
  EXPECT_EQ(slice[1].start, 1);
  EXPECT_EQ(slice[2].start, 3);
  EXPECT_EQ(runs.Slice(3, 3).size(), 1u);  // an empty range: the style there

  struct Case {
    int32_t from, to;
    int16_t asked, kept;
  } cases[] = {
      {0, 2, doAll, doAll},
      {0, 4, doAll, doFont | doSize | doColor},
      {2, 6, doAll, doFont | doSize},
      {2, 6, doFont, doFont},
  };
  for (const Case& c : cases) {
    int16_t mode = c.asked;
    TextStyle style;
    EXPECT_EQ(runs.Continuous(c.from, c.to, &mode, &style), c.kept == c.asked) << c.from << ".." << c.to;
    EXPECT_EQ(mode, c.kept) << c.from << ".." << c.to;
  }
}

}  // namespace
