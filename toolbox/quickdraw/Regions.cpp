/*
 * Implements region arithmetic on pixman's 32-bit regions and turns regions into a compact
 * big-endian byte form and back. A caller gets an empty region from NewRgn, fills it from
 * rectangles or other regions, and hands it to DisposeRgn. The set operations go straight to
 * pixman, while insetting is built here from growing boxes and subtracting. Offsetting and
 * insetting end with a cut to a fixed plane, which keeps later 32-bit sums from overflowing.
 * Writing and reading share one idea: a scan line lists just the horizontal edges that differ from
 * the line above.
 */
#include "toolbox/quickdraw/Regions.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "toolbox/memory/Endian.h"
#include "toolbox/quickdraw/QDGeometry.h"
#include "toolbox/quickdraw/RegionInternals.h"

void SetPixRect(pixman_region32_t* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // pixman's reset expects a box with a real area, so a flat or inverted one clears r instead:
  // left 5 and right 5 give the empty region.
  if (left >= right || top >= bottom) {
    pixman_region32_clear(r);
    return;
  }
  pixman_box32_t box{left, top, right, bottom};
  pixman_region32_reset(r, &box);
}

namespace {

// Cuts a region to the 16-bit plane.
void ClipToPlane(pixman_region32_t* r) {
  // The limits are plus and minus 2^29, so adding a 16-bit offset to a coordinate inside them
  // stays far from the 32-bit limit.
  pixman_region32_intersect_rect(r, r, kPlaneMin, kPlaneMin, uint32_t(kPlaneMax - kPlaneMin),
                                 uint32_t(kPlaneMax - kPlaneMin));
}

// Replaces r by the union of its boxes, each grown by (dx, dy) >= 0.
void Grow(pixman_region32_t* r, int32_t dx, int32_t dy) {
  if ((dx == 0 && dy == 0) || !pixman_region32_not_empty(r)) return;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(r, &n);
  // The boxes lie in r's own storage, which AssignBoxes releases before it builds the new region,
  // so they are copied first. Grown boxes may overlap; building the region merges them.
  std::vector<pixman_box32_t> grown(boxes, boxes + n);
  for (auto& b : grown) {
    b.x1 -= dx;
    b.y1 -= dy;
    b.x2 += dx;
    b.y2 += dy;
  }
  AssignBoxes(r, grown.data(), int(grown.size()));
}

// Removes from r every pixel closer than (dx, dy) >= 0 to its outside.
void Shrink(pixman_region32_t* r, int32_t dx, int32_t dy) {
  if ((dx == 0 && dy == 0) || !pixman_region32_not_empty(r)) return;
  const pixman_box32_t* e = pixman_region32_extents(r);
  ScratchRegion frame, outside;
  // Shrinking is done by growing the outside. The frame reaches at least one pixel past the
  // extents on each side, so there is some outside to grow inwards. For a span 0 to 10 and dx 2
  // the frame is -3 to 13, the grown outside covers all below 2 and from 8 on, and 2 to 8 remains.
  SetPixRect(&frame.r, e->x1 - dx - 1, e->y1 - dy - 1, e->x2 + dx + 1, e->y2 + dy + 1);
  pixman_region32_subtract(&outside.r, &frame.r, r);
  Grow(&outside.r, dx, dy);
  pixman_region32_subtract(r, &frame.r, &outside.r);
}

void InsetAxis(pixman_region32_t* r, int32_t dh, int32_t dv) {
  if (dh > 0 || dv > 0)
    Shrink(r, std::max(dh, 0), std::max(dv, 0));
  if (dh < 0 || dv < 0)
    Grow(r, std::max(-dh, 0), std::max(-dv, 0));
}

}  // namespace

RgnHandle NewRgn() {
  auto* rgn = new (std::nothrow) MacRegion;
  if (rgn) pixman_region32_init(&rgn->r);
  return rgn;
}

void DisposeRgn(RgnHandle rgn) {
  if (!rgn) return;
  pixman_region32_fini(&rgn->r);
  delete rgn;
}

void CopyRgn(RgnHandle src, RgnHandle dst) {
  if (src != dst) pixman_region32_copy(Pix(dst), Pix(src));
}

void SetEmptyRgn(RgnHandle rgn) { pixman_region32_clear(Pix(rgn)); }

void SetRectRgn(RgnHandle rgn, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  SetPixRect(Pix(rgn), left, top, right, bottom);
}

void RectRgn(RgnHandle rgn, const Rect* r) { SetRectRgn(rgn, r->left, r->top, r->right, r->bottom); }

void OffsetRgn(RgnHandle rgn, int16_t dh, int16_t dv) {
  pixman_region32_translate(Pix(rgn), dh, dv);
  ClipToPlane(Pix(rgn));
}

void InsetRgn(RgnHandle rgn, int16_t dh, int16_t dv) {
  // A rectangle grown by a rectangle is separable: one axis, then the other.
  InsetAxis(Pix(rgn), dh, 0);
  InsetAxis(Pix(rgn), 0, dv);
  ClipToPlane(Pix(rgn));
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { pixman_region32_intersect(Pix(dst), Pix(a), Pix(b)); }

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { pixman_region32_union(Pix(dst), Pix(a), Pix(b)); }

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { pixman_region32_subtract(Pix(dst), Pix(a), Pix(b)); }

void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
  // Both differences are complete before dst is written, so dst may be the same region as a or b.
  ScratchRegion ab, ba;
  pixman_region32_subtract(&ab.r, Pix(a), Pix(b));
  pixman_region32_subtract(&ba.r, Pix(b), Pix(a));
  pixman_region32_union(Pix(dst), &ab.r, &ba.r);
}

Boolean PtInRgn(Point pt, RgnHandle rgn) {
  return pixman_region32_contains_point(Pix(rgn), pt.h, pt.v, nullptr);
}

Boolean RectInRgn(const Rect* r, RgnHandle rgn) {
  if (EmptyRect(r)) return false;
  pixman_box32_t box{r->left, r->top, r->right, r->bottom};
  // A partial overlap counts as much as full containment.
  return pixman_region32_contains_rectangle(Pix(rgn), &box) != PIXMAN_REGION_OUT;
}

Boolean EqualRgn(RgnHandle a, RgnHandle b) { return pixman_region32_equal(Pix(a), Pix(b)); }

Boolean EmptyRgn(RgnHandle rgn) { return !pixman_region32_not_empty(Pix(rgn)); }

Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds) {
  if (EmptyRgn(rgn)) {
    SetRect(bounds, 0, 0, 0, 0);
  } else {
    const pixman_box32_t* e = pixman_region32_extents(Pix(rgn));
    // Clamping can flatten a region that does hold pixels: a span from 33000 to 33100 reports
    // 32767 for both edges. Ask EmptyRgn, not the bounds, whether a region is empty.
    SetRect(bounds, ClampToShort(e->x1), ClampToShort(e->y1), ClampToShort(e->x2), ClampToShort(e->y2));
  }
  return bounds;
}

// An empty region has no boxes at all, so it is not rectangular by this test.
Boolean IsRegionRectangular(RgnHandle rgn) { return pixman_region32_n_rects(Pix(rgn)) == 1; }

std::vector<Rect> GetRegionRects(RgnHandle rgn) {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(Pix(rgn), &n);
  std::vector<Rect> rects;
  rects.reserve(size_t(n));
  for (int i = 0; i < n; ++i)
    rects.push_back(Rect{ClampToShort(boxes[i].y1), ClampToShort(boxes[i].x1), ClampToShort(boxes[i].y2),
                         ClampToShort(boxes[i].x2)});
  return rects;
}

// ---- Stored form ----

namespace {

constexpr uint16_t kLineEnd = 0x7FFF;

// Toggles each value of `flips` in the sorted edge list `edges`.
void ToggleEdges(std::vector<int32_t>& edges, const std::vector<int32_t>& flips) {
  // The binary search keeps the list sorted, so that its values can be read in pairs as left and
  // right edges. A value that occurs twice in flips cancels itself.
  for (int32_t x : flips) {
    auto it = std::lower_bound(edges.begin(), edges.end(), x);
    if (it != edges.end() && *it == x)
      edges.erase(it);
    else
      edges.insert(it, x);
  }
}

std::vector<int32_t> SymmetricDifference(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  std::vector<int32_t> d;
  std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(d));
  return d;
}

}  // namespace

std::vector<uint8_t> RegionToBytes(RgnHandle rgn) {
  Rect bounds;
  GetRegionBounds(rgn, &bounds);
  std::vector<uint8_t> out(10);
  PutBE16(&out[2], uint16_t(bounds.top));
  PutBE16(&out[4], uint16_t(bounds.left));
  PutBE16(&out[6], uint16_t(bounds.bottom));
  PutBE16(&out[8], uint16_t(bounds.right));
  // A single rectangle, or nothing, is fully told by the bounds, so the form stops at 10 bytes.
  // For boxes 0 to 10 on rows 0 to 5 and 0 to 5 on rows 5 to 10, the lines are v 0 with 0 and 10,
  // v 5 with 5 and 10, and v 10 with 0 and 5.
  if (pixman_region32_n_rects(Pix(rgn)) > 1) {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(Pix(rgn), &n);
    std::vector<int32_t> previous;
    auto emitLine = [&](int32_t v, const std::vector<int32_t>& edges) {
      std::vector<int32_t> flips = SymmetricDifference(previous, edges);
      if (flips.empty()) return;
      AppendBE16(out, uint16_t(v));
      for (int32_t x : flips) AppendBE16(out, uint16_t(x));
      AppendBE16(out, kLineEnd);
      previous = edges;
    };
    for (int i = 0; i < n;) {
      int32_t y1 = boxes[i].y1, y2 = boxes[i].y2;
      std::vector<int32_t> edges;
      // Boxes with the same top form one band, and pixman keeps them in order from left to right,
      // so the edges come out sorted as the set difference needs.
      for (; i < n && boxes[i].y1 == y1; ++i) {
        edges.push_back(boxes[i].x1);
        edges.push_back(boxes[i].x2);
      }
      emitLine(y1, edges);
      // When no band starts where this one ends, a line with no edges closes the open spans. A
      // band that follows directly needs none, as its own line holds the change.
      if (i == n || boxes[i].y1 != y2) emitLine(y2, {});
    }
    AppendBE16(out, kLineEnd);
  }
  PutBE16(&out[0], uint16_t(std::min<size_t>(out.size(), 0xFFFF)));
  return out;
}

bool RegionFromBytes(const uint8_t* data, size_t length, RgnHandle rgn) {
  // Emptied first, and filled only after the whole input has been read, so a failed read leaves an
  // empty region.
  SetEmptyRgn(rgn);
  if (length < 10) return false;
  size_t size = GetBE16(data);
  if (size < 10 || size > length) return false;
  Rect bounds{int16_t(GetBE16(data + 2)), int16_t(GetBE16(data + 4)), int16_t(GetBE16(data + 6)),
              int16_t(GetBE16(data + 8))};
  if (size == 10) {
    RectRgn(rgn, &bounds);
    return true;
  }
  std::vector<pixman_box32_t> boxes;
  std::vector<int32_t> edges;
  size_t pos = 10;
  int32_t lastV = kPlaneMin - 1;
  auto read = [&](int32_t& v) {
    if (pos + 2 > size) return false;
    v = int16_t(GetBE16(data + pos));
    pos += 2;
    return true;
  };
  for (;;) {
    int32_t v;
    if (!read(v)) return false;
    if (v == kLineEnd) break;
    // Lines must go strictly downwards. lastV starts below any 16-bit value, so the first line
    // passes.
    if (v <= lastV) return false;
    // The rows since the last line hold the spans of the edges before it.
    for (size_t k = 0; k + 1 < edges.size(); k += 2)
      boxes.push_back(pixman_box32_t{edges[k], lastV, edges[k + 1], v});
    std::vector<int32_t> flips;
    for (;;) {
      int32_t h;
      if (!read(h)) return false;
      if (h == kLineEnd) break;
      flips.push_back(h);
    }
    ToggleEdges(edges, flips);
    // An odd count would leave a span without its right edge.
    if (edges.size() % 2) return false;
    lastV = v;
  }
  // The last line must have closed every span, or the region would have no bottom.
  if (!edges.empty()) return false;
  AssignBoxes(Pix(rgn), boxes.data(), int(boxes.size()));
  return true;
}
