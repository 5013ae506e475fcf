// A region for the span of one block, released on every exit, failures
// included.
#pragma once

#include "toolbox/quickdraw/Regions.h"

class TempRegion {
 public:
  TempRegion();  // fails with -108 when the region cannot be made
  ~TempRegion() { DisposeRgn(rgn_); }
  TempRegion(const TempRegion&) = delete;
  TempRegion& operator=(const TempRegion&) = delete;
  operator RgnHandle() const { return rgn_; }

 private:
  RgnHandle rgn_;
};
