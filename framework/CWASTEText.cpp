/*
 * Keeps the text, styles and geometry of a pane whose contents live in a styled-text engine
 * instance, itsWE. A typical edit sets the port and the engine's rectangles with PrepareChange,
 * calls the engine, lets AdjustBounds carry the new height into the pane's bounds and scroll bars,
 * and then notifies. Several edits raise the engine's error only after those steps, so that pane
 * and engine agree even after a failure. The engine works in QuickDraw coordinates and the pane in
 * frame coordinates; CalcWERects ties the two together and must run again after a scroll or
 * resize.
 */
#include "framework/CWASTEText.h"

#include <algorithm>
#include <cstring>

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CScrollPane.h"
#include "framework/Commands.h"
#include "framework/WEScopes.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/styledtext/StyledText.h"
#include "toolbox/text/Fonts.h"

REGISTER_CLASS(CWASTEText, CAbstractText);

CWASTEText* CWASTEText::curWASTEText = nullptr;

namespace {

constexpr uint32_t kFeatures = (1u << weFOutlineHilite) | (1u << weFUndo) | (1u << weFDrawOffscreen);
constexpr int32_t kEverything = 100000000;
constexpr int16_t kHiddenOrigin = -10000;
constexpr int16_t kHorizStep = 20;
constexpr int16_t kMaxVertStep = 30;

// What TempSelectAll keeps for RestoreSelection.
int32_t selStart = 0;
int32_t selEnd = 0;
Boolean wasActive = false;
Boolean outlineHilite = false;

// Called by the engine while it tracks the mouse in the active pane.
Boolean ClickLoop(WEReference) {
  if (CWASTEText* pane = CWASTEText::curWASTEText) pane->AutoScrollToMouse();
  return true;
}

Handle NewEmptyHandle() {
  Handle h = NewHandleCanFail(1);
  FailNIL(h);
  SetHandleSize(h, 0);
  return h;
}

}  // namespace

// The base call comes first because the engine's rectangles are taken from the pane's aperture;
// wholeLines must be set before Common, which passes it on.
void CWASTEText::IWASTEText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                            int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                            int16_t aLineWidth, const TextStyle* style) {
  IAbstractText(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing, aLineWidth);
  itsWE = nullptr;
  spacingCmd = cmdSingle;
  alignCmd = cmdAlignLeft;
  fixedLineHeights = false;
  wholeLines = false;
  cFirstTaskIndex = 1;
  Common(style);
}

// The engine takes its first style from the port.
void CWASTEText::Common(const TextStyle* style) {
  printWidth = 0;
  textMargin = 0;
  UseLongCoordinates(true);
  // Forgetting the prepared view makes Prepare really set the port, whose font settings WENew is
  // about to read.
  ForceNextPrepare();
  Prepare();
  if (style) {
    TextFont(style->tsFont);
    TextSize(style->tsSize);
    TextFace(style->tsFace);
    RGBForeColor(&style->tsColor);
  }
  LongRect r;
  GetAperture(&r);
  Rect qd;
  FrameToQDR(&r, &qd);
  LongRect port{qd.top, qd.left, qd.bottom, qd.right};
  {
    // With SetAllocation(true) a shortage of memory comes back as an error code. The former
    // setting is put back before FailOSErr, which may leave the function.
    Boolean canFail = SetAllocation(true);
    OSErr err = WENew(&port, &port, kFeatures, &itsWE);
    SetAllocation(canFail);
    FailOSErr(err);
  }
  SetWholeLines(wholeLines);
  AdjustBounds();
  autoRefresh = lineWidth <= 0;
  WEClickLoopProcPtr loop = ClickLoop;
  WESetInfo(weClickLoop, &loop, itsWE);
  CalcWERects();
  // CalcWERects may have changed the width since WENew, so a text that wraps to the pane is laid
  // out again.
  if (lineWidth < 0) {
    Boolean canFail = SetAllocation(true);
    OSErr err = WECalText(itsWE);
    SetAllocation(canFail);
    FailOSErr(err);
  }
  InstallTabHandlers();
}

// With itsWE null, a Deactivate during the base call skips the engine; with curWASTEText cleared,
// ClickLoop cannot reach a dead pane.
void CWASTEText::Dispose() {
  if (itsWE) WEDispose(itsWE);
  itsWE = nullptr;
  if (curWASTEText == this) curWASTEText = nullptr;
  CAbstractText::Dispose();
}

void CWASTEText::Specify(Boolean canEdit, Boolean selectable, Boolean canStyle) {
  CAbstractText::Specify(canEdit, selectable, canStyle);
  if (itsWE) WEFeatureFlag(weFReadOnly, canEdit ? weBitClear : weBitSet, itsWE);
}

void CWASTEText::PrepareChange() {
  // CalcWERects also prepares the port. For a pane that does not show, the origin then moves to
  // (-10000, -10000), so that drawing during the edit lands away from the window's contents. The
  // next Prepare is forced because cPreparedView still names this view and the false origin could
  // otherwise stay.
  CalcWERects();
  if (!ReallyVisible()) {
    SetOrigin(kHiddenOrigin, kHiddenOrigin);
    ForceNextPrepare();
  }
}

void CWASTEText::ReportTask() {
  auto* task = new CWASTETask;
  task->IWASTETask(this);
  lastTask = task;
  Notify(task);
}

// ---- Undo ----

int16_t CWASTEText::GetUndoInfo(Boolean* redo) { return WEGetUndoInfo(redo, itsWE); }

void CWASTEText::DoUndo() {
  // The engine turns its last action round at each call, so this serves for redo too. The bounds
  // are renewed before scrolling, since the selection may lie beyond the old ones.
  PrepareChange();
  WEChangeScope change(itsWE);
  FailOSErr(WEUndo(itsWE));
  AdjustBounds();
  ScrollToSelection();
}

// ---- Text ----

void CWASTEText::CheckInsertion(int32_t length, int32_t styleBytes, Boolean replacing) {
  // Tests for memory by allocating a block and freeing it at once; nothing stays reserved.
  // Replacing 200 selected characters by 1000 with 100 style bytes gives n = 800 and a probe of
  // 800 + 160 + 100 + 50 = 1110 bytes.
  int32_t n = length;
  if (replacing) {
    int32_t start, end;
    GetSelection(&start, &end);
    n -= end - start;
  }
  if (n <= 0) return;
  Handle probe = NewHandleCanFail(n + n / 5 + styleBytes + styleBytes / 2);
  if (!probe) Failure(memFullErr);
  DisposeHandle(probe);
}

// The new text replaces the old in one step, so that a refusal leaves the
// old text whole.
void CWASTEText::SetTextPtr(const void* text, int32_t length) {
  PrepareChange();
  // The whole text is replaced, not the selection, so the growth is worked out here and replacing
  // is false: 700 characters over 500 count as 200.
  CheckInsertion(length - GetLength(), 0, false);
  WESetSelection(0, kEverything, itsWE);
  OSErr err;
  {
    WEChangeScope change(itsWE);
    err = WEInsert(text, length, nullptr, nullptr, itsWE);
  }
  AdjustBounds();
  Refresh();
  Notify(nullptr);
  // Raised last, when the bounds, the screen and the dependents already match what the engine now
  // holds.
  FailOSErr(err);
}

void CWASTEText::InsertTextPtr(const void* text, int32_t length, Boolean redraw) {
  InsertWithStyle(text, length, nullptr, redraw);
}

// The engine draws just the lines that change, so that appending to a long
// text costs the same as to a short one; redraw asks for nothing more.
void CWASTEText::InsertWithStyle(const void* text, int32_t length, Handle styles, Boolean) {
  PrepareChange();
  CheckInsertion(length, styles ? GetHandleSize(styles) : 0, true);
  OSErr err;
  {
    WEChangeScope change(itsWE);
    err = WEInsert(text, length, styles, nullptr, itsWE);
  }
  AdjustBounds();
  Notify(nullptr);
  FailOSErr(err);
}

void CWASTEText::Clear() {
  PrepareChange();
  WESetSelection(0, kEverything, itsWE);
  OSErr err;
  {
    WEChangeScope change(itsWE);
    err = WEDelete(itsWE);
  }
  AdjustBounds();
  ScrollToSelection();
  Notify(nullptr);
  FailOSErr(err);
}

Handle CWASTEText::GetTextHandle() { return WEGetText(itsWE); }

int32_t CWASTEText::GetLength() { return WEGetTextLength(itsWE); }

// The range is cut to the text. With 10 characters, (8, 20) copies 2 bytes, and (12, 20) gives -2,
// raised to 0, hence an empty handle. The caller owns the copy.
Handle CWASTEText::CopyTextRange(int32_t start, int32_t end) {
  start = std::max(start, 0);
  end = std::min(end, GetLength());
  Size length = std::max(end - start, 0);
  Handle copy = NewHandleCanFail(length);
  FailNIL(copy);
  // Both handles are dereferenced after the allocation, which may move blocks in memory.
  if (length > 0) std::memcpy(*copy, *GetTextHandle() + start, size_t(length));
  return copy;
}

void CWASTEText::CopyRangeWithStyle(int32_t start, int32_t end, Handle text, Handle styles) {
  Boolean canFail = SetAllocation(true);
  OSErr err = WECopyRange(start, end, text, styles, nullptr, itsWE);
  SetAllocation(canFail);
  FailOSErr(err);
}

Handle CWASTEText::GetTextStyles() {
  Handle styles = NewEmptyHandle();
  // The handle belongs to this method until it returns, so a failed copy must dispose of it before
  // the error goes on.
  TRY { CopyRangeWithStyle(0, GetLength(), nullptr, styles); }
  CATCH(code) {
    DisposeHandle(styles);
    RERAISE;
  }
  ENDTRY
  return styles;
}

Handle CWASTEText::GetTheStyleScrap() {
  int32_t start, end;
  GetSelection(&start, &end);
  Handle styles = NewEmptyHandle();
  TRY { CopyRangeWithStyle(start, end, nullptr, styles); }
  CATCH(code) {
    DisposeHandle(styles);
    RERAISE;
  }
  ENDTRY
  return styles;
}

void CWASTEText::GetSelection(int32_t* start, int32_t* end) { WEGetSelection(start, end, itsWE); }

void CWASTEText::SetSelection(int32_t start, int32_t end, Boolean redraw) {
  Prepare();
  // Drawing stays off when it was off already, so a redrawing call inside a quiet stretch does not
  // turn it on.
  WEFeatureScope quiet(itsWE, weFInhibitRedraw, !redraw || WEFeatureFlag(weFInhibitRedraw, weBitTest, itsWE));
  WESetSelection(start, end, itsWE);
}

void CWASTEText::StopInlineSession() { WEStopInlineSession(itsWE); }

void CWASTEText::TypeChar(char character, EventModifiers modifiers) {
  CheckInsertion(1, 0, true);
  PrepareChange();
  {
    Boolean canFail = SetAllocation(true);
    // The cast keeps characters above 127 positive: a signed char of -114 reaches the engine as
    // 142.
    OSErr err = WEKey(static_cast<unsigned char>(character), modifiers, itsWE);
    SetAllocation(canFail);
    FailOSErr(err);
  }
  AdjustBounds();
  ScrollToSelection();
}

void CWASTEText::SetTabs(int16_t count, const int16_t* stops) {
  Prepare();
  FailOSErr(WESetTabs(count, stops, itsWE));
}

void CWASTEText::SetTextMargin(int16_t margin) {
  textMargin = margin;
  CalcWERects();
}

void CWASTEText::InstallTabHandlers() { WEInstallTabHooks(itsWE); }

Boolean CWASTEText::InhibitRecal(Boolean inhibit) {
  // WEFeatureFlag answers the former state. A caller that passes the result back at the end leaves
  // an outer pause alone, and the text is laid out once, when the outermost pause ends.
  Boolean was = WEFeatureFlag(weFInhibitRecal, inhibit ? weBitSet : weBitClear, itsWE) != 0;
  if (was && !inhibit) {
    FailOSErr(WECalText(itsWE));
    AdjustBounds();
  }
  return was;
}

// ---- Styles ----

void CWASTEText::SetStyle(int16_t mode, const TextStyle* style, Boolean redraw) {
  // mode names the fields of style that count; callers such as SetFontSize leave the others unset.
  PrepareChange();
  OSErr err;
  {
    WEChangeScope change(itsWE);
    err = WESetStyle(mode, style, itsWE);
  }
  if (err == noErr) {
    SetSpacingCmd(spacingCmd);
    SetWholeLines(wholeLines);
  }
  if (redraw) AdjustBounds();
  Notify(nullptr);
  FailOSErr(err);
}

void CWASTEText::SetFontNumber(int16_t font) {
  TextStyle style;
  style.tsFont = font;
  SetStyle(weDoFont, &style, true);
}

void CWASTEText::SetFontStyle(int16_t face) {
  TextStyle style;
  style.tsFace = static_cast<Style>(face);
  // Toggling no bits would change nothing, so plain sets the empty face outright. With face 1 the
  // toggle turns bold on or off.
  SetStyle(face == 0 ? int16_t(weDoFace) : int16_t(weDoFace | weDoToggleFace), &style, true);
}

void CWASTEText::SetFontSize(int16_t size) {
  TextStyle style;
  style.tsSize = size;
  SetStyle(weDoSize, &style, true);
}

void CWASTEText::SetFontColor(const RGBColor* color) {
  TextStyle style;
  style.tsColor = *color;
  SetStyle(weDoColor, &style, true);
}

void CWASTEText::SetFontNumberAll(int16_t font) {
  TempSelectAll();
  SetFontNumber(font);
  RestoreSelection();
}

void CWASTEText::SetFontNameAll(ConstStr255Param name) {
  TempSelectAll();
  SetFontName(name);
  RestoreSelection();
}

void CWASTEText::SetFontStyleAll(int16_t face) {
  TempSelectAll();
  SetFontStyle(face);
  RestoreSelection();
}

void CWASTEText::SetFontSizeAll(int16_t size) {
  TempSelectAll();
  SetFontSize(size);
  RestoreSelection();
}

void CWASTEText::SetFontColorAll(const RGBColor* color) {
  TempSelectAll();
  SetFontColor(color);
  RestoreSelection();
}

void CWASTEText::TempSelectAll() {
  // The outline highlight goes off first, so that the whole text is not outlined while the pane is
  // inactive. wasActive is read before Deactivate, which clears curWASTEText.
  outlineHilite = WEFeatureFlag(weFOutlineHilite, weBitClear, itsWE) != 0;
  wasActive = curWASTEText == this;
  if (wasActive) Deactivate();
  GetSelection(&selStart, &selEnd);
  SetSelection(0, kEverything, false);
}

void CWASTEText::RestoreSelection() {
  WEFeatureFlag(weFOutlineHilite, outlineHilite ? weBitSet : weBitClear, itsWE);
  SetSelection(selStart, selEnd, false);
  // Comes last, so that the highlight appears on the old selection and not on the whole text.
  if (wasActive) Activate();
}

void CWASTEText::SetTheStyleScrap(int32_t start, int32_t end, Handle styles, Boolean redraw) {
  PrepareChange();
  int32_t oldStart, oldEnd;
  GetSelection(&oldStart, &oldEnd);
  OSErr err;
  {
    WEFeatureScope quiet(itsWE, weFInhibitRedraw, !redraw || WEFeatureFlag(weFInhibitRedraw, weBitTest, itsWE));
    // The engine applies the scrap to its selection, so the range is selected for a moment and the
    // old selection put back. change ends before quiet does, so a quiet call closes the change
    // with drawing still off.
    WESetSelection(start, end, itsWE);
    WEChangeScope change(itsWE);
    err = WEUseStyleScrap(styles, itsWE);
    WESetSelection(oldStart, oldEnd, itsWE);
  }
  if (err == noErr) err = WECalText(itsWE);
  AdjustBounds();
  if (redraw) Refresh();
  Notify(nullptr);
  FailOSErr(err);
}

// mode goes in as the attributes asked about and comes back with those that are the same
// throughout the selection.
void CWASTEText::GetTextStyle(int16_t* mode, TextStyle* style) { WEContinuousStyle(mode, style, itsWE); }

void CWASTEText::GetCharStyle(int32_t offset, TextStyle* style) {
  WERunInfo info;
  WEGetRunInfo(offset, &info, itsWE);
  *style = info.runStyle;
}

void CWASTEText::SetAlignCmd(int32_t command) {
  alignCmd = command;
  int16_t alignment = weFlushDefault;
  switch (command) {
    case cmdAlignRight: alignment = weFlushRight; break;
    case cmdAlignLeft: alignment = weFlushLeft; break;
    case cmdAlignCentre: alignment = weCenter; break;
    case cmdAlignJustify: alignment = weJustify; break;
    default: break;
  }
  SetAlignment(alignment);
}

void CWASTEText::SetAlignment(int16_t alignment) {
  Prepare();
  WESetAlignment(alignment, itsWE);
  Refresh();
}

// Single spacing only: the spacing command stays 50.
void CWASTEText::SetSpacingCmd(int32_t) {
  spacingCmd = cmdSingle;
  // SetStyle relies on these calls to take the pane's measures again after a change of font or
  // size.
  SetWholeLines(wholeLines);
  CalcAperture();
  AdjustBounds();
}

// ---- Lines and points ----

Boolean CWASTEText::EndsWithReturn() {
  // A return at the very end opens an empty line that the engine does not count. FindLine,
  // GetNumLines and GetHeight each add it.
  int32_t length = GetLength();
  return length > 0 && (*GetTextHandle())[length - 1] == '\r';
}

int32_t CWASTEText::FindLine(int32_t offset) {
  int32_t line = WEOffsetToLine(offset, itsWE);
  return offset == GetLength() && EndsWithReturn() ? line + 1 : line;
}

int32_t CWASTEText::GetNumLines() {
  if (GetLength() == 0) return 0;
  return WECountLines(itsWE) + (EndsWithReturn() ? 1 : 0);
}

int32_t CWASTEText::GetHeight(int32_t first, int32_t last) {
  int32_t total = WEGetHeight(first - 1, last, itsWE);
  int32_t n = GetNumLines();
  if (last >= n && EndsWithReturn()) total += WEGetHeight(n - 2, n - 1, itsWE);
  return total;
}

int32_t CWASTEText::GetCharOffset(const LongPt* point) {
  Point qd;
  FrameToQD(point, &qd);
  LongPt at{qd.v, qd.h};
  return WEGetOffset(&at, nullptr, itsWE);
}

void CWASTEText::GetCharPoint(int32_t offset, LongPt* point) {
  Prepare();
  LongPt at;
  WEGetPoint(offset, 1, &at, nullptr, itsWE);
  // The engine answers in QuickDraw coordinates; adding the shift, which CalcWERects subtracts,
  // leads back to the frame.
  point->h = at.h + QDShiftH();
  point->v = at.v + QDShiftV();
}

int16_t CWASTEText::GetCharPoint1(int32_t offset, LongPt* point) {
  Prepare();
  int16_t lineHeight = 0;
  WEGetPoint(offset, 1, point, &lineHeight, itsWE);
  point->v += lineHeight;
  return lineHeight;
}

// ---- Geometry ----

void CWASTEText::CalcWERects() {
  Prepare();
  LongRect dest;
  WEGetDestRect(&dest, itsWE);
  LongPt origin{0, 0};
  // Frame point (0, 0) becomes minus the shift: with a vertical shift of 40000 the text starts at
  // -40000, which a 16-bit Rect could not hold. The width is lineWidth or, when that is not
  // positive, the aperture's.
  origin.h = -QDShiftH();
  origin.v = -QDShiftV();
  int32_t destWidth = lineWidth > 0 ? lineWidth : aperture.right - aperture.left;
  dest = LongRect{origin.v, origin.h, origin.v + (dest.bottom - dest.top), origin.h + destWidth};
  InsetLongRect(&dest, textMargin, textMargin);
  LongRect view = aperture;
  OffsetLongRect(&view, -QDShiftH(), -QDShiftV());
  WESetDestRect(&dest, itsWE);
  WESetViewRect(&view, itsWE);
}

void CWASTEText::AdjustBounds() {
  int32_t w = lineWidth > 0 ? lineWidth : width;
  // The width is counted in units of hScale and rounded up: w = 100 with hScale 8 gives 99 / 8 + 1
  // = 13.
  LongRect newBounds{0, 0, GetHeight(0, GetNumLines()), (w - 1) / hScale + 1};
  SetBounds(&newBounds);
  if (itsScrollPane) {
    itsScrollPane->AdjustScrollMax();
    itsScrollPane->Calibrate();
  }
}

void CWASTEText::ResizeFrame(const Rect* delta) {
  CAbstractText::ResizeFrame(delta);
  CalcWERects();
  // A negative lineWidth wraps the text to the pane, so a new width needs new line breaks. The
  // second CalcWERects starts from the rectangle the engine holds after that layout.
  if (lineWidth < 0) {
    Boolean canFail = SetAllocation(true);
    OSErr err = WECalText(itsWE);
    SetAllocation(canFail);
    FailOSErr(err);
    CalcWERects();
  }
  AdjustBounds();
}

void CWASTEText::Scroll(int32_t h, int32_t v, Boolean redraw) {
  // The engine's rectangles depend on the scroll position and must follow it before the next
  // drawing.
  CAbstractText::Scroll(h, v, redraw);
  CalcWERects();
}

void CWASTEText::GetSteps(int16_t* h, int16_t* v) const {
  // The cast is needed because the measuring methods are not const. The vertical step is the
  // average line height up to 30: 480 pixels in 20 lines give 24, while 2000 in 20 give 100, cut
  // to 30.
  auto* self = const_cast<CWASTEText*>(this);
  int32_t lines = self->GetNumLines();
  int32_t total = self->GetHeight(0, lines);
  *h = kHorizStep;
  *v = static_cast<int16_t>(lines > 0 ? std::min<int32_t>(total / lines, kMaxVertStep) : total);
}
