// A view that occupies a rectangle of its window. Its frame and aperture
// (the part of the frame seen through the enclosures) are 32-bit; window
// point = frame point - origin. Drawing happens in 16-bit QuickDraw
// coordinates: the port origin is the pane's origin cut to 16 bits, or,
// under the long-coordinate rule, the origin's remainder by 8192
// (truncating toward zero), so content far larger than 32767 pixels stays
// drawable.
#pragma once

#include "framework/CView.h"

class CPaneBorder;
class CPrinter;
class CTask;
class CWindow;

// How a pane follows a change of its enclosure's size, per axis.
enum SizingOption : int16_t {
  sizFixedLeft = 0,    // moves with the enclosure's left edge
  sizFixedRight = 1,   // moves with its right edge
  sizFixedTop = 2,     // moves with its top edge
  sizFixedBottom = 3,  // moves with its bottom edge
  sizFixedSticky = 4,  // stays; moves with the content when the enclosure scrolls
  sizElastic = 5,      // both edges follow the enclosure's
};

// What printing clips to.
enum ClipOption : int16_t { clipAperture = 0, clipFrame = 1, clipPage = 2 };

class CPane : public CView {
  DECLARE_CLASS(CPane)

 public:
  int16_t width;
  int16_t height;
  int32_t hEncl;  // left edge in the enclosure's frame coordinates
  int32_t vEncl;
  SizingOption hSizing;
  SizingOption vSizing;
  Boolean autoRefresh;  // after a resize the whole pane is redrawn
  LongRect frame;
  LongRect aperture;
  int32_t hOrigin;  // the frame coordinate at window h = 0
  int32_t vOrigin;
  ClipOption printClip;
  Boolean printing;
  CPaneBorder* itsBorder;  // owned
  CTask* lastTask;         // the pane's pending undo task, if any

  // The page being printed, window coordinates; empty otherwise.
  static Rect cPageArea;

  void IPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
             int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);
  // Template bytes 6..21 after the view's: width, height, hEncl, vEncl,
  // hSizing, vSizing, autoRefresh, printClip (words).
  void IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) override;
  void Dispose() override;

  // ---- Geometry ----
  void GetOrigin(int32_t* h, int32_t* v) const override;
  void GetFrame(LongRect* r) const override { *r = frame; }
  void GetAperture(LongRect* r) const override { *r = aperture; }
  virtual void GetLengths(int16_t* aWidth, int16_t* aHeight) const;
  // Panoramas answer with their content's size.
  virtual void GetPixelExtent(int32_t* h, int32_t* v) const;
  virtual void SetFrameOrigin(int32_t h, int32_t v);
  virtual void CalcFrame();
  // Moves the frame's edges by delta (pixels); panoramas keep their origin.
  virtual void ResizeFrame(const Rect* delta);
  virtual void CalcAperture();
  virtual void Place(int32_t h, int32_t v, Boolean redraw);
  // Moves the pane h right and v down in the window, subpanes along.
  virtual void Offset(int32_t h, int32_t v, Boolean redraw);
  // delta moves the four edges (pixels).
  virtual void ChangeSize(const Rect* delta, Boolean redraw);
  virtual void AdjustToEnclosure(const Rect* enclosureDelta);
  virtual void AdjustHoriz(const Rect* enclosureDelta, Rect* myDelta, int16_t* hOffset, Boolean* moved,
                           Boolean* resized);
  virtual void AdjustVert(const Rect* enclosureDelta, Rect* myDelta, int16_t* vOffset, Boolean* moved,
                          Boolean* resized);
  virtual void EnclosureScrolled(int32_t hPixels, int32_t vPixels);
  virtual void FitToEnclosure(Boolean horizontal, Boolean vertical);
  virtual void FitToEnclFrame(Boolean horizontal, Boolean vertical);
  virtual void CenterWithinEnclosure(Boolean horizontal, Boolean vertical);

  // ---- Conversions (16-bit results clamp, "cut" ones wrap) ----
  virtual void WindToFrame(Point windPt, LongPt* framePt) const;
  virtual void WindToFrameR(const Rect* windRect, LongRect* frameRect) const;
  virtual void FrameToWind(const LongPt* framePt, Point* windPt) const;
  virtual void FrameToWindR(const LongRect* frameRect, Rect* windRect) const;
  virtual void EnclToFrame(LongPt* pt) const;
  virtual void EnclToFrameR(LongRect* r) const;
  virtual void FrameToEncl(LongPt* pt) const;
  virtual void FrameToEnclR(LongRect* r) const;
  // These prepare the pane first.
  virtual void QDToFrame(Point qdPt, LongPt* framePt);
  virtual void QDToFrameR(const Rect* qdRect, LongRect* frameRect);
  virtual void FrameToQD(const LongPt* framePt, Point* qdPt);
  virtual void FrameToQDR(const LongRect* frameRect, Rect* qdRect);
  void FrameToGlobalR(const LongRect* frameRect, Rect* global) const override;
  // The part of r inside the aperture, in QuickDraw coordinates; false
  // (and an empty rectangle) when nothing is.
  virtual Boolean SectAperture(const LongRect* r, Rect* qdRect);
  // where (window coordinates) lies in the aperture.
  Boolean Contains(Point where) const override;

  // ---- Visibility ----
  // Also false for a pane scrolled beyond the 16-bit drawing range.
  Boolean ReallyVisible() const override;
  void Show() override;
  void Hide() override;

  // ---- Borders ----
  virtual CPaneBorder* GetBorder() const { return itsBorder; }
  // The pane takes the border; only the border's ring is redrawn.
  virtual void SetBorder(CPaneBorder* border);
  virtual void SetResBorder(int16_t id);
  // Draws the border now, within area (window coordinates; null: all).
  virtual void DrawBorder(const Rect* area);

  // ---- Drawing ----
  // area in QuickDraw coordinates; the port is prepared and clipped.
  virtual void Draw(const Rect* area);
  // area in window coordinates: the pane, then its subpanes.
  virtual void DrawAll(const Rect* area);
  virtual void Refresh();
  virtual void RefreshRect(const Rect* r);  // frame coordinates
  virtual void RefreshLongRect(const LongRect* r);
  virtual void RefreshBorder();
  virtual CWindow* GetWindow() const;
  int16_t GetHelpResID() const override;
  void Prepare() override;

  // ---- Printing ----
  virtual void Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight);
  virtual void AboutToPrint(int16_t* pageWidth, int16_t* pageHeight);
  virtual void PrintPage(int16_t page, int16_t pageWidth, int16_t pageHeight, CPrinter* printer);
  virtual void DonePrinting();
  virtual void PrepareToPrint();
  virtual void SetPrintClip(ClipOption option) { printClip = option; }

 protected:
  // Enters the enclosure and places the pane; the second half of both
  // initializers.
  void InstallInEnclosure();
  // The window's port with origin (0, 0).
  void PrepareWindowPort() const;
  // Where the pane draws: the page's port (current) while printing, else
  // the window's.
  GrafPtr DrawingPort() const;
  // The border's rectangle around the frame, window coordinates.
  Rect BorderRect() const;
  // The part of the 32-bit origin the port's origin leaves out.
  int32_t QDShiftH() const;
  int32_t QDShiftV() const;
};

// Calls visit(pane) for each subview of the view that is a pane, back to
// front.
template <typename Visit>
void ForEachSubpane(const CView* view, Visit visit) {
  for (int32_t i = 1; i <= view->NumSubviews(); ++i)
    if (CView* sub = view->NthSubview(i); member(sub, CPane)) visit(static_cast<CPane*>(sub));
}

// Draws a subpane where it meets area (window coordinates): its border,
// then the pane and its subpanes.
void DrawSubpane(CPane* pane, const Rect* area, Boolean printing);
