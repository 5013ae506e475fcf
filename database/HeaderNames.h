// The name tests of a header search, each name of the pool tested once per
// search: many games share a name, and a pattern match costs more than a
// look-up by the name's pool offset.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "database/PoolName.h"

struct SearchFilter;

// Whether the names of an index's pool pass one test against one pattern;
// with `remember` each answer is kept by pool offset.
class NameMemo {
 public:
  using Test = bool (*)(const PoolName& name, const char* pattern);
  NameMemo(CGameIndex* index, const char* pattern, Test test, bool remember)
      : index_(index), pattern_(pattern), test_(test), remember_(remember) {}

  // Whether the name at pool offset `id` passes.
  bool operator()(int32_t id) {
    if (!remember_) return test_(PoolName(index_, id), pattern_);
    if (known_.empty()) known_.assign(size_t(std::max(index_->namesPool->GetSize(), 0)), kUnknown);
    if (id < 0 || size_t(id) >= known_.size()) return test_(PoolName(index_, id), pattern_);
    uint8_t& known = known_[size_t(id)];
    if (known == kUnknown) known = test_(PoolName(index_, id), pattern_) ? kPasses : kFails;
    return known == kPasses;
  }

 private:
  enum : uint8_t { kUnknown, kFails, kPasses };
  CGameIndex* index_;
  const char* pattern_;
  Test test_;
  bool remember_;
  std::vector<uint8_t> known_;  // by pool offset, made at the first test
};

// The name tests of one search filter, `player` being the searched player's
// text: a name matches the filter's white or black pattern, its players
// text or the player; an event matches the event pattern, or its site part
// does.
struct HeaderNames {
  HeaderNames(CGameIndex* index, const SearchFilter& filter, const char* player, bool remember);
  NameMemo whitePattern, blackPattern, players, player, event;
};
