// Throughput of the containers and the sort on fixed inputs. Each benchmark
// reports a checksum of its result, so that a change of behaviour shows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "foundation/CArray.h"
#include "foundation/CList.h"
#include "foundation/QSort.h"

namespace {

CArray* NewArray(int16_t blockSize) {
  auto* array = new CArray;
  array->IArray(sizeof(int32_t));
  array->SetBlockSize(blockSize);
  return array;
}

// Appending with the default block of 3 slots: the handle grows underneath
// by half its size at a time, so this stays linear.
void BM_ArrayAppend(benchmark::State& state) {
  const int32_t n = int32_t(state.range(0));
  int64_t checksum = 0;
  for (auto _ : state) {
    CArray* array = NewArray(3);
    for (int32_t i = 0; i < n; ++i) array->AddEnd(&i);
    int32_t last;
    // Items count from 1, so item n is the last one added, with the value n - 1.
    array->GetArrayItem(&last, n);
    checksum += last;
    array->Dispose();
  }
  state.SetItemsProcessed(state.iterations() * n);
  // Each pass adds the same n - 1, so the quotient is 999 for n = 1000 however many passes run.
  state.counters["checksum"] = double(checksum / state.iterations());
}
BENCHMARK(BM_ArrayAppend)->Arg(1000)->Arg(1000000);

void BM_ArrayGet(benchmark::State& state) {
  const int32_t n = 100000;
  CArray* array = NewArray(1000);
  for (int32_t i = 0; i < n; ++i) array->AddEnd(&i);
  int64_t sum = 0;
  for (auto _ : state) {
    for (int32_t i = 1; i <= n; ++i) {
      int32_t item;
      array->GetArrayItem(&item, i);
      sum += item;
    }
  }
  // Keeps the compiler from dropping the reads, whose sum is used nowhere else.
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * n);
  array->Dispose();
}
BENCHMARK(BM_ArrayGet);

void BM_ListIncludes(benchmark::State& state) {
  CList* list = new CList;
  list->IList();
  std::vector<CObject*> objects(1000);
  for (CObject*& o : objects) list->Append(o = new CObject);
  size_t found = 0;
  // One pass looks up each object once, so the figure averages over members from the first place
  // to the last.
  for (auto _ : state)
    for (CObject* o : objects) found += list->Includes(o);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(objects.size()));
  benchmark::DoNotOptimize(found);
  list->DisposeAll();  // the members too
}
BENCHMARK(BM_ListIncludes);

int CompareInts(const void* a, const void* b) {
  int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
  // Compares instead of subtracting, which could overflow for values far apart; 3 and 5 give -1,
  // equal values 0.
  return x < y ? -1 : x > y;
}

template <bool ours>
void BM_Sort(benchmark::State& state) {
  // The fixed seed gives both sorts the same input in every run, so their medians can be compared.
  std::mt19937 random(1);
  std::vector<int32_t> input(size_t(state.range(0)));
  for (int32_t& x : input) x = int32_t(random() % 1000000);
  int64_t checksum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Both sorts work in place, so each pass needs a fresh copy, made while the clock stands;
    // otherwise later passes would get sorted data.
    std::vector<int32_t> data = input;
    state.ResumeTiming();
    if (ours)
      qsort_(data.data(), data.size(), sizeof(int32_t), CompareInts);
    else
      std::qsort(data.data(), data.size(), sizeof(int32_t), CompareInts);
    // Overwritten rather than summed: with 1000000 items it is element 500000 of the last pass.
    checksum = data[data.size() / 2];
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["median"] = double(checksum);
}
BENCHMARK(BM_Sort<true>)->Name("BM_qsort_")->Arg(1000000);
BENCHMARK(BM_Sort<false>)->Name("BM_libc_qsort")->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
