/*
 * Runs the file classes against real files in a temporary folder, checking both what the objects
 * report and what is left on disk. An object is first given a spec, which need not name an
 * existing file, then created, opened, used and disposed of. Failures are raised, so CaughtCode
 * turns each into a number to compare. The TBFail hooks make chosen writes, reads or allocations
 * fail and stay armed until reset, which is why each use is followed by a call with -1. The last
 * tests cover resource handles and errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "foundation/CDataFile.h"
#include "foundation/CResFile.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

namespace {

// Only the spec is set: the file is neither created nor opened, so a test can check what happens
// before either step. The caller must Dispose the object.
CDataFile* NewDataFile(const FSSpec& spec) {
  CDataFile* file = new CDataFile;
  file->IDataFile(&spec);
  return file;
}

std::string Name(const CFile* f) { return PText(f->fileName); }

TEST(CFile, SpecifyResolvesAliases) {
  TempFolder dir;
  FSSpec target = dir.Spec("target");
  FSpCreate(&target, 'VyBd', 'TEXT', 0);
  DirCreate(dir.ref.vRefNum, dir.ref.parID, PStr("folder"), nullptr);
  symlink("target", dir.Path("alias").c_str());
  symlink("folder", dir.Path("folder alias").c_str());

  CFile* file = new CFile;
  FSSpec alias = dir.Spec("alias");
  file->IFile(&alias);
  // The object takes the name of the link's target, so later calls such as GetMacFileInfo work on
  // the real file.
  EXPECT_EQ(Name(file), "target");
  FInfo info;
  file->GetMacFileInfo(&info);
  EXPECT_EQ(info.fdType, OSType('TEXT'));

  FSSpec folderAlias = dir.Spec("folder alias");
  // An alias is followed before its kind is judged, so one that leads to a folder is refused with
  // paramErr.
  EXPECT_EQ(CaughtCode([&] { file->SpecifyFSSpec(&folderAlias); }), paramErr);

  FSSpec missing = dir.Spec("not yet");
  // A missing file is accepted and its name and folder are kept, because CreateNew needs them to
  // make it.
  file->SpecifyFSSpec(&missing);
  EXPECT_EQ(Name(file), "not yet");
  EXPECT_EQ(file->dirID, dir.ref.parID);
  EXPECT_FALSE(file->ExistsOnDisk());
  file->CreateNew('VyBd', 'TEXT');
  EXPECT_TRUE(file->ExistsOnDisk());
  EXPECT_EQ(CaughtCode([&] { file->ChangeName(PStr("target")); }), dupFNErr);
  EXPECT_EQ(Name(file), "not yet");  // a failed rename keeps the name
  file->ChangeName(PStr("renamed"));
  EXPECT_TRUE(PathExists(dir.Path("renamed")));
  file->ThrowOut();
  EXPECT_FALSE(PathExists(dir.Path("renamed")));
  EXPECT_FALSE(PathExists(dir.Path("._renamed")));
  file->Dispose();
}

// The program's own file is never reached through a link in its place: the
// link is not the file, opening it is refused, making the file replaces it,
// and throwing the file out removes the link, never its target.
TEST(CFile, AnOwnFileIsNeverAnAlias) {
  TempFolder dir;
  WriteFileBytes(dir.Path("target"), "theirs");
  symlink("target", dir.Path("part").c_str());
  const FSSpec part = dir.Spec("part");
  CDataFile* file = NewOwnDataFile(part);
  EXPECT_EQ(Name(file), "part");
  EXPECT_FALSE(file->ExistsOnDisk());
  EXPECT_EQ(CaughtCode([&] { file->Open(fsRdWrPerm); }), notAFileErr);
  EXPECT_EQ(fopen_own_spec(&part, "r+b"), nullptr);
  file->ThrowOut();
  EXPECT_FALSE(PathExists(dir.Path("part")));
  // ThrowOut removed the first link, so a new one is laid down to show that CreateNew replaces it
  // with a real file.
  symlink("target", dir.Path("part").c_str());
  file->CreateNew('VyBd', 'BINA');
  EXPECT_TRUE(file->ExistsOnDisk());
  file->Open(fsRdWrPerm);
  file->WriteSome("ours", 4);
  file->Dispose();
  // Had the write gone through the link, "ours" would be in the target and "theirs" would be lost.
  EXPECT_EQ(ReadFileBytes(dir.Path("part")), "ours");
  EXPECT_EQ(ReadFileBytes(dir.Path("target")), "theirs");
}

TEST(CDataFile, ReadWriteAndErrors) {
  TempFolder dir;
  FSSpec spec = dir.Spec("data");
  CDataFile* file = NewDataFile(spec);
  EXPECT_EQ(CaughtCode([&] { file->Open(fsRdWrPerm); }), fnfErr);
  // A failed open must leave no reference number behind, since the object is opened again below.
  EXPECT_EQ(file->refNum, 0);
  file->CreateNew('VyBd', 'TEXT');
  file->Open(fsRdWrPerm);
  Handle big = NewHandle(100);
  std::memset(*big, 'b', 100);
  file->WriteAll(big);
  Handle small = NewHandle(10);
  std::memset(*small, 's', 10);
  file->WriteAll(small);
  EXPECT_EQ(file->GetLength(), 10);  // a shorter content cuts the file
  Handle all = file->ReadAll();
  EXPECT_EQ(std::string(*all, 10), std::string(10, 's'));
  file->SetMark(4, fsFromStart);
  char buffer[16];
  // From mark 4 in a file of 10 bytes only 6 are left, so a request for 7 runs past the end.
  EXPECT_EQ(CaughtCode([&] { file->ReadSome(buffer, 7); }), eofErr);
  file->SetMark(0, fsFromStart);
  file->WriteSome("abc", 3);
  EXPECT_EQ(file->GetMark(), 3);
  file->Close();
  file->Close();  // the second close does nothing
  // WriteSome overwrites in place: 3 of the 10 bytes become "abc" and 7 stay 's'.
  EXPECT_EQ(ReadFileBytes(dir.Path("data")), "abc" + std::string(7, 's'));
  DisposeHandle(big);
  DisposeHandle(small);
  DisposeHandle(all);
  file->Dispose();
}

// For every n: the n-th write or the n-th allocation fails; the file keeps
// its old contents whole and the failure is raised with its code.
TEST(CDataFile, WriteAllLeavesTheOldContentsOnFailure) {
  TempFolder dir;
  FSSpec spec = dir.Spec("db");
  CDataFile* file = NewDataFile(spec);
  file->CreateNew('VyBd', 'BOOK');
  WriteFileBytes(dir.Path("db"), "old contents");
  file->Open(fsRdWrPerm);
  Handle contents = NewHandle(5000);
  std::memset(*contents, 'n', 5000);
  int32_t n = 0;
  for (;; ++n) {
    // Lets n writes pass and fails the next one. Counting n up until a run succeeds puts the
    // failure on each write of WriteAll in turn.
    TBFailWrites(n, 1);
    int16_t code = CaughtCode([&] { file->WriteAll(contents); });
    TBFailWrites(-1, 0);
    if (!code) break;
    EXPECT_EQ(code, dskFulErr);
    EXPECT_EQ(ReadFileBytes(dir.Path("db")), "old contents");
  }
  // The loop can only end at 2 or more if the runs with n = 0 and n = 1 both failed, so WriteAll
  // makes at least two writes.
  EXPECT_GE(n, 2);
  EXPECT_EQ(ReadFileBytes(dir.Path("db")), std::string(5000, 'n'));

  WriteFileBytes(dir.Path("db"), "old contents");
  // ReadAll can fail in two ways with different codes: no memory for the handle gives memFullErr,
  // a failed read gives ioErr.
  TBFailAllocations(0, 1);
  EXPECT_EQ(CaughtCode([&] { DisposeHandle(file->ReadAll()); }), memFullErr);
  TBFailAllocations(-1, 0);
  TBFailReads(0, 1);
  EXPECT_EQ(CaughtCode([&] { DisposeHandle(file->ReadAll()); }), ioErr);
  TBFailReads(-1, 0);
  DisposeHandle(contents);
  file->Dispose();
}

TEST(CResFile, OpenCreateUpdate) {
  TempFolder dir;
  FSSpec spec = dir.Spec("Vyxboard Prefs");
  CResFile* file = new CResFile;
  file->IResFile(&spec);
  EXPECT_FALSE(file->HasResFork());
  EXPECT_EQ(CaughtCode([&] { file->Open(fsRdPerm); }), fnfErr);
  // This creates the file without a resource fork, so opening now fails with eofErr rather than
  // fnfErr; CreateNew below adds the fork to the existing file.
  FSpCreate(&spec, 'VyBd', 'pref', 0);
  EXPECT_FALSE(file->HasResFork());
  EXPECT_EQ(CaughtCode([&] { file->Open(fsRdPerm); }), eofErr);  // no resource fork: a failure
  EXPECT_FALSE(file->IsOpen());
  file->CreateNew('VyBd', 'pref');
  EXPECT_TRUE(file->HasResFork());
  file->Open(fsRdWrPerm);
  // AddResource adds to the current resource file, so this one must be made current first.
  file->MakeCurrent();
  AddResource(NewHandle(4), 'PREF', 128, nullptr);
  file->Update();
  file->Close();
  file->Close();
  EXPECT_FALSE(file->IsOpen());
  file->Open(fsRdPerm);
  EXPECT_NE(Get1Resource('PREF', 128), nullptr);
  file->Dispose();  // closes
  EXPECT_EQ(Get1Resource('PREF', 128), nullptr);
}

TEST(MemoryUtils, ForgetResourceReleasesOnlyResources) {
  TempFolder dir;
  FSSpec spec = dir.Spec("r.rsrc");
  int16_t ref = CreateAndOpenResFile(spec);
  AddResource(NewHandle(3), 'DATA', 1, nullptr);
  UpdateResFile(ref);
  Handle r = GetResourceCanFail('DATA', 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(GetResourceCanFail('DATA', 2), nullptr);
  // Taken after the resource is loaded, so the count moves only with the handles forgotten or made
  // below.
  int32_t live = TBLiveBlocks();
  __ForgetResource(&r);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(TBLiveBlocks(), live - 1);
  Handle plain = NewHandle(3);
  Handle keep = plain;
  __ForgetResource(&plain);  // home file -1: only forgotten
  EXPECT_EQ(plain, nullptr);
  // The released resource took one block off and the plain handle added one, which gives the old
  // count again. The plain block is therefore still allocated and has to be disposed of through
  // keep.
  EXPECT_EQ(TBLiveBlocks(), live);
  DisposeHandle(keep);
  CloseResFile(ref);
}

TEST(Failure, FailResError) {
  UseResFile(0);
  // The lookup misses and leaves its code in the resource error, which FailResError then raises.
  Get1Resource('NONE', 1);
  EXPECT_EQ(CaughtCode([] { FailResError(); }), resNotFound);
}

}  // namespace
