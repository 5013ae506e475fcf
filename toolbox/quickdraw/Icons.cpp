/*
 * Builds an IconImage from stored icon bits and hands it to PlotIconImage. For a family, the
 * target rectangle is first reduced to an aligned square, whose side decides between the 32 and 16
 * pixel members; the pixels are then decoded, tinted for the transform and drawn. PlotIconID
 * gathers the resource pointers and leaves that choice to PlotIconFamily.
 */
#include "toolbox/quickdraw/Icons.h"

#include <algorithm>

#include "toolbox/quickdraw/IconImage.h"
#include "toolbox/quickdraw/PixelOps.h"
#include "toolbox/files/ResourceData.h"

namespace {

// A family member as an image: size 32 or 16, from the black-and-white
// member (image and mask) and, when present, a colour member of that size.
IconImage FamilyImage(int16_t side, const uint8_t* bw, const uint8_t* deep8, const uint8_t* deep4) {
  IconImage image(side, side);
  int rowBytes = side / 8;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      size_t i = size_t(y * side + x);
      // The mask follows the image inside the black-and-white member: it starts at byte 128 for
      // side 32 and at byte 32 for side 16.
      image.mask[i] = GetBit(bw + side * rowBytes + y * rowBytes, x);
      // Two 4-bit pixels share a byte, the left one in the high half, so pixel 5 is the low half
      // of byte 2.
      if (deep8)
        image.pixels[i] = EightBitColour(deep8[i]);
      else if (deep4)
        image.pixels[i] = FourBitColour((deep4[i / 2] >> (i % 2 ? 0 : 4)) & 15);
      else
        image.pixels[i] = GetBit(bw + y * rowBytes, x) ? kBlackPixel : kWhitePixel;
    }
  return image;
}

// Both bits may be set; the fading then works on the pixel already darkened.
void Transform(IconImage* image, IconTransformType transform) {
  for (uint32_t& p : image->pixels) {
    if (transform & kTransformSelected) p = MixPixels(p, kBlackPixel, 90);
    if (transform & kTransformDisabled) p = MixPixels(p, kWhitePixel, 128);
  }
}

// The largest square of r placed by the alignment.
Rect AlignedSquare(const Rect& r, IconAlignmentType align) {
  // Sides are computed in 32 bits because the difference of two int16 edges can exceed int16. Top,
  // left and none need no step, since the square starts there. A 40 by 20 rectangle with
  // kAlignAbsoluteCenter gets a 20-pixel square moved 10 to the right.
  int32_t w = int32_t(r.right) - r.left, h = int32_t(r.bottom) - r.top, side = std::min(w, h);
  int32_t left = r.left, top = r.top;
  int vertical = align & 3, horizontal = align & 0x0C;
  if (vertical == kAlignVerticalCenter) top += (h - side) / 2;
  if (vertical == kAlignBottom) top += h - side;
  if (horizontal == kAlignHorizontalCenter) left += (w - side) / 2;
  if (horizontal == kAlignRight) left += w - side;
  return Rect{int16_t(top), int16_t(left), int16_t(top + side), int16_t(left + side)};
}

}  // namespace

OSErr PlotIconFamily(const Rect* rect, IconAlignmentType align, IconTransformType transform,
                     const IconFamilyData& family) {
  Rect square = AlignedSquare(*rect, align);
  bool small = square.right - square.left < 32;
  if (!family.large1 && !family.small1) return noMaskFoundErr;
  // Falls back to the other size when the preferred one has no mask. The test above guarantees
  // that one of them exists; colour members of the size not chosen are ignored.
  if (small ? !family.small1 : !family.large1) small = !small;
  IconImage image = small ? FamilyImage(16, family.small1, family.small8, family.small4)
                          : FamilyImage(32, family.large1, family.large8, family.large4);
  Transform(&image, transform);
  PlotIconImage(image, square);
  return noErr;
}

OSErr PlotIconID(const Rect* rect, IconAlignmentType align, IconTransformType transform, int16_t theResID) {
  bool any = false;
  auto member = [theResID, &any](ResType type, size_t size) -> const uint8_t* {
    Handle h = LoadedResource(type, theResID, size);
    any = any || h;
    return h ? reinterpret_cast<const uint8_t*>(*h) : nullptr;
  };
  IconFamilyData family;
  family.large1 = member('ICN#', 256);
  family.large8 = member('icl8', 1024);
  family.large4 = member('icl4', 512);
  family.small1 = member('ics#', 64);
  family.small8 = member('ics8', 256);
  family.small4 = member('ics4', 128);
  // A family with colour members alone still counts as found, so it ends in noMaskFoundErr, not
  // resNotFound.
  return any ? PlotIconFamily(rect, align, transform, family) : OSErr(resNotFound);
}

void PlotIconData(const Rect* rect, const uint8_t* icon) {
  // The mask stays all ones from the constructor, so white pixels are painted too.
  IconImage image(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) image.pixels[size_t(y * 32 + x)] = GetBit(icon + y * 4, x) ? kBlackPixel : kWhitePixel;
  PlotIconImage(image, *rect);
}
