/*
 * Shows a QuickDraw picture in a panorama, either at its own size or stretched to the frame.
 * SetMacPicture is where a picture enters: it releases the old one, works out how the new one must
 * be given up, and sets the bounds from it. Draw and ReleasePicture then rely on those ownership
 * flags.
 */
#include "framework/CPicture.h"

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/StoredRecord.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QuickDraw.h"

REGISTER_CLASS(CPicture, CPanorama);

namespace {

// The picture pane's part of a view template, big-endian words.
enum : int32_t { kPictureIDAt = 38, kScaledAt = 40 };

}  // namespace

void CPicture::IPicture(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                        int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing) {
  IPanorama(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  macPicture = nullptr;
  scaled = autoRefresh = isResource = ownsPicture = false;
}

void CPicture::IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) {
  CPanorama::IViewTemp(enclosure, supervisor, tmpl);
  scaled = autoRefresh = tmpl.Flag(kScaledAt);
  // Must be null before UsePICT, because SetMacPicture compares against it and ReleasePicture acts
  // on it.
  macPicture = nullptr;
  if (int16_t id = tmpl.Word(kPictureIDAt)) UsePICT(id);
}

void CPicture::ReleasePicture() {
  // An owned resource is only made purgeable, as it belongs to its resource file; any other owned
  // picture is freed.
  if (macPicture && ownsPicture) {
    if (isResource)
      HPurge(macPicture);
    else
      KillPicture(macPicture);
  }
  macPicture = nullptr;
  ownsPicture = false;
}

void CPicture::Dispose() {
  ReleasePicture();
  CPanorama::Dispose();
}

LongRect CPicture::NaturalBounds() const {
  LongRect natural{0, 0, 0, 0};
  if (!macPicture) return natural;
  Rect stored;
  QDGetPictureBounds(macPicture, &stored);
  SetLongRect(&natural, 0, 0, int32_t(stored.right) - stored.left, int32_t(stored.bottom) - stored.top);
  return natural;
}

void CPicture::SetMacPicture(PicHandle picture) {
  // Setting the same handle again must not release it, or the picture about to be kept could be
  // freed.
  if (picture != macPicture) ReleasePicture();
  macPicture = picture;
  ownsPicture = picture != nullptr;
  isResource = false;
  if (picture) {
    // HomeResFile gives -1 for a handle that is no resource. A resource found already purgeable is
    // not owned, so its state is left as it was.
    isResource = HomeResFile(picture) != -1;
    if (!isResource)
      HNoPurge(picture);
    else if (HGetState(picture) & kHandlePurgeableBit)
      ownsPicture = false;
  }
  LongRect natural = NaturalBounds();
  SetBounds(&natural);
}

void CPicture::UsePICT(int16_t id) {
  PicHandle picture = GetResourceCanFail('PICT', id);
  if (!picture) Failure(resNotFound);
  SetMacPicture(picture);
}

void CPicture::SetScaled(Boolean flag) {
  scaled = flag;
  if (scaled) {
    position = LongPt{frame.top, frame.left};
    SetBounds(&frame);
  } else {
    LongRect natural = NaturalBounds();
    SetBounds(&natural);
    // The position keeps its value; the call is there to recalibrate the scroll pane.
    SetPosition(&position);
  }
  autoRefresh = scaled;
}

void CPicture::ResizeFrame(const Rect* delta) {
  CPanorama::ResizeFrame(delta);
  if (scaled) SetBounds(&frame);
}

void CPicture::FrameToBounds() {
  frame = bounds;
  width = int16_t(bounds.right - bounds.left);
  height = int16_t(bounds.bottom - bounds.top);
}

void CPicture::Draw(const Rect*) {
  Rect target;
  if (!macPicture) {
    LongToQDRect(&aperture, &target);
    EraseRect(&target);
    return;
  }
  int8_t state = 0;
  if (isResource) {
    // A purgeable resource may have been discarded, so it is reloaded, held during DrawPicture and
    // then given back its earlier state.
    LoadResource(macPicture);
    FailResError();
    state = HGetState(macPicture);
    HNoPurge(macPicture);
  }
  LongToQDRect(scaled ? &frame : &bounds, &target);
  DrawPicture(macPicture, &target);
  if (isResource) HSetState(macPicture, state);
}
