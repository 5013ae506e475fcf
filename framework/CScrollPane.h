// The pane that frames a panorama with a horizontal scroll bar, a vertical
// one and a size box, each optional. It maps the panorama's 32-bit
// positions onto the bars' 16-bit values (a bar value is `unit` panorama
// units), turns arrow, page and thumb clicks into scrolling, and keeps the
// bars in step when the panorama scrolls by other means.
#pragma once

#include "framework/CPane.h"

class CPanorama;
class CScrollBar;
class CSizeBox;

class CScrollPane : public CPane {
  DECLARE_CLASS(CScrollPane)

 public:
  CPanorama* itsPanorama;  // one of the subviews; null until installed
  CScrollBar* itsHorizSBar;  // null: none
  CScrollBar* itsVertSBar;
  CSizeBox* itsSizeBox;
  int32_t hExtent;  // the panorama's extent in units at the last AdjustScrollMax
  int32_t vExtent;
  int16_t hUnit;  // panorama units per bar value
  int16_t vUnit;
  int16_t hSpan;  // the panorama's frame span in units at the last AdjustScrollMax
  int16_t vSpan;
  int16_t hStep;  // units scrolled by one arrow click; never less than the unit
  int16_t vStep;
  int16_t hOverlap;  // units that stay in view when scrolling by a page
  int16_t vOverlap;

  void IScrollPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight, int32_t anHEncl,
                   int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing, Boolean hasHoriz, Boolean hasVert,
                   Boolean hasSizeBox);
  // Template words after the pane's: hStep 22, vStep 24, hOverlap 26,
  // vOverlap 28, has-horizontal-bar 30, has-vertical-bar 32, has-size-box
  // 34. The units stay 0 until a panorama is installed.
  void IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) override;

  // The panorama, made with this pane as its enclosure; the bars follow it.
  virtual void InstallPanorama(CPanorama* panorama);
  virtual void SetSteps(int16_t h, int16_t v);
  virtual void GetSteps(int16_t* h, int16_t* v) const;
  virtual void SetOverlaps(int16_t h, int16_t v);
  // Bars follow the panorama's extent and span; a bar's maximum never
  // falls below the position.
  virtual void AdjustScrollMax();
  // Bars follow the panorama's position.
  virtual void Calibrate();
  // By bar part: 20 and 21 an arrow step back and on, 22 and 23 a page
  // less the overlap, at most one page every 10 ticks; never before
  // position 0 or past the end.
  virtual void DoHorizScroll(int16_t part);
  virtual void DoVertScroll(int16_t part);
  // After the thumbs moved by these bar values; a thumb at either end
  // scrolls exactly to the content's start or end.
  virtual void DoThumbDrag(int16_t hChange, int16_t vChange);
  virtual void DoScroll(int32_t h, int32_t v);

  // The frame inset by 1, less the bars.
  void GetInterior(LongRect* interior) const override;
  void ChangeSize(const Rect* delta, Boolean redraw) override;

 private:
  void MakeBars(Boolean hasHoriz, Boolean hasVert, Boolean hasSizeBox);
};
