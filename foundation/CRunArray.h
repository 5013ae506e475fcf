// A long sequence of long values kept as runs of equal values. The base
// array's items are the runs (numItems counts runs); itemCount counts the
// logical items, which GetNumItems answers. Neighbouring runs hold
// different values: the operations merge equal neighbours they create.
// Item indices are 1-based; FindRun answers 0-based run indices; InsertRun
// and DeleteRun take 1-based run positions. Besides the array reasons for
// runs, it broadcasts 5 (pointer to the new itemCount) and 6 (pointer to
// two longs: index, value).
#pragma once

#include "foundation/CArray.h"

enum : int32_t {
  reasonItemCountChanged = 5,
  reasonValueSet = 6,
};

constexpr int32_t BAD_INDEX = -1;

struct ValueRun {
  int32_t count;  // at least 1
  int32_t value;
};

class CRunArray : public CArray {
  DECLARE_CLASS(CRunArray)

 public:
  int32_t itemCount;
  ValueRun** hRuns;  // hItems seen as an array of runs

  void IRunArray();

  // Inserts count items of value, the first at item.
  virtual void InsertValue(int32_t item, int32_t value, int32_t count);
  virtual void SetValue(int32_t index, int32_t value);
  virtual int32_t GetValue(int32_t index) const;
  virtual void DeleteValue(int32_t index);
  virtual void DeleteAll();
  // Sum of the values of items first..last, clipped to 1..itemCount.
  virtual int32_t SumRange(int32_t first, int32_t last) const;
  // The item at which the running sum of values reaches sum, or -1 when
  // the total stays below it. Run values are expected to be positive.
  virtual int32_t FindSum(int32_t sum) const;
  // For an index outside 1..itemCount both outputs are BAD_INDEX.
  virtual void FindRun(int32_t index, int32_t* runIndex, int32_t* runStart) const;
  virtual void InsertRun(int32_t position, int32_t count, int32_t value);
  // Deletes a run and merges the runs on both sides of the gap when they
  // hold the same value.
  virtual void DeleteRun(int32_t position);

  int32_t GetNumItems() const override { return itemCount; }
  CObject* Copy() override;

 private:
  ValueRun& RunAt(int32_t position) const { return (*hRuns)[position - 1]; }  // 1-based
  void BroadcastCount();
  // Grows the block so that `runs` more runs fit: an operation that may
  // insert two runs makes its room first, so a failure changes nothing.
  void MakeRoom(int32_t runs);
};
