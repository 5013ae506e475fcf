// Case-blind ranks of a names pool's strings.
#include "database/NameRanks.h"

#include <algorithm>
#include <cstring>

#include "foundation/CStringFile.h"
#include "foundation/Strings.h"

namespace {
const uint8_t* PoolBytes(CStringFile* pool) {
  Handle data = pool->GetData();
  // The block behind a handle can move, so the pointer is for use at once and not for keeping.
  return data ? reinterpret_cast<const uint8_t*>(*data) : nullptr;
}
}  // namespace

void NameRanks::Update(CStringFile* pool) {
  const size_t size = size_t(std::max(pool->GetSize(), 0));
  // An empty pool may have no bytes to point at, so its size alone decides.
  if (size == bytes_.size() && (size == 0 || std::memcmp(bytes_.data(), PoolBytes(pool), size) == 0)) return;
  Include(pool, {});
}

void NameRanks::Include(CStringFile* pool, const std::vector<int32_t>& ids) {
  const int32_t size = std::max(pool->GetSize(), 0);
  bytes_.assign(PoolBytes(pool), PoolBytes(pool) + size);
  std::vector<int32_t> all = ids;
  for (int32_t id = pool->NextString(0); id < size; id = pool->NextString(id)) all.push_back(id);
  Rank(pool, std::move(all));
}

void NameRanks::Rank(CStringFile* pool, std::vector<int32_t> ids) {
  auto name = [pool](int32_t id) { return pool->GetPString(id); };
  std::sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) { return pstrcasecmp(name(a), name(b)) < 0; });
  // One element for each pool byte, -1 at the offsets not in `ids`.
  rank_.assign(bytes_.size(), -1);
  ++generation_;
  static const unsigned char kEmpty[1] = {0};
  const unsigned char* previous = kEmpty;
  int32_t rank = 0;
  for (int32_t id : ids) {
    // The sort puts equal names side by side, so comparing neighbours is enough: "", "ab", "AB",
    // "b" get 0, 1, 1, 2. Starting from the empty name keeps it at 0, and an id listed twice gets
    // the same rank both times.
    if (pstrcasecmp(previous, name(id)) != 0) ++rank;
    previous = name(id);
    rank_[size_t(id)] = rank;
  }
}
