/*
 * Checks the free functions for file names, folders, paths, streams, catalogue data and resources,
 * which return error codes, flags or null instead of raising. The name tests are tables of inputs
 * and results, with Pascal strings built by PStr and turned back by PText. The others work in a
 * TempFolder, whose ref serves as the parent for the specs they build, and compare the results
 * with what is on disk. Several steps depend on state left by the ones before, such as a renamed
 * file, an open stream or the current resource file, so their order matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/ResourceUtils.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

namespace {

TEST(FileNames, FileSuffix) {
  // The code is four characters, upper-cased. Three letters keep the dot ('.PGN'), four push it
  // out ('HTML'), and shorter suffixes are padded with spaces on the left (' .DB'). Longer
  // suffixes, suffixes with a space and names without a dot give 0.
  struct Case {
    const char* name;
    OSType code;
  } cases[] = {{"games.pgn", '.PGN'}, {"old.cbf", '.CBF'}, {"page.html", 'HTML'}, {"x.db", ' .DB'},
               {"x.vdb", '.VDB'},     {"long.abcdef", 0},   {"a. db", 0},          {"none", 0},
               {"ab", 0},             {"", 0},              {"end.", '   .'},      {".pgn", '.PGN'}};
  for (const Case& c : cases) EXPECT_EQ(FileSuffix(PStr(c.name)), c.code) << c.name;
}

// The two functions set different limits on what counts as a suffix. SetSuffix treats the seven
// letters of "toolong" as part of the stem and appends, while SplitName still cuts off ".1234567"
// and leaves only eight characters or more in the stem.
TEST(FileNames, SetSuffixAndSplitName) {
  struct SetCase {
    const char* name;
    const char* suffix;
    bool changed;
    const char* result;
  } sets[] = {{"games.txt", ".pgn", true, "games.pgn"},
              {"games.pgn", ".pgn", false, "games.pgn"},
              {"games", ".pgn", true, "games.pgn"},
              {"a.b.toolong", ".pgn", true, "a.b.toolong.pgn"}};
  for (const SetCase& c : sets) {
    Str255 name;
    // A Pascal string has a length byte in front, hence one byte more than the text.
    std::memcpy(name, PStr(c.name), std::strlen(c.name) + 1);
    EXPECT_EQ(bool(SetSuffix(name, c.suffix)), c.changed) << c.name;
    EXPECT_EQ(PText(name), c.result);
  }
  Str255 full;
  std::memcpy(full, PStr(std::string(255, 'x').c_str()), 256);
  // The name is already at the limit of 255, so the stem is cut to 251 characters to make room for
  // the 4 of ".pgn".
  EXPECT_TRUE(SetSuffix(full, ".pgn"));  // the stem gives way, the suffix stays whole
  EXPECT_EQ(full[0], 255);
  EXPECT_EQ(PText(full).substr(251), ".pgn");

  struct SplitCase {
    const char* name;
    const char* stem;
    const char* suffix;
  } splits[] = {{"old.cbf", "old", ".cbf"}, {"a.12345678", "a.12345678", ""}, {"a.1234567", "a", ".1234567"},
                {"plain", "plain", ""}};
  for (const SplitCase& c : splits) {
    char stem[256], suffix[256];
    SplitName(PStr(c.name), stem, suffix);
    EXPECT_STREQ(stem, c.stem) << c.name;
    EXPECT_STREQ(suffix, c.suffix) << c.name;
  }
}

TEST(FileUtils, RenameStemAndDelete) {
  TempFolder dir;
  WriteFileBytes(dir.Path("db.idm"), "");
  EXPECT_EQ(RenameStem(dir.ref.vRefNum, dir.ref.parID, "db", ".idm", "games"), noErr);
  EXPECT_TRUE(PathExists(dir.Path("games.idm")));
  // Stem and suffix come to 254 characters; the name is refused as bad, not reported as a missing
  // file.
  EXPECT_EQ(RenameStem(dir.ref.vRefNum, dir.ref.parID, std::string(250, 'x').c_str(), ".idm", "y"), bdNamErr);
  FSSpec spec = dir.Spec("games.idm");
  EXPECT_TRUE(FileExists(&spec));
  EXPECT_EQ(FSDelete(&spec), noErr);
  EXPECT_FALSE(FileExists(&spec));
  EXPECT_EQ(FSDelete(&spec), fnfErr);
}

TEST(FileUtils, CatalogueWalkAndFolders) {
  TempFolder dir;
  for (const char* n : {"b.pgn", "a.pgn"}) WriteFileBytes(dir.Path(n), "x");
  FSSpec folder = dir.ref;
  CInfoPBRec pb;
  std::vector<std::string> names;
  // Indexes from 1 walk the folder's entries, each call putting the entry's name into the spec,
  // until an error marks the end. Names come in alphabetical order although "b.pgn" was written
  // first.
  for (int16_t i = 1; FSCatInfo(&folder, i, &pb) == noErr; ++i) names.push_back(PText(folder.name));
  EXPECT_EQ(names, (std::vector<std::string>{"a.pgn", "b.pgn"}));
  // The walk leaves a name in the spec. It is emptied before index -1, which asks about the folder
  // itself.
  folder.name[0] = 0;
  EXPECT_EQ(FSCatInfo(&folder, -1, &pb), noErr);
  EXPECT_EQ(pb.ioDrDirID, dir.ref.parID);

  // Filled with ones so that the zeros below can only come from the failed call, which clears its
  // result.
  FSSpec out{1, 1, {}};
  EXPECT_EQ(GetFolderRef(PStr("Engines"), &dir.ref, true, false, &out), fnfErr);
  EXPECT_EQ(out.vRefNum, 0);
  EXPECT_EQ(out.parID, 0);
  // The fourth argument allows the folder to be created; with false a missing folder is an error,
  // as above.
  EXPECT_EQ(GetFolderRef(PStr("Engines"), &dir.ref, true, true, &out), noErr);
  EXPECT_TRUE(PathExists(dir.Path("Engines")));
  FSSpec again{};
  EXPECT_EQ(GetFolderRef(PStr("Engines"), &dir.ref, true, false, &again), noErr);
  EXPECT_EQ(again.parID, out.parID);
  symlink("Engines", dir.Path("Engines alias").c_str());
  EXPECT_EQ(GetFolderRef(PStr("Engines alias"), &dir.ref, true, false, &again), noErr);
  EXPECT_EQ(again.parID, out.parID);
  EXPECT_EQ(GetFolderRef(PStr("a.pgn"), &dir.ref, true, false, &again), dirNFErr);  // a file is no folder

  FSSpec holder;
  FSSpec inside{out.vRefNum, out.parID, {}};
  // Seven bytes are the length byte and the six letters of "engine".
  std::memcpy(inside.name, PStr("engine"), 7);
  // Goes one level up: the result names the folder that holds the file, with that folder's own
  // parent as parID.
  EXPECT_EQ(GetFolderSpec(&inside, &holder), noErr);
  EXPECT_EQ(PText(holder.name), "Engines");
  EXPECT_EQ(holder.parID, dir.ref.parID);
}

TEST(FileUtils, PosixPathsStayInsideTheirFolder) {
  TempFolder dir;
  char path[1024];
  FSSpec spec = dir.Spec("not yet.pgn");
  EXPECT_EQ(GetPosixPath(&spec, path, sizeof path), noErr);
  EXPECT_EQ(std::string(path), dir.Path("not yet.pgn"));
  FSSpec folderRef = dir.ref;
  EXPECT_EQ(GetPosixPath(&folderRef, path, sizeof path), noErr);
  // A reference to the folder itself gives its path with a slash at the end.
  EXPECT_EQ(std::string(path), dir.path + "/");
  FSSpec slash = dir.Spec("../../etc/passwd");  // '/' is part of the name: ':' on disk
  EXPECT_EQ(GetPosixPath(&slash, path, sizeof path), noErr);
  EXPECT_EQ(std::string(path), dir.Path("..:..:etc:passwd"));
  // "." and ".." would lead out of the entry's place, ':' already stands for '/' on disk, and a
  // leading "._" marks a sidecar file.
  for (const char* hostile : {"..", ".", "a:b", "._sidecar"}) {
    FSSpec bad = dir.Spec(hostile);
    EXPECT_EQ(GetPosixPath(&bad, path, sizeof path), bdNamErr) << hostile;
  }
  EXPECT_EQ(GetPosixPath(&spec, path, 10), pathTooLongErr);

  WriteFileBytes(dir.Path("here"), "text");
  FSSpec here = dir.Spec("here");
  FILE* f = fopen_spec(&here, "rb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(fopen_spec(&spec, "rb"), nullptr);  // only existing files
}

// Streams append, seek and read back; a hooked write fails as a full disk
// at the flush that carries it and writes nothing; the descriptor is at hand.
TEST(FileUtils, StreamsPassTheWriteHook) {
  TempFolder dir;
  WriteFileBytes(dir.Path("s"), "abc");
  FSSpec spec = dir.Spec("s");
  FILE* f = fopen_spec(&spec, "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
  EXPECT_EQ(std::ftell(f), 3);
  EXPECT_EQ(std::fwrite("def", 1, 3, f), 3u);
  EXPECT_EQ(std::fflush(f), 0);
  char got[8] = {};
  ASSERT_EQ(std::fseek(f, 1, SEEK_SET), 0);
  // Six bytes are in the file, so reading from offset 1 returns 5 although 8 are asked for.
  EXPECT_EQ(std::fread(got, 1, 8, f), 5u);
  EXPECT_STREQ(got, "bcdef");
  TBFailWrites(0, 1);
  // C requires a seek between reading and writing on the same update stream.
  ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
  std::fwrite("ghi", 1, 3, f);
  // Cleared so that the value checked below can only come from the flush.
  errno = 0;
  EXPECT_NE(std::fflush(f), 0);
  EXPECT_EQ(errno, ENOSPC);
  TBFailWrites(-1, 0);
  // Drops the stream's error flag after the failed flush. The file still holds "abcdef" and is cut
  // to 5 bytes; since the hook is off again, a leftover "ghi" would show up at fclose.
  std::clearerr(f);
  EXPECT_EQ(ftruncate(fileno(f), 5), 0);
  std::fclose(f);
  EXPECT_EQ(ReadFileBytes(dir.Path("s")), "abcde");
  f = fopen_spec(&spec, "a");
  ASSERT_NE(f, nullptr);
  std::fputs("!", f);
  std::fclose(f);
  EXPECT_EQ(ReadFileBytes(dir.Path("s")), "abcde!");
}

TEST(FileUtils, FileLocationAndTransferCatInfo) {
  TempFolder dir;
  FSSpec from = dir.Spec("from"), to = dir.Spec("to");
  FSpCreate(&from, 'VyBd', 'BOOK', 0);
  FSpCreate(&to, 'MSIE', 'TEXT', 0);
  FInfo info;
  FSpGetFInfo(&from, &info);
  // The custom icon flag is carried over even when the type and creator are not.
  info.fdFlags = kHasCustomIcon;
  FSpSetFInfo(&from, &info);
  EXPECT_EQ(TransferCatInfo(&from, &to, false), noErr);
  FSpGetFInfo(&to, &info);
  EXPECT_EQ(info.fdType, OSType('TEXT'));  // without `all` the type and creator stay
  EXPECT_EQ(info.fdFlags, kHasCustomIcon);
  CInfoPBRec pb;
  ASSERT_EQ(FSCatInfo(&to, 0, &pb), noErr);
  // Kept to show that the target's modification date survives a transfer without `all`, while the
  // creation and backup dates are copied.
  const uint32_t ownModified = pb.ioFlMdDat;
  ASSERT_EQ(FSCatInfo(&from, 0, &pb), noErr);
  pb.ioFlCrDat = 3000000000u;
  pb.ioFlMdDat = 3100000000u;
  pb.ioFlBkDat = 3200000000u;
  // Reading the catalogue entry of a file puts the file's own number in this field, so the parent
  // folder must be set again before writing.
  pb.ioDirID = from.parID;
  ASSERT_EQ(PBSetCatInfoSync(&pb), noErr);
  EXPECT_EQ(TransferCatInfo(&from, &to, false), noErr);
  ASSERT_EQ(FSCatInfo(&to, 0, &pb), noErr);
  EXPECT_EQ(pb.ioFlCrDat, 3000000000u);
  EXPECT_EQ(pb.ioFlMdDat, ownModified);
  EXPECT_EQ(pb.ioFlBkDat, 3200000000u);
  EXPECT_EQ(TransferCatInfo(&from, &to, true), noErr);
  FSpGetFInfo(&to, &info);
  EXPECT_EQ(info.fdType, OSType('BOOK'));
  EXPECT_EQ(info.fdCreator, OSType('VyBd'));
  ASSERT_EQ(FSCatInfo(&to, 0, &pb), noErr);
  EXPECT_EQ(pb.ioFlMdDat, 3100000000u);

  int16_t ref;
  ASSERT_EQ(FSpOpenDF(&to, fsRdPerm, &ref), noErr);
  // The file is renamed while open, so the location has to be found from the reference number and
  // not from the name it was opened by.
  FSpRename(&to, PStr("moved"));
  FSSpec where;
  EXPECT_EQ(FSpGetFileLocation(ref, &where), noErr);
  EXPECT_EQ(PText(where.name), "moved");
  EXPECT_EQ(where.parID, dir.ref.parID);
  FSClose(ref);
}

TEST(ResourceUtils, AddOrReplaceKeepsNameAndAttributes) {
  TempFolder dir;
  FSSpec spec = dir.Spec("index.rsrc");
  int16_t ref = CreateAndOpenResFile(spec);
  Handle first = NewHandle(1);
  EXPECT_EQ(AddOrReplaceResource(first, 'DBAS', 0, PStr("Summary")), noErr);
  SetResAttrs(first, resPurgeable);
  UpdateResFile(ref);
  Handle second = NewHandle(2);
  // The replacement passes no name; the old resource's name and its purgeable attribute must move
  // to the new handle, with one resource remaining.
  EXPECT_EQ(AddOrReplaceResource(second, 'DBAS', 0, nullptr), noErr);
  Str255 name;
  GetResInfo(second, nullptr, nullptr, name);
  EXPECT_EQ(PText(name), "Summary");
  EXPECT_EQ(GetResAttrs(second) & resPurgeable, resPurgeable);
  EXPECT_EQ(Count1Resources('DBAS'), 1);
  EXPECT_EQ(AddOrReplaceResource(second, 'DBAS', 0, nullptr), noErr);  // the resource itself
  EXPECT_EQ(Count1Resources('DBAS'), 1);
  UpdateResFile(ref);

  Handle detached = Get1DetachedResource('DBAS', 0);
  ASSERT_NE(detached, nullptr);
  // A detached handle belongs to no resource file, so the caller owns it and disposes of it.
  EXPECT_EQ(HomeResFile(detached), -1);
  DisposeHandle(detached);
  Handle unloaded = Get1UnloadedResource('DBAS', 0);
  // The handle is empty because the data was not loaded, yet the size on disk is known: the 2
  // bytes of the second handle.
  EXPECT_EQ(GetHandleSize(unloaded), 0);
  EXPECT_EQ(GetResourceSizeOnDisk(unloaded), 2);
  EXPECT_EQ(Get1UnloadedResource('DBAS', 9), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
  EXPECT_EQ(AddOrReplaceResource(nullptr, 'DBAS', 0, nullptr), noErr);  // null removes
  EXPECT_EQ(Count1Resources('DBAS'), 0);
  EXPECT_EQ(AddOrReplaceResource(nullptr, 'DBAS', 0, nullptr), noErr);  // missing is no error
  CloseResFile(ref);
}

}  // namespace
