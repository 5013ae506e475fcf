/*
 * Checks qsort_ for correct order, lost or torn records, number of comparisons, repeatable
 * behaviour and unwinding from a raise. MakeRecords gives each record its original index as
 * serial, and CompareKeys logs every comparison in gComparisons and gTrace. These globals run on
 * from test to test, so a test that reads one must clear it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "TestSupport.h"
#include "foundation/Failure.h"
#include "foundation/QSort.h"

namespace {

int gComparisons;
std::vector<std::pair<int, int>> gTrace;

struct Record {
  int32_t key;
  int32_t serial;
  // With the two integers a record takes 100 bytes, so an exchange has to go through several
  // rounds.
  char padding[92];  // records larger than the exchange buffer
};

int CompareKeys(const void* a, const void* b) {
  ++gComparisons;
  int32_t x = static_cast<const Record*>(a)->key, y = static_cast<const Record*>(b)->key;
  gTrace.emplace_back(static_cast<const Record*>(a)->serial, static_cast<const Record*>(b)->serial);
  // Gives -1, 0 or 1 without subtracting, which could overflow for distant keys.
  return x < y ? -1 : x > y;
}

std::vector<Record> MakeRecords(size_t n, int32_t keyRange, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Record> records(n);
  for (size_t i = 0; i < n; ++i) {
    records[i].key = int32_t(random() % uint32_t(keyRange));
    records[i].serial = int32_t(i);
    // Filled with the low byte of the index, so that a record moved only in part shows a wrong
    // tail.
    std::fill(std::begin(records[i].padding), std::end(records[i].padding), char(i));
  }
  return records;
}

// Sorted by key, and the same multiset of whole records as before.
void ExpectSortedPermutation(std::vector<Record> sorted, std::vector<Record> original) {
  for (size_t i = 1; i < sorted.size(); ++i) ASSERT_LE(sorted[i - 1].key, sorted[i].key);
  auto bySerial = [](const Record& a, const Record& b) { return a.serial < b.serial; };
  // Ordering by serial undoes the sort: position i must again hold record i of the original, with
  // its key and last padding byte. This needs the original in serial order, as MakeRecords returns
  // it.
  std::sort(sorted.begin(), sorted.end(), bySerial);
  for (size_t i = 0; i < sorted.size(); ++i) {
    ASSERT_EQ(sorted[i].key, original[i].key);
    ASSERT_EQ(sorted[i].padding[91], original[i].padding[91]);
  }
}

TEST(QSort, GeneratorIsTheCLibrarySequence) {
  for (unsigned seed : {1u, 2u, 12345u}) {
    std::srand(seed);
    SortRandom ours(seed);
    // Ties SortRandom to the std::rand of the platform the test runs on, draw by draw from the
    // same seed.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours.Next(), std::rand()) << "seed " << seed << " draw " << i;
  }
}

TEST(QSort, LeavesTheProcessWideGeneratorAlone) {
  std::srand(77);
  int expected = std::rand();
  // Seeding again restarts the sequence, so the next draw equals expected only if the sort took
  // none from it.
  std::srand(77);
  auto records = MakeRecords(500, 50, 3);
  qsort_(records.data(), records.size(), sizeof(Record), CompareKeys);
  EXPECT_EQ(std::rand(), expected);
}

TEST(QSort, SortsAllShapes) {
  struct Shape {
    // A key range of 1 makes all keys equal and a range of 5 gives long runs of equal keys.
    size_t n;
    int32_t keyRange;
  } shapes[] = {{2, 2}, {3, 1000}, {100, 1}, {1000, 5}, {5000, 1 << 30}};
  for (const Shape& s : shapes) {
    auto original = MakeRecords(s.n, s.keyRange, uint32_t(s.n));
    auto records = original;
    qsort_(records.data(), records.size(), sizeof(Record), CompareKeys);
    ExpectSortedPermutation(records, original);
  }
  // Already sorted and reversed input.
  auto original = MakeRecords(2000, 1 << 30, 9);
  auto records = original;
  std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.key < b.key; });
  qsort_(records.data(), records.size(), sizeof(Record), CompareKeys);
  ExpectSortedPermutation(records, original);
  std::reverse(records.begin(), records.end());
  qsort_(records.data(), records.size(), sizeof(Record), CompareKeys);
  ExpectSortedPermutation(records, original);
}

TEST(QSort, EmptyAndSingleRecordsAreNotCompared) {
  Record one{5, 0, {}};
  gComparisons = 0;
  qsort_(nullptr, 0, sizeof(Record), CompareKeys);
  qsort_(&one, 1, sizeof(Record), CompareKeys);
  EXPECT_EQ(gComparisons, 0);
  EXPECT_EQ(one.key, 5);
}

TEST(QSort, EqualRecordsSortInNLogNAndRepeatTheSameSteps) {
  auto records = MakeRecords(20000, 1, 1);
  gComparisons = 0;
  qsort_(records.data(), records.size(), sizeof(Record), CompareKeys);
  // The base-2 logarithm of 20000 is about 14.3, taken as 15, and doubled for slack: 600000.
  // Quadratic behaviour on equal keys would need many millions.
  EXPECT_LT(gComparisons, 20000 * 15 * 2);

  auto original = MakeRecords(3000, 100, 4);
  std::vector<std::pair<int, int>> first;
  for (int run = 0; run < 2; ++run) {
    records = original;
    gTrace.clear();
    qsort_(records.data(), records.size(), sizeof(Record), CompareKeys);
    if (run == 0)
      first = gTrace;
    else
      EXPECT_EQ(gTrace, first);
  }
}

TEST(QSort, FailureInTheComparisonUnwinds) {
  auto original = MakeRecords(300, 1000, 5);
  auto records = original;
  // Static because the comparison must convert to a plain function pointer and so cannot capture a
  // local.
  static int calls;
  calls = 0;
  int16_t caught = 0;
  TRY {
    qsort_(records.data(), records.size(), sizeof(Record), [](const void* a, const void* b) {
      // Raises from the 500th comparison, in the middle of the sort: 300 records need roughly 300
      // * 8 = 2400.
      if (++calls == 500) Failure(-108);
      return CompareKeys(a, b);
    });
  }
  CATCH(code) { caught = code; }
  ENDTRY
  EXPECT_EQ(caught, -108);
  auto bySerial = [](const Record& a, const Record& b) { return a.serial < b.serial; };
  std::sort(records.begin(), records.end(), bySerial);  // partly reordered, nothing lost
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].key, original[i].key);
}

}  // namespace
