// A border drawn around a pane's frame: side lines, a box with or without a
// drop shadow, an oval, a rectangle with oval corners, or one of the fixed
// three-dimensional and coloured frames.
#pragma once

#include "foundation/CObject.h"
#include "toolbox/quickdraw/QuickDrawTypes.h"

class CPane;

class CPaneBorder : public CObject {
  DECLARE_CLASS(CPaneBorder)

 public:
  // borderFlags: exactly kBorderBox is a box; otherwise the first kind bit
  // set, in this order, decides; with none, the side bits draw lines.
  enum : int32_t {
    kBorderLeft = 1,
    kBorderTop = 2,
    kBorderRight = 4,
    kBorderBottom = 8,
    kBorderBox = 15,
    kBorderOval = 0x10,
    kBorderRounded = 0x20,
    kBorderInset = 0x40,
    kBorderLightFrame = 0x80,
    kBorderPaleFrame = 0x100,
    kBorderBlueRounded = 0x200,
  };

  int32_t borderFlags;
  Point penSize;
  Point shadowOffset;  // how far below the top and right of the left edge the shadow starts
  Point shadowSize;    // its thickness below (v) and to the right (h)
  Boolean hasShadow;
  Point cornerSize;
  Pattern pattern;
  Rect margin;  // added to the frame's edges before the border is placed

  void IPaneBorder(int32_t flags);
  // From 'PBrd' resource id; -192 when it, or a pattern of positive ID it
  // names, is missing; mapReadErr when it is too short.
  void IResPaneBorder(int16_t id);

  virtual void SetPattern(ConstPatternParam newPattern);
  virtual void GetPattern(Pattern* out) const;
  // Any flags but kBorderBox drop the shadow.
  virtual void SetBorderFlags(int32_t flags);
  virtual int32_t GetBorderFlags() const { return borderFlags; }
  virtual void SetPenSize(int16_t h, int16_t v);
  virtual void GetPenSize(int16_t* h, int16_t* v) const;
  // Makes the border a shadowed box.
  virtual void SetShadow(int16_t offsetH, int16_t offsetV, int16_t sizeH, int16_t sizeV);
  virtual void GetShadow(int16_t* offsetH, int16_t* offsetV, int16_t* sizeH, int16_t* sizeV) const;
  // Makes the border a rectangle with oval corners.
  virtual void SetRounding(int16_t h, int16_t v);
  virtual void GetRounding(int16_t* h, int16_t* v) const;
  virtual void SetMargin(const Rect* r);
  virtual void GetMargin(Rect* r) const;
  // Turns a frame rectangle (window coordinates) into the one the border
  // covers.
  virtual void CalcBorderRect(Rect* r) const;
  // Draws around the frame; the caller has prepared the port and the clip.
  virtual void DrawBorder(const Rect* frameRect);
};

// A border on the flagged sides, drawn with the pattern and a square pen,
// placed by the four margins; the pane takes it.
void SetPaneBorder(CPane* pane, int32_t flags, int16_t penSize, ConstPatternParam pattern, int16_t left, int16_t top,
                   int16_t right, int16_t bottom);
