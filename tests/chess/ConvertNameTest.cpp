/*
 * Runs ConvertName over tables of names and compares the result with exact strings. ConvertName
 * rewrites its argument in place, so every case goes through one helper that copies the literal
 * into a writable buffer and returns what is left there. The first test varies the mode and the
 * rule with lowering off; the second keeps the rule at kNameAsWritten and compares lowering on
 * with lowering off.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/ConvertName.h"

namespace {

std::string Converted(const char* name, int16_t mode, int16_t rule, Boolean lower = 0) {
  char buffer[128];
  // The fixed format copies a percent sign in a name as it is; a name over 127 characters would be
  // cut here, before ConvertName sees it.
  std::snprintf(buffer, sizeof buffer, "%s", name);
  ConvertName(buffer, mode, lower, rule);
  return buffer;
}

TEST(ConvertName, SplitsSurnameAndGivenNamesByRule) {
  struct Case {
    const char* in;
    int16_t mode, rule;
    const char* out;
  } cases[] = {
      {"Van der Berg Jan", kNameSurnameGiven, kNameSurnameFirst, "Van der Berg,Jan"},
      {"van der berg jan", kNameSurnameGiven, kNameSurnameFirst, "van der berg,jan"},
      {"Berg Jan Peter", kNameSurnameGiven, kNameSurnameFirst, "Berg,Jan Peter"},
      {"Jan Berg", kNameSurnameGiven, kNameAsWritten, "Jan Berg"},
      {"Berg, Jan", kNameSurnameGiven, kNameAsWritten, "Berg,Jan"},
      {"Berg J", kNameSurnameGiven, kNameAsWritten, "Berg,J"},
      {"Berg J K", kNameSurnameGiven, kNameAsWritten, "Berg,J K"},
      {"J.Berg", kNameSurnameGiven, kNameAsWritten, "Berg,J"},
      {"J. Berg", kNameSurnameGiven, kNameAsWritten, "Berg,J"},
      {"Jan Berg", kNameSurnameGiven, kNameGivenFirst, "Berg,Jan"},
      {"Jan P. Berg", kNameSurnameGiven, kNameGivenFirst, "Berg,Jan P."},
      {"Jan (Berg)", kNameSurnameGiven, kNameGivenFirst, "Jan (Berg)"},
      {"Berg, Jan", kNameSurname, kNameAsWritten, "Berg"},
      {"Berg, Jan", kNameInitialDot, kNameAsWritten, "J.Berg"},
      {"Berg, Jan", kNameSurnameInitial, kNameAsWritten, "Berg,J"},
      {"Amberley, X", kNameSurnameGiven, kNameAsWritten, "Amberley"},
      {"Berg, X", kNameSurnameGiven, kNameAsWritten, "Berg,X"},
      {"  Berg, Jan.. ", kNameSurnameGiven, kNameAsWritten, "Berg,Jan"},
      {"Berg, \"Bear\"", kNameSurnameGiven, kNameAsWritten, "Berg,'Bear'"},
      {"de Berg, Jan", kNameSurnameGiven, kNameAsWritten, "de Berg, Jan"},
      {"Nunn.", kNameSurnameGiven, kNameAsWritten, "Nunn"},
      {"Nunn", kNameSurnameGiven, kNameSurnameFirst, "Nunn"},
      {"Say \"hi\"", kNameSurnameGiven, kNameAsWritten, "Say 'hi'"},
      {"", kNameSurnameGiven, kNameSurnameFirst, ""},
      {" . ", kNameSurnameGiven, kNameSurnameFirst, ""},
  };
  // The message gives the rule because one input can appear under several: "Jan Berg" stays as it
  // is under kNameAsWritten and becomes "Berg,Jan" under kNameGivenFirst.
  for (const Case& c : cases) EXPECT_EQ(Converted(c.in, c.mode, c.rule), c.out) << c.in << " rule " << c.rule;
}

TEST(ConvertName, LowersCapitalsThatFollowCapitals) {
  EXPECT_EQ(Converted("NUNN", kNameSurnameGiven, kNameAsWritten, 1), "Nunn");
  EXPECT_EQ(Converted("NUNN, JOHN", kNameSurnameGiven, kNameAsWritten, 1), "Nunn,John");
  // The byte 0x83 must count as a capital for the M after it to be lowered.
  EXPECT_EQ(Converted("\x83MILE", kNameSurname, kNameAsWritten, 1), "\x83mile");  // Mac Roman E acute
  EXPECT_EQ(Converted("NUNN", kNameSurnameGiven, kNameAsWritten, 0), "NUNN");
}

}  // namespace
