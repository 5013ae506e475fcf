// A name of an index's names pool, copied (a pool entry does not outlive
// the next lookup), and its wildcard match.
#pragma once

#include <cstring>

#include "chess/StrMatch.h"
#include "database/CGameIndex.h"
#include "foundation/CStringFile.h"

struct PoolName {
  Str255 text;
  PoolName(CGameIndex* index, int32_t id) {
    const unsigned char* name = index->namesPool->GetPString(id);
    std::memcpy(text, name, size_t(name[0]) + 1);
  }
  const char* chars() const { return reinterpret_cast<const char*>(text + 1); }
  bool Matches(const char* pattern) const { return StrMatch(chars(), pattern, text[0]); }
};
