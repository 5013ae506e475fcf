// Drawing of the layout core: lines, the selection highlight and the caret.
#include <algorithm>

#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/text/TextBody.h"

namespace {

// Layout works in 32-bit coordinates but QuickDraw takes 16: a bottom of 40000 becomes 32767
// instead of wrapping to a negative value.
int16_t Clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32767, 32767)); }

Rect ToRect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  return Rect{Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
}

// Keeps the current port and its text, colour and clip settings, and puts
// them back.
class SavedDrawing {
 public:
  explicit SavedDrawing(GrafPtr port) {
    GetPort(&saved_);
    // The port must be current before GetPen and GetClip, which read from the current port.
    SetPort(port);
    port_ = port;
    font_ = port->txFont;
    face_ = port->txFace;
    size_ = port->txSize;
    mode_ = port->txMode;
    extra_ = port->spExtra;
    fore_ = port->rgbFgColor;
    back_ = port->rgbBkColor;
    GetPen(&pen_);
    GetClip(clip_);
  }
  ~SavedDrawing() {
    // The restoring calls act on the current port, so port_ is made current first and the caller's
    // port comes back last.
    SetPort(port_);
    SetClip(clip_);
    DisposeRgn(clip_);
    port_->txFont = font_;
    port_->txFace = face_;
    port_->txSize = size_;
    port_->txMode = mode_;
    port_->spExtra = extra_;
    RGBForeColor(&fore_);
    RGBBackColor(&back_);
    MoveTo(pen_.h, pen_.v);
    SetPort(saved_);
  }
  // A copy would dispose of clip_ a second time.
  SavedDrawing(const SavedDrawing&) = delete;
  SavedDrawing& operator=(const SavedDrawing&) = delete;
  RgnHandle Clip() const { return clip_; }

 private:
  GrafPtr saved_ = nullptr, port_ = nullptr;
  RgnHandle clip_ = NewRgn();
  int16_t font_, size_, mode_;
  Style face_;
  Fixed extra_;
  RGBColor fore_, back_;
  Point pen_;
};

void PaintIn(const Rect& r, const RGBColor& color) {
  RGBForeColor(&color);
  PaintRect(&r);
}

}  // namespace

void TextBody::Select(int32_t start, int32_t end) {
  int32_t length = Length();
  start = std::clamp(start, 0, length);
  end = std::clamp(end, 0, length);
  // Taken before the swap, so a backward selection keeps its fixed end: Select(9, 4) gives anchor
  // 9 and the range 4 to 9.
  anchor = start;
  if (start > end) std::swap(start, end);
  caretOn = true;
  caretTick = TickCount();
  // Reselecting the same range restarts the blink and sets the anchor, but redraws nothing and
  // keeps the typing style.
  if (start == selStart && end == selEnd) return;
  hasTypingStyle_ = false;
  // Spans the old and the new selection, so it must be worked out before selStart and selEnd
  // change.
  size_t first = LineOf(std::min(start, selStart)), last = LineOf(std::max(end, selEnd));
  selStart = start;
  selEnd = end;
  Redraw(first, last, false);
}

void TextBody::SetActive(bool on) {
  active = on;
  caretOn = on;
  caretTick = TickCount();
  Redraw(LineOf(selStart), LineOf(selEnd), false);
}

void TextBody::ShowDropCaret(int32_t offset) {
  if (offset == dropCaret) return;
  int32_t old = dropCaret;
  // Set before the redraws, so that the old line is drawn without the mark.
  dropCaret = offset;
  for (int32_t at : {old, offset})
    if (at >= 0) Redraw(LineOf(at), LineOf(at), false);
}

void TextBody::Idle() {
  if (!active || selStart != selEnd || TickCount() - caretTick < GetCaretTime()) return;
  caretOn = !caretOn;
  caretTick = TickCount();
  size_t line = LineOf(selStart);
  Redraw(line, line, false);
}

void TextBody::Redraw(size_t first, size_t last, bool toBottom) {
  if (inhibitDraw || !port || first >= LineCount()) return;
  last = std::min(last, LineCount() - 1);
  // With toBottom the band runs to the view's bottom, so DrawRange also erases what lines that are
  // gone left below the text.
  int32_t bottom = toBottom ? view.bottom : LineTop(last) + Line(last).height;
  DrawRange(first, LineTop(first), bottom, nullptr);
}

void TextBody::Draw(RgnHandle area) {
  if (!port) return;
  int32_t top = view.top, bottom = view.bottom;
  if (area) {
    Rect r;
    GetRegionBounds(area, &r);
    top = std::max<int32_t>(top, r.top);
    bottom = std::min<int32_t>(bottom, r.bottom);
  }
  DrawRange(LineAt(top), top, bottom, area);
}

// Draws the lines from `first` that meet the band top..bottom, and erases
// the part of the band below the last line.
void TextBody::DrawRange(size_t first, int32_t top, int32_t bottom, RgnHandle area) {
  top = std::max(top, view.top);
  bottom = std::min(bottom, view.bottom);
  if (top >= bottom) return;
  // Captures the port's clip before it is narrowed below, and restores it with the other settings
  // on return.
  SavedDrawing saved(port);
  RgnHandle clip = NewRgn();
  Rect band = ToRect(top, view.left, bottom, view.right);
  RectRgn(clip, &band);
  if (area) SectRgn(clip, area, clip);
  // The port's own clip is kept as a limit, so drawing never spreads past what the caller allowed.
  SectRgn(clip, saved.Clip(), clip);
  SetClip(clip);
  // SetClip copies the region, so this one can go at once.
  DisposeRgn(clip);
  size_t n = LineCount();
  int32_t y = LineTop(first);
  for (size_t i = first; i < n && y < bottom; ++i) {
    int32_t lineBottom = y + Line(i).height;
    if (lineBottom > top) DrawLine(i, ToRect(y, view.left, lineBottom, view.right));
    y = lineBottom;
  }
  if (y < bottom) {
    // The last line may end above the band, so erasing starts no higher than top.
    Rect below = ToRect(std::max(y, top), view.left, bottom, view.right);
    EraseRect(&below);
  }
}

void TextBody::DrawLine(size_t i, const Rect& band) {
  GrafPtr target = port;
  GWorldPtr world = nullptr;
  // The off-screen world has the band as its bounds, so the same coordinates work in it and in the
  // port. When it cannot be had, the line is drawn straight into the port.
  if (drawOffscreen && NewGWorld(&world, 32, &band, nullptr, nullptr, 0) == noErr) {
    RGBColor back = target->rgbBkColor;
    SetGWorld(world, nullptr);
    // The new world has its own colours; it needs the port's background for EraseRect to match.
    RGBBackColor(&back);
  }
  EraseRect(&band);
  // The filled highlight goes under the text; the inactive frame further down is drawn over it.
  if (active && selStart < selEnd) DrawSelection(i, band);
  const TextLine& line = Line(i);
  int32_t extra, left = LineLeft(i, &extra), end = LineEnd(i), x = 0;
  int32_t baseline = LineTop(i) + line.ascent;
  const uint8_t* text = Chars();
  // LineLeft gives the extra in whole pixels and SpaceExtra takes 16.16, so 3 becomes 0x30000.
  SpaceExtra(extra << 16);
  TextMode(srcOr);
  const StyleRunList& runs = runs_.Runs();
  for (size_t r = runs_.RunIndex(line.start); r < runs.size() && runs[r].start < end; ++r) {
    const TextStyle& s = runs[r].style;
    TextFont(s.tsFont);
    TextFace(s.tsFace);
    TextSize(s.tsSize);
    RGBForeColor(&s.tsColor);
    int32_t to = std::min(runs_.RunEnd(r), end), piece = std::max(runs[r].start, line.start);
    // The loop runs one step past the run, to k == to, so that the last piece is drawn as well.
    // "ab", tab, "cd" is drawn as two pieces with the tab stop between them; tabs and returns are
    // never drawn.
    for (int32_t k = piece; k <= to; ++k) {
      if (k < to && text[k] != '\t' && text[k] != '\r') continue;
      if (k > piece) {
        MoveTo(Clamp16(left + x), Clamp16(baseline));
        DrawText(text + piece, 0, int16_t(k - piece));
        Point pen;
        GetPen(&pen);
        // DrawText has moved the pen, so x follows the real advance, space extra included.
        x = pen.h - left;
      }
      if (k < to && text[k] == '\t') x = TabStopAfter(tabs, x);
      piece = k + 1;
    }
  }
  SpaceExtra(0);
  if (!active && outlineHilite && selStart < selEnd) DrawSelection(i, band);
  bool caret = active && caretOn && selStart == selEnd;
  // An offset of -1 means that mark is not shown. LineOf picks a single line, so a caret at a wrap
  // does not appear on two.
  for (int32_t at : {caret ? selStart : -1, dropCaret}) {
    if (at < 0 || LineOf(at) != i) continue;
    int32_t h = XInLine(i, at);
    PaintIn(ToRect(band.top, h, band.bottom, h + 1), RGBColor{0, 0, 0});
  }
  if (world) {
    SetPort(target);
    // CopyBits tints by the port's foreground and background colours; black and white leave the
    // pixels as they are.
    RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&black);
    RGBBackColor(&white);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(target), &band, &band, srcCopy, nullptr);
    DisposeGWorld(world);
  }
}

// The selection's part of a line: filled with the highlight colour while
// active, framed in it while inactive.
void TextBody::DrawSelection(size_t i, const Rect& band) {
  int32_t start = Line(i).start, end = LineEnd(i);
  int32_t a = std::max(selStart, start), b = std::min(selEnd, end);
  // Also guarantees that the line has a character, so Chars()[end - 1] below is valid.
  if (a >= b) return;
  bool continues = b == end && (end < Length() || Chars()[end - 1] == '\r');
  int32_t left = selStart < start ? dest.left : XInLine(i, a);
  int32_t right = continues ? dest.right : XInLine(i, b);
  if (right <= left) return;
  Rect r = ToRect(band.top, left, band.bottom, right);
  RGBColor hilite;
  LMGetHiliteRGB(&hilite);
  RGBForeColor(&hilite);
  if (active)
    PaintRect(&r);
  else
    FrameRect(&r);
}
