/*
 * Runs the Mac file calls on real scratch folders and checks the results twice: through the calls
 * themselves and by looking at the disk. A TempFolder gives the volume and directory ID for the
 * Mac side and Path for the same items on the Unix side. Type, creator and flags live in a sidecar
 * named "._" plus the file name, so many tests ask whether it was moved, replaced or deleted with
 * its file. The directory registry, the injected write failures and the environment are shared by
 * the whole process, and the tests that change them set them again before they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "toolbox/files/DirectoryRegistry.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Folders.h"
#include "toolbox/files/PosixIO.h"

namespace {

// ioDirID goes in as the parent's ID and comes back as the folder's own. The zeroed block leaves
// ioFDirIndex at 0, which selects lookup by name, and the copy gives the call a name it may write
// to.
int32_t FolderIDOf(const FSSpec& spec) {
  CInfoPBRec pb{};
  FSSpec copy = spec;
  pb.ioNamePtr = copy.name;
  pb.ioVRefNum = copy.vRefNum;
  pb.ioDirID = copy.parID;
  EXPECT_EQ(PBGetCatInfoSync(&pb), noErr);
  return pb.ioDirID;
}

TEST(Files, NamesAreMacRomanInsideAndUTF8OnDisk) {
  TempFolder dir;
  // A slash is an ordinary character in a Mac name and a colon is the separator; on disk it is the
  // other way round, so the two are exchanged.
  EXPECT_EQ(HCreate(dir.ref.vRefNum, dir.ref.parID, PStr("AC/DC"), 0, 0), noErr);
  EXPECT_TRUE(PathExists(dir.Path("AC:DC")));
  // 0x8E is an accented e in Mac Roman and becomes the two bytes C3 A9 in UTF-8.
  EXPECT_EQ(HCreate(dir.ref.vRefNum, dir.ref.parID, PStr("Caf\x8E"), 0, 0), noErr);
  EXPECT_TRUE(PathExists(dir.Path("Caf\xC3\xA9")));
  std::string long63(63, '\x8E');  // 63 Mac Roman bytes, 126 bytes on disk
  EXPECT_EQ(HCreate(dir.ref.vRefNum, dir.ref.parID, PStr(long63.c_str()), 0, 0), noErr);

  CInfoPBRec pb{};
  Str255 name;
  std::vector<std::string> names;
  for (int16_t i = 1;; ++i) {
    // The call answers in the same block, so the inputs are set again on every pass. The index
    // counts from 1, and an error ends the list.
    pb.ioNamePtr = name;
    pb.ioVRefNum = dir.ref.vRefNum;
    pb.ioDirID = dir.ref.parID;
    pb.ioFDirIndex = i;
    if (PBGetCatInfoSync(&pb) != noErr) break;
    names.push_back(PText(name));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"AC/DC", "Caf\x8E", long63}));

  // "._x" would be taken for the sidecar of "x", and a colon would be read as a separator.
  const char* bad[] = {".", "..", "._x", "a:b", "x\x01y"};
  for (const char* n : bad) {
    std::string name = n;
    // A zero byte cannot be written inside a C string literal here without ending the name early,
    // so it is put in afterwards. The Pascal length byte then carries the name past it.
    if (name == "x\x01y") name[1] = 0;
    unsigned char p[64] = {uint8_t(name.size())};
    std::memcpy(p + 1, name.data(), name.size());
    EXPECT_EQ(HCreate(dir.ref.vRefNum, dir.ref.parID, p, 0, 0), bdNamErr) << n;
  }
  std::string long64(64, 'a');
  // One byte over the limit of 63, which counts Mac Roman bytes and not the longer UTF-8 form
  // accepted above.
  unsigned char p64[65] = {64};
  std::memcpy(p64 + 1, long64.data(), 64);
  EXPECT_EQ(HCreate(dir.ref.vRefNum, dir.ref.parID, p64, 0, 0), bdNamErr);
}

TEST(Files, MakeFSSpec) {
  TempFolder dir;
  FSSpec spec;
  // The spec is filled in although the file is missing, so a caller can go on to create it.
  EXPECT_EQ(FSMakeFSSpec(dir.ref.vRefNum, dir.ref.parID, PStr("missing"), &spec), fnfErr);
  EXPECT_EQ(PText(spec.name), "missing");
  EXPECT_EQ(spec.parID, dir.ref.parID);
  EXPECT_EQ(FSMakeFSSpec(dir.ref.vRefNum, 0x7FFFFFF0, PStr("x"), &spec), dirNFErr);
  EXPECT_EQ(FSMakeFSSpec(5, dir.ref.parID, PStr("x"), &spec), nsvErr);
  // An empty name: the folder itself, named in its parent.
  ASSERT_EQ(FSMakeFSSpec(dir.ref.vRefNum, dir.ref.parID, PStr(""), &spec), noErr);
  EXPECT_EQ(PText(spec.name), dir.path.substr(dir.path.rfind('/') + 1));
  EXPECT_EQ(FolderIDOf(spec), dir.ref.parID);
  // The root is 2, its parent 1.
  ASSERT_EQ(FSMakeFSSpec(kTBVolumeRefNum, fsRtDirID, PStr(""), &spec), noErr);
  EXPECT_EQ(spec.parID, fsRtParID);
  FSRef ref;
  // Room enough for "/" but too little for a path inside the scratch folder, which the last check
  // uses to get pathTooLongErr.
  uint8_t path[16];
  ASSERT_EQ(FSpMakeFSRef(&spec, &ref), noErr);
  ASSERT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
  EXPECT_STREQ(reinterpret_cast<char*>(path), "/");
  FSSpec item = dir.Spec("x");
  HCreate(item.vRefNum, item.parID, item.name, 0, 0);
  ASSERT_EQ(FSpMakeFSRef(&item, &ref), noErr);
  EXPECT_EQ(FSRefMakePath(&ref, path, sizeof path), pathTooLongErr);
}

TEST(Files, DataForkReadWriteAndPositions) {
  TempFolder dir;
  FSSpec spec = dir.Spec("data");
  ASSERT_EQ(FSpCreate(&spec, 'VyBd', 'TEXT', 0), noErr);
  EXPECT_EQ(FSpCreate(&spec, 'VyBd', 'TEXT', 0), dupFNErr);
  int16_t ref, reader, second;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &ref), noErr);
  // One path may write at a time; a reader can be open beside it.
  EXPECT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &second), opWrErr);
  ASSERT_EQ(FSpOpenDF(&spec, fsRdPerm, &reader), noErr);
  int32_t count = 10;
  ASSERT_EQ(FSWrite(ref, &count, "0123456789"), noErr);
  count = 1;
  EXPECT_EQ(FSWrite(reader, &count, "x"), wrPermErr);
  int32_t eof, mark;
  EXPECT_EQ(GetEOF(ref, &eof), noErr);
  EXPECT_EQ(eof, 10);
  EXPECT_EQ(SetFPos(reader, fsFromStart, 4), noErr);
  char buffer[16] = {};
  count = 10;
  // A short read still delivers what there was and puts the real number in count, so eofErr does
  // not mean an empty buffer.
  EXPECT_EQ(FSRead(reader, &count, buffer), eofErr);  // six bytes were left
  EXPECT_EQ(count, 6);
  EXPECT_STREQ(buffer, "456789");
  // The end is at 10, so this lands on 7. Going back 8 from there would give -1, which is posErr.
  EXPECT_EQ(SetFPos(reader, fsFromLEOF, -3), noErr);
  EXPECT_EQ(GetFPos(reader, &mark), noErr);
  EXPECT_EQ(mark, 7);
  EXPECT_EQ(SetFPos(reader, fsFromMark, -8), posErr);
  // Past the end is an error too, but the mark still moves, as far as the end at 10.
  EXPECT_EQ(SetFPos(reader, fsFromStart, 11), eofErr);
  EXPECT_EQ(GetFPos(reader, &mark), noErr);
  EXPECT_EQ(mark, 10);
  EXPECT_EQ(SetEOF(ref, 3), noErr);
  EXPECT_EQ(ReadFileBytes(dir.Path("data")), "012");
  EXPECT_EQ(FSClose(reader), noErr);
  EXPECT_EQ(FSClose(ref), noErr);
  // Once closed, the reference number is no longer valid.
  EXPECT_EQ(FSClose(ref), rfNumErr);
}

TEST(Files, CatalogueWalkInOrderWithSidecarsHidden) {
  TempFolder dir;
  // Created out of order and in mixed case: the listing has to sort without regard to case, since
  // by byte value "folder" would follow "A" in the same way but a wrong sort would show in "A" and
  // "b".
  for (const char* n : {"b", "A", "c"}) HCreate(dir.ref.vRefNum, dir.ref.parID, PStr(n), 0, 0);
  FSSpec typed = dir.Spec("b");
  FInfo info{};
  info.fdType = 'TEXT';
  info.fdCreator = 'VyBd';
  // Setting the type is what creates the sidecar, which must then stay out of the listing.
  ASSERT_EQ(FSpSetFInfo(&typed, &info), noErr);
  ASSERT_TRUE(PathExists(dir.Path("._b")));
  int32_t sub;
  ASSERT_EQ(DirCreate(dir.ref.vRefNum, dir.ref.parID, PStr("folder"), &sub), noErr);
  WriteFileBytes(dir.Path("\xFF not UTF-8"), "");  // has no Mac name: not listed

  struct Row {
    std::string name;
    bool folder;
    OSType type;
  };
  std::vector<Row> rows;
  CInfoPBRec pb{};
  Str255 name;
  OSErr err;
  for (int16_t i = 1;; ++i) {
    pb.ioNamePtr = name;
    pb.ioVRefNum = dir.ref.vRefNum;
    pb.ioDirID = dir.ref.parID;
    pb.ioFDirIndex = i;
    if ((err = PBGetCatInfoSync(&pb)) != noErr) break;
    rows.push_back({PText(name), (pb.ioFlAttrib & kioFlAttribDirMask) != 0, pb.ioFlFndrInfo.fdType});
    if (rows.back().folder) {
      // For a folder the call replaces ioDirID with the folder's own ID. Without setting it again,
      // the next pass would list the subfolder.
      EXPECT_EQ(pb.ioDirID, sub);
    }
  }
  EXPECT_EQ(err, fnfErr);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, "A");
  EXPECT_EQ(rows[1].name, "b");
  EXPECT_EQ(rows[1].type, OSType('TEXT'));
  EXPECT_EQ(rows[2].name, "c");
  EXPECT_EQ(rows[3].name, "folder");
  EXPECT_TRUE(rows[3].folder);

  // ioDirID still holds the scratch folder from the last pass. The name is output only in this
  // form, and the count of 4 leaves out the sidecar and the unlistable file.
  pb.ioFDirIndex = -1;  // the folder itself
  ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
  EXPECT_EQ(pb.ioDrDirID, dir.ref.parID);
  EXPECT_EQ(pb.ioDrNmFls, 4);
  EXPECT_EQ(PText(name), dir.path.substr(dir.path.rfind('/') + 1));
}

TEST(Files, DirectoryIDsAreStableAcrossRunsAndMoves) {
  TempFolder dir;
  std::string registry = dir.Path("registry");
  TBSetDirectoryRegistry(registry);
  TempFolder again;  // registers the scratch folder in this registry
  int32_t a, b;
  ASSERT_EQ(DirCreate(again.ref.vRefNum, again.ref.parID, PStr("a"), &a), noErr);
  ASSERT_EQ(DirCreate(again.ref.vRefNum, again.ref.parID, PStr("b"), &b), noErr);
  // On a Mac volume the directory IDs below 16 are reserved for the system.
  EXPECT_GE(a, 16);
  EXPECT_NE(a, b);
  FSSpec aSpec = again.Spec("a"), bSpec = again.Spec("b");
  ASSERT_EQ(FSpCatMove(&aSpec, &bSpec), noErr);  // a moves into b, keeping its ID

  TBSetDirectoryRegistry(registry);  // as a new run
  FSSpec moved;
  // Only what the registry file kept is available now, so both the IDs and the move must have been
  // written to it.
  ASSERT_EQ(FSMakeFSSpec(kTBVolumeRefNum, b, PStr("a"), &moved), noErr);
  EXPECT_EQ(FolderIDOf(moved), a);
  ASSERT_EQ(FSMakeFSSpec(kTBVolumeRefNum, a, PStr(""), &moved), noErr);
  EXPECT_EQ(moved.parID, b);
  TBSetDirectoryRegistry("");
}

TEST(Files, RenameMoveAndDeleteCarryTheSidecar) {
  TempFolder dir;
  FSSpec spec = dir.Spec("game");
  ASSERT_EQ(FSpCreate(&spec, 'VyBd', 'TEXT', 0), noErr);
  HCreate(dir.ref.vRefNum, dir.ref.parID, PStr("other"), 0, 0);
  // Renaming onto an existing file is refused and does not replace it.
  EXPECT_EQ(FSpRename(&spec, PStr("other")), dupFNErr);
  ASSERT_EQ(FSpRename(&spec, PStr("renamed")), noErr);
  EXPECT_FALSE(PathExists(dir.Path("._game")));
  EXPECT_TRUE(PathExists(dir.Path("._renamed")));
  int32_t sub;
  ASSERT_EQ(DirCreate(dir.ref.vRefNum, dir.ref.parID, PStr("sub"), &sub), noErr);
  FSSpec renamed = dir.Spec("renamed"), folder = dir.Spec("sub");
  ASSERT_EQ(FSpCatMove(&renamed, &folder), noErr);
  EXPECT_TRUE(PathExists(dir.Path("sub/._renamed")));
  FSSpec inSub{kTBVolumeRefNum, sub, {}};
  // 8 bytes are the length byte and the seven letters.
  std::memcpy(inSub.name, PStr("renamed"), 8);
  FInfo info;
  ASSERT_EQ(FSpGetFInfo(&inSub, &info), noErr);
  EXPECT_EQ(info.fdType, OSType('TEXT'));

  int16_t ref;
  ASSERT_EQ(FSpOpenDF(&inSub, fsRdPerm, &ref), noErr);
  // An open file cannot be deleted, although the system underneath would allow it.
  EXPECT_EQ(FSpDelete(&inSub), fBsyErr);
  EXPECT_EQ(FSpDelete(&folder), fBsyErr);  // not empty
  FSClose(ref);
  ASSERT_EQ(FSpDelete(&inSub), noErr);
  EXPECT_FALSE(PathExists(dir.Path("sub/._renamed")));
  WriteFileBytes(dir.Path("sub/._gone"), "orphan");  // a sidecar whose file is gone
  // The orphaned sidecar does not count as contents and goes with the folder; otherwise a folder
  // that looks empty could not be deleted.
  EXPECT_EQ(FSpDelete(&folder), noErr);
  EXPECT_EQ(FSpDelete(&folder), fnfErr);
}

// The new file takes the old one's place with its own sidecar or none; a
// failing replacement changes nothing.
TEST(Files, ReplaceWithFileTakesTheSidecarAlong) {
  TempFolder dir;
  struct Case {
    bool newSidecar, oldSidecar, oldExists;
  };
  // The second case matters most: the new file has no sidecar, so the old one must go, or the new
  // contents would take on the type 'OLD '.
  for (Case c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, true},
                 Case{false, false, false}}) {
    FSSpec fresh = dir.Spec("fresh"), old = dir.Spec("old");
    WriteFileBytes(dir.Path("fresh"), "new");
    FInfo info{};
    info.fdType = 'NEW ';
    if (c.newSidecar) FSpSetFInfo(&fresh, &info);
    if (c.oldExists) WriteFileBytes(dir.Path("old"), "old contents");
    info.fdType = 'OLD ';
    // The same info record is used again with the other type, so the type read back tells whose
    // sidecar survived.
    if (c.oldSidecar) FSpSetFInfo(&old, &info);
    ASSERT_EQ(TBReplaceWithFile(&old, &fresh), noErr);
    EXPECT_EQ(ReadFileBytes(dir.Path("old")), "new");
    EXPECT_FALSE(PathExists(dir.Path("fresh")));
    EXPECT_FALSE(PathExists(dir.Path("._fresh")));
    EXPECT_EQ(PathExists(dir.Path("._old")), c.newSidecar) << c.newSidecar << c.oldSidecar;
    if (c.newSidecar) {
      ASSERT_EQ(FSpGetFInfo(&old, &info), noErr);
      EXPECT_EQ(info.fdType, OSType('NEW '));
    }
    // Clears the result away so that the next case starts with neither file nor sidecar.
    FSpDelete(&old);
  }
  FSSpec missing = dir.Spec("missing"), old = dir.Spec("old");
  WriteFileBytes(dir.Path("old"), "kept");
  EXPECT_EQ(TBReplaceWithFile(&old, &missing), fnfErr);
  // No directory has this ID, so the replacement fails on its destination, where the case before
  // failed on its source. In both, the existing files must keep their contents.
  FSSpec elsewhere{dir.ref.vRefNum, 999999, {}};
  std::memcpy(elsewhere.name, PStr("x"), 2);
  WriteFileBytes(dir.Path("fresh"), "new");
  FSSpec fresh = dir.Spec("fresh");
  EXPECT_NE(TBReplaceWithFile(&elsewhere, &fresh), noErr);
  EXPECT_EQ(ReadFileBytes(dir.Path("fresh")), "new");
  EXPECT_EQ(ReadFileBytes(dir.Path("old")), "kept");
}

TEST(Files, SymbolicLinksAreAliases) {
  TempFolder dir;
  FSSpec target = dir.Spec("target");
  FSpCreate(&target, 'VyBd', 'TEXT', 0);
  int32_t sub;
  DirCreate(dir.ref.vRefNum, dir.ref.parID, PStr("folder"), &sub);
  // One relative link, a link to a link, an absolute link to a folder and a link to nothing.
  ASSERT_EQ(symlink("target", dir.Path("alias").c_str()), 0);
  ASSERT_EQ(symlink("alias", dir.Path("chain").c_str()), 0);
  ASSERT_EQ(symlink(dir.Path("folder").c_str(), dir.Path("folder alias").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", dir.Path("dangling").c_str()), 0);

  struct Case {
    const char* name;
    OSErr err;
    bool folder;
    const char* resolved;
  } cases[] = {{"alias", noErr, false, "target"},
               {"chain", noErr, false, "target"},
               {"folder alias", noErr, true, "folder"},
               {"dangling", fnfErr, false, nullptr},
               {"target", noErr, false, "target"}};
  for (const Case& c : cases) {
    FSSpec spec = dir.Spec(c.name);
    Boolean isFolder = false, wasAliased = false;
    // On success spec is rewritten to name the final target: "chain" passes through "alias" and
    // ends at "target". After an error the other results are not looked at.
    ASSERT_EQ(ResolveAliasFile(&spec, true, &isFolder, &wasAliased), c.err) << c.name;
    if (c.err) continue;
    EXPECT_EQ(bool(isFolder), c.folder) << c.name;
    EXPECT_EQ(bool(wasAliased), std::string(c.name) != "target") << c.name;
    EXPECT_EQ(PText(spec.name), c.resolved);
    EXPECT_EQ(spec.parID, dir.ref.parID);
  }
  FInfo info;
  FSSpec alias = dir.Spec("folder alias");
  // File information is about the link itself and does not follow it, which is how a caller can
  // tell an alias from its target.
  ASSERT_EQ(FSpGetFInfo(&alias, &info), noErr);
  EXPECT_TRUE(info.fdFlags & kIsAlias);
  CInfoPBRec pb{};
  pb.ioNamePtr = alias.name;
  pb.ioVRefNum = alias.vRefNum;
  pb.ioDirID = alias.parID;
  ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
  EXPECT_EQ(pb.ioFlFndrInfo.fdType, kContainerFolderAliasType);
}

// A failure part-way through a replacement leaves the old contents and the
// sidecar whole, and no temporary file behind.
TEST(Files, ReplaceForkIsAllOrNothing) {
  TempFolder dir;
  FSSpec spec = dir.Spec("doc");
  FSpCreate(&spec, 'VyBd', 'TEXT', 0);
  WriteFileBytes(dir.Path("doc"), std::string(100, 'o'));
  std::string sidecar = ReadFileBytes(dir.Path("._doc"));
  int16_t ref, reader;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &ref), noErr);
  ASSERT_EQ(FSpOpenDF(&spec, fsRdPerm, &reader), noErr);
  // The failure is set for n = 0 and then n = 1, and the old contents must survive both.
  // TBFailWrites(-1, 0) ends it before the file is checked.
  for (int32_t n = 0; n < 2; ++n) {
    TBFailWrites(n, 1);
    EXPECT_EQ(FSReplaceFork(ref, "new", 3), dskFulErr);
    TBFailWrites(-1, 0);
    EXPECT_EQ(ReadFileBytes(dir.Path("doc")), std::string(100, 'o'));
  }
  ASSERT_EQ(FSReplaceFork(ref, "new", 3), noErr);
  EXPECT_EQ(ReadFileBytes(dir.Path("doc")), "new");
  EXPECT_EQ(ReadFileBytes(dir.Path("._doc")), sidecar);
  char buffer[4] = {};
  int32_t count = 3;
  // reader was opened before the replacement. If the new file were just renamed over the old one,
  // this path would go on reading the old contents.
  EXPECT_EQ(FSRead(reader, &count, buffer), noErr);  // the open path sees the new contents
  EXPECT_STREQ(buffer, "new");
  FSClose(ref);
  FSClose(reader);
  CInfoPBRec pb{};
  Str255 name;
  int items = 0;
  for (int16_t i = 1;; ++i, ++items) {
    pb.ioNamePtr = name;
    pb.ioVRefNum = dir.ref.vRefNum;
    pb.ioDirID = dir.ref.parID;
    pb.ioFDirIndex = i;
    if (PBGetCatInfoSync(&pb)) break;
  }
  // The document alone is listed; a temporary file left behind would make it two.
  EXPECT_EQ(items, 1);
}

TEST(Files, ErrnoBecomesMacCodes) {
  struct Case {
    // Several system errors share one Mac code: EACCES and EPERM both become permErr, ENOSPC and
    // EDQUOT both dskFulErr. EPIPE has no closer match and gives ioErr.
    int err;
    OSErr code;
  } cases[] = {{ENOENT, fnfErr}, {EEXIST, dupFNErr}, {EACCES, permErr}, {EPERM, permErr},
               {ENOSPC, dskFulErr}, {EDQUOT, dskFulErr}, {EROFS, wPrErr}, {ENOTEMPTY, fBsyErr},
               {ENAMETOOLONG, bdNamErr}, {EMFILE, tmfoErr}, {EPIPE, ioErr}, {0, noErr}};
  for (const Case& c : cases) EXPECT_EQ(OSErrFromErrno(c.err), c.code) << c.err;
}

TEST(Files, FindFolderUsesTheXDGFolders) {
  TempFolder dir;
  setenv("XDG_DATA_HOME", dir.Path("data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.Path("config").c_str(), 1);
  mkdir(dir.Path("config").c_str(), 0755);
  WriteFileBytes(dir.Path("config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"" + dir.Path("Schreibtisch") + "\"\n");
  // A value in the environment could be used in place of the file's entry, so it is removed to let
  // user-dirs.dirs decide.
  unsetenv("XDG_DESKTOP_DIR");
  int16_t vol;
  int32_t id;
  // The data folder has not been made yet, so without permission to create it the call fails and
  // sets the ID to 0. The first case below makes it.
  EXPECT_EQ(FindFolder(kUserDomain, kApplicationSupportFolderType, kDontCreateFolder, &vol, &id), fnfErr);
  EXPECT_EQ(id, 0);
  struct Case {
    int16_t domain;
    OSType type;
    std::string path;
  } cases[] = {{kUserDomain, kApplicationSupportFolderType, dir.Path("data")},
               {kOnSystemDisk, kPreferencesFolderType, dir.Path("config")},
               {kUserDomain, kDesktopFolderType, dir.Path("Schreibtisch")},
               {kLocalDomain, kApplicationSupportFolderType, "/usr/local/share"}};
  for (const Case& c : cases) {
    // The folder comes back as a volume and an ID, so it is turned into a path again to compare.
    // The last case needs /usr/local/share to exist or be creatable on the machine.
    ASSERT_EQ(FindFolder(c.domain, c.type, kCreateFolder, &vol, &id), noErr) << c.path;
    FSSpec folder;
    ASSERT_EQ(FSMakeFSSpec(vol, id, PStr(""), &folder), noErr);
    FSRef ref;
    uint8_t path[1024];
    ASSERT_EQ(FSpMakeFSRef(&folder, &ref), noErr);
    ASSERT_EQ(FSRefMakePath(&ref, path, sizeof path), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(path)), c.path);
  }
  // The scratch folder goes away with this test, so the variables must not keep pointing into it.
  // They get the usual defaults under HOME, which has to be set.
  setenv("XDG_DATA_HOME", (std::string(getenv("HOME")) + "/.local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (std::string(getenv("HOME")) + "/.config").c_str(), 1);
}

}  // namespace

// The scratch folder of a test whose name is longer than a file name may be.
TEST(Files, ScratchFolderOfATestWhoseNameIsLongerThanAFileNameMayBeHoldsFiles) {
  // The test's name has 65 characters and a Mac file name holds 63, so the folder cannot simply be
  // called after it and still be reached through a spec.
  TempFolder dir;
  FSSpec spec = dir.Spec("game.pgn");
  EXPECT_EQ(FSpCreate(&spec, FourCC("TEXT"), FourCC("BOOK"), 0), noErr);
  EXPECT_TRUE(PathExists(dir.Path("game.pgn")));
}
