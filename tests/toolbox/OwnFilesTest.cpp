// Files that the program keeps for itself (index parts, sidecars, the
// directory registry) are never reached through a symbolic link someone put
// in their place: opening refuses the link, making the file replaces it,
// and the link's target stays as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "toolbox/files/DirectoryRegistry.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr const char* kVictimText = "the user's own file";

// A scratch folder with a victim file and a link "part" to it.
struct LinkedPart : TempFolder {
  std::string victim = Path("victim");
  FSSpec part = Spec("part");

  LinkedPart() {
    WriteFileBytes(victim, kVictimText);
    EXPECT_EQ(symlink(victim.c_str(), Path("part").c_str()), 0);
  }
  bool VictimUntouched() const { return ReadFileBytes(victim) == kVictimText; }
  bool PartIsAFile() const {
    struct stat st;
    return lstat((path + "/part").c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
};

TEST(OwnFiles, OpeningRefusesALinkOrSpecialFile) {
  LinkedPart dir;
  int16_t ref = 0;
  for (int8_t permission : {fsRdPerm, fsRdWrPerm, fsCurPerm})
    EXPECT_EQ(FSpOpenDF(&dir.part, int8_t(permission | fsOwnFilePerm), &ref), notAFileErr) << int(permission);
  int fd = -1;
  EXPECT_EQ(TBOpenOwnFile(dir.Path("part"), O_RDWR | O_TRUNC, &fd), notAFileErr);
  EXPECT_EQ(TBOpenStream(dir.Path("part").c_str(), "r+b", true), nullptr);
  EXPECT_EQ(FSpOpenResFile(&dir.part, int8_t(fsRdWrPerm | fsOwnFilePerm)), -1);
  EXPECT_EQ(ResError(), notAFileErr);
  // A FIFO in an own file's place is refused at once, not waited on.
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  const FSSpec fifo = dir.Spec("fifo");
  EXPECT_EQ(FSpOpenDF(&fifo, int8_t(fsRdPerm | fsOwnFilePerm), &ref), notAFileErr);
  EXPECT_TRUE(dir.VictimUntouched());

  // A file the user names may be an alias: it opens its target. A FIFO
  // the user names is refused at once too.
  ASSERT_EQ(FSpOpenDF(&dir.part, fsRdPerm, &ref), noErr);
  EXPECT_EQ(FSClose(ref), noErr);
  EXPECT_EQ(FSpOpenDF(&fifo, fsRdPerm, &ref), notAFileErr);
  EXPECT_EQ(TBOpenStream(dir.Path("fifo").c_str(), "rb"), nullptr);
  // A regular own file opens and takes its contents anew in its place.
  const FSSpec own = dir.Spec("own");
  ASSERT_EQ(FSpCreate(&own, 0, 0, 0), noErr);
  ASSERT_EQ(FSpOpenDF(&own, int8_t(fsRdWrPerm | fsOwnFilePerm), &ref), noErr);
  EXPECT_EQ(FSReplaceFork(ref, "new", 3), noErr);
  EXPECT_EQ(FSClose(ref), noErr);
  EXPECT_EQ(ReadFileBytes(dir.Path("own")), "new");
}

TEST(OwnFiles, MakingAnOwnFileReplacesTheLink) {
  LinkedPart dir;
  EXPECT_EQ(TBCreateOwnFile(&dir.part, 'VyBd', 'BINA'), noErr);
  EXPECT_TRUE(dir.PartIsAFile());
  EXPECT_TRUE(dir.VictimUntouched());
  EXPECT_EQ(TBCreateOwnFile(&dir.part, 'VyBd', 'BINA'), dupFNErr);  // a file of ours is kept
  // A whole-file write renames over the name: the link goes, never its target.
  ASSERT_EQ(unlink(dir.Path("part").c_str()), 0);
  ASSERT_EQ(symlink(dir.victim.c_str(), dir.Path("part").c_str()), 0);
  EXPECT_EQ(TBReplaceFile(dir.Path("part"), [](int fd) { return TBWriteAt(fd, "ours", 4, 0); }), noErr);
  EXPECT_TRUE(dir.PartIsAFile());
  EXPECT_TRUE(dir.VictimUntouched());
  struct stat st;
  ASSERT_EQ(stat(dir.Path("part").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // not the link's bits
}

// A sidecar that is a link (here to another file's sidecar) counts as a
// damaged one: never read or written through; a resource fork made anew
// replaces it.
TEST(OwnFiles, ASidecarThatIsALinkIsNeverWrittenThrough) {
  TempFolder dir;
  const FSSpec other = dir.Spec("other"), file = dir.Spec("game");
  ASSERT_EQ(FSpCreate(&other, 'VyBd', 'TEXT', 0), noErr);
  const std::string victim = dir.Path("._other"), before = ReadFileBytes(victim);
  ASSERT_EQ(FSpCreate(&file, 0, 0, 0), noErr);
  ASSERT_EQ(symlink(victim.c_str(), dir.Path("._game").c_str()), 0);

  FInfo info{};
  EXPECT_EQ(FSpGetFInfo(&file, &info), ioErr);
  info.fdType = 'BOOK';
  EXPECT_EQ(FSpSetFInfo(&file, &info), ioErr);
  EXPECT_EQ(FSpOpenResFile(&file, fsRdWrPerm), -1);
  EXPECT_EQ(ReadFileBytes(victim), before);

  FSpCreateResFile(&file, 'VyBd', 'TEXT', 0);
  ASSERT_EQ(ResError(), noErr);
  struct stat st;
  ASSERT_EQ(lstat(dir.Path("._game").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  const int16_t ref = FSpOpenResFile(&file, fsRdWrPerm);
  ASSERT_NE(ref, -1);
  AddResource(NewHandle(4), 'DATA', 128, nullptr);
  CloseResFile(ref);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(ReadFileBytes(victim), before);
}

// Not even when its target is an empty file, which a registry could start.
TEST(OwnFiles, ARegistryThatIsALinkIsNotUsed) {
  LinkedPart dir;
  WriteFileBytes(dir.victim, "");
  TBSetDirectoryRegistry(dir.Path("part"));
  FSSpec victim;  // names the scratch folder anew, for this run only
  ASSERT_EQ(FSPathMakeFSSpec(dir.victim.c_str(), &victim), noErr);
  int32_t id = 0;
  EXPECT_EQ(DirCreate(victim.vRefNum, victim.parID, PStr("folder"), &id), noErr);
  EXPECT_GE(id, 16);
  EXPECT_EQ(ReadFileBytes(dir.victim), "");
  TBSetDirectoryRegistry("");
}

}  // namespace
