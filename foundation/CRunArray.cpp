/*
 * Keeps a long sequence as runs of equal values and holds the runs and the logical itemCount in
 * step. Work on an item starts with FindRun, a linear walk that turns an item index into a run,
 * and then changes that run's count or inserts and deletes runs. The broadcasts of a new count or
 * value are sent once the runs and itemCount agree again.
 */
#include "foundation/CRunArray.h"

#include <algorithm>

#include "foundation/Failure.h"

REGISTER_CLASS(CRunArray, CArray);

void CRunArray::IRunArray() {
  IArray(sizeof(ValueRun));
  itemCount = 0;
  hRuns = reinterpret_cast<ValueRun**>(hItems);
}

void CRunArray::FindRun(int32_t index, int32_t* runIndex, int32_t* runStart) const {
  *runIndex = BAD_INDEX;
  *runStart = BAD_INDEX;
  if (index < 1 || index > itemCount) return;
  int32_t start = 1;
  for (int32_t r = 1; r <= numItems; ++r) {
    int32_t next = start + RunAt(r).count;
    if (index < next) {
      *runIndex = r - 1;
      *runStart = start;
      return;
    }
    start = next;
  }
}

int32_t CRunArray::GetValue(int32_t index) const {
  if (!ASSERT_HOLDS((index > 0)&&(index <= itemCount))) return 0;
  int32_t run, start;
  FindRun(index, &run, &start);
  return RunAt(run + 1).value;
}

void CRunArray::BroadcastCount() {
  // Listeners get a pointer to this local copy: they cannot change itemCount through it, and it is
  // good only during the call.
  int32_t count = itemCount;
  BroadcastChange(reasonItemCountChanged, &count);
}

void CRunArray::MakeRoom(int32_t runs) {
  while (slots < numItems + runs) MoreSlots();
}

void CRunArray::InsertValue(int32_t item, int32_t value, int32_t count) {
  if (!ASSERT_HOLDS(item > 0) || !ASSERT_HOLDS(count > 0)) return;
  // Room is made before any change: SetValue below may need two more runs, and a failure there
  // would come after the counts were raised.
  MakeRoom(2);
  int32_t run, start;
  FindRun(item, &run, &start);
  int32_t newItem;
  // An item past the end, however far, is appended: item 9 in a sequence of 3 becomes item 4.
  if (run == BAD_INDEX) {
    if (itemCount > 0 && RunAt(numItems).value == value)
      ++RunAt(numItems).count;
    else
      InsertRun(numItems + 1, 1, value);
    ++itemCount;
    newItem = itemCount;
  } else {
    // Lengthens the run at item, then lets SetValue split it: putting a 7 at item 2 of three 5s
    // gives four 5s, then runs of one 5, one 7 and two 5s.
    ++RunAt(run + 1).count;
    ++itemCount;
    SetValue(item, value);
    newItem = item;
  }
  if (count > 1) {
    // Looked up again because SetValue may have split the run or merged the item into a neighbour.
    FindRun(newItem, &run, &start);
    ASSERT(run != BAD_INDEX);
    RunAt(run + 1).count += count - 1;
    itemCount += count - 1;
  }
  BroadcastCount();
}

void CRunArray::SetValue(int32_t index, int32_t value) {
  if (!ASSERT_HOLDS((index > 0)&&(index <= itemCount))) return;
  int32_t run, start;
  FindRun(index, &run, &start);
  const int32_t r = run + 1;  // 1-based run position
  const ValueRun old = RunAt(r);
  const int32_t end = start + old.count - 1;
  if (old.value != value) {
    // An item at the edge of its run moves into a neighbour that already holds the value. If that
    // empties the run, DeleteRun also joins the runs on both sides when they match.
    if (r > 1 && start == index && RunAt(r - 1).value == value) {
      ++RunAt(r - 1).count;
      if (old.count == 1)
        DeleteRun(r);
      else
        --RunAt(r).count;
    } else if (r < numItems && end == index && RunAt(r + 1).value == value) {
      ++RunAt(r + 1).count;
      if (old.count == 1)
        DeleteRun(r);
      else
        --RunAt(r).count;
    } else if (old.count == 1) {
      RunAt(r).value = value;
    } else {
      MakeRoom(2);
      int32_t at = r;
      if (start < index) InsertRun(at++, index - start, old.value);
      if (index < end) InsertRun(at + 1, end - index, old.value);
      RunAt(at) = ValueRun{1, value};
    }
  }
  int32_t info[2] = {index, value};
  BroadcastChange(reasonValueSet, info);
}

void CRunArray::DeleteValue(int32_t index) {
  if (!ASSERT_HOLDS((index > 0)&&(index <= itemCount))) return;
  int32_t run, start;
  FindRun(index, &run, &start);
  if (RunAt(run + 1).count == 1)
    DeleteRun(run + 1);
  else
    --RunAt(run + 1).count;
  --itemCount;
  BroadcastCount();
}

void CRunArray::DeleteAll() {
  Resize(0);
  numItems = 0;
  itemCount = 0;
  BroadcastCount();
}

int32_t CRunArray::SumRange(int32_t first, int32_t last) const {
  first = std::max(first, int32_t(1));
  last = std::min(last, itemCount);
  int64_t sum = 0;
  int32_t start = 1;
  for (int32_t r = 1; r <= numItems && start <= last; ++r) {
    const ValueRun& run = RunAt(r);
    int32_t from = std::max(first, start), to = std::min(last, start + run.count - 1);
    if (from <= to) sum += int64_t(to - from + 1) * run.value;
    start += run.count;
  }
  return int32_t(sum);
}

int32_t CRunArray::FindSum(int32_t sum) const {
  int64_t total = 0;
  int32_t next = 1;
  for (int32_t r = 1; r <= numItems; ++r) {
    const ValueRun& run = RunAt(r);
    total += int64_t(run.count) * run.value;
    next += run.count;
    if (total >= sum) {
      // Item k of the run takes the sums from the running sum before it up
      // to, not including, the one after it; the run's last item also takes
      // the run's total. A sum of 0 or less
      // is reached at the first item, which also keeps a run that adds
      // nothing from being divided by.
      const int32_t runFirst = next - run.count;
      if (run.value <= 0) return runFirst;
      // With a single run of three 10s, sum 10 leaves an excess of 20 and gives 3 - 19 / 10 = item
      // 2; sum 9 leaves 21 and gives item 1.
      int64_t excess = total - sum;
      if (excess == 0) return next - 1;
      return std::max(runFirst, int32_t(next - 1 - (excess - 1) / run.value));
    }
  }
  return -1;
}

void CRunArray::InsertRun(int32_t position, int32_t count, int32_t value) {
  ValueRun run{count, value};
  InsertAtIndex(&run, position);
}

void CRunArray::DeleteRun(int32_t position) {
  DeleteItem(position);
  if (position > 1 && position <= numItems && RunAt(position - 1).value == RunAt(position).value) {
    RunAt(position - 1).count += RunAt(position).count;
    DeleteItem(position);
  }
}

CObject* CRunArray::Copy() {
  auto* copy = static_cast<CRunArray*>(CArray::Copy());
  // hRuns must name the same block as the copy's own hItems, or RunAt on the copy would reach the
  // original's runs.
  copy->hRuns = reinterpret_cast<ValueRun**>(copy->hItems);
  return copy;
}
