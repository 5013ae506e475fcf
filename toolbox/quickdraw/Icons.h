// Icons: icon families (black-and-white, 4-bit and 8-bit members, large
// 32 x 32 and small 16 x 16, with masks), plain 'ICON' images and colour
// icons ('cicn'), plotted into a rectangle of the current port.
#pragma once

#include <cstddef>

#include "toolbox/quickdraw/QuickDrawTypes.h"

typedef int16_t IconAlignmentType;
typedef int16_t IconTransformType;

enum : IconAlignmentType {
  kAlignNone = 0x00,
  kAlignVerticalCenter = 0x01,
  kAlignTop = 0x02,
  kAlignBottom = 0x03,
  kAlignHorizontalCenter = 0x04,
  kAlignAbsoluteCenter = 0x05,
  kAlignCenterTop = 0x06,
  kAlignCenterBottom = 0x07,
  kAlignLeft = 0x08,
  kAlignCenterLeft = 0x09,
  kAlignTopLeft = 0x0A,
  kAlignBottomLeft = 0x0B,
  kAlignRight = 0x0C,
  kAlignCenterRight = 0x0D,
  kAlignTopRight = 0x0E,
  kAlignBottomRight = 0x0F,
};

enum : IconTransformType {
  kTransformNone = 0x0000,
  kTransformDisabled = 0x0001,  // drawn faded
  kTransformSelected = 0x4000,  // drawn darkened
  kTransformSelectedDisabled = 0x4001,
};

enum : OSErr { noMaskFoundErr = -1000 };

// The members of an icon family that exist; each is null when missing.
// Sizes: large1 ('ICN#', image then mask) 256 bytes, large8 ('icl8') 1024,
// large4 ('icl4') 512, small1 ('ics#') 64, small8 ('ics8') 256, small4
// ('ics4') 128.
struct IconFamilyData {
  const uint8_t* large1 = nullptr;
  const uint8_t* large8 = nullptr;
  const uint8_t* large4 = nullptr;
  const uint8_t* small1 = nullptr;
  const uint8_t* small8 = nullptr;
  const uint8_t* small4 = nullptr;
};

// Plots the family member that suits the rectangle best (small members for
// rectangles under 32 pixels, the deepest colour member), scaled to the
// largest square that fits and placed by the alignment (kAlignNone: the
// top-left corner). noMaskFoundErr when the family has no black-and-white
// member of either size.
OSErr PlotIconFamily(const Rect* rect, IconAlignmentType align, IconTransformType transform,
                     const IconFamilyData& family);
// PlotIconFamily with the family's members read from the resource file
// chain ('ICN#', 'icl8', 'icl4', 'ics#', 'ics8', 'ics4' of that id; a member
// too short counts as missing). resNotFound when no member exists.
OSErr PlotIconID(const Rect* rect, IconAlignmentType align, IconTransformType transform, int16_t theResID);
// Plots a 32 x 32 'ICON' image (128 bytes), stretched to the rectangle.
void PlotIconData(const Rect* rect, const uint8_t* icon);

// A colour icon read from its stored form.
struct CIcon;
typedef CIcon* CIconPtr;
typedef CIcon** CIconHandle;
// Null when the data is damaged.
CIconHandle CIconFromData(const void* data, size_t size);
// The colour icon of resource 'cicn' iconID, a copy of its own; null when
// the resource is missing or damaged.
CIconHandle GetCIcon(int16_t iconID);
void PlotCIcon(const Rect* rect, CIconHandle icon);
void DisposeCIcon(CIconHandle icon);
