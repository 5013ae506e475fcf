#include "foundation/CIndexFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ElementStorage.h"
#include "TestSupport.h"
#include "toolbox/memory/Endian.h"

namespace {

constexpr int32_t kUnit = 8;

std::string Elem(int32_t i) {
  char bytes[kUnit];
  PutBE32(bytes, uint32_t(i));
  PutBE32(bytes + 4, uint32_t(i * 7 + 1));
  return std::string(bytes, kUnit);
}

std::string At(CIndexFile* file, int32_t i) { return std::string(static_cast<char*>(file->GetElement(i)), kUnit); }

// A data fork of `count` numbered elements, loaded through a window.
CIndexFile* LoadedDataFork(const TempFolder& dir, int32_t count, int32_t window) {
  std::string bytes;
  for (int32_t i = 0; i < count; ++i) bytes += Elem(i);
  WriteFileBytes(dir.Path("index"), bytes);
  FSSpec spec = dir.Spec("index");
  auto* file = new CIndexFile;
  file->IIndexFile(&spec, 'GMiX', -1, window, kUnit);
  file->Load();
  return file;
}

// Elements first..last-1 hold Elem(i), or zeros when `zero`.
void ExpectElements(CIndexFile* file, int32_t first, int32_t last, bool zero = false) {
  for (int32_t i = first; i < last; ++i) {
    ASSERT_EQ(At(file, i), zero ? std::string(kUnit, '\0') : Elem(i)) << "element " << i;
  }
}

class IndexFileForms : public testing::TestWithParam<Form> {
 protected:
  ElementStorage store{GetParam()};

  CIndexFile* Make(int32_t window = 500) {
    auto* file = new CIndexFile;
    file->IIndexFile(store.File(), kElemType, store.Id(), store.Window(window), kUnit);
    return file;
  }
  // Disposes the file and loads the stored form again; memory files stay.
  CIndexFile* Reload(CIndexFile* file) {
    if (store.form == Form::Memory) return file;
    file->Dispose();
    store.Reopen();
    file = Make();
    file->Load();
    EXPECT_EQ(CurResFile(), store.otherRef);
    return file;
  }
};

#define EXPECT_CURRENT_KEPT() EXPECT_EQ(CurResFile(), store.otherRef)

TEST_P(IndexFileForms, SaveLoadWindowGrowShrink) {
  CIndexFile* file = Make();
  file->Empty();
  EXPECT_CURRENT_KEPT();
  for (int32_t i = 0; i < 1200; ++i) file->SetElement(i, Elem(i).data());
  EXPECT_CURRENT_KEPT();
  EXPECT_EQ(file->GetSize(), 1200);
  file->Save();
  EXPECT_EQ(file->dirty, store.form == Form::Memory);  // memory files are never saved
  EXPECT_CURRENT_KEPT();

  file = Reload(file);
  EXPECT_EQ(file->GetSize(), 1200);
  ExpectElements(file, 0, 1200);
  if (store.IsWindowed()) {
    At(file, 1000);  // the window starts at the element asked for, cut at the end
    EXPECT_EQ(file->base, 1000);
    EXPECT_EQ(file->end, 1200);
  }
  // Changes in two windows both reach the stored form.
  file->SetElement(3, Elem(3000).data());
  file->SetElement(1100, Elem(1100000).data());
  file->Save();
  EXPECT_CURRENT_KEPT();
  file = Reload(file);
  EXPECT_EQ(At(file, 3), Elem(3000));
  EXPECT_EQ(At(file, 1100), Elem(1100000));
  file->SetElement(3, Elem(3).data());
  file->SetElement(1100, Elem(1100).data());

  // Shrinking keeps the first elements; growing again shows zeros, not the
  // bytes cut before, also where a window had read them.
  At(file, 600);
  file->SetSize(700);
  EXPECT_CURRENT_KEPT();
  file->SetSize(1300);
  file->SetSize(1400);
  EXPECT_CURRENT_KEPT();
  ExpectElements(file, 0, 700);
  ExpectElements(file, 700, 1400, true);
  file->Save();
  file = Reload(file);
  EXPECT_EQ(file->GetSize(), 1400);
  ExpectElements(file, 0, 700);
  ExpectElements(file, 700, 1400, true);
  file->Dispose();

  if (store.form != Form::Memory) {
    std::string expected;
    for (int32_t i = 0; i < 700; ++i) expected += Elem(i);
    expected += std::string(700 * kUnit, '\0');
    EXPECT_EQ(store.StoredBytes(), expected);
  }
}

TEST_P(IndexFileForms, CopyFromBothWays) {
  auto* source = new CIndexFile;
  source->IIndexFile(nullptr, 'Mem ', 0, 0, kUnit);
  source->Empty();
  for (int32_t i = 0; i < 1000; ++i) source->SetElement(i, Elem(i).data());

  CIndexFile* file = Make(300);
  file->Empty();
  file->SetElement(1500, Elem(1).data());  // more than the source holds
  file->CopyFrom(source);
  EXPECT_CURRENT_KEPT();
  EXPECT_EQ(file->GetSize(), 1000);
  EXPECT_EQ(file->dirty, store.form == Form::Memory);
  file = Reload(file);
  ExpectElements(file, 0, 1000);

  auto* copy = new CIndexFile;
  copy->IIndexFile(nullptr, 'Mem ', 0, 0, kUnit);
  copy->CopyFrom(file);
  EXPECT_CURRENT_KEPT();
  EXPECT_EQ(copy->GetSize(), 1000);
  ExpectElements(copy, 0, 1000);
  EXPECT_EQ(HGetState(file->data) & kHandleLockedBit, 0);  // lock state restored
  copy->Dispose();
  source->Dispose();
  file->Dispose();
}

TEST_P(IndexFileForms, IndexPastTheEndIsRefused) {
  CIndexFile* file = Make(10);
  file->Empty();
  for (int32_t i = 0; i < 30; ++i) file->SetElement(i, Elem(i).data());
  ScriptedAlerts::Reset();
  for (int32_t i : {30, 31, 1000, -1}) EXPECT_EQ(CaughtCode([&] { file->GetElement(i); }), paramErr) << i;
  ASSERT_FALSE(ScriptedAlerts::log.empty());
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 253);
  ExpectElements(file, 0, 30);
  file->Dispose();
}

TEST_P(IndexFileForms, EqualBytesLeaveTheFileClean) {
  if (store.form == Form::Memory) return;  // never saved, so never clean
  CIndexFile* file = Make(10);
  file->Empty();
  for (int32_t i = 0; i < 20; ++i) file->SetElement(i, Elem(i).data());
  file->Save();
  file->SetElement(5, Elem(5).data());
  EXPECT_FALSE(file->dirty);
  file->SetElement(5, Elem(6).data());
  EXPECT_TRUE(file->dirty);
  file->Dispose();  // does not save
  file = Make(10);
  file->Load();
  EXPECT_EQ(At(file, 5), Elem(5));
  file->Dispose();
}

// Emptying a stored file and saving it leaves no element to load, also
// when nothing was written after the Empty.
TEST_P(IndexFileForms, EmptyThenSaveLeavesNone) {
  if (store.form == Form::Memory) return;  // nothing stored to load
  CIndexFile* file = Make(10);
  file->Empty();
  for (int32_t i = 0; i < 30; ++i) file->SetElement(i, Elem(i).data());
  file->Save();
  file = Reload(file);
  ASSERT_EQ(file->GetSize(), 30);
  At(file, 25);  // a window in use before the Empty
  file->Empty();
  file->Save();
  file = Reload(file);
  EXPECT_EQ(file->GetSize(), 0);
  file->Dispose();
  EXPECT_EQ(store.StoredBytes(), "");
}

INSTANTIATE_TEST_SUITE_P(Forms, IndexFileForms,
                         testing::Values(Form::Memory, Form::ResourceCached, Form::ResourceWindow, Form::DataCached,
                                         Form::DataWindow),
                         [](const testing::TestParamInfo<Form>& info) { return FormName(info.param); });

TEST(CIndexFile, DataForkRemainderIsNoElement) {
  TempFolder dir;
  WriteFileBytes(dir.Path("index"), std::string(1000, 'x'));
  FSSpec spec = dir.Spec("index");
  for (int32_t window : {0, 4}) {
    auto* file = new CIndexFile;
    file->IIndexFile(&spec, 'GMiX', -1, window, 104);
    file->Load();
    EXPECT_EQ(file->GetSize(), 9);
    EXPECT_EQ(CaughtCode([&] { file->GetElement(9); }), paramErr);
    file->Dispose();
  }
}

TEST(CIndexFile, WindowOfFiveHundredReadsWhatRemains) {
  TempFolder dir;
  CIndexFile* file = LoadedDataFork(dir, 1200, 500);
  EXPECT_EQ(file->base, -1);
  EXPECT_EQ(At(file, 1000), Elem(1000));
  EXPECT_EQ(file->end - file->base, 200);
  EXPECT_EQ(At(file, 999), Elem(999));  // before the window: it moves back
  EXPECT_EQ(file->base, 999);
  EXPECT_EQ(file->end, 1200);
  file->SetCacheSize(100);
  EXPECT_EQ(file->base, -1);
  EXPECT_EQ(At(file, 50), Elem(50));
  EXPECT_EQ(file->end, 150);
  file->Dispose();
}

TEST(CIndexFile, EmptyOverAnOldDataForkShowsNoOldBytes) {
  TempFolder dir;
  WriteFileBytes(dir.Path("index"), std::string(800, 'x'));
  FSSpec spec = dir.Spec("index");
  for (int32_t window : {0, 10}) {
    auto* file = new CIndexFile;
    file->IIndexFile(&spec, 'GMiX', -1, window, kUnit);
    file->Empty();
    file->SetSize(50);
    ExpectElements(file, 0, 50, true);
    file->Save();
    file->Dispose();
    EXPECT_EQ(ReadFileBytes(dir.Path("index")), std::string(400, '\0'));
    WriteFileBytes(dir.Path("index"), std::string(800, 'x'));
  }
}

// Resource steps put the current resource file back, also when they fail.
TEST(CIndexFile, ResourceStepsKeepTheCurrentFile) {
  ElementStorage store(Form::ResourceCached);
  auto* file = new CIndexFile;
  file->IIndexFile(store.resFile, kElemType, kElemId, 0, kUnit);
  EXPECT_FALSE(file->Exists());
  EXPECT_EQ(CaughtCode([&] { file->Load(); }), resNotFound);
  EXPECT_CURRENT_KEPT();
  file->Empty();
  EXPECT_TRUE(file->Exists());
  file->SetElement(0, Elem(0).data());
  file->Save();
  file->Dispose();

  // A read-only resource file: the save fails, stays dirty, and the
  // current file is back.
  store.resFile->Close();
  store.resFile->Open(fsRdPerm);
  UseResFile(store.otherRef);
  for (int32_t window : {0, 1}) {
    file = new CIndexFile;
    file->IIndexFile(store.resFile, kElemType, kElemId, window, kUnit);
    file->Load();
    EXPECT_EQ(At(file, 0), Elem(0));
    file->SetElement(0, Elem(9).data());
    EXPECT_EQ(CaughtCode([&] { file->Save(); }), wrPermErr);
    EXPECT_TRUE(file->dirty);
    EXPECT_CURRENT_KEPT();
    file->Dispose();
  }

  // Exists on a closed file opens it read-only, looks and closes it again.
  store.resFile->Close();
  file = new CIndexFile;
  file->IIndexFile(store.resFile, kElemType, kElemId, 0, kUnit);
  EXPECT_TRUE(file->Exists());
  EXPECT_FALSE(store.resFile->IsOpen());
  EXPECT_CURRENT_KEPT();

  // Remove reaches the disk when the file is updated or closed.
  store.resFile->Open(fsRdWrPerm);
  UseResFile(store.otherRef);
  file->Remove();
  EXPECT_CURRENT_KEPT();
  store.resFile->Close();
  EXPECT_FALSE(file->Exists());
  file->Dispose();
}

// A fully cached resource stays in memory while its resource file is closed
// and opened again, and then saves, grows and is removed as before.
TEST(CIndexFile, CachedResourceOutlivesItsFileClosing) {
  ElementStorage store(Form::ResourceCached);
  auto* file = new CIndexFile;
  file->IIndexFile(store.resFile, kElemType, kElemId, 0, kUnit);
  file->Empty();
  for (int32_t i = 0; i < 10; ++i) file->SetElement(i, Elem(i).data());
  file->Save();
  store.Reopen();
  file->SetElement(3, Elem(30).data());
  file->Save();
  store.Reopen();
  file->SetElement(11, Elem(11).data());
  file->Save();
  EXPECT_CURRENT_KEPT();
  std::string expected;
  for (int32_t i = 0; i < 12; ++i) expected += i == 3 ? Elem(30) : i == 10 ? std::string(kUnit, '\0') : Elem(i);
  EXPECT_EQ(store.StoredBytes(), expected);
  file->Remove();
  store.Reopen();
  EXPECT_FALSE(file->Exists());
  file->Dispose();
}

// A cached resource grows and shrinks in memory; the stored resource takes
// its size at Save. A failed Save keeps the stored bytes and the changes.
TEST(CIndexFile, CachedResourceTakesItsSizeAtSave) {
  ElementStorage store(Form::ResourceCached);
  auto* file = new CIndexFile;
  file->IIndexFile(store.resFile, kElemType, kElemId, 0, kUnit);
  file->Empty();
  file->SetElement(0, Elem(0).data());
  file->Save();
  std::string expected = Elem(0);
  for (int32_t i = 1; i < 3000; ++i) {
    file->SetElement(i, Elem(i).data());
    expected += Elem(i);
  }
  EXPECT_EQ(store.StoredBytes(), Elem(0));
  TBFailWrites(0, 1000);
  EXPECT_NE(CaughtCode([&] { file->Save(); }), 0);
  TBFailWrites(-1, 0);
  EXPECT_TRUE(file->dirty);
  store.Reopen();
  EXPECT_EQ(store.StoredBytes(), Elem(0));
  file->Save();
  EXPECT_EQ(store.StoredBytes(), expected);
  file->SetSize(2);
  EXPECT_EQ(store.StoredBytes(), expected);
  file->Save();
  EXPECT_EQ(store.StoredBytes(), Elem(0) + Elem(1));
  file->Dispose();
}

TEST(CIndexFile, DataForkRemoveAndRename) {
  TempFolder dir;
  FSSpec spec = dir.Spec("index");
  FSpCreate(&spec, 'VyBd', 'VyIx', 0);
  auto* file = new CIndexFile;
  file->IIndexFile(&spec, 'GMiX', -1, 0, kUnit);
  EXPECT_TRUE(file->Exists());
  file->ChangeName(PStr("renamed"));
  EXPECT_TRUE(PathExists(dir.Path("renamed")));
  file->Remove();
  EXPECT_FALSE(PathExists(dir.Path("renamed")));
  EXPECT_FALSE(file->Exists());
  file->Remove();  // nothing to delete
  file->Dispose();

  auto* memory = new CIndexFile;
  memory->IIndexFile(nullptr, 'Mem ', 0, 0, kUnit);
  EXPECT_FALSE(memory->Exists());
  memory->Dispose();
}

TEST(CIndexFile, FailedReadLeavesTheWindowEmpty) {
  TempFolder dir;
  CIndexFile* file = LoadedDataFork(dir, 100, 10);
  EXPECT_EQ(At(file, 0), Elem(0));
  TBFailReads(0, 1);
  EXPECT_EQ(CaughtCode([&] { file->GetElement(50); }), ioErr);
  TBFailReads(-1, 0);
  EXPECT_EQ(file->base, -1);
  EXPECT_EQ(At(file, 50), Elem(50));
  file->Dispose();
}

}  // namespace
