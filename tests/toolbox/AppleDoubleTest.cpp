#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "ForkFixtures.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

namespace {

TEST(AppleDouble, WrittenSidecarHasTheExactLayout) {
  TempFolder dir;
  FSSpec spec = dir.Spec("notes");
  FSpCreateResFile(&spec, 'VyBd', 'TEXT', 0);
  ASSERT_EQ(ResError(), noErr);
  std::string empty = EmptyForkImage();
  EXPECT_EQ(ReadFileBytes(dir.Path("._notes")), SidecarImage("TEXT", "VyBd", &empty));
  EXPECT_EQ(ReadFileBytes(dir.Path("notes")), "");

  FSSpec plain = dir.Spec("plain");
  FSpCreate(&plain, 'VyBd', 'BOOK', 0);
  EXPECT_EQ(ReadFileBytes(dir.Path("._plain")), SidecarImage("BOOK", "VyBd", nullptr));
}

TEST(AppleDouble, HandBuiltSidecarReadsBack) {
  TempFolder dir;
  std::string fork = NoteForkImage();
  WriteFileBytes(dir.Path("game.pgn"), "[Event \"x\"]\n");
  WriteFileBytes(dir.Path("._game.pgn"), SidecarImage("TEXT", "VyBd", &fork));
  FSSpec spec = dir.Spec("game.pgn");
  FInfo info;
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  EXPECT_EQ(info.fdType, OSType('TEXT'));
  EXPECT_EQ(info.fdCreator, OSType('VyBd'));
  int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0) << ResError();
  Handle h = Get1Resource('TEXT', 128);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(HandleBytes(h), "hello");
  Str255 name;
  int16_t id;
  ResType type;
  GetResInfo(h, &id, &type, name);
  EXPECT_EQ(PText(name), "Note");
  EXPECT_EQ(GetResAttrs(h), resPurgeable);
  CloseResFile(ref);
}

// Rewriting keeps what a Mac wrote beyond the 32 bytes of Finder
// information and entries of other kinds, each in its place.
TEST(AppleDouble, RewriteKeepsForeignEntries) {
  TempFolder dir;
  std::string fork = NoteForkImage();
  // Entries: 9 at 62 (40 bytes: Finder information and 8 more), 4 (a
  // comment) at 102, 2 (the fork) at 104.
  std::string sidecar = BE32(0x00051607) + BE32(0x00020000) + std::string(16, '\0') + BE16(3) + BE32(9) +
                        BE32(62) + BE32(40) + BE32(4) + BE32(102) + BE32(2) + BE32(2) + BE32(104) +
                        BE32(uint32_t(fork.size())) + "TEXTVyBd" + std::string(24, '\0') + "ATTRmore" + "hi" + fork;
  WriteFileBytes(dir.Path("f"), "");
  WriteFileBytes(dir.Path("._f"), sidecar);
  FSSpec spec = dir.Spec("f");
  int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  Handle h = NewHandle(2);
  AddResource(h, 'DATA', 1, nullptr);
  CloseResFile(ref);
  ASSERT_EQ(ResError(), noErr);
  std::string written = ReadFileBytes(dir.Path("._f"));
  EXPECT_EQ(written.substr(0, 58), sidecar.substr(0, 58));     // all but the fork's length
  EXPECT_EQ(written.substr(62, 42), sidecar.substr(62, 42));    // Finder information and comment
  EXPECT_NE(written.substr(104), fork);
  ref = FSpOpenResFile(&spec, fsRdPerm);
  EXPECT_NE(Get1Resource('TEXT', 128), nullptr);
  EXPECT_NE(Get1Resource('DATA', 1), nullptr);
  CloseResFile(ref);
}

TEST(AppleDouble, DamagedSidecarsAreRefused) {
  std::string fork = NoteForkImage();
  std::string good = SidecarImage("TEXT", "VyBd", &fork);
  auto with = [&](size_t at, const std::string& bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  std::string cases[] = {
      good.substr(0, 10),                       // shorter than a header
      with(0, BE32(0x00051600)),                // AppleSingle, not AppleDouble
      with(4, BE32(0x00030000)),                // unknown version
      good.substr(0, 26 + 12),                  // the second descriptor is missing
      with(24, BE16(0xFFFF)),                   // more descriptors than the file holds
      with(38 + 8, BE32(uint32_t(fork.size() + 1))),  // the fork runs past the end
      with(38 + 4, BE32(0xFFFFFFF0)),           // an offset that wraps around
      with(26 + 4, BE32(4)),                    // Finder information inside the header
  };
  TempFolder dir;
  WriteFileBytes(dir.Path("f"), "");
  FSSpec spec = dir.Spec("f");
  for (const std::string& damaged : cases) {
    WriteFileBytes(dir.Path("._f"), damaged);
    EXPECT_EQ(FSpOpenResFile(&spec, fsRdPerm), -1);
    EXPECT_EQ(ResError(), ioErr);
    FInfo info;
    EXPECT_EQ(FSpGetFInfo(&spec, &info), ioErr);
  }
}

}  // namespace
