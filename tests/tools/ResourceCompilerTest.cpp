#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"
#include "tools/rescomp/ResTypes.h"

namespace {

std::string BE16(uint16_t v) { return {char(v >> 8), char(v)}; }

// What the Resource Manager reads from an image the compiler wrote.
std::string ReadBack(const std::vector<uint8_t>& image, ResType type, int16_t id, std::string* name = nullptr) {
  TempFolder dir;
  WriteFileBytes(dir.Path("out.rsrc"), std::string(image.begin(), image.end()));
  FSSpec spec = dir.Spec("out.rsrc");
  int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  EXPECT_GT(ref, 0) << ResError();
  Handle h = Get1Resource(type, id);
  std::string bytes = h ? HandleBytes(h) : "<missing>";
  if (h && name) {
    Str255 n;
    GetResInfo(h, nullptr, nullptr, n);
    *name = PText(n);
  }
  CloseResFile(ref);
  return bytes;
}

TEST(ResourceCompiler, StringListsReadBackByteForByte) {
  std::string source =
      "# comment\n"
      "resource 'STR#' 128 \"Caf\xC3\xA9\" {\n"
      "  \"one\"  # trailing comment\n"
      "  \"tab\\there \\\"quoted\\\" \\\\ \\x8E \xE2\x80\xA6\"\n"
      "  \"\"\n"
      "}\n"
      "resource 'STR#' -2 { }\n";
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(CompileSources({{"test.r", source}}, &image, &error)) << error;
  std::string name;
  std::string second = "tab\there \"quoted\" \\ \x8E \xC9";
  EXPECT_EQ(ReadBack(image, 'STR#', 128, &name),
            BE16(3) + "\x03one" + std::string(1, char(second.size())) + second + std::string(1, '\0'));
  EXPECT_EQ(name, "Caf\x8E");
  EXPECT_EQ(ReadBack(image, 'STR#', -2), BE16(0));
}

TEST(ResourceCompiler, ErrorsNameTheirLine) {
  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      {"resource 'STR#' 1 {\n  \"x\"\n", "a.r:3: a '{' is not closed"},
      {"\n\nresource 'MENU' 1 { }", "a.r:3: unknown resource type 'MENU'"},
      {"resource 'STR#' 40000 { }", "a.r:1: expected a resource ID"},
      {"resource 'STR' 1 { }", "a.r:1: a four-character code needs exactly four characters"},
      {"resource 'STR#' 1 {\n 12\n}", "a.r:2: a string list holds strings"},
      {"resource 'STR#' 1 { \"open", "a.r:1: the quoted text is not closed"},
      {"resource 'STR#' 1 { \"\xE4\xB8\xAD\" }", "a.r:1: a character that Mac Roman cannot show"},
      {"resource 'STR#' 1 { \"\\q\" }", "a.r:1: unknown escape \\q"},
      {"resources 'STR#' 1 { }", "a.r:1: expected 'resource'"},
      {"resource 'STR#' 1 { }\nresource 'STR#' 1 { }", "a.r:2: 'STR#' 1 is defined twice (first at a.r:1)"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(CompileSources({{"a.r", c.source}}, &image, &error)) << c.source;
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.source;
  }
  std::vector<uint8_t> image;
  std::string error;
  std::string tooLong = "resource 'STR#' 1 { \"" + std::string(256, 'x') + "\" }";
  EXPECT_FALSE(CompileSources({{"a.r", tooLong}}, &image, &error));
}

// The build compiled the sources under resources/ into the application's
// resource file; the Resource Manager reads it.
TEST(ResourceCompiler, ApplicationResourcesOpen) {
  FSSpec spec;
  ASSERT_EQ(FSPathMakeFSSpec(VYX_APP_RESOURCES, &spec), noErr);
  int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0) << ResError();
  EXPECT_GE(Count1Resources('STR#'), 3);
  Str255 s;
  GetIndString(s, 137, 2);
  EXPECT_EQ(PText(s), "The operation could not be completed (error ^0).");
  CloseResFile(ref);
}

}  // namespace
