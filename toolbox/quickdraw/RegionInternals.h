// The pixman region behind a RgnHandle, for the toolbox's own drawing code.
#pragma once

#include <pixman.h>

#include "toolbox/quickdraw/QuickDrawTypes.h"

struct MacRegion {
  pixman_region32_t r;
};

inline pixman_region32_t* Pix(RgnHandle rgn) { return &rgn->r; }

// The plane every region stays inside: far beyond the 16-bit range, so that
// offsets are exact, yet safe from 32-bit overflow.
constexpr int32_t kPlaneMin = -(1 << 29);
constexpr int32_t kPlaneMax = 1 << 29;

// A pixman region for the length of one call.
struct ScratchRegion {
  pixman_region32_t r;
  ScratchRegion() { pixman_region32_init(&r); }
  ~ScratchRegion() { pixman_region32_fini(&r); }
  ScratchRegion(const ScratchRegion&) = delete;
  ScratchRegion& operator=(const ScratchRegion&) = delete;
};

// Replaces a region by the union of boxes (which may overlap).
inline void AssignBoxes(pixman_region32_t* r, const pixman_box32_t* boxes, int count) {
  pixman_region32_fini(r);
  pixman_region32_init_rects(r, boxes, count);
}

// Sets a pixman region to a rectangle given by its edges; empty when the
// edges are inverted.
void SetPixRect(pixman_region32_t* r, int32_t left, int32_t top, int32_t right, int32_t bottom);
