/*
 * Drives a small regular-expression engine through its C-style calls and compares the results with
 * fixed texts. A RegExpr carries all the state: re_comp fills it with code and answers null or an
 * error text, re_exec runs that code over a subject and records where the groups lie, and re_subs
 * builds text from those groups, so the calls must come in that order. Printed output reaches the
 * tests through a printf-like callback that collects it in one global string.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "foundation/RegExpr.h"

namespace {

// Capture only appends, so a test clears this before each call whose output it compares.
std::string gPrinted;

void Capture(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  gPrinted += text;
}

// The text of group n after a match, or "(unset)".
std::string Group(const RegExpr& e, int n) {
  // A group that took no part in the match has null bounds, and these must not reach the string
  // constructor.
  if (!e.groupStart[n] || !e.groupEnd[n]) return "(unset)";
  return std::string(e.groupStart[n], e.groupEnd[n]);
}

// Compiles and runs a pattern: the whole match, or "(none)".
std::string Find(const char* pattern, const char* subject) {
  RegExpr e;
  const char* error = re_comp(pattern, &e);
  // The prefix keeps a pattern that failed to compile apart from one that compiled and found
  // nothing.
  if (error) return std::string("error: ") + error;
  return re_exec(subject, &e) ? Group(e, 0) : "(none)";
}

TEST(RegExpr, Matching) {
  // Closures take as much as they can and then back up: in "c.*d" on "abcxdyd" the .* first runs
  // to the end, then gives back one character so that the last d matches, which yields "cxdyd". A
  // negated class must still consume a character, so "a[^x]" fails on "a". The signs ^ and $ are
  // anchors only at the ends of a pattern; inside "a^b$c" they stand for themselves.
  struct Case {
    const char* pattern;
    const char* subject;
    const char* match;
  } cases[] = {
      {"a*b", "xaab", "aab"},
      {"\\(a\\)\\1", "xaay", "aa"},
      {"\\(a\\)\\1", "xaya", "(none)"},
      {"^$", "abc", "(none)"},
      {"^$", "", ""},
      {"b$", "abab", "b"},
      {"$", "abc", "(none)"},  // no start position at the end of the subject
      {"c$", "abc", "c"},
      {"$", "", ""},
      {"^ab", "xab", "(none)"},
      {"[^a]", "a", "(none)"},
      {"a[^x]", "a", "(none)"},
      {"x[^a]*", "xbcd", "xbcd"},
      {"\\<the\\>", "other the", "the"},
      {"\\<the\\>", "other thee", "(none)"},
      {"a.c", "abc", "abc"},
      {"a.c", "ac", "(none)"},
      {"ab+", "abbbc", "abbb"},
      {"ab+", "ac", "(none)"},
      {"ab**", "abb", "abb"},
      {"[a-c]+", "xxbcaz", "bca"},
      {"[]x]+", "a]x]b", "]x]"},
      {"[-a]+", "b-a-", "-a-"},
      {"[a-]+", "b-a-", "-a-"},
      {"[\\]]", "a]", "]"},
      {"a^b$c", "a^b$c", "a^b$c"},
      {"\\t\\n", "x\t\ny", "\t\n"},
      {"\\.", "ab.", "."},
      {"a\\", "xa\\", "a\\"},
      {".*", "", ""},
      {"c.*d", "abcxdyd", "cxdyd"},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.pattern, c.subject), c.match) << c.pattern << " on " << c.subject;
}

TEST(RegExpr, GroupsAreRecorded) {
  RegExpr e;
  ASSERT_EQ(re_comp("\\([a-z]*\\)=\\([0-9]*\\)", &e), nullptr);
  // The starts at s, e, t and the space fail because no = follows the letters; the search succeeds
  // from k.
  ASSERT_EQ(re_exec("set key=42;", &e), 1);
  EXPECT_EQ(Group(e, 0), "key=42");
  EXPECT_EQ(Group(e, 1), "key");
  EXPECT_EQ(Group(e, 2), "42");
  EXPECT_EQ(Group(e, 3), "(unset)");
}

TEST(RegExpr, CompileErrors) {
  // An operator at the very start has nothing to repeat, while after an anchor, an opening group
  // or a back-reference there is an item, but one that cannot be repeated; the two cases have
  // different messages. A back-reference needs a group that is already closed. The last pattern
  // nests ten groups, one more than \1 to \9 can name.
  struct Case {
    const char* pattern;
    const char* error;
  } cases[] = {
      {"", "No previous regular expression"},
      {"*a", "Empty closure"},
      {"+a", "Empty closure"},
      {"^*", "Illegal closure"},
      {"\\(*\\)", "Illegal closure"},
      {"\\(a\\)\\1*", "Illegal closure"},
      {"a\\)", "Unmatched \\)"},
      {"\\(a", "Unmatched \\("},
      {"\\(\\)", "Null pattern inside \\(\\)"},
      {"\\<\\>", "Null pattern inside \\<\\>"},
      {"\\(a\\1\\)", "Cyclical reference"},
      {"\\2\\(a\\)", "Undetermined reference"},
      {"[abc", "Missing ]"},
      {"\\(\\(\\(\\(\\(\\(\\(\\(\\(\\(a\\)\\)\\)\\)\\)\\)\\)\\)\\)\\)", "Too many \\(\\) pairs"},
  };
  for (const Case& c : cases) {
    RegExpr e;
    const char* error = re_comp(c.pattern, &e);
    EXPECT_STREQ(error ? error : "(none)", c.error) << c.pattern;
    EXPECT_EQ(re_exec("anything", &e), 0);  // the code was emptied
  }
  RegExpr e;
  EXPECT_STREQ(re_comp(nullptr, &e), "No previous regular expression");
}

// The code buffer holds 1024 bytes: a pattern whose code does not fit is
// refused, whatever item makes it overflow.
TEST(RegExpr, PatternsThatDoNotFitAreRefused) {
  RegExpr e;
  std::string fits(511, 'a');  // 511 CHR items and END: 1023 bytes
  EXPECT_EQ(re_comp(fits.c_str(), &e), nullptr);
  EXPECT_EQ(re_exec(fits.c_str(), &e), 1);
  for (std::string tail : {"a", "[ab]", "a*", "a+", "\\(a\\)"}) {
    // The 510 leading items take 1020 of the 1024 bytes, and the 40 trailing ones need 80, so the
    // pattern overflows with each tail.
    std::string pattern = std::string(510, 'a') + tail + std::string(40, 'b');
    EXPECT_STREQ(re_comp(pattern.c_str(), &e), "Pattern too long") << tail;
  }
  std::string classes;
  // The text is only 360 characters long; it is the code of the classes that outgrows the buffer.
  for (int i = 0; i < 60; ++i) classes += "[a-z]+";
  EXPECT_STREQ(re_comp(classes.c_str(), &e), "Pattern too long");
}

TEST(RegExpr, Substitution) {
  RegExpr e;
  char out[64];
  ASSERT_EQ(re_comp("\\([a-z]+\\) \\([a-z]+\\)", &e), nullptr);
  EXPECT_EQ(re_subs("\\2", out, sizeof out, &e), 0);  // no match yet
  ASSERT_EQ(re_exec("1 hello world!", &e), 1);
  // Both & and \0 give the whole match, \9 gives nothing because that group is unset, which leaves
  // two spaces in a row, and a backslash makes & or itself literal.
  EXPECT_EQ(re_subs("\\2, \\1 [&] \\0 \\9 \\& \\\\", out, sizeof out, &e), 1);
  EXPECT_STREQ(out, "world, hello [hello world] hello world  & \\");
  EXPECT_EQ(re_subs("", out, sizeof out, &e), 0);
  // A backslash with nothing after it is copied as it stands.
  EXPECT_EQ(re_subs("end\\", out, sizeof out, &e), 1);
  EXPECT_STREQ(out, "end\\");

  // The destination size is kept: the text is cut and the call fails.
  char small[8];
  // The full text would be "<hello world>"; seven characters and the terminator fill the eight
  // bytes.
  EXPECT_EQ(re_subs("<&>", small, sizeof small, &e), 0);
  EXPECT_STREQ(small, "<hello ");
  // Five letters and the terminator fit exactly, so this still succeeds.
  EXPECT_EQ(re_subs("\\1", small, 6, &e), 1);
  EXPECT_STREQ(small, "hello");
  EXPECT_EQ(re_subs("\\1", small, 0, &e), 0);
}

TEST(RegExpr, DumpAndSelfTest) {
  RegExpr e;
  ASSERT_EQ(re_comp("^\\(x\\)[^a-~]*\\<\\1\\>.$", &e), nullptr);
  gPrinted.clear();
  re_dump(&e, Capture);
  std::string controls;
  // Control characters print as ^ and the character 64 higher, so 1 gives ^A and 31 gives ^_. By
  // the same rule 0 gives ^@ and 127 gives ^ with byte 0xBF.
  for (int c = 1; c < 32; ++c) controls += std::string("^") + char(c + 64);
  EXPECT_EQ(gPrinted, "\tBOL - BOT: 1 \tCHR x EOT: 1 CLO \tCCL [^@" + controls +
                          " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`^\xBF] "
                          "BOW REF: 1 EOW \tANY . \tEOL - \n");

  gPrinted.clear();
  regtest(Capture);
  EXPECT_EQ(gPrinted.rfind("re_comp returns okay\n", 0), 0u);
  EXPECT_NE(gPrinted.find("\"pave\" -> \"PaVe\"\n"), std::string::npos) << gPrinted;
  EXPECT_NE(gPrinted.find("\"private view\" -> \"Private View\"\n"), std::string::npos);
  EXPECT_NE(gPrinted.find("\"quiet\" NO MATCH \"\"\n"), std::string::npos);
  EXPECT_EQ(gPrinted.find("MATCH FAILURE"), std::string::npos);
}

}  // namespace
