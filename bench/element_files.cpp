// Throughput of the hash file and the string pool, fully cached in memory,
// on fixed inputs: 1,000,000 8-byte keys inserted and looked up, and
// 1,000,000 player names interned. Each benchmark reports a fingerprint of
// its result, so that a change of behaviour shows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/CHashFile.h"
#include "foundation/CStringFile.h"

namespace {

constexpr int32_t kCount = 1000000;

// Each step (adding a constant, xoring with a right shift, multiplying by an odd number) can be
// undone modulo 2^64, so different inputs never give the same result.
uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

struct Key {
  uint32_t words[2];
};

// Both halves of the mixed value are kept, so every index gets a key of its own and the inserts
// meet no duplicates.
Key KeyOf(int32_t i) {
  uint64_t h = SplitMix(uint64_t(i));
  return Key{{uint32_t(h >> 32), uint32_t(h)}};
}

// Stores each index as the value under its own key. The caller owns the table and must call
// Dispose on it.
CHashFile* FilledTable() {
  auto* table = new CHashFile;
  // The 8 equals sizeof(Key), and 12 is that plus the four bytes of the int32_t value; keep them
  // in step if either type changes.
  table->IHashFile(nullptr, 'Hash', 0, 0, 12, 8);
  table->Empty();
  table->SetSize(32);
  for (int32_t i = 0; i < kCount; ++i) {
    Key key = KeyOf(i);
    table->Insert(&key, &i, -1);
  }
  return table;
}

void BM_HashInsert(benchmark::State& state) {
  int64_t slots = 0;
  // Building and disposing of the table both count towards the measured time.
  for (auto _ : state) {
    CHashFile* table = FilledTable();
    slots = table->GetSize();
    table->Dispose();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["slots"] = double(slots);
}
BENCHMARK(BM_HashInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HashLookup(benchmark::State& state) {
  // Filled before the loop, so only the lookups are timed.
  CHashFile* table = FilledTable();
  uint32_t fingerprint = 0;
  int32_t found = 0;
  for (auto _ : state) {
    // Restarting on each pass keeps the reported figures independent of the number of passes.
    fingerprint = 0;
    found = 0;
    for (int32_t i = 0; i < kCount; ++i) {
      Key key = KeyOf(i);
      int32_t value = 0;
      if (table->Lookup(&key, &value, 0)) ++found;
      // Multiplying by 31 makes the order of the values matter; unsigned overflow simply wraps.
      fingerprint = fingerprint * 31 + uint32_t(value);
    }
  }
  table->Dispose();
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["found"] = double(found);
  state.counters["fingerprint"] = double(fingerprint);
}
BENCHMARK(BM_HashLookup)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Surname, First" names: a few thousand players met often, many met once
// or twice, in a fixed pseudo-random order.
std::vector<std::string> PlayerNames() {
  // The lengths of these lists (32, 20, 16) are built into the divisors below, so change them
  // together.
  static const char* const surnames[] = {
      "Petrosyan", "Nakamura", "Kowalski", "Fernandez", "Lindqvist", "Okonkwo", "Haddad", "Novak",
      "Schneider", "Rossi", "Ivanchuk", "Moreau", "Yilmaz", "Andersen", "Kovacs", "Dubois",
      "Sokolov", "Bianchi", "Horvath", "Nguyen", "Papadopoulos", "Jensen", "Müller", "García",
      "Wójcik", "Dvořák", "Öztürk", "Szabó", "Virtanen", "Karlsson", "Popescu", "Costa"};
  static const char* const tails[] = {"",    "ova",  "-Ruiz", "ski",   "enko", "ian", "sson", "-Kim", "escu", "oglu",
                                      "-Lee", "ović", "berg",  "-Diaz", "ini",  "eau", "stad", "-Roy", "ek",   "-Wu"};
  static const char* const firsts[] = {"Anna",  "Boris", "Carla", "David", "Elena", "Farid", "Greta", "Hugo",
                                       "Irina", "Jonas", "Kira",  "Luis",  "Maya",  "Nils",  "Olga",  "Pavel"};
  std::vector<std::string> names;
  names.reserve(kCount);
  char buffer[96];
  for (int32_t i = 0; i < kCount; ++i) {
    uint64_t r = SplitMix(uint64_t(i) + 0x5EED);
    // Bit 0 picks the group and the shift leaves it out of the number. About 167 uses fall on each
    // of the 3,000 common players, but only 1.25 on each of the 400,000.
    uint32_t p = (r & 1) ? uint32_t(r >> 8) % 3000 : uint32_t(r >> 8) % 400000;
    // Reads p as mixed-radix digits: 2999 gives surname 23, tail 13, first name 4 and initials 0
    // and 0, "García-Diaz, Elena A. A."
    std::snprintf(buffer, sizeof buffer, "%s%s, %s %c. %c.", surnames[p % 32], tails[(p / 32) % 20],
                  firsts[(p / 640) % 16], char('A' + (p / 10240) % 26), char('A' + p / 266240));
    names.emplace_back(buffer);
  }
  return names;
}

void BM_StringIntern(benchmark::State& state) {
  const std::vector<std::string> names = PlayerNames();
  int32_t strings = 0;
  int32_t bytes = 0;
  uint32_t fingerprint = 0;
  for (auto _ : state) {
    auto* pool = new CStringFile;
    pool->IStringFile(nullptr, 'NMiX', 0);
    pool->Empty();
    fingerprint = 0;
    // Folds in each result of AddCString in turn, so a changed return value or order shows.
    for (const std::string& name : names) fingerprint = fingerprint * 31 + uint32_t(pool->AddCString(name.c_str()));
    strings = pool->CountStrings();
    bytes = pool->GetSize();
    pool->Dispose();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["strings"] = double(strings);
  state.counters["bytes"] = double(bytes);
  state.counters["fingerprint"] = double(fingerprint);
}
BENCHMARK(BM_StringIntern)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
