// A pane that shows a picture, stretched to its frame (scaled) or at its
// natural size as content the panorama scrolls over.
#pragma once

#include "framework/CPanorama.h"
#include "toolbox/quickdraw/Pictures.h"

class CPicture : public CPanorama {
  DECLARE_CLASS(CPicture)

 public:
  PicHandle macPicture;  // null: none
  Boolean scaled;
  Boolean isResource;   // the handle belongs to the resource file
  Boolean ownsPicture;  // released with the pane

  void IPicture(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);
  // Template bytes 38 and 40 after the panorama's: the picture resource ID
  // (0: none) and the scaled flag (words).
  void IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) override;
  void Dispose() override;

  // The pane takes the picture unless it is a purgeable resource, which
  // the Resource Manager keeps. A picture it owned before is released.
  virtual void SetMacPicture(PicHandle picture);
  // From 'PICT' id; -192 when it is missing.
  virtual void UsePICT(int16_t id);
  virtual PicHandle GetMacPicture() const { return macPicture; }
  // On: the content is exactly the frame. Off: the picture's natural size
  // (empty without a picture).
  virtual void SetScaled(Boolean flag);
  virtual Boolean GetScaled() const { return scaled; }
  // The frame becomes the bounds; nothing is redrawn.
  virtual void FrameToBounds();

  void Draw(const Rect* area) override;
  void ResizeFrame(const Rect* delta) override;

 private:
  // The picture's stored frame moved to (0, 0); empty without a picture.
  LongRect NaturalBounds() const;
  void ReleasePicture();
};
