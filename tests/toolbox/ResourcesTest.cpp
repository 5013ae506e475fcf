/*
 * Writes resource files into a temporary folder, opens them again and checks contents, handles and
 * error codes, first with valid files and then with damaged ones. Names ending in .rsrc keep the
 * resources in the data fork, while other names keep them in a sidecar file whose name starts with
 * "._". The current file, the load switch and ResError are shared state, so ResError is read right
 * after the call it belongs to. Data reaches the disk on UpdateResFile or CloseResFile, except for
 * partial writes, which go there directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "FileTestSupport.h"
#include "ForkFixtures.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

namespace {

// Takes a std::string so that zero bytes inside the data survive. The new handle is the caller's
// until AddResource accepts it; from then on it belongs to the resource file.
Handle HandleOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

Handle Unloaded(ResType type, int16_t id) {
  // The switch is global, so it is turned on again at once; otherwise every later lookup would
  // also return handles without data.
  SetResLoad(false);
  Handle h = Get1Resource(type, id);
  SetResLoad(true);
  return h;
}

// A resource file with the given resources, closed again.
void MakeResFile(const FSSpec& spec, std::initializer_list<std::pair<int16_t, std::string>> strings) {
  // A failed ASSERT leaves only this helper, not the test that called it.
  FSpCreateResFile(&spec, 'VyBd', 'rsrc', 0);
  ASSERT_EQ(ResError(), noErr);
  int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  for (const auto& [id, text] : strings) AddResource(HandleOf(text), 'STR ', id, nullptr);
  // Closing writes the added resources out, so no separate update is needed here.
  CloseResFile(ref);
  ASSERT_EQ(ResError(), noErr);
}

TEST(Resources, AddUpdateAndReadBack) {
  TempFolder dir;
  FSSpec spec = dir.Spec("Prefs");
  FSpCreateResFile(&spec, 'VyBd', 'pref', 0);
  ASSERT_EQ(ResError(), noErr);
  int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  EXPECT_EQ(CurResFile(), ref);
  Handle prefs = HandleOf("record");
  AddResource(prefs, 'PREF', 128, PStr("Default"));
  ASSERT_EQ(ResError(), noErr);
  EXPECT_EQ(HomeResFile(prefs), ref);
  EXPECT_TRUE(HGetState(prefs) & kHandleResourceBit);
  // The refusal must leave the handle as resource 128; the lookup of 129 after reopening shows
  // that no second entry was written.
  AddResource(prefs, 'PREF', 129, nullptr);  // already a resource
  EXPECT_EQ(ResError(), addResFailed);
  UpdateResFile(ref);
  ASSERT_EQ(ResError(), noErr);
  CloseResFile(ref);
  EXPECT_EQ(CurResFile(), 0);

  // Opening the file again makes sure the bytes and the name come from disk and not from the
  // handle used above.
  ref = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(ref, 0);
  Handle h = Get1Resource('PREF', 128);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(HandleBytes(h), "record");
  Str255 name;
  GetResInfo(h, nullptr, nullptr, name);
  EXPECT_EQ(PText(name), "Default");
  EXPECT_EQ(Get1Resource('PREF', 129), nullptr);
  EXPECT_EQ(ResError(), resNotFound);
  ChangedResource(h);
  EXPECT_EQ(ResError(), wrPermErr);  // opened read-only
  CloseResFile(ref);
}

TEST(Resources, SearchFollowsTheChain) {
  TempFolder dir;
  FSSpec older = dir.Spec("older.rsrc"), newer = dir.Spec("newer.rsrc");
  MakeResFile(older, {{1, "older 1"}, {2, "older 2"}});
  MakeResFile(newer, {{1, "newer 1"}});
  // The fork begins with the offset of its data area, 256.
  EXPECT_EQ(ReadFileBytes(dir.Path("newer.rsrc")).substr(0, 4), BE32(256));  // a data-fork resource file
  EXPECT_EQ(ReadFileBytes(dir.Path("._newer.rsrc")), SidecarImage("rsrc", "VyBd", nullptr));  // no fork there
  // The order of opening sets the search order: the file opened last is current and is searched
  // first, so b hides a's resource 1.
  int16_t a = FSpOpenResFile(&older, fsRdPerm), b = FSpOpenResFile(&newer, fsRdPerm);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(HandleBytes(GetResource('STR ', 1)), "newer 1");
  EXPECT_EQ(HandleBytes(GetResource('STR ', 2)), "older 2");
  EXPECT_EQ(Get1Resource('STR ', 2), nullptr);
  // The search starts at the current file and goes on to those opened earlier, so the newer file
  // is now passed over.
  UseResFile(a);
  EXPECT_EQ(HandleBytes(GetResource('STR ', 1)), "older 1");
  UseResFile(b);
  // Closing the current file hands the role to the one opened before it. An unknown reference
  // below changes nothing.
  CloseResFile(b);
  EXPECT_EQ(CurResFile(), a);
  UseResFile(12345);
  EXPECT_EQ(ResError(), resFNotFound);
  EXPECT_EQ(CurResFile(), a);
  CloseResFile(a);
}

TEST(Resources, UnloadedDetachedAndReleased) {
  TempFolder dir;
  FSSpec spec = dir.Spec("f.rsrc");
  MakeResFile(spec, {{1, "0123456789"}});
  int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  Handle h = Unloaded('STR ', 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 0);
  EXPECT_EQ(GetResourceSizeOnDisk(h), 10);
  char part[4] = {};
  // Three bytes from offset 6 are "678"; the fourth element of part stays zero and ends the
  // string.
  ReadPartialResource(h, 6, part, 3);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_STREQ(part, "678");
  // 8 + 3 is 11, one more than the 10 bytes stored.
  ReadPartialResource(h, 8, part, 3);
  EXPECT_EQ(ResError(), inputOutOfBounds);
  LoadResource(h);
  EXPECT_EQ(HandleBytes(h), "0123456789");
  EXPECT_EQ(Get1Resource('STR ', 1), h);  // one handle per resource

  ChangedResource(h);
  ReleaseResource(h);
  EXPECT_EQ(ResError(), resAttrErr);  // a changed resource is not thrown away
  DetachResource(h);
  EXPECT_EQ(ResError(), resAttrErr);
  // The update writes the data and clears the changed mark, after which the handle can be
  // detached.
  UpdateResFile(ref);
  DetachResource(h);
  EXPECT_EQ(ResError(), noErr);
  EXPECT_EQ(HomeResFile(h), -1);
  EXPECT_FALSE(HGetState(h) & kHandleResourceBit);
  // The file no longer knows the detached handle, so the lookup loads a fresh one.
  Handle again = Get1Resource('STR ', 1);
  EXPECT_NE(again, h);
  ReleaseResource(again);
  EXPECT_EQ(ResError(), noErr);
  CloseResFile(ref);
  EXPECT_EQ(HandleBytes(h), "0123456789");  // detached: still the caller's
  DisposeHandle(h);
}

TEST(Resources, PartialWritesAndSizes) {
  TempFolder dir;
  FSSpec spec = dir.Spec("index");
  MakeResFile(spec, {{0, "abcdef"}});
  int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  // The handle stays without data, so the partial calls work against the file itself.
  Handle h = Unloaded('STR ', 0);
  WritePartialResource(h, 2, "XY", 2);  // in place, on disk
  EXPECT_EQ(ResError(), noErr);
  // 5 + 2 runs past the 6 bytes stored. Nothing is written: the 'f' at offset 5 is still there in
  // the final comparison.
  WritePartialResource(h, 5, "XY", 2);
  EXPECT_EQ(ResError(), writingPastEnd);
  // Growing from 6 to 10 bytes fills the new part with zeros. Offsets 6 and 7 keep them, as the
  // next write starts at 8.
  SetResourceSize(h, 10);
  EXPECT_EQ(GetResourceSizeOnDisk(h), 10);
  WritePartialResource(h, 8, "!?", 2);
  // One byte over 16 MB. The refusal leaves the size at 10, as the full read below shows.
  SetResourceSize(h, 0x1000000 + 1);
  EXPECT_EQ(ResError(), addResFailed);  // the data area holds 16 MB
  UpdateResFile(ref);
  ASSERT_EQ(ResError(), noErr);
  char all[11] = {};
  ReadPartialResource(h, 0, all, 10);
  // Both strings are given their length, because the data holds zero bytes that would otherwise
  // end the literal.
  EXPECT_EQ(std::string(all, 10), std::string("abXYef\0\0!?", 10));
  // Removal gives the handle back to the caller, who has to dispose of it. The file loses the
  // entry when it is closed.
  RemoveResource(h);
  EXPECT_EQ(HomeResFile(h), -1);
  DisposeHandle(h);
  CloseResFile(ref);
  ref = FSpOpenResFile(&spec, fsRdPerm);
  EXPECT_EQ(Count1Resources('STR '), 0);
  CloseResFile(ref);
}

TEST(Resources, MissingAndEmptyForksDiffer) {
  TempFolder dir;
  FSSpec spec = dir.Spec("plain");
  FSpCreate(&spec, 0, 0, 0);
  // A missing fork and an empty one give the same error on opening; they differ only in whether a
  // sidecar exists.
  EXPECT_EQ(FSpOpenResFile(&spec, fsRdPerm), -1);
  EXPECT_EQ(ResError(), eofErr);
  EXPECT_FALSE(PathExists(dir.Path("._plain")));  // no fork: no sidecar

  std::string empty;
  WriteFileBytes(dir.Path("._plain"), SidecarImage("TEXT", "VyBd", &empty));  // an empty fork
  EXPECT_EQ(FSpOpenResFile(&spec, fsRdPerm), -1);
  EXPECT_EQ(ResError(), eofErr);
  HCreateResFile(spec.vRefNum, spec.parID, spec.name);  // an empty fork gets a map
  ASSERT_EQ(ResError(), noErr);
  // The second call finds the map written by the first and reports a duplicate instead of
  // replacing it.
  HCreateResFile(spec.vRefNum, spec.parID, spec.name);
  EXPECT_EQ(ResError(), dupFNErr);
  FInfo info;
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  EXPECT_EQ(info.fdType, OSType('TEXT'));  // the Finder information stayed
  CInfoPBRec pb{};
  pb.ioNamePtr = spec.name;
  pb.ioVRefNum = spec.vRefNum;
  pb.ioDirID = spec.parID;
  ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
  // A fork without resources is 256 bytes up to the data area plus a 30-byte map.
  EXPECT_EQ(pb.ioFlRLgLen, 286);
  EXPECT_EQ(pb.ioFlLgLen, 0);
}

// A failure part-way through an update leaves the file as it was; the
// update can then be done again.
TEST(Resources, UpdateIsAllOrNothing) {
  TempFolder dir;
  // One name keeps its fork in a sidecar and the other in the data fork, so both ways of writing
  // are covered.
  for (const char* name : {"db", "app.rsrc"}) {
    FSSpec spec = dir.Spec(name);
    MakeResFile(spec, {{1, "one"}, {2, "two"}});
    std::string path = dir.Path(std::string(name) == "db" ? "._db" : name);
    std::string before = ReadFileBytes(path);
    int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
    Handle h = Get1Resource('STR ', 1);
    // The larger size and the added resource move the data and the map, so the update cannot just
    // patch bytes in place.
    SetHandleSize(h, 100);
    ChangedResource(h);
    AddResource(HandleOf("three"), 'STR ', 3, nullptr);
    int32_t n = 0;
    for (;; ++n) {  // the n-th write fails, for every n until none is left to fail
      TBFailWrites(n, 1);
      UpdateResFile(ref);
      OSErr err = ResError();
      // Failing is switched off before anything else touches the disk. The error was saved first
      // and decides whether the loop ends.
      TBFailWrites(-1, 0);
      if (err == noErr) break;
      EXPECT_EQ(err, dskFulErr) << name << n;
      EXPECT_EQ(ReadFileBytes(path), before) << name << n;
    }
    // At least the first two writes were made to fail in turn, so the loop cannot pass without
    // testing a failure.
    EXPECT_GE(n, 2);
    CloseResFile(ref);
    ref = FSpOpenResFile(&spec, fsRdPerm);
    EXPECT_EQ(GetHandleSize(Get1Resource('STR ', 1)), 100);
    EXPECT_EQ(HandleBytes(Get1Resource('STR ', 3)), "three");
    CloseResFile(ref);
  }
}

TEST(Resources, IndexedStringsStayInBounds) {
  TempFolder dir;
  FSSpec spec = dir.Spec("strings.rsrc");
  int16_t ref = CreateAndOpenResFile(spec);
  // Says five strings, holds two, the second cut short.
  AddResource(HandleOf(BE16(5) + "\x03one" + "\x09tw"), 'STR#', 300, nullptr);
  Str255 s;
  GetIndString(s, 300, 1);
  EXPECT_EQ(PText(s), "one");
  // 0 is below the first index, 2 claims 9 characters but has 2, 3 and 5 are counted but absent,
  // and 6 is past the count. The string still holds "one" on entry, so the zero length has to be
  // written by the call.
  for (int16_t i : {0, 2, 3, 5, 6}) {
    GetIndString(s, 300, i);
    EXPECT_EQ(s[0], 0) << i;
  }
  GetIndString(s, 301, 1);
  EXPECT_EQ(s[0], 0);
  CloseResFile(ref);
}

// Overwrites as many bytes as it is given, so the length of the image stays the same. The image is
// a copy, and the caller's stays intact for the next case.
std::string Mutated(std::string image, size_t at, const std::string& bytes) {
  image.replace(at, bytes.size(), bytes);
  return image;
}

TEST(Resources, DamagedMapsAreRefused) {
  std::string good = NoteForkImage();
  // The map follows the 256-byte start and 9 bytes of data. Its first type entry is at map + 30
  // and the first reference at map + 38, which holds only while the image has a single type.
  size_t map = 256 + 9;
  std::string cases[] = {
      good.substr(0, 100),                              // cut short
      Mutated(good, 0, BE32(0x7FFFFFF0)),               // data area outside the fork
      Mutated(good, 12, BE32(0x1000)),                  // map longer than the fork
      Mutated(good, 12, BE32(20)),                      // map too short for its header
      Mutated(good, map + 24, BE16(0x7000)),            // type list outside the map
      Mutated(good, map + 28, BE16(0x00FF)),            // more types than the map holds
      Mutated(good, map + 30 + 6, BE16(0x7000)),        // reference list outside the map
      Mutated(good, map + 30 + 4, BE16(0x0100)),        // more references than the map holds
      Mutated(good, map + 38 + 2, BE16(0x4000)),        // name outside the map
      Mutated(good, map + 38 + 5, std::string("\0\x10\0", 3)),  // data outside the data area
      Mutated(good, 256, BE32(0x100)),                  // resource longer than the data area
  };
  TempFolder dir;
  FSSpec spec = dir.Spec("bad.rsrc");
  for (size_t i = 0; i < std::size(cases); ++i) {
    WriteFileBytes(dir.Path("bad.rsrc"), cases[i]);
    int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
    EXPECT_EQ(ref, -1) << i;
    EXPECT_EQ(ResError(), mapReadErr) << i;
    if (ref > 0) CloseResFile(ref);
  }
  // A file without any bytes counts as having no fork, so it gives eofErr and not the damage code.
  WriteFileBytes(dir.Path("bad.rsrc"), "");
  EXPECT_EQ(FSpOpenResFile(&spec, fsRdPerm), -1);
  EXPECT_EQ(ResError(), eofErr);
}

// Random damage to a valid fork: every resource file either refuses to
// open with a damage code or reads without leaving its bounds (the
// sanitizer build checks) and every read succeeds; closing it frees every
// block it loaded.
TEST(Resources, RandomDamageNeverReadsOutOfBounds) {
  TempFolder dir;
  FSSpec spec = dir.Spec("fuzz.rsrc");
  MakeResFile(spec, {{1, "first"}, {2, "second"}});
  int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  AddResource(HandleOf("x"), 'TEXT', 7, PStr("named"));
  CloseResFile(ref);
  std::string good = ReadFileBytes(dir.Path("fuzz.rsrc"));
  // Counted while no resource file is open, so each round must come back to exactly this number,
  // whether the open fails or succeeds.
  const int32_t blocks = TBLiveBlocks();
  // The fixed seed gives the same images on every run, so the round number in a message is enough
  // to find the damage again.
  std::mt19937 random(12345);
  int opened = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string image = good;
    for (int k = 1 + int(random() % 4); k > 0; --k) image[random() % image.size()] = char(random());
    // About one image in eight is also cut to a random shorter length, possibly to nothing, which
    // is why eofErr is accepted below.
    if (random() % 8 == 0) image.resize(random() % image.size());
    WriteFileBytes(dir.Path("fuzz.rsrc"), image);
    ref = FSpOpenResFile(&spec, fsRdPerm);
    const OSErr openErr = ResError();
    if (ref == -1) {
      EXPECT_TRUE(openErr == mapReadErr || openErr == eofErr) << round << " " << openErr;
      EXPECT_EQ(TBLiveBlocks(), blocks) << round;
      continue;
    }
    ++opened;
    EXPECT_EQ(openErr, noErr) << round;
    const int16_t types = Count1Types();
    EXPECT_EQ(ResError(), noErr) << round;
    // Types and resources are both numbered from 1, so the counts themselves are valid indexes.
    for (int16_t t = 1; t <= types; ++t) {
      ResType type;
      Get1IndType(&type, t);
      EXPECT_EQ(ResError(), noErr) << round;
      const int16_t count = Count1Resources(type);
      EXPECT_EQ(ResError(), noErr) << round;
      for (int16_t i = 1; i <= count; ++i) {
        EXPECT_NE(Get1IndResource(type, i), nullptr) << round;
        EXPECT_EQ(ResError(), noErr) << round;
      }
    }
    CloseResFile(ref);
    EXPECT_EQ(ResError(), noErr) << round;
    EXPECT_EQ(TBLiveBlocks(), blocks) << round;
  }
  // If the reader refused nearly everything, the checks on opened files would hardly run and the
  // test would prove little.
  EXPECT_GT(opened, 100);  // enough damage lands where it does no harm
}

}  // namespace
