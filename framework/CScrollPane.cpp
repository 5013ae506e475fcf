/*
 * Turns clicks in the scroll bars into scrolling of the panorama and sets the bars to match.
 * AdjustScrollMax stores the extents, spans and units the other methods reckon with, so it runs
 * before Calibrate wherever both are called. Arrow and page parts arrive through SBarActionProc
 * and thumb moves through SBarThumbFunc; both find the pane as the bar's supervisor, and the
 * scrolling ends in DoScroll. After an arrow or page the bars are set again, while DoThumbDrag
 * leaves them alone, since the dragged bar already has its new value.
 */
#include "framework/CScrollPane.h"

#include <algorithm>

#include "framework/CPanorama.h"
#include "framework/CScrollBar.h"
#include "framework/CSizeBox.h"
#include "framework/StoredRecord.h"
#include "toolbox/events/Events.h"

REGISTER_CLASS(CScrollPane, CPane);

namespace {

// The scroll pane's part of a view template, big-endian words.
enum : int32_t {
  kHStepAt = 22,
  kVStepAt = 24,
  kHOverlapAt = 26,
  kVOverlapAt = 28,
  kHasHorizAt = 30,
  kHasVertAt = 32,
  kHasSizeBoxAt = 34,
};

// One less than a bar's thickness, so that neighbours share a one-pixel border: in a pane 200 wide
// the horizontal bar covers 0 to 185 and the size box starts at 184.
constexpr int16_t kCornerGap = 15;
constexpr int32_t kMaxBarValue = 32767;
constexpr uint32_t kPageTicks = 10;

// The earliest tick of the next page scroll, one per direction, shared by
// all scroll panes.
uint32_t gHorizPageDelay = 0;
uint32_t gVertPageDelay = 0;

// The scroll pane a bar belongs to; null for a bar of no scroll pane.
CScrollPane* ScrollPaneOf(const CScrollBar* bar) {
  CBureaucrat* supervisor = bar->GetSupervisor();
  return supervisor && member(supervisor, CScrollPane) ? static_cast<CScrollPane*>(supervisor) : nullptr;
}

// While an arrow or page part is held.
void SBarActionProc(ControlRef control, ControlPartCode part) {
  // TrackControl reports no part while the button is held but the mouse is outside the part first
  // pressed; scrolling pauses until it returns.
  if (part == kControlNoPart) return;
  auto* bar = static_cast<CScrollBar*>(GetControlReference(control));
  CScrollPane* scrollPane = ScrollPaneOf(bar);
  if (!scrollPane) return;
  if (bar->orientation == vertical)
    scrollPane->DoVertScroll(part);
  else
    scrollPane->DoHorizScroll(part);
}

void SBarThumbFunc(CScrollBar* bar, int16_t change) {
  CScrollPane* scrollPane = ScrollPaneOf(bar);
  if (!scrollPane) return;
  if (bar->orientation == horizontal)
    scrollPane->DoThumbDrag(change, 0);
  else
    scrollPane->DoThumbDrag(0, change);
}

// Holds page scrolling to one page per kPageTicks. A deadline further off
// than that was set by another clock, and is not waited for.
void WaitForPage(uint32_t* pageDelay) {
  // Unsigned, so a deadline already past wraps to a huge number and fails the test below. With a
  // deadline of 100, tick 96 waits 4 and tick 103 does not wait.
  uint32_t wait = *pageDelay - TickCount();
  if (wait > 0 && wait <= kPageTicks) {
    uint32_t ignored;
    Delay(wait, &ignored);
  }
  *pageDelay = TickCount() + kPageTicks;
}

// Units one axis scrolls for a bar part at position pos, kept within
// 0..extent - span; 0 when it cannot move.
int32_t PartAmount(int16_t part, int16_t step, int16_t span, int16_t overlap, int32_t pos, int32_t extent,
                   uint32_t* pageDelay) {
  int32_t amount = 0;
  switch (part) {
    case kControlUpButtonPart: amount = -step; break;
    case kControlDownButtonPart: amount = step; break;
    // A page moves by at least one unit even when the overlap fills the span: span 20 and overlap
    // 1 give 19, span 20 and overlap 25 give 1.
    case kControlPageUpPart: amount = overlap < span ? overlap - span : -1; break;
    case kControlPageDownPart: amount = span - overlap > 0 ? span - overlap : 1; break;
    default: return 0;
  }
  if (part == kControlPageUpPart || part == kControlPageDownPart) WaitForPage(pageDelay);
  // Cut to what is left in that direction. With extent 100 and span 20, a page of 19 back from
  // position 5 moves 5, and one on from 75 also moves 5.
  if (amount < 0) return pos <= 0 ? 0 : std::max(amount, -pos);
  return std::min(amount, std::max(extent - pos - span, 0));
}

// Units one axis scrolls after its thumb moved by change bar values.
int32_t ThumbAmount(CScrollBar* bar, int16_t change, int16_t unit, int32_t extent, int16_t span, int32_t pos,
                    int32_t home) {
  int16_t value = bar->GetValue();
  // The ends go by the content, because a bar value times the unit can fall short. With extent
  // 100001, span 100 and unit 4 the maximum is 24975, which stands for 99900, one before the last
  // position 99901. When minimum and maximum are equal, this first test wins.
  if (value == bar->GetMinValue()) return home - pos;
  if (value == bar->GetMaxValue()) return std::max(extent - span - pos, 0);
  return int32_t(change) * unit;
}

}  // namespace

void CScrollPane::IScrollPane(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                              int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                              Boolean hasHoriz, Boolean hasVert, Boolean hasSizeBox) {
  IPane(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing);
  hStep = vStep = hOverlap = vOverlap = hUnit = vUnit = 1;
  MakeBars(hasHoriz, hasVert, hasSizeBox);
}

void CScrollPane::IViewTemp(CView* enclosure, CBureaucrat* supervisor, const StoredRecord& tmpl) {
  CPane::IViewTemp(enclosure, supervisor, tmpl);
  hStep = tmpl.Word(kHStepAt);
  vStep = tmpl.Word(kVStepAt);
  hOverlap = tmpl.Word(kHOverlapAt);
  vOverlap = tmpl.Word(kVOverlapAt);
  MakeBars(tmpl.Flag(kHasHorizAt), tmpl.Flag(kHasVertAt), tmpl.Flag(kHasSizeBoxAt));
}

void CScrollPane::MakeBars(Boolean hasHoriz, Boolean hasVert, Boolean hasSizeBox) {
  wantsClicks = true;
  itsPanorama = nullptr;
  itsHorizSBar = itsVertSBar = nullptr;
  itsSizeBox = nullptr;
  // A bar stops short only when something else takes the corner; a lone bar without a size box
  // runs the full length.
  const int16_t gap = hasSizeBox || (hasHoriz && hasVert) ? kCornerGap : 0;
  auto makeBar = [this](Orientation orientation, int16_t length, int32_t h, int32_t v) {
    auto* bar = new CLiveScrollBar;
    // The pane is both enclosure and supervisor: AdjustEnclosure looks for it as the first,
    // ScrollPaneOf as the second.
    bar->IScrollBar(this, this, orientation, length, h, v);
    bar->SetActionProc(SBarActionProc);
    bar->SetThumbFunc(SBarThumbFunc);
    return bar;
  };
  if (hasHoriz)
    itsHorizSBar = makeBar(horizontal, int16_t(width - gap), frame.left, frame.bottom - CScrollBar::kThickness);
  if (hasVert)
    itsVertSBar = makeBar(vertical, int16_t(height - gap), frame.right - CScrollBar::kThickness, frame.top);
  if (hasSizeBox) {
    auto* box = new CSizeBox;
    box->ISizeBox(this, this);
    itsSizeBox = box;
  }
}

void CScrollPane::InstallPanorama(CPanorama* panorama) {
  itsPanorama = panorama;
  panorama->SetScrollPane(this);
  // This must come before Calibrate, which divides by the units; IViewTemp does not set them.
  AdjustScrollMax();
  Calibrate();
}

void CScrollPane::SetSteps(int16_t h, int16_t v) {
  hStep = h;
  vStep = v;
}

void CScrollPane::GetSteps(int16_t* h, int16_t* v) const {
  *h = hStep;
  *v = vStep;
}

void CScrollPane::SetOverlaps(int16_t h, int16_t v) {
  hOverlap = h;
  vOverlap = v;
}

void CScrollPane::AdjustScrollMax() {
  if (!itsPanorama) return;
  itsPanorama->GetExtent(&hExtent, &vExtent);
  itsPanorama->GetFrameSpan(&hSpan, &vSpan);
  // One more than the whole quotient, so that extent / unit fits a 16-bit bar value: an extent of
  // 32766 gives 1, 32767 gives 2 and 100000 gives 4.
  hUnit = int16_t(hExtent / kMaxBarValue + 1);
  vUnit = int16_t(vExtent / kMaxBarValue + 1);
  // A step smaller than the unit could scroll without changing the bar's value. Steps are only
  // raised here, and stay raised if the extent shrinks later.
  hStep = std::max(hStep, hUnit);
  vStep = std::max(vStep, vUnit);
  int32_t hPos, vPos;
  itsPanorama->GetFramePosition(&hPos, &vPos);
  if (itsHorizSBar) itsHorizSBar->SetMaxValue(int16_t(std::max(hPos, hExtent - hSpan) / hUnit));
  if (itsVertSBar) itsVertSBar->SetMaxValue(int16_t(std::max(vPos, vExtent - vSpan) / vUnit));
}

void CScrollPane::Calibrate() {
  if (!itsPanorama) return;
  int32_t hPos, vPos;
  itsPanorama->GetFramePosition(&hPos, &vPos);
  if (itsHorizSBar) itsHorizSBar->SetValue(int16_t(hPos / hUnit));
  if (itsVertSBar) itsVertSBar->SetValue(int16_t(vPos / vUnit));
}

void CScrollPane::DoHorizScroll(int16_t part) {
  if (!itsPanorama) return;
  int16_t h, v;
  // The arrow step is asked of the panorama; span and extent are those stored by the last
  // AdjustScrollMax.
  itsPanorama->GetSteps(&h, &v);
  int32_t hPos, vPos;
  itsPanorama->GetFramePosition(&hPos, &vPos);
  int32_t amount = PartAmount(part, h, hSpan, hOverlap, hPos, hExtent, &gHorizPageDelay);
  if (amount == 0) return;
  DoScroll(amount, 0);
  AdjustScrollMax();
  Calibrate();
  // This runs from within TrackControl, which goes on tracking in the bar's port after the
  // panorama has scrolled in its own.
  if (itsHorizSBar) itsHorizSBar->Prepare();
}

void CScrollPane::DoVertScroll(int16_t part) {
  if (!itsPanorama) return;
  int16_t h, v;
  itsPanorama->GetSteps(&h, &v);
  int32_t hPos, vPos;
  itsPanorama->GetFramePosition(&hPos, &vPos);
  int32_t amount = PartAmount(part, v, vSpan, vOverlap, vPos, vExtent, &gVertPageDelay);
  if (amount == 0) return;
  DoScroll(0, amount);
  AdjustScrollMax();
  Calibrate();
  if (itsVertSBar) itsVertSBar->Prepare();
}

void CScrollPane::DoThumbDrag(int16_t hChange, int16_t vChange) {
  if (!itsPanorama) return;
  int32_t hPos, vPos;
  itsPanorama->GetFramePosition(&hPos, &vPos);
  LongPt home;
  itsPanorama->GetHomePosition(&home);
  int32_t h = hChange && itsHorizSBar ? ThumbAmount(itsHorizSBar, hChange, hUnit, hExtent, hSpan, hPos, home.h) : 0;
  int32_t v = vChange && itsVertSBar ? ThumbAmount(itsVertSBar, vChange, vUnit, vExtent, vSpan, vPos, home.v) : 0;
  if (h || v) DoScroll(h, v);
}

// Needs an installed panorama; the callers here return early without one.
void CScrollPane::DoScroll(int32_t h, int32_t v) { itsPanorama->Scroll(h, v, true); }

void CScrollPane::GetInterior(LongRect* interior) const {
  *interior = frame;
  InsetLongRect(interior, 1, 1);
  // 15 and not 16, as the inset has already taken one pixel: a frame bottom of 200 becomes 199,
  // then 184, where the horizontal bar begins.
  if (itsHorizSBar) interior->bottom -= kCornerGap;
  if (itsVertSBar) interior->right -= kCornerGap;
}

void CScrollPane::ChangeSize(const Rect* delta, Boolean redraw) {
  // Resized first, so that the span read next is the new one.
  CPane::ChangeSize(delta, redraw);
  AdjustScrollMax();
  Calibrate();
}
