/*
 * Holds the kind, pen, pattern, shadow, corners and margin of a pane's border and draws it with
 * QuickDraw. IPaneBorder sets the defaults, and IResPaneBorder then overrides them from a stored
 * record through the public setters. Some setters also replace the border flags, so the order of
 * calls matters. DrawBorder starts from the rectangle CalcBorderRect returns and takes pen or
 * shadow room off again, so the two must change together.
 */
#include "framework/CPaneBorder.h"

#include <cstring>

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CPane.h"
#include "framework/StoredRecord.h"
#include "toolbox/files/Resources.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CPaneBorder, CObject);

namespace {

constexpr RGBColor kBorderGray{40000, 40000, 40000};
constexpr RGBColor kLightGray{52000, 52000, 52000};
constexpr RGBColor kPaleGray{60000, 60000, 60000};
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kLightBlue{37888, 47872, 56576};
constexpr Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

// 'PBrd' resource, 30 bytes, big-endian:
//   0  long  border flags
//   4  word  pen height          6  word  pen width
//   8  word  shadow offset v    10  word  shadow offset h
//  12  word  shadow size v      14  word  shadow size h
//  16  word  corner oval height 18  word  corner oval width
//  20  word  'PAT ' resource ID, 0 = none
//  22  rect  margin: top, left, bottom, right
enum : int32_t {
  kFlagsAt = 0,
  kPenAt = 4,
  kShadowOffsetAt = 8,
  kShadowSizeAt = 12,
  kCornerAt = 16,
  kPatternIDAt = 20,
  kMarginAt = 22,
};

void Line(int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
  MoveTo(h1, v1);
  LineTo(h2, v2);
}

}  // namespace

void CPaneBorder::IPaneBorder(int32_t flags) {
  penSize = Point{1, 1};
  shadowOffset = Point{2, 2};
  shadowSize = Point{2, 2};
  hasShadow = false;
  cornerSize = Point{16, 16};
  margin = Rect{0, 0, 0, 0};
  borderFlags = flags;
  pattern = kBlack;
}

// The defaults go in first because the record may leave the pattern and shadow unset. A failure
// partway leaves the fields set so far changed.
void CPaneBorder::IResPaneBorder(int16_t id) {
  IPaneBorder(0);
  Handle stored = nullptr;
  Handle patternRes = nullptr;
  TRY {
    stored = GetResourceCanFail('PBrd', id);
    if (!stored) Failure(resNotFound);
    HLock(stored);
    const StoredRecord record(stored);
    int16_t patternID = record.Word(kPatternIDAt);
    if (patternID != 0) {
      patternRes = GetResourceCanFail('PAT ', patternID);
      // Only a positive ID must exist. A missing pattern with a negative ID leaves the black one
      // from IPaneBorder.
      if (!patternRes && patternID > 0) Failure(resNotFound);
    }
    if (patternRes) {
      HLock(patternRes);
      const StoredRecord stored8(patternRes);
      Pattern p;
      for (int i = 0; i < 8; ++i) p.pat[i] = stored8.Byte(i);
      SetPattern(&p);
      HUnlock(patternRes);
      HPurge(patternRes);
    }
    SetBorderFlags(record.Long(kFlagsAt));
    SetPenSize(record.Word(kPenAt + 2), record.Word(kPenAt));
    int16_t sizeV = record.Word(kShadowSizeAt), sizeH = record.Word(kShadowSizeAt + 2);
    if (sizeV > 0 && sizeH > 0)
      SetShadow(record.Word(kShadowOffsetAt + 2), record.Word(kShadowOffsetAt), sizeH, sizeV);
    if (borderFlags & kBorderRounded) SetRounding(record.Word(kCornerAt + 2), record.Word(kCornerAt));
    Rect m = record.Rectangle(kMarginAt);
    SetMargin(&m);
    HUnlock(stored);
  }
  CATCH(code) {
    __ForgetResource(&patternRes);
    __ForgetResource(&stored);
    RERAISE;
  }
  ENDTRY
}

void CPaneBorder::SetPattern(ConstPatternParam newPattern) { pattern = *newPattern; }

void CPaneBorder::GetPattern(Pattern* out) const { *out = pattern; }

void CPaneBorder::SetBorderFlags(int32_t flags) {
  borderFlags = flags;
  // Compares the whole value: 15 keeps a shadow set earlier, while 7 or 0x1F drops it.
  if (flags != kBorderBox) hasShadow = false;
}

void CPaneBorder::SetPenSize(int16_t h, int16_t v) { penSize = Point{v, h}; }

void CPaneBorder::GetPenSize(int16_t* h, int16_t* v) const {
  *h = penSize.h;
  *v = penSize.v;
}

void CPaneBorder::SetShadow(int16_t offsetH, int16_t offsetV, int16_t sizeH, int16_t sizeV) {
  // Replaces all flags, so in IResPaneBorder a stored shadow wins over the stored flags: they
  // become 15, the rounded test after it finds 0x20 clear, and the stored corner size is not used.
  borderFlags = kBorderBox;
  hasShadow = true;
  shadowOffset = Point{offsetV, offsetH};
  shadowSize = Point{sizeV, sizeH};
}

void CPaneBorder::GetShadow(int16_t* offsetH, int16_t* offsetV, int16_t* sizeH, int16_t* sizeV) const {
  *offsetH = shadowOffset.h;
  *offsetV = shadowOffset.v;
  *sizeH = shadowSize.h;
  *sizeV = shadowSize.v;
}

void CPaneBorder::SetRounding(int16_t h, int16_t v) {
  borderFlags = kBorderRounded;
  cornerSize = Point{v, h};
}

void CPaneBorder::GetRounding(int16_t* h, int16_t* v) const {
  *h = cornerSize.h;
  *v = cornerSize.v;
}

void CPaneBorder::SetMargin(const Rect* r) { margin = *r; }

void CPaneBorder::GetMargin(Rect* r) const { *r = margin; }

// The margin is added to each edge as it is, so a positive left moves inward and a positive right
// outward. A frame with left and top 10, right 110 and bottom 60, no margin, a pen of 1 and a
// shadow size of 2 gives 9, 9, 113 and 63.
void CPaneBorder::CalcBorderRect(Rect* r) const {
  r->top += margin.top;
  r->left += margin.left;
  r->bottom += margin.bottom;
  r->right += margin.right;
  if (borderFlags == kBorderBox || borderFlags == kBorderOval || borderFlags == kBorderRounded) {
    r->top -= penSize.v;
    r->left -= penSize.h;
    r->bottom += penSize.v;
    r->right += penSize.h;
    if (hasShadow) {
      r->bottom += shadowSize.v;
      r->right += shadowSize.h;
    }
    return;
  }
  // Each flagged side makes room for the pen. kBorderInset alone has no side bits, so that frame
  // is placed by the margin only.
  if (borderFlags & kBorderLeft) r->left -= penSize.h;
  if (borderFlags & kBorderRight) r->right += penSize.h;
  if (borderFlags & kBorderTop) r->top -= penSize.v;
  if (borderFlags & kBorderBottom) r->bottom += penSize.v;
}

void CPaneBorder::DrawBorder(const Rect* frameRect) {
  Rect r = *frameRect;
  CalcBorderRect(&r);
  PenPat(&pattern);
  PenSize(penSize.h, penSize.v);
  // The foreground colour is saved and put back at the end; the pen is not saved but reset by
  // PenNormal.
  RGBColor savedFore;
  GetForeColor(&savedFore);
  RGBForeColor(&kBorderGray);

  // The fixed frames draw with a plain one-pixel pen.
  auto plainPen = [] {
    PenPat(&kBlack);
    PenSize(1, 1);
  };
  // The whole value is compared because the box is all four side bits together; a mask test would
  // also catch a single side.
  if (borderFlags == kBorderBox) {
    if (hasShadow) {
      // Takes the shadow off to get the box itself: 113 and 63 from the CalcBorderRect example
      // become 111 and 61. The pen hangs below and right of its path, so 2 by 2 lines along those
      // edges fill exactly up to 113 and 63.
      r.right -= shadowSize.h;
      r.bottom -= shadowSize.v;
      FrameRect(&r);
      PenSize(shadowSize.h, shadowSize.v);
      Line(r.left + shadowOffset.h, r.bottom, r.right, r.bottom);
      Line(r.right, r.top + shadowOffset.v, r.right, r.bottom);
    } else {
      FrameRect(&r);
    }
  } else if (borderFlags & kBorderRounded) {
    FrameRoundRect(&r, cornerSize.h, cornerSize.v);
  } else if (borderFlags & kBorderOval) {
    FrameOval(&r);
  } else if (borderFlags & kBorderInset) {
    // Gray runs along the top and left, then white along the bottom and right. White comes last
    // and takes the corner pixels that both touch.
    plainPen();
    RGBForeColor(&kLightGray);
    MoveTo(r.right, r.top);
    LineTo(r.left, r.top);
    LineTo(r.left, r.bottom);
    RGBForeColor(&kWhite);
    Line(r.left - 1, r.bottom - 1, r.right - 1, r.bottom - 1);
    LineTo(r.right - 1, r.top - 1);
  } else if (borderFlags & (kBorderLightFrame | kBorderPaleFrame)) {
    plainPen();
    RGBForeColor((borderFlags & kBorderLightFrame) ? &kLightGray : &kPaleGray);
    MoveTo(r.right - 1, r.bottom - 1);
    LineTo(r.right - 1, r.top);
    LineTo(r.left, r.top);
    LineTo(r.left, r.bottom - 1);
    RGBForeColor(&kWhite);
    LineTo(r.right - 1, r.bottom - 1);
  } else if (borderFlags & kBorderBlueRounded) {
    // Fixes only the colour and the corners; the border's own pattern and pen size stay in force.
    RGBForeColor(&kLightBlue);
    FrameRoundRect(&r, 6, 6);
  } else {
    // Since the pen hangs below and right, the far edges move in by one pen. With a frame bottom
    // of 60, a flagged bottom side and a pen of 1, the edge goes from 61 back to 60, just outside
    // the frame.
    r.bottom -= penSize.v;
    r.right -= penSize.h;
    if (borderFlags & kBorderTop) Line(r.left, r.top, r.right, r.top);
    if (borderFlags & kBorderLeft) Line(r.left, r.top, r.left, r.bottom);
    if (borderFlags & kBorderRight) Line(r.right, r.top, r.right, r.bottom);
    if (borderFlags & kBorderBottom) Line(r.left, r.bottom, r.right, r.bottom);
  }
  RGBForeColor(&savedFore);
  PenNormal();
}

void SetPaneBorder(CPane* pane, int32_t flags, int16_t penSize, ConstPatternParam pattern, int16_t left, int16_t top,
                   int16_t right, int16_t bottom) {
  auto* border = new CPaneBorder;
  // Must precede the setters, as it would overwrite the pen, pattern and margin they store.
  border->IPaneBorder(flags);
  if (penSize != 1) border->SetPenSize(penSize, penSize);
  border->SetPattern(pattern);
  Rect m{top, left, bottom, right};
  border->SetMargin(&m);
  pane->SetBorder(border);
}
