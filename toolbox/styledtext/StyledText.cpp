/*
 * Offers a procedural text-editing interface in which each call works on an instance and its
 * TextBody. The body holds the selection, layout, styles and drawing; the instance adds feature
 * bits, an undo action and a modification count. Edits go through the instance so that they can be
 * undone, while queries read the body after pinning offsets and line numbers to valid ranges. Some
 * setters only store a value, so the caller must ask for layout or drawing afterwards.
 */
#include "toolbox/styledtext/StyledText.h"

#include <algorithm>

#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/styledtext/StyledTextInstance.h"
#include "toolbox/text/FontEngine.h"

namespace {

// The engine's lines: the layout's, without the empty line after a final
// return.
int32_t CountLines(const TextBody& body) {
  // For "ab\r" the layout has two lines, and one is counted.
  auto n = int32_t(body.LineCount());
  return body.EndsWithReturn() ? n - 1 : n;
}

// The upper limit is the line count, not the last index, so that an end just past the last line
// can be given to WEGetHeight.
int32_t PinLine(const TextBody& body, int32_t line) { return std::clamp(line, 0, CountLines(body)); }

}  // namespace

OSErr WENew(const LongRect* destRect, const LongRect* viewRect, OptionBits features, WEReference* we) {
  GrafPtr port;
  GetPort(&port);
  auto* instance = new WEInstance;
  instance->features = features;
  // New text starts with the font, face, size and colour of the port that is current now.
  TextStyle style{port->txFont, port->txFace, port->txSize, port->rgbFgColor};
  if (!instance->body.Init(port, *destRect, *viewRect, style)) {
    delete instance;
    *we = nullptr;
    return memFullErr;
  }
  // These four features also live as switches in the body. Storing the bits alone would not set
  // them, so each is passed through WEFeatureFlag once more.
  for (int16_t f : {weFOutlineHilite, weFInhibitRecal, weFDrawOffscreen, weFInhibitRedraw})
    WEFeatureFlag(f, instance->Has(f) ? weBitSet : weBitClear, instance);
  *we = instance;
  return noErr;
}

void WEDispose(WEReference we) { delete we; }

// ---- Text ----

OSErr WEInsert(const void* text, int32_t length, StScrpHandle styles, Handle, WEReference we) {
  if (length < 0) return paramErr;
  StyleRunList runs;
  if (styles) {
    // Decoded before the text is touched, so damaged styles leave the document as it was.
    OSErr err = DecodeStyleScrap(styles, length, &runs);
    if (err != noErr) return err;
  }
  return we->ReplaceSelection(weAKUnspecified, text, length, &runs);
}

OSErr WEDelete(WEReference we) {
  // An empty selection deletes nothing and begins no undo action, yet a read-only text still
  // reports its error.
  if (we->body.selStart == we->body.selEnd) return we->ReadOnly() ? OSErr(weReadOnlyErr) : OSErr(noErr);
  return we->ReplaceSelection(weAKClear, nullptr, 0, nullptr);
}

Handle WEGetText(WEReference we) { return we->body.TextHandle(); }
int32_t WEGetTextLength(WEReference we) { return we->body.Length(); }

void WESetSelection(int32_t start, int32_t end, WEReference we) {
  we->typing = false;
  we->body.Select(start, end);
}

void WEGetSelection(int32_t* start, int32_t* end, WEReference we) {
  *start = we->body.selStart;
  *end = we->body.selEnd;
}

// ---- Drawing ----

void WEIdle(uint32_t* maxSleep, WEReference we) {
  we->body.Idle();
  // The caret time is the longest the caller may sleep without delaying a blink; a caller with no
  // interest in it passes null.
  if (maxSleep) *maxSleep = GetCaretTime();
}

void WEActivate(WEReference we) { we->body.SetActive(true); }
void WEDeactivate(WEReference we) { we->body.SetActive(false); }
void WEUpdate(RgnHandle updateRgn, WEReference we) { we->body.Draw(updateRgn); }
OSErr WEStopInlineSession(WEReference) { return noErr; }

// ---- Layout ----

OSErr WECalText(WEReference we) {
  we->body.LayOutAll();
  return noErr;
}

// Stores the rectangle without laying out or redrawing; call WECalText for the lines to follow a
// new width.
void WESetDestRect(const LongRect* destRect, WEReference we) { we->body.dest = *destRect; }
void WEGetDestRect(LongRect* destRect, WEReference we) { *destRect = we->body.dest; }
void WESetViewRect(const LongRect* viewRect, WEReference we) { we->body.view = *viewRect; }
void WEGetViewRect(LongRect* viewRect, WEReference we) { *viewRect = we->body.view; }

void WESetAlignment(int16_t alignment, WEReference we) {
  we->body.just = alignment;
  // Alignment shifts lines but does not change where they break, so drawing again is enough.
  we->body.Redraw(0, we->body.LineCount(), true);
}

int16_t WEGetAlignment(WEReference we) { return we->body.just; }

OSErr WESetTabs(int16_t count, const int16_t* stops, WEReference we) {
  std::vector<int16_t> tabs;
  // The list ends at 15 stops or at the first zero, and stops must rise strictly. 36, 72, 0, 90
  // gives two stops, while 36, 36 is refused with the old tabs still in place.
  for (int16_t i = 0; i < std::min<int16_t>(count, 15) && stops[i] != 0; ++i) {
    if (!tabs.empty() && stops[i] <= tabs.back()) return paramErr;
    tabs.push_back(stops[i]);
  }
  we->body.tabs = tabs;
  // With weFInhibitRecal set, the new stops wait for a later layout such as WECalText.
  if (!we->Has(weFInhibitRecal)) we->body.LayOutAll();
  we->body.Redraw(0, we->body.LineCount(), true);
  return noErr;
}

OSErr WEInstallTabHooks(WEReference) { return noErr; }

// ---- Lines and points ----

int32_t WECountLines(WEReference we) { return CountLines(we->body); }

void WEGetLineRange(int32_t lineIndex, int32_t* lineStart, int32_t* lineEnd, WEReference we) {
  auto line = size_t(std::clamp(lineIndex, 0, CountLines(we->body) - 1));
  *lineStart = we->body.Line(line).start;
  *lineEnd = we->body.LineEnd(line);
}

int32_t WEOffsetToLine(int32_t offset, WEReference we) {
  offset = std::clamp(offset, 0, we->body.Length());
  // An offset after a final return lies on the empty line that is not counted, so it is reported
  // as the last counted line.
  return std::min(int32_t(we->body.LineOf(offset)), CountLines(we->body) - 1);
}

int32_t WEGetHeight(int32_t startLine, int32_t endLine, WEReference we) {
  const TextBody& body = we->body;
  return body.Height(size_t(PinLine(body, startLine)), size_t(PinLine(body, endLine)));
}

int32_t WEGetOffset(const LongPt* thePoint, int16_t* edge, WEReference we) {
  // The edge carries no information here; it is zero for any point.
  if (edge) *edge = 0;
  return we->body.OffsetAt(*thePoint);
}

void WEGetPoint(int32_t offset, int16_t, LongPt* thePoint, int16_t* lineHeight, WEReference we) {
  const TextBody& body = we->body;
  offset = std::clamp(offset, 0, body.Length());
  // Unlike WEOffsetToLine, this keeps the empty line after a final return, so an offset there gets
  // a point on that line.
  size_t line = body.LineOf(offset);
  *thePoint = LongPt{body.LineTop(line), body.XOf(offset)};
  if (lineHeight) *lineHeight = body.Line(line).height;
}

// ---- Styles ----

OSErr WESetStyle(int16_t mode, const TextStyle* style, WEReference we) {
  if (we->ReadOnly()) return weReadOnlyErr;
  TextBody& body = we->body;
  if (body.selStart == body.selEnd) {
    // With nothing selected, the style is kept for text typed next. The document does not change,
    // so there is no undo action and no new modification count.
    body.SetTypingStyle(mode, *style);
    return noErr;
  }
  we->Begin(weAKSetStyle);
  // The old state must be captured before ApplyStyle overwrites it, or undo would have nothing to
  // restore.
  if (we->Has(weFUndo)) we->undo.edits.push_back(we->Capture(body.selStart, body.selEnd));
  body.ApplyStyle(body.selStart, body.selEnd, mode, *style);
  ++we->modCount;
  return noErr;
}

Boolean WEContinuousStyle(int16_t* mode, TextStyle* style, WEReference we) {
  const TextBody& body = we->body;
  if (body.selStart == body.selEnd) {
    *style = body.TypingStyle();
    // With an empty selection mode is left as the caller set it, since a single style agrees with
    // itself in every attribute.
    return true;
  }
  return body.Runs().Continuous(body.selStart, body.selEnd, mode, style);
}

void WEGetRunInfo(int32_t offset, WERunInfo* info, WEReference we) {
  const StyleRuns& runs = we->body.Runs();
  size_t run = runs.RunIndex(std::clamp(offset, 0, runs.Length()));
  const TextStyle& s = runs.Runs()[run].style;
  const FontInfo& font = GetStrike(s.tsFont, s.tsSize, s.tsFace).Info();
  info->runStart = runs.Runs()[run].start;
  info->runEnd = runs.RunEnd(run);
  // This is the height of the run's own font, not of the line it stands on: ascent 12, descent 3
  // and leading 1 give 16.
  info->runHeight = int16_t(font.ascent + font.descent + font.leading);
  info->runAscent = font.ascent;
  info->runStyle = s;
}

OSErr WEUseStyleScrap(StScrpHandle styles, WEReference we) {
  if (we->ReadOnly()) return weReadOnlyErr;
  TextBody& body = we->body;
  int32_t start = body.selStart, end = body.selEnd;
  StyleRunList runs;
  OSErr err = DecodeStyleScrap(styles, end - start, &runs);
  if (err != noErr || runs.empty()) return err;
  // The styles are applied by replacing the selection with its own text. The copy in same outlives
  // the call, so the source does not depend on the text being replaced; the selection is set again
  // afterwards.
  WEEdit same = we->Capture(start, end);
  we->Begin(weAKSetStyle);
  err = we->Replace(start, end, same.text.data(), end - start, &runs);
  if (err == noErr) body.Select(start, end);
  return err;
}

// ---- State ----

uint32_t WEGetModCount(WEReference we) { return we->modCount; }

WEActionKind WEGetUndoInfo(Boolean* redoFlag, WEReference we) {
  // The redo flag is reported even when weFUndo is off, in which case the kind is weAKNone.
  if (redoFlag) *redoFlag = we->undo.redo;
  return we->Has(weFUndo) ? we->undo.kind : WEActionKind(weAKNone);
}

OSErr WEUndo(WEReference we) { return we->Undo(); }

int16_t WEFeatureFlag(int16_t feature, int16_t action, WEReference we) {
  // A shift by 32 or more, or by a negative count, is undefined on a 32-bit value.
  if (feature < 0 || feature > 31) return 0;
  bool was = we->Has(feature);
  // Testing keeps the present state, and an action that is not set, toggle or test clears the bit.
  // Toggling a set bit gives false here, and the function returns 1, the state before the call.
  bool on = action == weBitSet || (action == weBitToggle && !was) || (action == weBitTest && was);
  we->features = on ? we->features | (1u << feature) : we->features & ~(1u << feature);
  TextBody& body = we->body;
  switch (feature) {
    case weFOutlineHilite: body.outlineHilite = on; break;
    case weFInhibitRecal: body.inhibitLayout = on; break;
    case weFDrawOffscreen: body.drawOffscreen = on; break;
    case weFInhibitRedraw: body.inhibitDraw = on; break;
    case weFUndo:
      // Turning undo off drops the recorded action, so turning it on again does not bring back an
      // outdated one.
      if (!on) we->undo = WEAction();
      break;
    default: break;
  }
  return was ? 1 : 0;
}

// The selector decides what info must point to: a WEClickLoopProcPtr for weClickLoop, a GrafPtr
// for wePort. An unknown selector leaves it untouched.
OSErr WEGetInfo(OSType selector, void* info, WEReference we) {
  switch (selector) {
    case weClickLoop: *static_cast<WEClickLoopProcPtr*>(info) = we->clickLoop; return noErr;
    case wePort: *static_cast<GrafPtr*>(info) = we->body.port; return noErr;
    default: return weUndefinedSelectorErr;
  }
}

OSErr WESetInfo(OSType selector, const void* info, WEReference we) {
  switch (selector) {
    case weClickLoop: we->clickLoop = *static_cast<const WEClickLoopProcPtr*>(info); return noErr;
    // Changes the pointer alone; nothing is laid out or drawn in the new port here.
    case wePort: we->body.port = *static_cast<const GrafPtr*>(info); return noErr;
    default: return weUndefinedSelectorErr;
  }
}
