// Bit transfers between pixel maps of either depth, with scaling, masks and
// transfer modes, and ScrollRect.
#include <algorithm>
#include <cstring>
#include <vector>

#include "toolbox/quickdraw/PictureRecording.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/quickdraw/QDRaster.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/RegionInternals.h"

namespace {

// A pixel map with its device extent.
struct Image {
  PixMap pm;
  int32_t width, height;
  explicit Image(const PixMap& p) : pm(p), width(PixWidth(p)), height(PixHeight(p)) {
    // Every depth other than 32 is treated as one bit per pixel, so the code below has just two
    // cases to tell apart.
    if (pm.pixelSize != 32) pm.pixelSize = 1;
  }
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Colours of the current port that transfers use.
struct Colours {
  uint32_t fore, back, hiliteColor;
};

Colours PortColours() {
  GrafPtr port = CurrentPort();
  RGBColor hi;
  LMGetHiliteRGB(&hi);
  return Colours{ToPixel(port->rgbFgColor), ToPixel(port->rgbBkColor), ToPixel(hi)};
}

// Black source pixels take the foreground colour, white ones the background.
uint32_t Colourise(uint32_t s, const Colours& c) { return kBlackPixel | (s & c.back) | (~s & c.fore & kRGBMask); }

// Folds the pattern modes onto the source modes, then the inverted ones onto the plain ones by
// complementing s, so one switch serves all. For example notPatOr (13) becomes notSrcOr (5), then
// srcOr (1) with the source inverted. The test for white comes after that, on the inverted source.
uint32_t ApplyMode(uint32_t s, uint32_t d, int16_t mode, const Colours& c) {
  int16_t base = int16_t(mode & ~ditherCopy);
  if (base >= patCopy && base <= notPatBic) base = int16_t(base - patCopy);
  if (base >= notSrcCopy && base <= notSrcBic) {
    s = kBlackPixel | (~s & kRGBMask);
    base = int16_t(base - notSrcCopy);
  }
  bool white = (s & kRGBMask) == kRGBMask;
  switch (base) {
    case srcOr: return white ? d : Colourise(s, c);
    // Works on the channel bits: a black source pixel flips all of the destination's colour bits,
    // a white one flips none.
    case srcXor: return d ^ (~s & kRGBMask);
    case srcBic: return white ? d : c.back;
    // The top byte is forced on both sides here and in hilite, so that only the colours are
    // compared.
    case transparent: return (s | kBlackPixel) == (c.back | kBlackPixel) ? d : s;
    case grayishTextOr: return white ? d : MixPixels(Colourise(s, c), c.back, 128);
    // Exchanges the background and highlight colours under dark source pixels and leaves other
    // destination colours alone, so a second pass over the same area restores it.
    case hilite:
      if (white) return d;
      if ((d | kBlackPixel) == (c.back | kBlackPixel)) return c.hiliteColor;
      if ((d | kBlackPixel) == (c.hiliteColor | kBlackPixel)) return c.back;
      return d;
    default: return Colourise(s, c);
  }
}

// The source cells that destination pixels map to along one axis:
// destination pixel i covers source [first[i], last[i]).
struct AxisMap {
  // Shrinking 6 cells to 2 pixels gives [0, 3) and [3, 6). Enlarging 2 cells to 4 pixels gives
  // pixel 0 the range [0, 0), which is widened to [0, 1). Entries exist just for from..to, so the
  // index is x - from.
  std::vector<int32_t> first, last;
  AxisMap() = default;
  AxisMap(int32_t dstStart, int32_t dstLen, int32_t srcStart, int32_t srcLen, int32_t from, int32_t to) {
    first.reserve(size_t(to - from));
    last.reserve(size_t(to - from));
    for (int32_t x = from; x < to; ++x) {
      // 64 bits wide, so that the products with srcLen below are not computed in 32 bits.
      int64_t k = x - dstStart;
      auto a = int32_t(srcStart + k * srcLen / dstLen);
      auto b = int32_t(srcStart + (k + 1) * srcLen / dstLen);
      first.push_back(a);
      last.push_back(std::max(b, a + 1));
    }
  }
};

// Average colour of the source cells inside the image; false when none is.
bool Sample(const Image& img, int32_t x0, int32_t x1, int32_t y0, int32_t y1, bool average, uint32_t* out) {
  // Without averaging, the first cell stands for the whole range. If it lies outside the image the
  // result is false, and Transfer leaves that destination pixel as it is.
  if (!average) {
    if (!img.Contains(x0, y0)) return false;
    *out = ReadPixel(img.pm, x0, y0);
    return true;
  }
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, img.width);
  y1 = std::min(y1, img.height);
  // Leaving here on an empty overlap also keeps the divisor n from being zero.
  if (x0 >= x1 || y0 >= y1) return false;
  // Half of n is added before each division to round to nearest: a channel sum of 5 over 2 cells
  // gives (5 + 1) / 2 = 3.
  uint32_t r = 0, g = 0, b = 0, n = uint32_t((x1 - x0) * (y1 - y0));
  for (int32_t y = y0; y < y1; ++y)
    for (int32_t x = x0; x < x1; ++x) {
      uint32_t p = ReadPixel(img.pm, x, y);
      r += (p >> 16) & 0xFF;
      g += (p >> 8) & 0xFF;
      b += p & 0xFF;
    }
  *out = kBlackPixel | ((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n);
  return true;
}

// A copy of an image area, for transfers whose source and destination share
// memory.
struct Snapshot {
  std::vector<uint8_t> bytes;
  PixMap pm{};
};

size_t ByteSize(const Image& i) { return size_t(i.pm.rowBytes) * size_t(i.height); }
const uint8_t* Bytes(const Image& i) { return reinterpret_cast<const uint8_t*>(i.pm.baseAddr); }

// Two byte ranges overlap when each starts before the other ends; ranges that merely touch do not
// count. Whole rows are compared, so separate areas side by side in one buffer count as shared.
bool SharesMemory(const Image& a, const Image& b) {
  return Bytes(a) < Bytes(b) + ByteSize(b) && Bytes(b) < Bytes(a) + ByteSize(a);
}

void TakeSnapshot(const Image& img, Snapshot* snap) {
  snap->bytes.assign(Bytes(img), Bytes(img) + ByteSize(img));
  snap->pm = img.pm;
  // The map points into the snapshot's own bytes, so the snapshot must outlive every use of this
  // map or of a copy of it.
  snap->pm.baseAddr = reinterpret_cast<Ptr>(snap->bytes.data());
}

struct TransferArgs {
  const PixMap* src;
  const PixMap* mask;  // null: none
  const PixMap* dst;
  Rect srcRect, maskRect, dstRect;
  int16_t mode;
  RgnHandle maskRgn;
};

// With black on white, Colourise returns the source colour unchanged, which is what lets Transfer
// copy whole rows instead of going pixel by pixel.
bool IdentityColours(const Colours& c) { return (c.fore & kRGBMask) == 0 && (c.back & kRGBMask) == kRGBMask; }

// Reduces the destination to a clip region first, then fills it box by box, either by row copies
// or by sampling, ApplyMode and an optional mask blend. Clipping never changes the scale, which is
// taken from the full rectangles.
void Transfer(const TransferArgs& a) {
  // Empty rectangles must leave here, since AxisMap divides by the destination's width and height.
  if (EmptyRect(&a.srcRect) || EmptyRect(&a.dstRect)) return;
  GrafPtr port = CurrentPort();
  Image src(*a.src), dst(*a.dst);
  // The clip, in the destination's local coordinates.
  ScratchRegion clip;
  SetPixRect(&clip.r, a.dstRect.left, a.dstRect.top, a.dstRect.right, a.dstRect.bottom);
  // Keeps every write inside the destination's pixels, as the loops below do not check destination
  // coordinates again.
  pixman_region32_intersect_rect(&clip.r, &clip.r, dst.pm.bounds.left, dst.pm.bounds.top, uint32_t(dst.width),
                                 uint32_t(dst.height));
  // The port is recognised by the address of its map. A copy of that map passed as the destination
  // is not held to the port's clip.
  if (a.dst == &port->portPixMap) {
    ScratchRegion portClip;
    PortLocalClip(port, &portClip.r);
    pixman_region32_intersect(&clip.r, &clip.r, &portClip.r);
  }
  if (a.maskRgn) pixman_region32_intersect(&clip.r, &clip.r, Pix(a.maskRgn));
  if (!pixman_region32_not_empty(&clip.r)) return;

  Snapshot snap;
  // Reading from a copy prevents pixels already written from being taken for source pixels, as
  // when an image is shifted within its own map. Since src.pm then points into snap, snap has to
  // live until the loops end.
  if (SharesMemory(src, dst)) {
    TakeSnapshot(src, &snap);
    src.pm = snap.pm;
  }
  // Without a mask, the source map merely fills the object; it is read as a mask only when a.mask
  // is set.
  Image mask(a.mask ? *a.mask : *a.src);
  Colours colours = PortColours();
  int16_t base = int16_t(a.mode & ~ditherCopy);
  int32_t sw = int32_t(a.srcRect.right) - a.srcRect.left, sh = int32_t(a.srcRect.bottom) - a.srcRect.top;
  int32_t dw = int32_t(a.dstRect.right) - a.dstRect.left, dh = int32_t(a.dstRect.bottom) - a.dstRect.top;
  // Averaging is for plain copies that shrink on at least one axis. The other modes take the first
  // cell, so their tests for white or an exact colour see real source pixels and no blends.
  bool average = (base == srcCopy) && (sw > dw || sh > dh);
  bool direct = !a.mask && base == srcCopy && sw == dw && sh == dh && IsDeep(src.pm) && IsDeep(dst.pm) &&
                IdentityColours(colours);
  // Source device coordinates of the source and mask rectangles.
  int32_t sx = int32_t(a.srcRect.left) - src.pm.bounds.left, sy = int32_t(a.srcRect.top) - src.pm.bounds.top;
  int32_t mx = int32_t(a.maskRect.left) - mask.pm.bounds.left, my = int32_t(a.maskRect.top) - mask.pm.bounds.top;
  int32_t dx0 = dst.pm.bounds.left, dy0 = dst.pm.bounds.top;

  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&clip.r, &n);
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t& b = boxes[i];
    if (direct) {
      // Same size, plain copy: whole rows, where the source exists.
      for (int32_t y = b.y1; y < b.y2; ++y) {
        int32_t srow = sy + (y - a.dstRect.top);
        if (srow < 0 || srow >= src.height) continue;
        // Source column sx + x - dstRect.left must lie in 0..width-1. With dstRect.left 100 and sx
        // -10, the first column that has a source is x = 110; those before it keep their old
        // pixels.
        int32_t x1 = std::max(b.x1, int32_t(a.dstRect.left) - sx);
        int32_t x2 = std::min(b.x2, int32_t(a.dstRect.left) - sx + src.width);
        if (x1 >= x2) continue;
        std::memmove(Row32(dst.pm, y - dy0) + (x1 - dx0), Row32(src.pm, srow) + (sx + x1 - a.dstRect.left),
                     size_t(x2 - x1) * 4);
      }
      continue;
    }
    AxisMap xs(a.dstRect.left, dw, sx, sw, b.x1, b.x2), ys(a.dstRect.top, dh, sy, sh, b.y1, b.y2);
    AxisMap mxs, mys;
    // The mask is stepped with the source's width and height, which keeps mask and source cells
    // paired. Of maskRect, only the top left corner counts.
    if (a.mask) {
      mxs = AxisMap(a.dstRect.left, dw, mx, sw, b.x1, b.x2);
      mys = AxisMap(a.dstRect.top, dh, my, sh, b.y1, b.y2);
    }
    for (int32_t y = b.y1; y < b.y2; ++y) {
      size_t yi = size_t(y - b.y1);
      for (int32_t x = b.x1; x < b.x2; ++x) {
        size_t xi = size_t(x - b.x1);
        uint32_t s;
        if (!Sample(src, xs.first[xi], xs.last[xi], ys.first[yi], ys.last[yi], average, &s)) continue;
        uint32_t weight = 255;
        if (a.mask) {
          uint32_t m;
          if (!Sample(mask, mxs.first[xi], mxs.last[xi], mys.first[yi], mys.last[yi], average, &m)) continue;
          // Dark mask pixels let the source through: luminance 0 gives weight 255, and luminance
          // 255 gives 0, which skips the pixel.
          weight = 255 - Luminance(m);
          // One-bit maps get no partial blends: weight 128 becomes 255 and 127 becomes 0.
          if (!IsDeep(dst.pm) || !IsDeep(mask.pm)) weight = weight >= 128 ? 255 : 0;
          if (weight == 0) continue;
        }
        uint32_t d = ReadPixel(dst.pm, x - dx0, y - dy0);
        // The mode is applied at full strength first; the mask weight then blends that result with
        // the old pixel.
        uint32_t out = ApplyMode(s, d, a.mode, colours);
        WritePixel(dst.pm, x - dx0, y - dy0, weight == 255 ? out : MixPixels(d, out, weight));
      }
    }
  }
  // Reports one box around the whole clip, in device coordinates. It may cover more than the
  // pixels that really changed.
  pixman_box32_t e = *pixman_region32_extents(&clip.r);
  NoteDamage(dst.pm, pixman_box32_t{e.x1 - dx0, e.y1 - dy0, e.x2 - dx0, e.y2 - dy0});
}

}  // namespace

void CopyBits(const BitMap* src, const BitMap* dst, const Rect* srcRect, const Rect* dstRect, int16_t mode,
              RgnHandle maskRgn) {
  // Goes by the map's address, as in Transfer, and records the caller's full rectangles before any
  // clipping.
  if (dst == &CurrentPort()->portPixMap) RecordBits(*src, *srcRect, *dstRect, mode, maskRgn);
  Transfer(TransferArgs{src, nullptr, dst, *srcRect, *srcRect, *dstRect, mode, maskRgn});
}

void CopyMask(const BitMap* src, const BitMap* mask, const BitMap* dst, const Rect* srcRect, const Rect* maskRect,
              const Rect* dstRect) {
  // The same transfer as CopyDeepMask, fixed to srcCopy and without a mask region.
  Transfer(TransferArgs{src, mask, dst, *srcRect, *maskRect, *dstRect, srcCopy, nullptr});
}

void CopyDeepMask(const BitMap* src, const BitMap* mask, const BitMap* dst, const Rect* srcRect,
                  const Rect* maskRect, const Rect* dstRect, int16_t mode, RgnHandle maskRgn) {
  Transfer(TransferArgs{src, mask, dst, *srcRect, *maskRect, *dstRect, mode, maskRgn});
}

// Positive dh moves pixels right and positive dv moves them down. Pixels come only from inside the
// clipped rectangle, and what they uncover is erased and returned in updateRgn, replacing its
// former contents.
void ScrollRect(const Rect* r, int16_t dh, int16_t dv, RgnHandle updateRgn) {
  GrafPtr port = CurrentPort();
  // The scrolled area S, the part of it that receives pixels from inside it,
  // and the uncovered rest, all in local coordinates.
  ScratchRegion area, moved;
  PortLocalClip(port, &area.r);
  // The sizes are unsigned, so a reversed rectangle is held at 0 rather than wrapping to a huge
  // width or height.
  pixman_region32_intersect_rect(&area.r, &area.r, r->left, r->top, uint32_t(std::max(0, r->right - r->left)),
                                 uint32_t(std::max(0, r->bottom - r->top)));
  // Shifting the area and cutting it with itself leaves the pixels whose source is also inside. An
  // area of columns 0..100 scrolled by dh = 10 gives 10..100 moved and 0..10 uncovered.
  pixman_region32_copy(&moved.r, &area.r);
  pixman_region32_translate(&moved.r, dh, dv);
  pixman_region32_intersect(&moved.r, &moved.r, &area.r);

  Image img(DeviceImage(port));
  img.width = port->pixWidth;
  img.height = port->pixHeight;
  Snapshot snap;
  // All reads below come from this copy, so the order of boxes and rows does not matter, whichever
  // way the scroll goes.
  TakeSnapshot(img, &snap);
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&moved.r, &n);
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t& b = boxes[i];
    for (int32_t y = b.y1; y < b.y2; ++y) {
      int32_t dy = y - port->pixTop, sy = dy - dv;
      if (IsDeep(img.pm)) {
        std::memcpy(Row32(img.pm, dy) + (b.x1 - port->pixLeft), Row32(snap.pm, sy) + (b.x1 - port->pixLeft - dh),
                    size_t(b.x2 - b.x1) * 4);
      } else {
        // A scroll by dh need not be a multiple of 8, so one-bit rows are moved bit by bit instead
        // of by bytes.
        for (int32_t x = b.x1; x < b.x2; ++x) {
          int32_t devX = x - port->pixLeft;
          PutBit(Row1(img.pm, dy), devX, GetBit(Row1(snap.pm, sy), devX - dh));
        }
      }
    }
  }
  // Nothing has moved when the scroll distance reaches the area's size; then the whole area is
  // uncovered and erased below.
  if (n) {
    pixman_box32_t e = *pixman_region32_extents(&moved.r);
    NoteDamage(img.pm, pixman_box32_t{e.x1 - port->pixLeft, e.y1 - port->pixTop, e.x2 - port->pixLeft,
                                      e.y2 - port->pixTop});
  }
  // From here area holds just the uncovered rest, which is both erased and handed back.
  pixman_region32_subtract(&area.r, &area.r, &moved.r);
  PaintShape(port, &area.r, EraseInk(port));
  if (updateRgn) pixman_region32_copy(Pix(updateRgn), &area.r);
}
