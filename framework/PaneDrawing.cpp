// A pane's borders, drawing, invalidation, preparation and printing.
#include "foundation/Failure.h"
#include "framework/CPane.h"
#include "framework/CPaneBorder.h"
#include "framework/CPrinter.h"
#include "framework/CWindow.h"
#include "framework/PaneGeometry.h"
#include "framework/TempRegion.h"
#include "toolbox/quickdraw/QuickDraw.h"

// The page being printed, in window coordinates. It is shared by all panes: PrintPage sets it
// before drawing and empties it afterwards, and PrepareToPrint clips to it under clipPage.
Rect CPane::cPageArea{0, 0, 0, 0};

// ---- Borders ----

Rect CPane::BorderRect() const {
  // The result is in window coordinates; without a border it is the frame itself.
  Rect r;
  FrameToWindR(&frame, &r);
  if (itsBorder) itsBorder->CalcBorderRect(&r);
  return r;
}

// Borders are drawn and invalidated in window coordinates, which need a port origin of (0, 0)
// instead of the pane's own. On the direct path the prepared view is forgotten, or the pane's next
// Prepare would return early and keep this origin.
void CPane::PrepareWindowPort() const {
  if (CWindow* window = GetWindow(); window && !printing) {
    window->Prepare();
    return;
  }
  SetPort(macPort);
  SetOrigin(0, 0);
  ForceNextPrepare();
}

// Takes over the new border, which may be null, and forgets the old one. Invalidating a border
// rectangle also marks the pane inside it, so the inside is validated again at the end, unless it
// was already waiting for an update; that earlier request must survive.
void CPane::SetBorder(CPaneBorder* border) {
  WindowRef macWindow = GetWindowFromPort(macPort);
  Boolean wasPending;
  {
    TempRegion pending;
    GetWindowRegion(macWindow, kWindowUpdateRgn, pending);
    Rect global;
    // The window's update region is in global coordinates, so the aperture is converted before the
    // test.
    FrameToGlobalR(&aperture, &global);
    wasPending = RectInRgn(&global, pending);
  }
  PrepareWindowPort();
  if (itsBorder) {
    Rect old = BorderRect();
    InvalWindowRect(macWindow, &old);
    __ForgetObject(itsBorder);
  }
  itsBorder = border;
  if (itsBorder) {
    Rect ring = BorderRect();
    InvalWindowRect(macWindow, &ring);
  }
  if (!wasPending) {
    Rect inside;
    FrameToWindR(&aperture, &inside);
    ValidWindowRect(macWindow, &inside);
  }
}

void CPane::SetResBorder(int16_t id) {
  __ForgetObject(itsBorder);
  auto* border = new CPaneBorder;
  // Until SetBorder takes it, the new border belongs to this method, so a failed load disposes of
  // it before the failure is passed on.
  TRY { border->IResPaneBorder(id); }
  CATCH(code) {
    border->Dispose();
    RERAISE;
  }
  ENDTRY
  SetBorder(border);
}

// The area is in window coordinates; null means the whole border.
void CPane::DrawBorder(const Rect* area) {
  if (!itsBorder || !ReallyVisible()) return;
  Rect r = BorderRect();
  if (area && !SectRect(&r, area, &r)) return;
  PrepareWindowPort();
  ClipRect(&r);
  // The clip now fits the border, so the pane must set its own again before it draws.
  ForceNextPrepare();
  Rect windFrame;
  FrameToWindR(&frame, &windFrame);
  itsBorder->DrawBorder(&windFrame);
  ValidWindowRect(GetWindowFromPort(macPort), &r);
}

// ---- Drawing ----

void CPane::Draw(const Rect*) {}

// Takes an area in window coordinates, draws this pane, then its subpanes on top. Prepare must
// come first, because the long-coordinate branch reads the origin it set.
void CPane::DrawAll(const Rect* area) {
  Prepare();
  Rect qdArea = *area;
  if (usingLongCoord) {
    Rect bounds;
    GetPortBounds(DrawingPort(), &bounds);
    // The port origin is the reduced one here: with hOrigin 10000 it is 1808, so window position
    // 60 becomes 1868.
    OffsetRect(&qdArea, bounds.left, bounds.top);
  } else {
    OffsetRect(&qdArea, int16_t(hOrigin), int16_t(vOrigin));
  }
  if (!printing) {
    Rect qdAperture;
    FrameToQDR(&aperture, &qdAperture);
    SectRect(&qdArea, &qdAperture, &qdArea);
    ClipRect(&qdArea);
  }
  Draw(&qdArea);
  if (NumSubviews() == 0) return;
  // Subpanes start again from the window area, since each has an origin of its own to add.
  Rect subArea = *area;
  if (!printing) {
    Rect windAperture;
    FrameToWindR(&aperture, &windAperture);
    SectRect(&windAperture, area, &subArea);
  }
  ForEachSubpane(this, [&](CPane* pane) { DrawSubpane(pane, &subArea, printing); });
}

// The border lies around the subpane's frame, so it is clipped to the parent's area and not to the
// subpane's aperture. It is drawn with origin (0, 0), after which the subpane must prepare afresh.
void DrawSubpane(CPane* pane, const Rect* area, Boolean printing) {
  if (!pane->ReallyVisible()) return;
  if (CPaneBorder* border = pane->GetBorder()) {
    Rect windFrame;
    pane->FrameToWindR(&pane->frame, &windFrame);
    Rect ring = windFrame;
    border->CalcBorderRect(&ring);
    Rect clip;
    if (SectRect(&ring, area, &clip)) {
      if (printing) {
        SetOrigin(0, 0);
      } else if (CWindow* window = pane->GetWindow()) {
        window->Prepare();
      }
      ClipRect(&clip);
      CView::ForceNextPrepare();
      border->DrawBorder(&windFrame);
    }
  }
  // In print the area is passed on uncut, because each pane's printClip decides its clipping.
  if (printing) {
    pane->DrawAll(area);
    return;
  }
  Rect windAperture, inside;
  pane->FrameToWindR(&pane->aperture, &windAperture);
  if (SectRect(&windAperture, area, &inside)) pane->DrawAll(&inside);
}

void CPane::Refresh() { RefreshLongRect(&frame); }

void CPane::RefreshRect(const Rect* r) {
  LongRect lr = Widened(*r);
  RefreshLongRect(&lr);
}

void CPane::RefreshLongRect(const LongRect* r) {
  Rect qd;
  // A hidden pane, or a rectangle that SectAperture rejects, invalidates nothing.
  if (ReallyVisible() && SectAperture(r, &qd)) InvalWindowRect(GetWindowFromPort(macPort), &qd);
}

void CPane::RefreshBorder() {
  if (!itsBorder) return;
  Rect ring = BorderRect();
  PrepareWindowPort();
  // Unlike SetBorder, this validates nothing afterwards, so the pane's inside is redrawn too.
  InvalWindowRect(GetWindowFromPort(macPort), &ring);
}

CWindow* CPane::GetWindow() const { return GetCWindow(macPort); }

int16_t CPane::GetHelpResID() const {
  CWindow* window = GetWindow();
  return window ? window->GetHelpResID() : CView::GetHelpResID();
}

void CPane::Prepare() {
  // The early return saves port calls, but it means that code changing the port, origin or clip
  // has to call ForceNextPrepare.
  if (cPreparedView == this) return;
  CView::Prepare();
  if (printing) {
    PrepareToPrint();
  } else {
    SetPort(macPort);
    Rect clip;
    if (usingLongCoord) {
      // The remainder keeps the origin within 16 bits: 20000 gives 3616 and -20000 gives -3616.
      SetOrigin(int16_t(hOrigin % kLongCoordStep), int16_t(vOrigin % kLongCoordStep));
      FrameToQDR(&aperture, &clip);
    } else {
      SetOrigin(int16_t(hOrigin), int16_t(vOrigin));
      clip = Narrowed(aperture);
    }
    ClipRect(&clip);
  }
  RestoreEnvironment();
}

// ---- Printing ----

void CPane::Paginate(CPrinter* printer, int16_t, int16_t) { printer->SetStrips(1, 1); }

void CPane::AboutToPrint(int16_t* pageWidth, int16_t* pageHeight) {
  printing = true;
  ForceNextPrepare();
  ForEachSubpane(this, [&](CPane* pane) {
    // Each subpane gets its own copy of the page size, so a change made by one reaches neither its
    // siblings nor the caller.
    int16_t w = *pageWidth, h = *pageHeight;
    pane->AboutToPrint(&w, &h);
  });
}

void CPane::PrintPage(int16_t page, int16_t pageWidth, int16_t pageHeight, CPrinter* printer) {
  LongRect pageArea;
  printer->GetPageArea(page, &pageArea);
  FrameToWindR(&pageArea, &cPageArea);
  // The page area has changed, so even a pane that is still prepared must compute its clip again.
  ForceNextPrepare();
  LongRect piece{frame.top, frame.left, frame.top + pageHeight, frame.left + pageWidth};
  Rect windPiece;
  FrameToWindR(&piece, &windPiece);
  DrawAll(&windPiece);
  cPageArea = Rect{0, 0, 0, 0};
}

void CPane::DonePrinting() {
  printing = false;
  // The last preparation was for printing; the next drawing has to select the window's port again.
  ForceNextPrepare();
  ForEachSubpane(this, [](CPane* pane) { pane->DonePrinting(); });
}

GrafPtr CPane::DrawingPort() const {
  if (!printing) return macPort;
  GrafPtr port;
  GetPort(&port);
  return port;
}

// The page's port is current and stays so.
void CPane::PrepareToPrint() {
  if (usingLongCoord)
    SetOrigin(int16_t(hOrigin % kLongCoordStep), int16_t(vOrigin % kLongCoordStep));
  else
    SetOrigin(int16_t(hOrigin), int16_t(vOrigin));
  Rect clip;
  switch (printClip) {
    case clipAperture: FrameToQDR(&aperture, &clip); break;
    case clipPage:
      if (usingLongCoord) {
        Rect bounds;
        // This relies on SetOrigin above: the port bounds supply the offset from window to drawing
        // coordinates.
        GetPortBounds(DrawingPort(), &bounds);
        clip = cPageArea;
        OffsetRect(&clip, bounds.left, bounds.top);
      } else {
        LongRect page;
        WindToFrameR(&cPageArea, &page);
        clip = Narrowed(page);
      }
      break;
    // The whole frame prints, including parts scrolled out of the aperture.
    default: FrameToQDR(&frame, &clip); break;
  }
  ClipRect(&clip);
}
