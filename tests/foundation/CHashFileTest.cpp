#include "foundation/CHashFile.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <stdlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ElementStorage.h"
#include "TestSupport.h"
#include "foundation/Logging.h"

namespace {

struct Key {
  uint32_t words[2];
};

CHashFile* NewTable(int32_t unit, int16_t keyLen, int32_t slots) {
  auto* table = new CHashFile;
  table->IHashFile(nullptr, 'Hash', 0, 0, unit, keyLen);
  table->Empty();
  table->SetSize(slots);
  return table;
}

int32_t Value(CHashFile* table, Key key, int32_t n) {
  int32_t value = -1;
  return table->Lookup(&key, &value, n) ? value : -1;
}

// The values of every occurrence of the key, in occurrence order.
std::vector<int32_t> Values(CHashFile* table, Key key) {
  std::vector<int32_t> values;
  for (int32_t value; table->Lookup(&key, &value, int32_t(values.size()));) values.push_back(value);
  return values;
}

std::string Slot(CHashFile* table, int32_t i) {
  return std::string(static_cast<char*>(table->GetElement(i)), size_t(table->sizeUnit));
}

TEST(CHashFile, NewTableHasThirtyTwoFreeSlots) {
  CHashFile* table = NewTable(10, 6, 10);
  EXPECT_EQ(table->GetSize(), 32);
  for (int32_t i = 0; i < 32; ++i) ASSERT_EQ(Slot(table, i), std::string(6, '\xA5') + std::string(4, '\0'));
  Key key{{5, 0}};
  int32_t value = 0;
  EXPECT_FALSE(table->Lookup(&key, &value, 0));
  EXPECT_EQ(table->lastIndex, 5);  // the free slot where the key would go
  table->Dispose();

  auto* none = new CHashFile;
  none->IHashFile(nullptr, 'Hash', 0, 0, 8, 4);
  none->Empty();
  EXPECT_FALSE(none->Lookup(&key, &value, 0));
  EXPECT_EQ(none->lastIndex, -1);
  none->Dispose();
}

TEST(CHashFile, StoredSlotIsBigEndian) {
  CHashFile* wide = NewTable(10, 6, 32);
  Key key{{0x01020323, 0xA1B2C3D4}};  // home 0x23 % 32 = 3
  int32_t value = 0x0A0B0C0D;
  ASSERT_TRUE(wide->Insert(&key, &value, -1));
  EXPECT_EQ(Slot(wide, 3), std::string("\x01\x02\x03\x23\xA1\xB2\x0A\x0B\x0C\x0D", 10));
  wide->Dispose();

  CHashFile* small = NewTable(8, 6, 32);
  int16_t shortValue = -2;
  ASSERT_TRUE(small->Insert(&key, &shortValue, -1));
  EXPECT_EQ(Slot(small, 3), std::string("\x01\x02\x03\x23\xA1\xB2\xFF\xFE", 8));
  int16_t back = 0;
  EXPECT_TRUE(small->Lookup(&key, &back, 0));
  EXPECT_EQ(back, -2);
  small->Dispose();
}

TEST(CHashFile, DuplicatesAndReplacement) {
  CHashFile* table = NewTable(8, 4, 64);
  Key k{{7, 0}};
  int32_t one = 1, two = 2, three = 3;
  EXPECT_TRUE(table->Insert(&k, &one, -1));
  EXPECT_TRUE(table->Insert(&k, &two, -1));  // present: left alone
  EXPECT_EQ(Values(table, k), std::vector<int32_t>({1}));
  EXPECT_TRUE(table->Insert(&k, &two, 32000));
  EXPECT_EQ(Values(table, k), std::vector<int32_t>({1, 2}));
  EXPECT_TRUE(table->Insert(&k, &three, 0));  // overwrites occurrence 0
  EXPECT_EQ(Values(table, k), std::vector<int32_t>({3, 2}));
  EXPECT_TRUE(table->Insert(&k, &one, 5));  // no occurrence 5: adds
  EXPECT_EQ(Values(table, k), std::vector<int32_t>({3, 2, 1}));
  Key absent{{8, 0}};
  EXPECT_TRUE(table->Insert(&absent, &one, 0));
  EXPECT_EQ(Values(table, absent), std::vector<int32_t>({1}));
  EXPECT_EQ(table->numEntries, 4);

  Key empty{{0xA5A5A5A5, 0}};
  EXPECT_FALSE(table->Insert(&empty, &one, -1));
  EXPECT_EQ(table->numEntries, 4);

  // The lookup without a resume point finds occurrence 0 and leaves a
  // resumed walk of the occurrences where it was.
  int32_t value = -1;
  EXPECT_EQ(Value(table, k, 0), 3);
  EXPECT_TRUE(table->Find(&k, &value));
  EXPECT_EQ(value, 3);
  EXPECT_EQ(Value(table, k, 1), 2);
  Key missing{{9, 0}};
  EXPECT_FALSE(table->Find(&missing, &value));
  table->Dispose();
}

// An insertion goes on after the last occurrence of its key met before (an
// insertion or a lookup); keys sharing a home, lookups in between and
// replacements keep every key's occurrences in the order they came.
TEST(CHashFile, InsertionsGoOnFromTheLastOccurrence) {
  CHashFile* table = NewTable(8, 4, 512);
  const Key a{{7, 0}}, b{{7 + 512, 0}};  // one home
  std::vector<int32_t> expectedA, expectedB;
  for (int32_t v = 0; v < 20; ++v) {
    const bool toB = v % 5 == 2;
    ASSERT_TRUE(table->Insert(toB ? &b : &a, &v, 32000));
    (toB ? expectedB : expectedA).push_back(v);
    if (v % 7 == 3) {
      EXPECT_EQ(Value(table, a, 1), expectedA[1]);
    }
  }
  int32_t replaced = 99;
  ASSERT_TRUE(table->Insert(&a, &replaced, 2));  // occurrence 2 overwritten
  expectedA[2] = replaced;
  int32_t last = 100;
  ASSERT_TRUE(table->Insert(&a, &last, 32000));
  expectedA.push_back(last);
  EXPECT_EQ(Values(table, a), expectedA);
  EXPECT_EQ(Values(table, b), expectedB);
  EXPECT_EQ(table->numEntries, 21);
  table->Dispose();
}

TEST(CHashFile, ThirdKeyOnOneHomeGrowsTheTable) {
  CHashFile* table = NewTable(8, 4, 32);
  for (uint32_t i = 0; i < 3; ++i) {
    Key k{{5 + 32 * i, 0}};
    int32_t v = int32_t(i);
    ASSERT_TRUE(table->Insert(&k, &v, -1));
  }
  EXPECT_EQ(table->GetSize(), 48);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Value(table, Key{{5 + 32 * i, 0}}, 0), int32_t(i));
  table->Dispose();
}

// A full table whose run for one key wraps from the last slot to slot 0:
// the rebuild keeps that key's occurrence order.
TEST(CHashFile, RebuildOfAFullTableKeepsOccurrenceOrder) {
  CHashFile* table = NewTable(8, 4, 32);
  Key wrap{{31, 0}};
  int32_t first = 100, second = 200;
  ASSERT_TRUE(table->Insert(&wrap, &first, 32000));
  ASSERT_TRUE(table->Insert(&wrap, &second, 32000));  // in slot 0
  for (uint32_t home = 1; home < 31; ++home) {
    Key k{{home, 0}};
    int32_t v = int32_t(home);
    ASSERT_TRUE(table->Insert(&k, &v, -1));
  }
  ASSERT_EQ(table->GetSize(), 32);  // every slot taken
  table->SetSize(64);
  EXPECT_EQ(Values(table, wrap), std::vector<int32_t>({100, 200}));
  for (uint32_t home = 1; home < 31; ++home) EXPECT_EQ(Value(table, Key{{home, 0}}, 0), int32_t(home));
  table->Dispose();
}

// Rebuilding into too few slots grows further instead of dropping entries.
TEST(CHashFile, RebuildNeverDropsAnEntry) {
  CHashFile* table = NewTable(8, 4, 64);
  Key k{{3, 0}};
  for (int32_t v = 0; v < 3; ++v) ASSERT_TRUE(table->Insert(&k, &v, 32000));
  table->SetSize(32);  // 2 probes per key: the third entry needs more
  EXPECT_EQ(Values(table, k), std::vector<int32_t>({0, 1, 2}));
  EXPECT_GE(table->GetSize(), 48);
  EXPECT_EQ(table->numEntries, 3);
  table->Dispose();
}

class HashFileForms : public testing::TestWithParam<Form> {
 protected:
  ElementStorage store{GetParam()};

  CHashFile* Make() {
    auto* table = new CHashFile;
    table->IHashFile(store.File(), kElemType, store.Id(), store.Window(100), 10, 6);
    return table;
  }
};

// Many keys with duplicates, through several growths and a reload: each
// key's values come back in insertion order.
TEST_P(HashFileForms, GrowthKeepsEveryEntryInOrder) {
  setenv("TMPDIR", store.dir.path.c_str(), 1);
  CHashFile* table = Make();
  table->Empty();
  table->SetSize(10);
  auto keyOf = [](uint32_t j) { return Key{{j * 2654435761u, j << 16}}; };
  std::map<uint32_t, std::vector<int32_t>> expected;
  for (int32_t i = 0; i < 6000; ++i) {  // more than the rebuild's file buffer holds
    Key k = keyOf(uint32_t(i % 1400));
    ASSERT_TRUE(table->Insert(&k, &i, 32000)) << i;
    expected[uint32_t(i % 1400)].push_back(i);
  }
  EXPECT_GT(table->GetSize(), 32);
  EXPECT_EQ(CurResFile(), store.otherRef);
  table->Save();
  if (store.form != Form::Memory) {
    table->Dispose();
    store.Reopen();
    table = Make();
    table->Load();
  }
  for (auto& [j, values] : expected) ASSERT_EQ(Values(table, keyOf(j)), values) << j;
  table->Dispose();
  // The rebuild's temporary files are gone.
  DIR* dir = opendir(store.dir.path.c_str());
  for (dirent* entry; (entry = readdir(dir));) EXPECT_NE(std::string(entry->d_name).rfind("vyx-hash", 0), 0u);
  closedir(dir);
  unsetenv("TMPDIR");
}

// Load, then save with every entry rewritten: the stored bytes stay.
TEST_P(HashFileForms, LoadThenSaveKeepsTheBytes) {
  if (store.form == Form::Memory) return;
  CHashFile* table = Make();
  table->Empty();
  table->SetSize(200);
  for (int32_t i = 0; i < 150; ++i) {
    Key k{{uint32_t(i * 7919), uint32_t(i) << 16}};
    table->Insert(&k, &i, 32000);
  }
  table->Save();
  table->Dispose();
  std::string before = store.StoredBytes();
  table = Make();
  table->Load();
  for (int32_t i = 0; i < 150; ++i) {
    Key k{{uint32_t(i * 7919), uint32_t(i) << 16}};
    ASSERT_TRUE(table->Insert(&k, &i, 0));
  }
  table->dirty = true;
  table->Save();
  table->Dispose();
  EXPECT_EQ(store.StoredBytes(), before);
}

// For every n, the n-th write of a growth fails: the failure is raised and
// the table keeps its size and every entry, in memory and as stored; the
// growth then succeeds.
TEST_P(HashFileForms, WriteFailureInGrowth) {
  setenv("TMPDIR", store.dir.path.c_str(), 1);
  CHashFile* table = Make();
  table->Empty();
  table->SetSize(200);
  auto keyOf = [](uint32_t j) { return Key{{j * 2654435761u, j << 16}}; };
  std::map<uint32_t, std::vector<int32_t>> expected;
  auto add = [&](uint32_t j, int32_t value) {
    Key k = keyOf(j);
    ASSERT_TRUE(table->Insert(&k, &value, 32000));
    expected[j].push_back(value);
  };
  for (int32_t i = 0; i < 80; ++i) add(uint32_t(i % 60), i);
  // One key fills its probe run, so that its next entry grows the table.
  const uint32_t crowded = 7;
  Key k = keyOf(crowded);
  for (int32_t i = 100; table->Lookup(&k, nullptr, int32_t(expected[crowded].size())) || table->lastIndex != -1; ++i)
    add(crowded, i);
  const int32_t size = table->GetSize();
  auto expectAll = [&](int32_t n) {
    for (auto& [j, values] : expected) ASSERT_EQ(Values(table, keyOf(j)), values) << "key " << j << ", write " << n;
  };
  int32_t n = 0;
  for (int32_t value = 1000;; ++n) {
    TBFailWrites(n, 1);
    int16_t code = CaughtCode([&] { table->Insert(&k, &value, 32000); });
    TBFailWrites(-1, 0);
    if (!code) break;
    EXPECT_EQ(code, dskFulErr) << n;
    ASSERT_EQ(table->GetSize(), size) << n;
    expectAll(n);
    if (store.form == Form::Memory) continue;
    table->Save();
    table->Dispose();
    store.Reopen();
    table = Make();
    table->Load();
    ASSERT_EQ(table->GetSize(), size) << n;
    expectAll(n);
  }
  // Cached tables write at Save only, memory tables never.
  EXPECT_EQ(n > 0, store.form == Form::ResourceWindow || store.form == Form::DataWindow);
  expected[crowded].push_back(1000);
  EXPECT_GT(table->GetSize(), size);
  expectAll(n);
  table->Dispose();
  unsetenv("TMPDIR");
}

INSTANTIATE_TEST_SUITE_P(Forms, HashFileForms,
                         testing::Values(Form::Memory, Form::ResourceCached, Form::ResourceWindow, Form::DataCached,
                                         Form::DataWindow),
                         [](const testing::TestParamInfo<Form>& info) { return FormName(info.param); });

// A temporary file that cannot be made fails the growth with a Mac error
// code, and the table stays as it was.
TEST(CHashFile, RebuildFailureKeepsTheOldTable) {
  TempFolder dir;
  FSSpec spec = dir.Spec("table");
  FSpCreate(&spec, 'VyBd', 'OPiX', 0);
  auto* table = new CHashFile;
  table->IHashFile(&spec, 'OPiX', -1, 100, 10, 6);
  table->Empty();
  table->SetSize(32);
  Key a{{5, 0}}, b{{37, 0}}, c{{69, 0}};
  int32_t v = 1;
  ASSERT_TRUE(table->Insert(&a, &v, -1));
  ASSERT_TRUE(table->Insert(&b, &v, -1));
  setenv("TMPDIR", (dir.path + "/missing").c_str(), 1);
  EXPECT_EQ(CaughtCode([&] { table->Insert(&c, &v, -1); }), fnfErr);
  setenv("TMPDIR", dir.path.c_str(), 1);
  TBFailWrites(0, 1);
  EXPECT_EQ(CaughtCode([&] { table->Insert(&c, &v, -1); }), dskFulErr);
  TBFailWrites(-1, 0);
  unsetenv("TMPDIR");
  EXPECT_EQ(table->GetSize(), 32);
  EXPECT_EQ(Value(table, a, 0), 1);
  EXPECT_EQ(Value(table, b, 0), 1);
  EXPECT_TRUE(table->Insert(&c, &v, -1));
  EXPECT_EQ(table->GetSize(), 48);
  table->Dispose();
}

std::string gConsoleText;

void AppendToConsole(CDisplayText*, const char* text, int32_t length) { gConsoleText.append(text, size_t(length)); }

TEST(CHashFile, HashTestWritesItsLookups) {
  gTextWindowHooks = {AppendToConsole, nullptr};
  gConsole = reinterpret_cast<CDisplayText*>(&gConsoleText);
  gEnablePrintf = true;
  gConsoleText.clear();
  HashTest();
  gConsole = nullptr;
  gEnablePrintf = false;
  gTextWindowHooks = {};
  std::string expected;
  char line[64];
  for (int key = 100; key < 200; ++key) {
    if (key % 2) std::snprintf(line, sizeof line, "%4d not found\n", key);
    else std::snprintf(line, sizeof line, "%4d found  val=%d\n", key, key % 7 ? 1 : key / 7 + 1);
    expected += line;
  }
  EXPECT_EQ(gConsoleText, expected);
}

}  // namespace
