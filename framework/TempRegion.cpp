/*
 * Makes the region at once and fails if there is none.
 */
#include "framework/TempRegion.h"

#include "foundation/Failure.h"

TempRegion::TempRegion() : rgn_(NewRgn()) { FailNIL(rgn_); }
