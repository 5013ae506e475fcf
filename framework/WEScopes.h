// Engine settings held for the span of a call and put back however it
// ends, failures included.
#pragma once

#include "foundation/MemoryUtils.h"
#include "toolbox/styledtext/StyledText.h"

// For the span of a change: the engine's read-only feature off and
// can-fail allocation on, both put back however the change ends.
class WEChangeScope {
 public:
  explicit WEChangeScope(WEReference we)
      : we_(we), readOnly_(WEFeatureFlag(weFReadOnly, weBitClear, we)), canFail_(SetAllocation(true)) {}
  ~WEChangeScope() {
    SetAllocation(canFail_);
    WEFeatureFlag(weFReadOnly, readOnly_ ? weBitSet : weBitClear, we_);
  }
  WEChangeScope(const WEChangeScope&) = delete;
  WEChangeScope& operator=(const WEChangeScope&) = delete;

 private:
  WEReference we_;
  int16_t readOnly_;
  Boolean canFail_;
};

// Turns an engine feature on or off for a span and back.
class WEFeatureScope {
 public:
  WEFeatureScope(WEReference we, int16_t feature, Boolean on)
      : we_(we), feature_(feature), was_(WEFeatureFlag(feature, on ? weBitSet : weBitClear, we)) {}
  ~WEFeatureScope() { WEFeatureFlag(feature_, was_ ? weBitSet : weBitClear, we_); }
  WEFeatureScope(const WEFeatureScope&) = delete;
  WEFeatureScope& operator=(const WEFeatureScope&) = delete;

 private:
  WEReference we_;
  int16_t feature_;
  int16_t was_;
};
