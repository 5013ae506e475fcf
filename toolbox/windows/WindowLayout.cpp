/*
 * Computes the geometry of windows, draws their frames and the desktop, and works out which parts
 * of each window can be seen. RecomputeWindows is the centre: it goes through the window list from
 * the front, stores each window's uncovered structure, and draws what has newly appeared. Newly
 * shown content is erased and added to the update region, from which update events arise. Drawing
 * outside a window's port goes through ScreenDrawing, which clips it to a given global region. The
 * rectangles are derived from the content rectangle, so drawing and other users of them agree.
 */
#include "toolbox/hosts/Screen.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/windows/WindowLook.h"
#include "toolbox/windows/WindowRecord.h"

namespace {

constexpr int16_t kBoxSize = 12;
constexpr int16_t kBoxInset = 8;  // from the frame's side to the box
constexpr int16_t kGrowBoxSize = 15;

// The low four bits of procID select the kind of window.
int16_t Variant(WindowRef w) { return int16_t(w->procID & 15); }

// Multiplying by 0x101 spreads 8 bits over 16: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
RGBColor Color(uint32_t rgb) {
  return RGBColor{uint16_t(((rgb >> 16) & 0xFF) * 0x101), uint16_t(((rgb >> 8) & 0xFF) * 0x101),
                  uint16_t((rgb & 0xFF) * 0x101)};
}

void PaintColor(const Rect& r, uint32_t rgb) {
  RGBColor c = Color(rgb);
  RGBForeColor(&c);
  PaintRect(&r);
}

// A port on the whole screen (local = global) that draws only into clip.
class ScreenDrawing {
 public:
  // InitPort gives each use default pen and text settings. The port is shared, so one object must
  // end before the next begins; the blocks around its uses see to that.
  explicit ScreenDrawing(RgnHandle clip) {
    GetPort(&saved_);
    InitPort(&port_);
    SetPortVisibleRegion(&port_, clip);
    SetPort(&port_);
  }
  ~ScreenDrawing() { SetPort(saved_); }
  ScreenDrawing(const ScreenDrawing&) = delete;
  ScreenDrawing& operator=(const ScreenDrawing&) = delete;

 private:
  static inline GrafPort port_;  // its regions live as long as the program
  GrafPtr saved_ = nullptr;
};

struct LayoutState {
  RgnHandle gray = NewRgn();
  // Comparing with this keeps RecomputeWindows from repainting desktop that is already on the
  // screen.
  RgnHandle desktop = NewRgn();  // the desktop's uncovered part last drawn
};

LayoutState& Layout() {
  static LayoutState s;
  return s;
}

void DrawBox(const Rect& box, WindowPartCode part, bool pressed) {
  RGBColor c = Color(kBoxColor);
  RGBForeColor(&c);
  if (pressed) {
    PaintRect(&box);
    return;
  }
  FrameRect(&box);
  if (part == inGoAway) {
    // The far pixel of the box is at right - 1, so right - 4 leaves the same three-pixel margin as
    // left + 3. In a box from 0 to 12 the cross runs from 3 to 8.
    MoveTo(box.left + 3, box.top + 3);
    LineTo(box.right - 4, box.bottom - 4);
    MoveTo(box.right - 4, box.top + 3);
    LineTo(box.left + 3, box.bottom - 4);
  } else {
    Rect inner = box;
    InsetRect(&inner, 3, 3);
    FrameRect(&inner);
  }
}

void DrawTitle(WindowRef w, const Rect& bar) {
  // A fresh port has none of these settings, so they are all made here.
  TextFont(systemFont);
  TextSize(12);
  TextFace(normal);
  TextMode(srcOr);
  int16_t width = StringWidth(w->title);
  RGBColor c = Color(w->hilited ? kActiveTitleTextColor : kInactiveTitleTextColor);
  RGBForeColor(&c);
  // Centred: a 60-pixel title in a bar from 0 to 200 starts at 70. A title wider than the bar
  // starts left of it and is cut by the port's clipping.
  MoveTo(int16_t((bar.left + bar.right - width) / 2), int16_t(bar.top + 16));
  DrawString(w->title);
}

// The parts of `exposed` (global) that newly show part of the desktop or a
// window are drawn; content becomes white and due for an update.
void ShowExposedContent(WindowRef w, RgnHandle exposed) {
  RgnHandle content = NewRgn();
  RectRgn(content, &w->content);
  SectRgn(exposed, content, content);
  if (!EmptyRgn(content)) {
    ScreenDrawing drawing(content);
    // Erases the whole content rectangle, but the port's clipping confines this to the exposed
    // part.
    EraseRect(&w->content);
    UnionRgn(w->update, content, w->update);
  }
  DisposeRgn(content);
}

// The port's visible region: the uncovered content, in local coordinates.
void SetPortVisibility(WindowRef w) {
  RgnHandle vis = w->port.visRgn;
  RectRgn(vis, &w->content);
  SectRgn(vis, w->visibleStructure, vis);
  OffsetRgn(vis, int16_t(w->port.pixLeft), int16_t(w->port.pixTop));
}

}  // namespace

// Other variants get a one-pixel border on all four sides instead.
bool HasTitleBar(WindowRef w) {
  int16_t v = Variant(w);
  return v == documentProc || v == noGrowDocProc || v == movableDBoxProc || v == zoomDocProc || v == zoomNoGrow;
}

bool HasGrowBox(WindowRef w) { return Variant(w) == documentProc || Variant(w) == zoomDocProc; }
bool HasZoomBox(WindowRef w) { return Variant(w) == zoomDocProc || Variant(w) == zoomNoGrow; }

Rect StructureRect(WindowRef w) { return StructureRectFor(w, w->content); }

// Takes the content as an argument, so an outline can be computed for a place the window does not
// occupy. The frame adds one pixel left, right and below.
Rect StructureRectFor(WindowRef w, const Rect& c) {
  return Rect{int16_t(c.top - (HasTitleBar(w) ? kTitleBarHeight : 1)), int16_t(c.left - 1), int16_t(c.bottom + 1),
              int16_t(c.right + 1)};
}

Rect TitleBarRect(WindowRef w) {
  if (!HasTitleBar(w)) return Rect{};
  const Rect& c = w->content;
  return Rect{int16_t(c.top - kTitleBarHeight), int16_t(c.left - 1), c.top, int16_t(c.right + 1)};
}

Rect GoAwayBoxRect(WindowRef w) {
  // An empty rectangle stands for a missing box; it contains no point.
  if (!HasTitleBar(w) || !w->goAway) return Rect{};
  Rect bar = TitleBarRect(w);
  int16_t top = int16_t(bar.top + (kTitleBarHeight - kBoxSize) / 2);
  int16_t left = int16_t(bar.left + kBoxInset);
  return Rect{top, left, int16_t(top + kBoxSize), int16_t(left + kBoxSize)};
}

Rect ZoomBoxRect(WindowRef w) {
  if (!HasTitleBar(w) || !HasZoomBox(w)) return Rect{};
  Rect bar = TitleBarRect(w);
  int16_t top = int16_t(bar.top + (kTitleBarHeight - kBoxSize) / 2);
  int16_t right = int16_t(bar.right - kBoxInset);
  return Rect{top, int16_t(right - kBoxSize), int16_t(top + kBoxSize), right};
}

Rect GrowBoxRect(WindowRef w) {
  if (!HasGrowBox(w)) return Rect{};
  const Rect& c = w->content;
  return Rect{int16_t(c.bottom - kGrowBoxSize), int16_t(c.right - kGrowBoxSize), c.bottom, c.right};
}

// Rebuilt from the screen's bounds at each call. The handle is shared, so callers must neither
// dispose of it nor change it.
RgnHandle GetGrayRgn() {
  const Rect& screen = ScreenPixMap().bounds;
  RgnHandle gray = Layout().gray;
  SetRectRgn(gray, screen.left, int16_t(screen.top + kMenuBarHeight), screen.right, screen.bottom);
  return gray;
}

void DrawWindowFrame(WindowRef w, WindowPartCode pressedBox) {
  RgnHandle frame = NewRgn();
  RectRgn(frame, &w->content);
  // Leaves the uncovered frame without the content, so redrawing a frame does not touch what the
  // window shows.
  DiffRgn(w->visibleStructure, frame, frame);
  if (!EmptyRgn(frame)) {
    ScreenDrawing drawing(frame);
    Rect outline = StructureRect(w);
    // Fills the whole outline with the border colour; the title bar painted next is inset by one
    // pixel and leaves that much as its border.
    PaintColor(outline, w->hilited ? kActiveBorderColor : kInactiveBorderColor);
    if (HasTitleBar(w)) {
      Rect bar = TitleBarRect(w);
      InsetRect(&bar, 1, 1);
      PaintColor(bar, w->hilited ? kActiveTitleBarColor : kInactiveTitleBarColor);
      DrawTitle(w, bar);
      // Boxes are drawn in the highlighted window alone.
      if (w->hilited && w->goAway) DrawBox(GoAwayBoxRect(w), inGoAway, pressedBox == inGoAway);
      if (w->hilited && HasZoomBox(w))
        DrawBox(ZoomBoxRect(w), inZoomOut, pressedBox == inZoomIn || pressedBox == inZoomOut);
    }
  }
  DisposeRgn(frame);
}

// Exclusive-or drawing undoes itself: a second call with the same rectangle removes the outline.
// The clip keeps it off the menu bar.
void InvertOutline(const Rect& r) {
  ScreenDrawing drawing(GetGrayRgn());
  PenMode(patXor);
  FrameRect(&r);
}

void RecomputeWindows() {
  RgnHandle gray = GetGrayRgn();
  RgnHandle covered = NewRgn();
  RgnHandle visible = NewRgn();
  RgnHandle exposed = NewRgn();
  for (WindowRef w : WindowList()) {
    // A hidden window keeps this empty region, so its port can draw nothing and it covers no other
    // window.
    SetEmptyRgn(visible);
    if (w->visible) {
      SectRgn(w->structure, gray, visible);
      // `covered` holds the windows in front, so this window must be added to it after the
      // subtraction.
      DiffRgn(visible, covered, visible);
      UnionRgn(covered, w->structure, covered);
    }
    // Must come before the copy, which overwrites the old visible part. If a window over columns
    // 50 to 100 of another at 50 to 150 moves away, 50 to 100 is exposed.
    DiffRgn(visible, w->visibleStructure, exposed);
    CopyRgn(visible, w->visibleStructure);
    SetPortVisibility(w);
    if (!EmptyRgn(exposed)) {
      DrawWindowFrame(w);
      ShowExposedContent(w, exposed);
    }
  }
  LayoutState& s = Layout();
  // What no window covers is desktop; `visible` is reused for it.
  DiffRgn(gray, covered, visible);
  DiffRgn(visible, s.desktop, exposed);
  CopyRgn(visible, s.desktop);
  if (!EmptyRgn(exposed)) {
    ScreenDrawing drawing(exposed);
    PaintColor(ScreenPixMap().bounds, kDesktopColor);
  }
  // With no window left the desktop is drawn afresh on the next screen.
  if (WindowList().empty()) SetEmptyRgn(s.desktop);
  DisposeRgn(exposed);
  DisposeRgn(visible);
  DisposeRgn(covered);
}

void ScreenResized() {
  constexpr int16_t kGrip = 48;  // pixels of a title bar that stay on the screen
  const Rect screen = ScreenPixMap().bounds;
  for (WindowRef w : WindowList()) {
    const Rect outline = StructureRect(w);
    int16_t dh = 0, dv = 0;
    // With the screen's right edge at 800 and an outline starting at 900, the shift is -148 and
    // the window starts at 752, leaving 48 pixels of room.
    if (outline.left > screen.right - kGrip) dh = int16_t(screen.right - kGrip - outline.left);
    if (outline.right < screen.left + kGrip) dh = int16_t(screen.left + kGrip - outline.right);
    if (outline.top > screen.bottom - kGrip) dv = int16_t(screen.bottom - kGrip - outline.top);
    Rect content = w->content;
    OffsetRect(&content, dh, dv);
    PlaceContent(w, content);
  }
  // Forgetting the drawn desktop makes all of its uncovered part count as exposed, so the next
  // line repaints it.
  SetEmptyRgn(Layout().desktop);
  RecomputeWindows();
  // The menu bar lies outside the gray region, so RecomputeWindows does not draw it.
  DrawMenuBar();
}
