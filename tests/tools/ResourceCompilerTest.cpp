/*
 * Checks the resource compiler from source text to the bytes that the Resource Manager hands back.
 * Short sources are compiled and compared with bytes written out by hand, so a change in a
 * resource's layout shows at once. A table of faulty sources then pins down the messages and the
 * line each one names. The last two tests leave the small sources behind: one runs the compiler as
 * a program of its own and looks at the files it leaves, the other opens the resource file made by
 * the build.
 */
#include <gtest/gtest.h>

#include "CompiledResources.h"
#include "FileTestSupport.h"
#include "toolbox/files/Resources.h"
#include "toolbox/processes/Process.h"

namespace {

// High byte first, as resources store their integers. The string is built from two chars, not from
// a C string, so a zero byte is kept: BE16(3) is the two bytes 00 03.
std::string BE16(uint16_t v) { return {char(v >> 8), char(v)}; }

TEST(ResourceCompiler, StringsAndRawBytesReadBackByteForByte) {
  // The source is UTF-8 and the resources are Mac Roman. Escapes with a doubled backslash reach
  // the resource compiler, while those with a single one are bytes that the C++ compiler has
  // already put into the source.
  CompiledResources compiled(
      "# comment\n"
      "resource 'STR#' 128 \"Caf\xC3\xA9\" {\n"
      "  \"one\"  # trailing comment\n"
      "  \"tab\\there \\\"quoted\\\" \\\\ \\x8E \xE2\x80\xA6\"\n"
      "  \"\"\n"
      "}\n"
      "resource 'STR#' -2 { }\n"
      "resource 'STR ' 1000 { \"Engine\" }\n"
      "resource 'DATA' 128 { hex \"0001 FF\" \"a0\" }\n"
      "resource 'DATA' 129 { hex \"\" }\n");
  // The bytes C3 A9 in the resource's name become 8E, and E2 80 A6 here becomes C9. The escape
  // \x8E gives its byte directly.
  std::string second = "tab\there \"quoted\" \\ \x8E \xC9";
  // A list is its count, then each string behind a length byte. Here that is 00 03, then 3 and
  // "one", then 23 and the second string, then a lone 0 for the empty one.
  EXPECT_EQ(ResourceBytes('STR#', 128),
            BE16(3) + "\x03one" + std::string(1, char(second.size())) + second + std::string(1, '\0'));
  Handle h = Get1Resource('STR#', 128);
  ASSERT_NE(h, nullptr);
  Str255 name;
  GetResInfo(h, nullptr, nullptr, name);
  EXPECT_EQ(PText(name), "Caf\x8E");
  // IDs may be negative, and an empty list still has its count.
  EXPECT_EQ(ResourceBytes('STR#', -2), BE16(0));
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x
  // escape.
  EXPECT_EQ(ResourceBytes('STR ', 1000), "\x06" "Engine");
  // Blanks between hex digits are skipped and the two quoted parts are joined. The length 4 is
  // given because the first byte is zero, which would end a C string at once.
  EXPECT_EQ(ResourceBytes('DATA', 128), std::string("\x00\x01\xFF\xA0", 4));
  EXPECT_EQ(ResourceBytes('DATA', 129), "");
}

// A record given field by field: big-endian integers, texts in fields of
// their size, zeros elsewhere.
TEST(ResourceCompiler, RecordFieldsLandAtTheirOffsets) {
  CompiledResources compiled(
      "resource 'PREF' 128 {\n"
      "  size 40\n"
      "  short 0 2  short 2 -1  long 4 0x01020304\n"
      "  rect 8 {1, 2, 3, 4}  rgb 16 {0xF0F0, 0, 0xFFFF}\n"
      "  pstring 22 8 \"Ab\"  cstring 30 6 \"xyz\"\n"
      "}\n");
  // The fields fill bytes 0 to 35: two shorts, the long at 4, the rect at 8, the colour at 16,
  // then the two texts. The pstring at 22 has 8 bytes: the length 2, "Ab" and five zeros. The
  // cstring at 30 has 6: "xyz" and three zeros. No field covers bytes 36 to 39, which stay zero.
  // The length 40 keeps the zeros in the expected string.
  const std::string expected("\x00\x02\xFF\xFF\x01\x02\x03\x04"
                             "\x00\x01\x00\x02\x00\x03\x00\x04"
                             "\xF0\xF0\x00\x00\xFF\xFF"
                             "\x02" "Ab\x00\x00\x00\x00\x00"
                             "xyz\x00\x00\x00"
                             "\x00\x00\x00\x00",
                             40);
  EXPECT_EQ(ResourceBytes('PREF', 128), expected);
}

TEST(ResourceCompiler, ErrorsNameTheirLine) {
  // Several sources sit just past a limit. In a record of 4 bytes, a long at 2 would need bytes 2
  // to 5, and shorts at 0 and 1 would share byte 1. A reference constant may be written signed or
  // unsigned, so 0x100000000 is the first value too large for 32 bits.
  struct Case {
    const char* source;
    // The beginning of the message. Some entries stop early, such as the one ending in "(known:",
    // so that the rest of the wording is left open.
    const char* error;
  } cases[] = {
      // the language
      {"resource 'STR#' 1 {\n  \"x\"\n", "a.r:3: a '{' is not closed"},
      {"resource 'STR#' 40000 { }", "a.r:1: expected a resource ID"},
      {"resource 'STR' 1 { }", "a.r:1: a four-character code needs exactly four characters"},
      {"resource 'STR#' 1 { \"open", "a.r:1: the quoted text is not closed"},
      {"resource 'STR#' 1 { \"\xE4\xB8\xAD\" }", "a.r:1: a character that Mac Roman cannot show"},
      {"resource 'STR#' 1 { \"\\q\" }", "a.r:1: unknown escape \\q"},
      {"resources 'STR#' 1 { }", "a.r:1: expected 'resource'"},
      {"resource 'STR#' 1 { }\nresource 'STR#' 1 { }", "a.r:2: 'STR#' 1 is defined twice (first at a.r:1)"},
      {"resource 'STR#' 1 { ; }", "a.r:1: expected a value"},
      // strings and raw bytes
      {"resource 'STR#' 1 {\n 12\n}", "a.r:2: expected a string of the list (a string)"},
      {"resource 'STR ' 1 { \"a\"\n \"b\" }", "a.r:2: unexpected value after the last field"},
      {"resource 'STR ' 1 { }", "a.r:1: expected the string (a string)"},
      {"\n\nresource 'ABCD' 1 { \"x\" }", "a.r:3: expected hex \"...\""},
      {"resource 'ABCD' 1 { hex \"0A1\" }", "a.r:1: the bytes in hex are pairs of hex digits"},
      {"resource 'ABCD' 1 { hex \"0G\" }", "a.r:1: the bytes in hex are pairs of hex digits"},
      // records
      {"resource 'PREF' 1 { short 0 1 }", "a.r:1: expected size N"},
      {"resource 'PREF' 1 { size 4 long 2 1 }", "a.r:1: the field runs past the record's end"},
      {"resource 'PREF' 1 { size 4 short 0 1 short 1 2 }", "a.r:1: the field overlaps another"},
      {"resource 'PREF' 1 { size 4 pstring 0 3 \"long\" }", "a.r:1: the text"},
      // menus
      {"resource 'MENU' 1 { \"File\" { \"\" } }", "a.r:1: an item's text cannot be empty"},
      {"resource 'MENU' 1 { \"File\" { {\"Quit\" \"QQ\"} } }", "a.r:1: the Command key holds at most 1 character"},
      {"resource 'MENU' 1 { \"File\" { {\"Quit\" \"Q\" boxMark} } }", "a.r:1: the mark cannot be 'boxMark' (known:"},
      {"resource 'MENU' 1 { \"File\" { {\"Quit\" \"Q\" noMark {bold wide}} } }", "a.r:1: the style cannot be 'wide'"},
      {"resource 'MENU' 1 { \"File\" { {\"Quit\" \"Q\" 256} } }", "a.r:1: the mark must be from 0 to 255"},
      {"resource 'MENU' 1 { \"File\" { {\"Quit\" disabled 1} } }", "a.r:1: unexpected value after the last field"},
      {"resource 'MENU' 1 { \"File\" }", "a.r:1: expected the menu's items (a { list })"},
      {"resource 'MBAR' 1 { 128 \"File\" }", "a.r:1: expected a menu ID (a number)"},
      // windows, dialogs and controls
      {"resource 'WIND' 1 {\n {0, 0, 10}\n}", "a.r:2: expected a side of a rectangle (a number)"},
      {"resource 'WIND' 1 { {0, 0, 10, 40000} }", "a.r:1: a side of a rectangle must be from -32768 to 32767"},
      {"resource 'WIND' 1 { {10, 0, 0, 10} }", "a.r:1: the bounds must have bottom >= top and right >= left"},
      {"resource 'WIND' 1 { {0, 0, 9, 9} roundProc }", "a.r:1: the window definition cannot be 'roundProc'"},
      {"resource 'WIND' 1 { {0, 0, 9, 9} 4 shown }", "a.r:1: expected visible or invisible"},
      {"resource 'WIND' 1 { {0, 0, 9, 9} 4 visible goAway 0x100000000 \"\" }",
       "a.r:1: the reference constant must be from -2147483648 to 4294967295"},
      {"resource 'WIND' 1 {\n {0, 0, 9, 9} 4 visible goAway 0\n}", "a.r:2: expected the title (a string)"},
      {"resource 'DLOG' 1 { {0, 0, 9, 9} 4 visible goAway 0 \"Title\" }",
       "a.r:1: expected the item list's ID (a number)"},
      {"resource 'CNTL' 1 { {0, 0, 9, 9} 0 visible 1 0 dialProc 0 \"x\" }",
       "a.r:1: the control definition cannot be 'dialProc'"},
      {"resource 'ALRT' 1 { {0, 0, 9, 9} 1 { {shown} {shown} {shown} } }", "a.r:1: expected a stage"},
      {"resource 'ALRT' 1 { {0, 0, 9, 9} 1 { {shown} {shown} {shown} {4} } }",
       "a.r:1: the number of beeps must be from 0 to 3"},
      {"resource 'DITL' 1 { { slider {0, 0, 9, 9} \"x\" } }", "a.r:1: the item kind cannot be 'slider'"},
      {"resource 'DITL' 1 { { icon {0, 0, 9, 9} \"x\" } }", "a.r:1: expected the item's resource ID (a number)"},
      {"resource 'DITL' 1 { { userItem {0, 0, 9, 9} \"x\" } }", "a.r:1: unexpected value after the last field"},
      {"resource 'DITL' 1 { button {0, 0, 9, 9} \"OK\" }", "a.r:1: expected an item"},
      {"resource 'DIFM' 1 { { 1 4 12 0 0 } }", "a.r:1: expected the font (a string)"},
      {"resource 'DIFM' 1 { { -1 \"\" 12 0 0 } }", "a.r:1: the item number must be from 0 to 32767"},
  };
  // Cuts the message to the length of the expected beginning. A shorter or empty message is
  // compared as it is and fails.
  for (const Case& c : cases) EXPECT_EQ(CompileError(c.source).substr(0, std::string(c.error).size()), c.error) << c.source;
  // A length byte reaches 255, so 256 characters is the shortest text that must be refused. Here
  // the whole message is compared.
  std::string tooLong = "resource 'STR#' 1 { \"" + std::string(256, 'x') + "\" }";
  EXPECT_EQ(CompileError(tooLong), "a.r:1: a string of the list holds at most 255 characters");
}

// The program writes its output whole or not at all.
TEST(ResourceCompiler, ProgramLeavesNoPartialOutput) {
  TempFolder dir;
  const std::string good = dir.Path("good.r"), bad = dir.Path("bad.r"), out = dir.Path("out.rsrc");
  const std::string log = dir.Path("log.txt");
  WriteFileBytes(good, "resource 'STR ' 1 { \"one\" }\n");
  WriteFileBytes(bad, "resource 'STR ' 2 {\n  1\n}\n");
  // Error output goes into the same log as normal output, so the messages can be read back from
  // one file.
  const ChildIO toLog{.outputPath = log, .errorsToOutput = true};
  // The faulty source comes second, so a good one has already been given when the fault turns up.
  // Even so, no output file may appear.
  EXPECT_EQ(RunProgram(VYX_RESCOMP, {"-o", out, good, bad}, toLog), 1);
  EXPECT_EQ(ReadFileBytes(log), bad + ":2: expected the string (a string)\n");
  EXPECT_FALSE(PathExists(out));

  // The rest of the test compares against this output, so it stops here if the run fails.
  ASSERT_EQ(RunProgram(VYX_RESCOMP, {"-o", out, good}, toLog), 0) << ReadFileBytes(log);
  const std::string written = ReadFileBytes(out);
  // Makes sure the output really holds the string, length byte included, before its bytes serve as
  // the reference for the failing run below.
  EXPECT_NE(written.find("\x03one"), std::string::npos);
  EXPECT_EQ(RunProgram(VYX_RESCOMP, {"-o", out, bad}, toLog), 1);
  EXPECT_EQ(ReadFileBytes(out), written) << "an earlier output stays whole";
}

// The build compiled the sources under resources/ into the application's
// resource file; the Resource Manager reads it.
TEST(ResourceCompiler, ApplicationResourcesOpen) {
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec(VYX_APP_RESOURCES, &spec), noErr);
  // The file just opened becomes the current one, which is where Count1Resources looks.
  int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0) << ResError();
  EXPECT_GE(Count1Resources('STR#'), 3);
  Str255 s;
  GetIndString(s, 137, 2);
  // The ^0 is stored as it stands. It is a ParamText placeholder, replaced only when an alert or
  // dialog shows the text.
  EXPECT_EQ(PText(s), "The operation could not be completed (error ^0).");
  CloseResFile(ref);
}

}  // namespace
