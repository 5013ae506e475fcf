// The strings of a names pool ranked in case-blind order (pstrcasecmp), so
// that a sort compares numbers instead of fetching names. Names that compare
// equal share a rank; the empty string ranks 0. The ranks are kept while the
// pool's bytes stay the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CStringFile;

class NameRanks {
 public:
  // Ranks for the pool as it is now: made again only when its bytes changed.
  void Update(CStringFile* pool);
  // Ranks made again with `ids` (offsets inside strings, from a damaged
  // entry) ranked too, as the names the pool gives for them.
  void Include(CStringFile* pool, const std::vector<int32_t>& ids);
  // The rank of the name with pool offset `id`; -1 for an offset that was
  // not ranked.
  int32_t Of(int32_t id) const {
    if (id <= 0 || id >= int32_t(rank_.size())) return 0;
    return rank_[std::size_t(id)];
  }
  // Changes each time the ranks are made again.
  uint64_t Generation() const { return generation_; }

 private:
  void Rank(CStringFile* pool, std::vector<int32_t> ids);

  std::vector<uint8_t> bytes_;  // the pool's bytes when ranked
  std::vector<int32_t> rank_;   // by pool offset
  uint64_t generation_ = 0;
};
