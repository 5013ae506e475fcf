/*
 * Checks the array's one-based items, its slot bookkeeping, the change broadcasts sent to
 * dependents, and what is left after refused calls and failed allocations. The fixture's tests use
 * a small array of integers with a recorder depending on it; filling the array clears the
 * recorder, so each test sees just the broadcasts of its own steps. The last test stands apart
 * from the fixture: it drives an array and a plain vector through the same random operations and
 * compares them after every step.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Recorder.h"
#include "TestSupport.h"
#include "foundation/CArray.h"
#include "foundation/Failure.h"
#include "toolbox/memory/MacMemory.h"

namespace {

class CArrayTest : public testing::Test {
 protected:
  CArray* array = nullptr;
  Recorder* recorder = nullptr;

  void SetUp() override {
    array = new CArray;
    array->IArray(sizeof(int32_t));
    recorder = Recorder::Make();
    // The dependency is what brings the array's broadcasts to the recorder; without it every list
    // of changes would stay empty.
    recorder->DependUpon(array);
  }
  void TearDown() override {
    __ForgetObject(array);
    __ForgetObject(recorder);
  }

  void Fill(std::initializer_list<int32_t> items) {
    for (int32_t item : items) array->AddEnd(&item);
    recorder->changes.clear();
  }
  std::vector<int32_t> Items() const {
    std::vector<int32_t> items(size_t(array->GetNumItems()));
    // Array indices start at 1 and vector indices at 0, so item i goes into element i - 1.
    for (int32_t i = 1; i <= array->GetNumItems(); ++i) array->GetArrayItem(&items[size_t(i - 1)], i);
    return items;
  }
  Change Broadcast(int32_t reason, std::vector<int32_t> info) { return {array, reason, info}; }
};

TEST_F(CArrayTest, FreshArray) {
  EXPECT_EQ(array->blockSize, 3);
  EXPECT_EQ(array->slots, 0);
  EXPECT_EQ(array->itemSize, 4);
  EXPECT_TRUE(array->IsEmpty());
  EXPECT_EQ(GetHandleSize(array->hItems), 4);  // the spare slot
}

TEST_F(CArrayTest, InsertPastTheEndAppendsAndBroadcastsWhereItLanded) {
  Fill({10, 20});
  int32_t item = 30;
  // With two items, index 100 lands at 3, and the broadcast must name 3, not the index asked for.
  array->InsertAtIndex(&item, 100);
  EXPECT_EQ(Items(), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(recorder->changes, std::vector<Change>{Broadcast(reasonItemInserted, {3})});
  item = 5;
  array->InsertAtIndex(&item, 1);
  EXPECT_EQ(Items(), (std::vector<int32_t>{5, 10, 20, 30}));
}

TEST_F(CArrayTest, DeletionShrinksOnlyWhenMoreThanABlockIsFree) {
  Fill({1, 2, 3, 4, 5, 6, 7});
  // Slots grow by the block size of 3 whenever they are full: 0, 3, 6, then 9 for the seventh
  // item.
  EXPECT_EQ(array->slots, 9);
  array->DeleteItem(2);
  EXPECT_EQ(array->GetNumItems(), 6);
  EXPECT_EQ(array->slots, 9);
  // Six items left 9 slots alone, as 9 is not more than 6 + 3. With five items 9 is more than 5 +
  // 3, so one block goes and 6 slots remain, plus the spare one in the handle.
  array->DeleteItem(6);
  EXPECT_EQ(array->slots, 6);
  EXPECT_EQ(GetHandleSize(array->hItems), 7 * 4);
  EXPECT_EQ(Items(), (std::vector<int32_t>{1, 3, 4, 5, 6}));
  EXPECT_EQ(recorder->changes,
            (std::vector<Change>{Broadcast(reasonItemDeleted, {2}), Broadcast(reasonItemDeleted, {6})}));
}

TEST_F(CArrayTest, MovesAndSwaps) {
  struct Case {
    int32_t from, to;
    std::vector<int32_t> result;
  } cases[] = {{1, 3, {2, 3, 1}}, {3, 1, {3, 1, 2}}, {2, 2, {1, 2, 3}}};
  for (const Case& c : cases) {
    while (!array->IsEmpty()) array->DeleteItem(1);
    // This also clears the deletion broadcasts of the loop that emptied the array.
    Fill({1, 2, 3});
    array->MoveItemToIndex(c.from, c.to);
    EXPECT_EQ(Items(), c.result) << c.from << "->" << c.to;
    if (c.from != c.to)
      EXPECT_EQ(recorder->changes, std::vector<Change>{Broadcast(reasonItemMoved, {c.from, c.to})});
    else
      EXPECT_TRUE(recorder->changes.empty());
  }
  recorder->changes.clear();
  array->Swap(1, 3);
  EXPECT_EQ(Items(), (std::vector<int32_t>{3, 2, 1}));
  // Swapping an item with itself still broadcasts twice, whereas moving an item to its own place
  // broadcasts nothing.
  array->Swap(2, 2);
  EXPECT_EQ(Items(), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(recorder->changes,
            (std::vector<Change>{Broadcast(reasonItemChanged, {1}), Broadcast(reasonItemChanged, {3}),
                                 Broadcast(reasonItemChanged, {2}), Broadcast(reasonItemChanged, {2})}));
  EXPECT_FALSE(array->usingTemporary);
}

TEST_F(CArrayTest, Search) {
  auto compare = [](const void* a, const void* b) {
    // The difference gives the order; the values here are too small for the subtraction to
    // overflow.
    return *static_cast<const int32_t*>(a) - *static_cast<const int32_t*>(b);
  };
  int32_t wanted = 7;
  EXPECT_EQ(array->Search(&wanted, compare), -1);
  Fill({5, 7, 7});
  HLock(array->hItems);
  int8_t locked = HGetState(array->hItems);
  // Of the two equal items the first is found.
  EXPECT_EQ(array->Search(&wanted, compare), 2);
  // The search must put back the lock state it found: a locked handle stays locked, and below an
  // unlocked one ends unlocked.
  EXPECT_EQ(HGetState(array->hItems), locked);
  HUnlock(array->hItems);
  array->Search(&wanted, compare);
  EXPECT_FALSE(HGetState(array->hItems) & kHandleLockedBit);
}

// After an assertion the user continues past, the operation does nothing.
TEST_F(CArrayTest, RefusedOperationsChangeNothing) {
  Fill({1, 2, 3});
  int32_t item = 99;
  // A value no item has, to show that the refused read leaves the caller's buffer alone.
  int32_t out = -1;
  array->InsertAtIndex(&item, 0);
  array->DeleteItem(4);
  array->MoveItemToIndex(1, 4);
  array->MoveItemToIndex(0, 1);
  array->SetArrayItem(&item, -1);
  array->GetArrayItem(&out, 4);
  array->Swap(1, 9);
  array->AddEnd(nullptr);
  array->SetLockChanges(true);
  array->AddEnd(&item);
  array->DeleteItem(1);
  array->SetLockChanges(false);
  EXPECT_EQ(Items(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(out, -1);
  EXPECT_TRUE(recorder->changes.empty());
  // One text for each of the ten refused calls, in call order; the last two come from the locked
  // array.
  EXPECT_EQ(AssertionsShown(),
            (std::vector<std::string>{"index > 0", "(index > 0)&&(index <= numItems)",
                                      "(newIndex > 0)&&(newIndex <= numItems)",
                                      "(currentIndex > 0)&&(currentIndex <= numItems)",
                                      "(index > 0)&&(index <= numItems)", "(index > 0)&&(index <= numItems)",
                                      "(index2 > 0)&&(index2 <= numItems)", "itemPtr!=NULL",
                                      "lockChanges == FALSE", "lockChanges == FALSE"}));
}

TEST_F(CArrayTest, CopyHasItsOwnItemsAndNoDependents) {
  Fill({1, 2});
  // Locked during the copy, to show that the copy does not take over the lock.
  array->SetLockChanges(true);
  auto* copy = static_cast<CArray*>(array->Copy());
  array->SetLockChanges(false);
  EXPECT_NE(copy->hItems, array->hItems);
  EXPECT_EQ(copy->itsDependents, nullptr);
  EXPECT_FALSE(copy->lockChanges);
  int32_t item = 42;
  copy->SetArrayItem(&item, 1);
  copy->AddEnd(&item);
  EXPECT_EQ(Items(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(copy->GetNumItems(), 3);
  // The recorder depends on the original alone, so changes to the copy do not reach it.
  EXPECT_TRUE(recorder->changes.empty());
  copy->Dispose();
}

TEST_F(CArrayTest, AllocationFailuresLeaveTheArrayWhole) {
  Fill({1, 2, 3});
  int32_t blocks = TBLiveBlocks();
  TBFailAllocations(0, 1);
  int16_t caught = 0;
  TRY { array->Copy(); }
  CATCH(code) { caught = code; }
  ENDTRY
  EXPECT_EQ(caught, memFullErr);
  EXPECT_EQ(TBLiveBlocks(), blocks);  // the half-made copy was disposed

  TBFailAllocations(0, 1);
  caught = 0;
  int32_t item = 4;
  // All 3 slots are in use, so this item forces the handle to grow and meets the failure. The slot
  // count must stay at 3, or a later append would trust room that was not allocated.
  TRY { array->AddEnd(&item); }
  CATCH(code) { caught = code; }
  ENDTRY
  EXPECT_EQ(caught, memFullErr);
  EXPECT_EQ(Items(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(array->slots, 3);
  array->AddEnd(&item);
  EXPECT_EQ(Items(), (std::vector<int32_t>{1, 2, 3, 4}));

  auto* fresh = new CArray;
  TBFailAllocations(0, 1);
  caught = 0;
  TRY { fresh->IArray(8); }
  CATCH(code) { caught = code; }
  ENDTRY
  EXPECT_EQ(caught, memFullErr);
  // Disposing must also work on an array whose initialization failed.
  fresh->Dispose();
}

// Random operations checked against a plain vector, including the slot
// count of the growth and shrink rules and every broadcast.
TEST(CArrayModel, RandomOperationsMatchAVector) {
  struct Item {
    int32_t key;
    char tag[8];
    bool operator==(const Item&) const = default;
  };
  // The fixed seed repeats the same run, so a step number from a failure message can be looked at
  // again.
  std::mt19937 random(20240601);
  auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };

  auto* array = new CArray;
  array->IArray(sizeof(Item));
  Recorder* recorder = Recorder::Make();
  recorder->DependUpon(array);
  std::vector<Item> model;
  // The model's own slot count, worked out from the growth and shrink rules and not read from the
  // array.
  int32_t slots = 0;
  for (int step = 0; step < 20000; ++step) {
    // A new block size leaves the present slots as they are, so the count need not be a multiple
    // of the block.
    if (step % 1000 == 0) array->SetBlockSize(int16_t(pick(1, 8)));
    const int32_t n = int32_t(model.size());
    const int16_t block = array->blockSize;
    Item item{pick(0, 1 << 20), "tag"};
    item.tag[3] = char('a' + step % 26);
    // Reason 0 means there is no single broadcast to check after the switch; a move onto the same
    // place, a swap and a copy leave it so.
    Change expected{array, 0, {}};
    // An empty array allows just the insertion, as the other cases pick from 1 to n and need at
    // least one item.
    int32_t op = pick(0, n > 0 ? 6 : 0);  // 6: grow in the first half, shrink in the second
    if (op == 6) op = step < 10000 ? 0 : 1;
    switch (op) {
      case 0: {  // insert anywhere, sometimes past the end
        int32_t index = pick(1, n + 3);
        array->InsertAtIndex(&item, index);
        // n is the count before the insertion, so a block is added just when no slot was free.
        if (n >= slots) slots += block;
        index = std::min(index, n + 1);
        model.insert(model.begin() + (index - 1), item);
        expected = {array, reasonItemInserted, {index}};
        break;
      }
      case 1: {
        int32_t index = pick(1, n);
        array->DeleteItem(index);
        model.erase(model.begin() + (index - 1));
        // Uses the count after the deletion and gives back at most one block, even if more slots
        // are free.
        if (slots > int32_t(model.size()) + block) slots -= block;
        expected = {array, reasonItemDeleted, {index}};
        break;
      }
      case 2: {
        int32_t from = pick(1, n), to = pick(1, n);
        array->MoveItemToIndex(from, to);
        Item moved = model[size_t(from - 1)];
        model.erase(model.begin() + (from - 1));
        // The item is taken out first, so `to` counts places in the list without it.
        model.insert(model.begin() + (to - 1), moved);
        if (from != to) expected = {array, reasonItemMoved, {from, to}};
        break;
      }
      case 3: {
        int32_t index = pick(1, n);
        array->SetArrayItem(&item, index);
        model[size_t(index - 1)] = item;
        expected = {array, reasonItemChanged, {index}};
        break;
      }
      case 4: {
        int32_t a = pick(1, n), b = pick(1, n);
        recorder->changes.clear();
        array->Swap(a, b);
        std::swap(model[size_t(a - 1)], model[size_t(b - 1)]);
        ASSERT_EQ(recorder->changes, (std::vector<Change>{{array, reasonItemChanged, {a}},
                                                          {array, reasonItemChanged, {b}}}));
        break;
      }
      case 5: {  // replace the array by a copy of itself
        // The model's slots stay untouched, so the checks below require the copy to have the same
        // slot count and handle size.
        auto* copy = static_cast<CArray*>(array->Copy());
        // A copy starts without dependents, so the recorder has to be attached to it anew, and it
        // leaves the old array before that is disposed.
        recorder->DependUpon(copy);
        recorder->CancelDependency(array);
        array->Dispose();
        array = copy;
        break;
      }
    }
    if (expected.reason) {
      ASSERT_EQ(recorder->changes.back(), expected) << "step " << step;
    }
    recorder->changes.clear();
    ASSERT_EQ(array->GetNumItems(), int32_t(model.size()));
    ASSERT_EQ(array->slots, slots) << "step " << step;
    // The handle holds one spare slot beyond the counted ones, even when the array is empty.
    ASSERT_EQ(GetHandleSize(array->hItems), (slots + 1) * int32_t(sizeof(Item)));
    // Comparing every item at each step would be slow for long arrays, so those are read in full
    // every 97th step, short ones each time.
    if (step % 97 == 0 || model.size() < 8) {
      for (int32_t i = 1; i <= array->GetNumItems(); ++i) {
        Item got{};
        array->GetArrayItem(&got, i);
        ASSERT_EQ(got, model[size_t(i - 1)]) << "step " << step << " item " << i;
      }
    }
  }
  // No alert may have come up, since every index used was in the accepted range.
  EXPECT_TRUE(ScriptedAlerts::log.empty());
  array->Dispose();
  recorder->Dispose();
}

}  // namespace
