#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Read as a fork or as Finder information, a damaged sidecar is refused;
// the catalogue still lists the file, without a fork, and a new resource
// fork replaces the damaged sidecar.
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
    CInfoPBRec pb{};
    pb.ioNamePtr = spec.name;
    pb.ioVRefNum = spec.vRefNum;
    pb.ioDirID = spec.parID;
    EXPECT_EQ(PBGetCatInfoSync(&pb), noErr);
    EXPECT_EQ(pb.ioFlRLgLen, 0);
    HCreateResFile(spec.vRefNum, spec.parID, spec.name);
    EXPECT_EQ(ResError(), noErr);
    const int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
    EXPECT_NE(ref, -1);
    EXPECT_EQ(Count1Types(), 0);
    CloseResFile(ref);
  }
}

// A sidecar whose Finder information entry is empty reads as no Finder
// information; setting some keeps the resource fork.
TEST(AppleDouble, EmptyFinderInfoEntry) {
  TempFolder dir;
  std::string fork = NoteForkImage();
  std::string sidecar = BE32(0x00051607) + BE32(0x00020000) + std::string(16, '\0') + BE16(2) + BE32(9) +
                        BE32(50) + BE32(0) + BE32(2) + BE32(50) + BE32(uint32_t(fork.size())) + fork;
  WriteFileBytes(dir.Path("f"), "");
  WriteFileBytes(dir.Path("._f"), sidecar);
  FSSpec spec = dir.Spec("f");
  FInfo info;
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  EXPECT_EQ(info.fdType, 0u);
  EXPECT_EQ(info.fdCreator, 0u);
  info.fdType = 'TEXT';
  info.fdCreator = 'VyBd';
  ASSERT_EQ(FSpSetFInfo(&spec, &info), noErr);
  EXPECT_EQ(ReadFileBytes(dir.Path("._f")), SidecarImage("TEXT", "VyBd", &fork));
}

constexpr uint32_t kMac2000 = 3029529600;  // 2000-01-01 00:00 UTC in seconds since 1904

// Entry 8 of a sidecar, or "" when there is none.
std::string DatesEntry(const std::string& sidecar) {
  auto be32 = [&](size_t at) {
    return uint32_t(uint8_t(sidecar[at])) << 24 | uint32_t(uint8_t(sidecar[at + 1])) << 16 |
           uint32_t(uint8_t(sidecar[at + 2])) << 8 | uint32_t(uint8_t(sidecar[at + 3]));
  };
  uint16_t count = uint16_t(uint8_t(sidecar[24]) << 8 | uint8_t(sidecar[25]));
  for (size_t d = 26; d < 26 + 12u * count; d += 12)
    if (be32(d) == 8) return sidecar.substr(be32(d + 4), be32(d + 8));
  return "";
}

CInfoPBRec CatInfo(const FSSpec& spec) {
  CInfoPBRec pb{};
  pb.ioNamePtr = const_cast<unsigned char*>(spec.name);
  pb.ioVRefNum = spec.vRefNum;
  pb.ioDirID = spec.parID;
  EXPECT_EQ(PBGetCatInfoSync(&pb), noErr);
  return pb;
}

OSErr SetCatInfo(const FSSpec& spec, CInfoPBRec pb) {
  pb.ioDirID = spec.parID;  // a file's record gives its own number there
  return PBSetCatInfoSync(&pb);
}

// Creation and backup dates set through the catalogue go to the sidecar's
// entry 8 (seconds from 2000) and come back; the modification date goes to
// the file system; the resource fork and Finder information stay.
TEST(AppleDouble, CatalogueDatesRoundTrip) {
  TempFolder dir;
  std::string fork = NoteForkImage();
  WriteFileBytes(dir.Path("f"), "data");
  WriteFileBytes(dir.Path("._f"), SidecarImage("TEXT", "VyBd", &fork));
  FSSpec spec = dir.Spec("f");
  struct Dates {
    uint32_t created, modified, backedUp;
    std::string entry;
  } cases[] = {
      {kMac2000 + 100, kMac2000 + 5000, kMac2000 + 7, BE32(100) + BE32(5000) + BE32(7) + BE32(0x80000000)},
      {kMac2000 - 86400, kMac2000 + 1, 0, BE32(uint32_t(-86400)) + BE32(1) + BE32(0x80000000) + BE32(0x80000000)},
  };
  for (const Dates& d : cases) {
    CInfoPBRec pb = CatInfo(spec);
    pb.ioFlCrDat = d.created;
    pb.ioFlMdDat = d.modified;
    pb.ioFlBkDat = d.backedUp;
    ASSERT_EQ(SetCatInfo(spec, pb), noErr);
    pb = CatInfo(spec);
    EXPECT_EQ(pb.ioFlCrDat, d.created);
    EXPECT_EQ(pb.ioFlMdDat, d.modified);
    EXPECT_EQ(pb.ioFlBkDat, d.backedUp);
    EXPECT_EQ(pb.ioFlFndrInfo.fdType, OSType('TEXT'));
    EXPECT_EQ(pb.ioFlFndrInfo.fdCreator, OSType('VyBd'));
    EXPECT_EQ(DatesEntry(ReadFileBytes(dir.Path("._f"))), d.entry);
    struct stat st;
    ASSERT_EQ(stat(dir.Path("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, int64_t(d.modified) - 2082844800);
  }
  EXPECT_EQ(ReadFileBytes(dir.Path("f")), "data");
  int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0) << ResError();
  EXPECT_EQ(HandleBytes(Get1Resource('TEXT', 128)), "hello");
  CloseResFile(ref);
}

// A sidecar written elsewhere with entry 8 gives its dates; a file without
// a sidecar reports its file-system dates, and setting them back unchanged
// makes no sidecar.
TEST(AppleDouble, DatesFromSidecarOrFileSystem) {
  TempFolder dir;
  std::string sidecar = BE32(0x00051607) + BE32(0x00020000) + std::string(16, '\0') + BE16(2) + BE32(8) +
                        BE32(50) + BE32(16) + BE32(9) + BE32(66) + BE32(32) + BE32(0) + BE32(60) +
                        BE32(0x80000000) + BE32(0x80000000) + "TEXTVyBd" + std::string(24, '\0');
  WriteFileBytes(dir.Path("mac"), "");
  WriteFileBytes(dir.Path("._mac"), sidecar);
  CInfoPBRec pb = CatInfo(dir.Spec("mac"));
  EXPECT_EQ(pb.ioFlCrDat, kMac2000);
  EXPECT_EQ(pb.ioFlBkDat, 0u);
  EXPECT_EQ(pb.ioFlFndrInfo.fdType, OSType('TEXT'));

  WriteFileBytes(dir.Path("plain"), "x");
  FSSpec plain = dir.Spec("plain");
  pb = CatInfo(plain);
  struct stat st;
  ASSERT_EQ(stat(dir.Path("plain").c_str(), &st), 0);
  EXPECT_GE(pb.ioFlCrDat, uint32_t(st.st_mtim.tv_sec + 2082844800 - 5));
  EXPECT_LE(pb.ioFlCrDat, uint32_t(st.st_mtim.tv_sec + 2082844800));
  EXPECT_EQ(pb.ioFlBkDat, 0u);
  ASSERT_EQ(SetCatInfo(plain, pb), noErr);
  EXPECT_FALSE(PathExists(dir.Path("._plain")));
}

}  // namespace
