/*
 * Wraps a TextEdit record in a scrolling pane and keeps its rectangles, the pane's bounds and the
 * port in step with it. A change of text first passes CheckInsertion, which can raise a failure
 * while the text is still whole, then goes to TextEdit, and AdjustBounds then measures the result
 * for the scroll pane. Style setters change the record's fields directly, so they must recalculate
 * line breaks and line height afterwards. Activate and Deactivate keep gEditText on the pane with
 * the caret, which the mouse-tracking callback relies on.
 */
#include "framework/CEditText.h"

#include <algorithm>
#include <cstring>

#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "framework/CApplication.h"
#include "framework/CClipboard.h"
#include "framework/CScrollPane.h"
#include "framework/Commands.h"
#include "toolbox/controls/Appearance.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/QDGeometry.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/scrap/Scrap.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/text/StringObjects.h"

REGISTER_CLASS(CEditText, CAbstractText);

CEditText* gEditText = nullptr;

namespace {

constexpr char kTab = 9;
constexpr char kReturn = 13;
constexpr int32_t kAllLines = 32767;

// TextEdit calls it while the mouse is held in the active pane.
Boolean ClickLoop(TEPtr) {
  if (gEditText) {
    Point mouse;
    GetMouse(&mouse);
    LongPt at;
    gEditText->QDToFrame(mouse, &at);
    gEditText->AutoScroll(&at);
  }
  return true;
}

// Runs the call with the pen hidden unless redraw.
template <typename Call>
void Drawing(Boolean redraw, Call call) {
  // HidePen and ShowPen change a nesting count, so they must stay paired: the call has to return
  // normally or the port's pen stays hidden.
  if (!redraw) HidePen();
  call();
  if (!redraw) ShowPen();
}

}  // namespace

void CEditText::IEditText(CView* enclosure, CBureaucrat* supervisor, int16_t aWidth, int16_t aHeight,
                          int32_t anHEncl, int32_t aVEncl, SizingOption aHSizing, SizingOption aVSizing,
                          int16_t aLineWidth) {
  IAbstractText(enclosure, supervisor, aWidth, aHeight, anHEncl, aVEncl, aHSizing, aVSizing, aLineWidth);
  // TENew takes the font, size and port from the current port, so the pane must be prepared before
  // the record is made.
  ForceNextPrepare();
  Prepare();
  MakeMacTE();
  SetWholeLines(wholeLines);
  AdjustBounds();
  // Without a fixed line width the text wraps to the frame, so a resize can rewrap it.
  autoRefresh = lineWidth <= 0;
  spacingCmd = cmdSingle;
  alignCmd = cmdAlignLeft;
  // A port whose text size is 0 means the system default; a real number is stored because
  // DrawThemed compares txSize.
  if ((**macTE).txSize == 0) {
    (**macTE).txSize = kDefaultTextSize;
    SetTextMode(srcOr);
  }
  TESetClickLoop(NewTEClickLoopUPP(ClickLoop), macTE);
  CalcTERects();
}

void CEditText::MakeMacTE() { MakeRecord(TENew); }

// TENew may return null here instead of raising, because allocation is allowed to fail just around
// the call. The former setting is put back before FailNIL raises, so it is not left changed.
void CEditText::MakeRecord(TEHandle (*make)(const Rect* destRect, const Rect* viewRect)) {
  LongRect interior;
  GetInterior(&interior);
  Rect r;
  FrameToQDR(&interior, &r);
  Boolean wasCanFail = SetAllocation(true);
  macTE = make(&r, &r);
  SetAllocation(wasCanFail);
  FailNIL(macTE);
}

void CEditText::Dispose() {
  if (macTE) TEDispose(macTE);
  macTE = nullptr;
  active = false;
  // The click loop would otherwise reach a disposed pane.
  if (gEditText == this) gEditText = nullptr;
  CAbstractText::Dispose();
}

// With replacing, the selection is counted as gone: 31990 characters with 20 selected accept 25
// more, since 31995 fits, but without replacing the sum is 32015 and fails.
void CEditText::CheckInsertion(int32_t length, Boolean replacing) {
  int32_t current = (**macTE).teLength;
  int32_t newLength = current + length;
  if (replacing) newLength -= (**macTE).selEnd - (**macTE).selStart;
  if (newLength > kMaxLength) Failure(paramErr, kTooLongMessage);
  int32_t growth = newLength - current;
  if (growth <= 0) return;
  // A trial block of the growth's size, freed at once, shows whether memory is there before
  // TextEdit touches the text.
  Handle probe = NewHandleCanFail(growth);
  if (!probe) Failure(memFullErr);
  DisposeHandle(probe);
}

// Makes the view rectangle the pane's interior and gives the destination rectangle its width,
// leaving its left and top alone. TECalText must follow, as the line breaks depend on that width.
void CEditText::CalcTERects() {
  Prepare();
  LongRect interior;
  GetInterior(&interior);
  Rect view;
  FrameToQDR(&interior, &view);
  TERec& te = **macTE;
  te.viewRect = view;
  te.destRect.right = static_cast<int16_t>(te.destRect.left + (lineWidth > 0 ? lineWidth : view.right - view.left));
  TECalText(macTE);
}

void CEditText::AdjustBounds() {
  const Rect& view = (**macTE).viewRect;
  int32_t w = lineWidth > 0 ? lineWidth : view.right - view.left;
  // The width is rounded up to whole horizontal units: 100 pixels at a scale of 8 give 99 / 8 + 1
  // = 13. The height asks for more lines than a text can have, so that GetHeight includes an empty
  // last line.
  LongRect newBounds{0, 0, GetHeight(0, kAllLines), (w - 1) / hScale + 1};
  SetBounds(&newBounds);
  if (itsScrollPane) itsScrollPane->AdjustScrollMax();
}

void CEditText::SetAlignment(int16_t just) {
  TESetAlignment(just, macTE);
  Refresh();
}

// Measures with the record's font in the pane's port, then puts the port's own font, face and size
// back so that later drawing is not affected.
void CEditText::GetTEFontInfo(FontInfo* info) {
  Prepare();
  GrafPtr port = GetQDGlobalsThePort();
  int16_t font = GetPortTextFont(port), size = GetPortTextSize(port);
  Style face = GetPortTextFace(port);
  TextFont((**macTE).txFont);
  TextFace((**macTE).txFace);
  TextSize((**macTE).txSize);
  GetFontInfo(info);
  TextFont(font);
  TextFace(face);
  TextSize(size);
}

void CEditText::SetTextPtr(const void* text, int32_t length) {
  // The whole text is replaced, so the growth is the difference of lengths and the selection plays
  // no part.
  CheckInsertion(length - (**macTE).teLength, false);
  TESetText(text, length, macTE);
  AdjustBounds();
  Refresh();
}

// This is the record's own handle, not a copy: the caller must not dispose of it.
Handle CEditText::GetTextHandle() { return TEGetText(macTE); }

// The range is cut to the text, so 3 to 9 of a five-character text gives two characters and a
// reversed range gives an empty handle. The caller owns the result.
Handle CEditText::CopyTextRange(int32_t start, int32_t end) {
  start = std::max<int32_t>(start, 0);
  end = std::min<int32_t>(end, (**macTE).teLength);
  Size length = std::max<int32_t>(end - start, 0);
  Handle copy = NewHandle(length);
  FailNIL(copy);
  // The text handle is dereferenced only after the allocation, which could have moved its block.
  if (length > 0) std::memcpy(*copy, *TEGetText(macTE) + start, length);
  return copy;
}

void CEditText::InsertTextPtr(const void* text, int32_t length, Boolean redraw) {
  // TEInsert puts the text before the selection and keeps the selected characters, hence no
  // replacing.
  CheckInsertion(length, false);
  Prepare();
  TEInsert(text, length, macTE);
  AdjustBounds();
  if (redraw) Refresh();
}

void CEditText::TypeChar(char character, EventModifiers) {
  auto code = static_cast<unsigned char>(character);
  // Backspace and the arrow keys have codes below a space and add nothing, so they still work in a
  // full text.
  if (character == kTab || character == kReturn || code >= ' ') CheckInsertion(1, true);
  Prepare();
  TEKey(code, macTE);
  AdjustBounds();
  ScrollToSelection();
}

void CEditText::PerformEditCommand(int32_t command) {
  Prepare();
  switch (command) {
    case cmdCut:
    case cmdCopy:
      if (command == cmdCut)
        TECut(macTE);
      else
        TECopy(macTE);
      // TextEdit cuts and copies to its private scrap. The shared scrap is emptied before
      // TEToScrap fills it, and the clipboard display is updated last to show the new contents.
      gClipboard->EmptyScrap();
      TEToScrap();
      gClipboard->UpdateDisplay();
      break;
    case cmdPaste:
      // The size is checked before the shared scrap is loaded into TextEdit's own, so a refused
      // paste changes nothing.
      CheckInsertion(gClipboard->DataSize('TEXT'), true);
      TEFromScrap();
      TEPaste(macTE);
      break;
    case cmdClear: TEDelete(macTE); break;
    default: return;
  }
  AdjustBounds();
  ScrollToSelection();
}

int32_t CEditText::GetLength() { return (**macTE).teLength; }

void CEditText::GetSelection(int32_t* start, int32_t* end) {
  *start = (**macTE).selStart;
  *end = (**macTE).selEnd;
}

void CEditText::SetSelection(int32_t start, int32_t end, Boolean redraw) {
  Prepare();
  // TESetSelect redraws the highlight at once, so a silent change needs the hidden pen.
  Drawing(redraw, [&] { TESetSelect(start, end, macTE); });
}

void CEditText::HideSelection(Boolean hide, Boolean redraw) {
  Prepare();
  Drawing(redraw, [&] {
    if (hide) {
      TEDeactivate(macTE);
    } else {
      TEActivate(macTE);
      if (redraw) gSleepTime = 0;
    }
  });
}

// After a change of font, face or size.
void CEditText::Restyled() {
  Refresh();
  RefreshBorder();
  SetWholeLines(wholeLines);
  Refresh();
  RefreshBorder();
}

void CEditText::SetFontNumber(int16_t font) {
  (**macTE).txFont = font;
  TECalText(macTE);
  SetSpacingCmd(spacingCmd);
  AdjustBounds();
  Restyled();
}

// Bits are toggled: bold and italic together (3) given bold (1) leave italic (2).
void CEditText::SetFontStyle(int16_t face) {
  Style& current = (**macTE).txFace;
  current = face == 0 ? Style(normal) : static_cast<Style>(current ^ face);
  TECalText(macTE);
  SetSpacingCmd(spacingCmd);
  AdjustBounds();
  Restyled();
}

void CEditText::SetFontSize(int16_t size) {
  (**macTE).txSize = size;
  TECalText(macTE);
  SetSpacingCmd(spacingCmd);
}

void CEditText::SetTextMode(int16_t mode) {
  (**macTE).txMode = mode;
  Refresh();
}

void CEditText::SetAlignCmd(int32_t command) {
  alignCmd = command;
  int16_t just = teFlushDefault;
  if (command == cmdAlignRight) just = teFlushRight;
  if (command == cmdAlignCentre) just = teCenter;
  SetAlignment(just);
}

// The extra space goes above the baseline, so it is added to the ascent too. With ascent 12,
// descent 3 and leading 1 a line is 16 high; one and a half makes it 24 with ascent 20, double
// makes it 32 with ascent 28. Any other command adds nothing.
void CEditText::SetSpacingCmd(int32_t command) {
  spacingCmd = command;
  FontInfo info;
  GetTEFontInfo(&info);
  int16_t lineHeight = static_cast<int16_t>(info.ascent + info.descent + info.leading);
  int16_t extra = command == cmdOneAndHalf ? lineHeight / 2 : command == cmdDouble ? lineHeight : 0;
  (**macTE).lineHeight = static_cast<int16_t>(lineHeight + extra);
  (**macTE).fontAscent = static_cast<int16_t>(info.ascent + extra);
  Refresh();
  RefreshBorder();
  SetWholeLines(wholeLines);
  CalcAperture();
  AdjustBounds();
  Refresh();
  RefreshBorder();
}

void CEditText::GetTextStyle(int16_t* mode, TextStyle* style) { TEContinuousStyle(mode, style, macTE); }

void CEditText::GetCharStyle(int32_t offset, TextStyle* style) {
  int16_t lineHeight, ascent;
  TEGetStyle(static_cast<int16_t>(offset), style, &lineHeight, &ascent, macTE);
}

// TextEdit leaves the empty line after a final return out of nLines, so the line methods use this
// to add it.
Boolean CEditText::EndsWithReturn() const {
  const TERec& te = **macTE;
  return te.teLength > 0 && (*te.hText)[te.teLength - 1] == kReturn;
}

int32_t CEditText::FindLine(int32_t offset) {
  const TERec& te = **macTE;
  if (te.nLines == 0 || te.nLines == 1 || offset < te.lineStarts[1]) {
    if (offset >= te.teLength && te.nLines == 1 && EndsWithReturn()) return 1;
    return 0;
  }
  if (offset >= te.teLength) return EndsWithReturn() ? te.nLines : te.nLines - 1;
  const int16_t* first = te.lineStarts;
  const int16_t* next = std::upper_bound(first + 1, first + te.nLines, offset);
  return static_cast<int32_t>(next - first) - 1;
}

int32_t CEditText::GetNumLines() { return (**macTE).nLines + (EndsWithReturn() ? 1 : 0); }

int32_t CEditText::GetHeight(int32_t first, int32_t last) {
  // Here lines count from 1, and TEGetHeight takes the last line before the first.
  int32_t total = TEGetHeight(last, std::max<int32_t>(first, 1), macTE);
  if (last > (**macTE).nLines && EndsWithReturn()) total += (**macTE).lineHeight;
  return total;
}

int32_t CEditText::GetCharOffset(const LongPt* point) {
  Prepare();
  Point qd;
  FrameToQD(point, &qd);
  return TEGetOffset(qd, macTE);
}

void CEditText::GetCharPoint(int32_t offset, LongPt* point) {
  // TEGetPoint takes a 16-bit offset, so a larger one would wrap to a negative number.
  if (!ASSERT_HOLDS(offset <= 32767)) offset = 32767;
  Prepare();
  QDToFrame(TEGetPoint(static_cast<int16_t>(offset), macTE), point);
}

void CEditText::Activate() {
  CAbstractText::Activate();
  Prepare();
  // Of the texts of an active window only the one that takes the keys
  // shows its caret.
  if (gGopher == this) {
    TEActivate(macTE);
    gEditText = this;
  } else {
    TEDeactivate(macTE);
  }
  Refresh();
  RefreshBorder();
}

void CEditText::Deactivate() {
  CAbstractText::Deactivate();
  Prepare();
  if (macTE) TEDeactivate(macTE);
  Refresh();
  RefreshBorder();
  if (gEditText == this) gEditText = nullptr;
}

void CEditText::Dawdle(int32_t* maxSleep) {
  // A text that cannot be edited or seen needs no blinking caret and leaves the sleep time as it
  // was.
  if (!editable || !ReallyVisible()) return;
  Prepare();
  TEIdle(macTE);
  *maxSleep = static_cast<int32_t>(GetCaretTime());
}

void CEditText::DoClick(Point hitPt, EventModifiers modifiers, uint32_t) {
  TEClick(hitPt, (modifiers & shiftKey) != 0, macTE);
  // TEClick keeps the mouse until the button is released, so the mouse-up is recorded here by
  // hand, with its place in global coordinates.
  gLastMouseUp.what = mouseUp;
  gLastMouseUp.when = TickCount();
  GetMouse(&gLastMouseUp.where);
  LocalToGlobal(&gLastMouseUp.where);
  gLastMouseUp.modifiers = modifiers;
  SelectionChanged();
  int32_t start, end;
  GetSelection(&start, &end);
  // A click that selects nothing in a read-only text hands the keys back to the supervisor; with a
  // selection the pane keeps them, so that it can be copied.
  if (!editable && gGopher == this && start == end && itsSupervisor) itsSupervisor->BecomeGopher(true);
}

void CEditText::Draw(const Rect* area) {
  if ((gSystem.flags & kSystemAquaMenus) && !editable) {
    DrawThemed(area);
    return;
  }
  if (gSystem.flags & kSystemAquaMenus) EraseRect(area);
  DrawRecord(area);
}

// TextEdit draws into the port stored in the record, so the current port is swapped in for the
// update and the pane's put back. This lets the text be drawn elsewhere than in its window.
void CEditText::DrawRecord(const Rect* area) {
  GrafPtr paneport = (**macTE).inPort;
  (**macTE).inPort = GetQDGlobalsThePort();
  TEUpdate(area, macTE);
  (**macTE).inPort = paneport;
}

// A static text: the whole text as a theme text box.
void CEditText::DrawThemed(const Rect*) {
  const TERec& te = **macTE;
  // Sizes up to 11 use the small system font and 12 the application font. Others use the port's
  // font, which is why size and face are set just for them.
  ThemeFontID font = te.txSize <= 11 ? kThemeSmallSystemFont : te.txSize == 12 ? kThemeApplicationFont
                                                                                : kThemeCurrentPortFont;
  if (font == kThemeCurrentPortFont) {
    TextSize(te.txSize);
    TextFace(te.txFace);
  }
  LongRect box;
  GetFrame(&box);
  Rect r;
  FrameToQDR(&box, &r);
  SetThemeTextColor(IsActive() ? kThemeTextColorDialogActive : kThemeTextColorDialogInactive, 32, true);
  // The text pointer must stay valid during the call. The string holds its own copy of the bytes,
  // so the handle is unlocked right after.
  HLock(te.hText);
  CFStringRef text = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const uint8_t*>(*te.hText),
                                             te.teLength, kCFStringEncodingMacRoman, false);
  HUnlock(te.hText);
  if (text) {
    DrawThemeTextBox(text, font, IsActive() ? kThemeStateActive : kThemeStateInactive, true, &r, te.just, nullptr);
    CFRelease(text);
  }
  // The theme text colour would otherwise stay in the port.
  ForeColor(blackColor);
}

void CEditText::ResizeFrame(const Rect* delta) {
  CAbstractText::ResizeFrame(delta);
  // CalcTERects works from the destination rectangle's left edge, so the rectangle is moved before
  // it is called.
  OffsetRect(&(**macTE).destRect, delta->left, delta->top);
  CalcTERects();
  AdjustBounds();
}

void CEditText::GetSteps(int16_t* h, int16_t* v) const {
  CAbstractText::GetSteps(h, v);
  // Font-based steps replace the inherited ones only where those and the scales are all 1; a pane
  // that has set its own keeps them.
  if (*h != 1 || *v != 1 || hScale != 1 || vScale != 1) return;
  FontInfo info;
  const_cast<CEditText*>(this)->GetTEFontInfo(&info);
  *h = static_cast<int16_t>(2 * info.widMax);
  *v = (**macTE).lineHeight;
}

void CEditText::Scroll(int32_t h, int32_t v, Boolean redraw) {
  // Only the view rectangle moves, in pixels; the destination rectangle stays, so another part of
  // the text comes into view.
  OffsetRect(&(**macTE).viewRect, static_cast<int16_t>(h * hScale), static_cast<int16_t>(v * vScale));
  CAbstractText::Scroll(h, v, redraw);
}
