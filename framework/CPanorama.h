// A pane that shows part of a larger content and scrolls over it by units
// (pixels, text lines, list rows), each hScale by vScale pixels. Its frame
// moves with the content: scrolling one unit moves the frame, aperture and
// origin by the scale, so the pane stays put in the window while the
// content under it moves.
#pragma once

#include "framework/CPane.h"

class CScrollPane;

class CPanorama : public CPane {
  DECLARE_CLASS(CPanorama)

 public:
  LongRect bounds;  // the content's extent, in units
  int16_t hScale;   // pixels per unit, at least 1
  int16_t vScale;
  LongPt position;  // the unit at the frame's top-left corner
  LongPt savedPosition;        // while printing
  CScrollPane* itsScrollPane;  // not owned; null: none

  // Home, End, Page Up and Page Down: the keys that scroll a panorama.
  static Boolean IsScrollKey(unsigned char keyCode);

  void IPanorama(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                 int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing);
  // Template bytes 22..37 after the pane's: bounds (four words), hScale,
  // vScale, position (v, h).
  void IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) override;

  virtual void GetExtent(int32_t* h, int32_t* v) const;         // units
  virtual void GetFramePosition(int32_t* h, int32_t* v) const;  // from the bounds' top-left
  virtual void GetFrameSpan(int16_t* h, int16_t* v) const;      // units the frame shows
  void GetPixelExtent(int32_t* h, int32_t* v) const override;
  virtual void SetBounds(const LongRect* newBounds);
  virtual void GetBounds(LongRect* out) const { *out = bounds; }
  // Without scrolling.
  virtual void SetPosition(const LongPt* newPosition);
  virtual void GetPosition(LongPt* out) const { *out = position; }
  // Values below 1 become 1.
  virtual void SetScales(int16_t h, int16_t v);
  virtual void GetScales(int16_t* h, int16_t* v) const;
  virtual void SetScrollPane(CScrollPane* scrollPane) { itsScrollPane = scrollPane; }
  // The scroll pane's steps, or (1, 1).
  virtual void GetSteps(int16_t* h, int16_t* v) const;
  virtual void GetHomePosition(LongPt* home) const;
  // By h and v units; with redraw the pixels move and the uncovered part
  // is drawn at once.
  virtual void Scroll(int32_t h, int32_t v, Boolean redraw);
  virtual void ScrollTo(const LongPt* to, Boolean redraw);
  virtual void ScrollToSelection();
  // One step toward a mouse point (frame coordinates) outside the frame,
  // never past the bounds; whether it scrolled.
  virtual Boolean AutoScroll(const LongPt* mouse);

  // The origin and the place in the enclosure stay; the position follows
  // the top-left edges.
  void ResizeFrame(const Rect* delta) override;
  // Home, End, Page Up and Page Down, with a scroll pane.
  void DoKeyDown(char character, unsigned char keyCode, EventRecord* event) override;

  // The whole content, in strips of pages.
  void Paginate(CPrinter* printer, int16_t pageWidth, int16_t pageHeight) override;
  void AboutToPrint(int16_t* pageWidth, int16_t* pageHeight) override;
  // Draws the page's area of the content (DrawPrintedPage).
  void PrintPage(int16_t page, int16_t pageWidth, int16_t pageHeight, CPrinter* printer) override;
  // What one page shows: the printer's page area, drawn by DrawPageArea.
  virtual void DrawPrintedPage(int16_t page, CPrinter* printer);
  // Scrolls to the area (content coordinates) and draws it, clipped to it.
  void DrawPageArea(const LongRect& area);
  // Back to where printing began.
  void DonePrinting() override;
};

// The window's mouse-wheel handler (data: the CWindow): scrolls the
// panorama under the mouse by at most three steps. A failure while
// scrolling is returned as the result and goes no further.
OSStatus DoMouseWheel(EventHandlerCallRef handlerCall, EventRef event, void* window);
