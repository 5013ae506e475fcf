/*
 * Tests CRunArray, which stores a list of numbers as runs of equal neighbours while callers
 * address single items counted from 1. The first tests build small arrays with MakeRuns and
 * compare the runs read back by Runs, or the notices a Recorder collected. The last one applies
 * thousands of random operations to an array and to a plain vector side by side, and requires both
 * to agree.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Recorder.h"
#include "TestSupport.h"
#include "foundation/CRunArray.h"

namespace {

// Each pair is a count and then a value. Runs are appended through InsertValue, so two
// neighbouring pairs with equal values would end up as one run. The caller disposes the array.
CRunArray* MakeRuns(std::initializer_list<ValueRun> runs) {
  auto* array = new CRunArray;
  array->IRunArray();
  for (const ValueRun& run : runs) array->InsertValue(array->GetNumItems() + 1, run.value, run.count);
  return array;
}

std::vector<std::pair<int32_t, int32_t>> Runs(const CRunArray* array) {
  std::vector<std::pair<int32_t, int32_t>> runs;
  // numItems is the number of runs, unlike GetNumItems, which counts the values: after inserting 5
  // twice they are 1 and 2. The runs themselves are indexed from 0.
  for (int32_t r = 0; r < array->numItems; ++r) runs.emplace_back((*array->hRuns)[r].count, (*array->hRuns)[r].value);
  return runs;
}

using RunList = std::vector<std::pair<int32_t, int32_t>>;

TEST(CRunArray, InsertingEqualValuesGrowsOneRun) {
  CRunArray* array = MakeRuns({});
  Recorder* recorder = Recorder::Make();
  recorder->DependUpon(array);
  array->InsertValue(1, 5, 1);
  array->InsertValue(2, 5, 1);
  EXPECT_EQ(Runs(array), (RunList{{2, 5}}));
  EXPECT_EQ(array->GetNumItems(), 2);
  EXPECT_EQ(recorder->changes.back(), (Change{array, reasonItemCountChanged, {2}}));
  array->InsertValue(2, 8, 3);  // in the middle of the run: splits it
  EXPECT_EQ(Runs(array), (RunList{{1, 5}, {3, 8}, {1, 5}}));
  array->DeleteAll();
  EXPECT_EQ(array->GetNumItems(), 0);
  EXPECT_EQ(array->numItems, 0);
  EXPECT_EQ(recorder->changes.back(), (Change{array, reasonItemCountChanged, {0}}));
  array->Dispose();
  recorder->Dispose();
}

TEST(CRunArray, SetValueSplitsAndMerges) {
  CRunArray* array = MakeRuns({{3, 7}});
  Recorder* recorder = Recorder::Make();
  recorder->DependUpon(array);
  array->SetValue(2, 9);
  EXPECT_EQ(Runs(array), (RunList{{1, 7}, {1, 9}, {1, 7}}));
  array->SetValue(2, 7);
  EXPECT_EQ(Runs(array), (RunList{{3, 7}}));
  array->SetValue(3, 7);  // unchanged, still told
  EXPECT_EQ(recorder->changes.back(), (Change{array, reasonValueSet, {3, 7}}));
  array->Dispose();
  recorder->Dispose();
}

TEST(CRunArray, DeleteValueMergesNeighbours) {
  CRunArray* array = MakeRuns({{2, 4}, {1, 6}, {2, 4}});
  // The items are 4, 4, 6, 4, 4. Removing the 6 brings two runs of 4 together, and they must
  // become one run of four.
  array->DeleteValue(3);
  EXPECT_EQ(Runs(array), (RunList{{4, 4}}));
  EXPECT_EQ(array->GetNumItems(), 4);
  array->Dispose();
}

TEST(CRunArray, SumsAndSearches) {
  CRunArray* array = MakeRuns({{2, 10}, {3, 1}});
  // The items are 10, 10, 1, 1, 1. The range 0 to 100 is clipped to 1 to 5 and gives 23, items 2
  // and 3 give 11, and a reversed range is empty.
  EXPECT_EQ(array->SumRange(0, 100), 23);
  EXPECT_EQ(array->SumRange(2, 3), 11);
  EXPECT_EQ(array->SumRange(4, 3), 0);
  array->Dispose();

  // With the items 10, 10, the sum 10 already belongs to item 2, because item 1 covers 0 to 9. The
  // full total, 20, still gives the last item, 21 is past the end and gives -1, and a negative sum
  // gives item 1.
  array = MakeRuns({{2, 10}});
  struct Case {
    int32_t sum, item;
  } cases[] = {{0, 1}, {1, 1}, {10, 2}, {11, 2}, {20, 2}, {21, -1}, {-50, 1}};
  for (const Case& c : cases) EXPECT_EQ(array->FindSum(c.sum), c.item) << c.sum;
  int32_t run, start;
  array->FindRun(0, &run, &start);
  EXPECT_EQ(run, BAD_INDEX);
  EXPECT_EQ(start, BAD_INDEX);
  // The run index counts from 0, but start is the position of the run's first item, counted from
  // 1.
  array->FindRun(2, &run, &start);
  EXPECT_EQ(run, 0);
  EXPECT_EQ(start, 1);
  array->Dispose();

  array = MakeRuns({{1, 0}, {1, 5}});  // a run that adds nothing
  EXPECT_EQ(array->FindSum(0), 1);
  EXPECT_EQ(array->FindSum(3), 2);
  array->Dispose();

  array = MakeRuns({{2, 1}});  // the total of the last run is its last item
  EXPECT_EQ(array->FindSum(2), 2);
  array->Dispose();
}

TEST(CRunArray, BadIndicesChangeNothing) {
  CRunArray* array = MakeRuns({{2, 3}});
  // Each of these five calls shows one assertion, and the log below lists them in call order.
  // GetValue has to return something and answers 0.
  array->SetValue(3, 1);
  array->DeleteValue(0);
  array->InsertValue(0, 1, 1);
  array->InsertValue(1, 1, 0);
  EXPECT_EQ(array->GetValue(5), 0);
  EXPECT_EQ(Runs(array), (RunList{{2, 3}}));
  EXPECT_EQ(AssertionsShown(),
            (std::vector<std::string>{"(index > 0)&&(index <= itemCount)", "(index > 0)&&(index <= itemCount)",
                                      "item > 0", "count > 0", "(index > 0)&&(index <= itemCount)"}));
  auto* copy = static_cast<CRunArray*>(array->Copy());
  EXPECT_EQ(copy->hRuns, reinterpret_cast<ValueRun**>(copy->hItems));
  copy->SetValue(1, 8);
  EXPECT_EQ(array->GetValue(1), 3);
  copy->Dispose();
  array->Dispose();
}

// Random operations checked against a plain vector of values: every value,
// the run invariants (counts at least 1, no equal neighbours, counts adding
// up to itemCount), sums and searches.
TEST(CRunArrayModel, RandomOperationsMatchAVector) {
  // The fixed seed repeats the same sequence, so a failing step can be reached again.
  std::mt19937 random(7);
  auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
  CRunArray* array = MakeRuns({});
  std::vector<int32_t> model;
  for (int step = 0; step < 6000; ++step) {
    const int32_t n = int32_t(model.size());
    const int32_t value = pick(1, 3);
    int32_t op = pick(0, n > 0 ? 3 : 0);
    // DeleteAll survives about once in 201 picks. Otherwise it turns into an insertion in the
    // first 3000 steps, so the array grows long, and into a deletion afterwards.
    if (op == 3 && pick(0, 200) != 0) op = step < 3000 ? 0 : 2;  // DeleteAll only now and then
    switch (op) {
      case 0: {
        // The index may be n + 2, one beyond the append position. InsertValue then appends, and
        // the model does the same by limiting the index to n + 1.
        int32_t index = pick(1, n + 2), count = pick(1, 3);
        array->InsertValue(index, value, count);
        model.insert(model.begin() + (std::min(index, n + 1) - 1), size_t(count), value);
        break;
      }
      case 1: {
        int32_t index = pick(1, n);
        array->SetValue(index, value);
        model[size_t(index - 1)] = value;
        break;
      }
      case 2: {
        int32_t index = pick(1, n);
        array->DeleteValue(index);
        model.erase(model.begin() + (index - 1));
        break;
      }
      case 3:
        array->DeleteAll();
        model.clear();
        break;
    }
    ASSERT_EQ(array->GetNumItems(), int32_t(model.size())) << "step " << step;
    int32_t total = 0;
    RunList runs = Runs(array);
    for (size_t r = 0; r < runs.size(); ++r) {
      ASSERT_GE(runs[r].first, 1);
      if (r > 0) {
        ASSERT_NE(runs[r].second, runs[r - 1].second) << "step " << step;
      }
      total += runs[r].first;
    }
    ASSERT_EQ(total, int32_t(model.size()));
    if (step % 50 != 0) continue;
    for (int32_t i = 1; i <= int32_t(model.size()); ++i) ASSERT_EQ(array->GetValue(i), model[size_t(i - 1)]);
    // The bounds may lie outside the array or be reversed; the loop below then adds just the valid
    // items, or none.
    int32_t first = pick(-2, int32_t(model.size()) + 2), last = pick(-2, int32_t(model.size()) + 2);
    int32_t sum = 0;
    for (int32_t i = std::max(first, 1); i <= std::min(last, int32_t(model.size())); ++i) sum += model[size_t(i - 1)];
    ASSERT_EQ(array->SumRange(first, last), sum);
    // FindSum: the item whose span [prefix before it, prefix after it)
    // holds the sum; a sum at the end of a run gives the run's last item.
    int32_t wanted = pick(0, 2 * int32_t(model.size()) + 3), expected = -1, prefix = 0;
    for (size_t i = 0; i < model.size() && expected < 0; ++i) {
      prefix += model[i];
      // For the items 2, 2, 3 and a wanted sum of 2, item 1 reaches the sum but its run goes on,
      // so item 2 is expected. For 4, item 2 ends its run and is expected, not item 3.
      bool lastOfRun = i + 1 == model.size() || model[i + 1] != model[i];
      if (prefix > wanted || (prefix == wanted && lastOfRun)) expected = int32_t(i + 1);
    }
    ASSERT_EQ(array->FindSum(wanted), expected) << "step " << step << " sum " << wanted;
  }
  EXPECT_TRUE(ScriptedAlerts::log.empty());
  array->Dispose();
}

}  // namespace
