/*
 * Offers the TextEdit calls on top of a TextBody, which holds the text, the style runs and the
 * layout. A call finds its TextEditRecord from the handle, and In carries the fields a caller may
 * have written into the body; the body then does the work, and Out writes selection, length, text
 * handle and line starts back to the record. Work on the body must therefore come after In, and a
 * change to text, selection or line breaks needs Out before the caller reads the record. Calls
 * that only store a field, such as TESetAlignment, take effect at the next In.
 */
#include "toolbox/text/TextEdit.h"

#include <algorithm>
#include <cstdlib>

#include "toolbox/events/Events.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/text/TextEditRecord.h"
#include "toolbox/text/TextNavigation.h"

namespace {

LongRect Long(const Rect& r) { return LongRect{r.top, r.left, r.bottom, r.right}; }

// Font, face, size, mode and color come from the current port, which also becomes the record's
// port. The handle returned is the address of a member of the record, not a Memory Manager block,
// so it must be released with TEDispose.
TEHandle NewRecord(const Rect* destRect, const Rect* viewRect, bool styled) {
  GrafPtr port;
  GetPort(&port);
  auto* record = new TextEditRecord;
  TERec& r = record->rec;
  r.destRect = *destRect;
  r.viewRect = *viewRect;
  r.txFont = port->txFont;
  r.txFace = port->txFace;
  r.txSize = port->txSize;
  r.txMode = port->txMode;
  r.inPort = port;
  r.clickLoc = kTENoClick;
  r.record = record;
  record->styled = styled;
  FontInfo info;
  GetFontInfo(&info);
  // In turns the -1 of a styled record into 0, which leaves the line heights to the runs.
  r.lineHeight = styled ? -1 : int16_t(info.ascent + info.descent + info.leading);
  r.fontAscent = styled ? -1 : info.ascent;
  TextStyle style{r.txFont, r.txFace, r.txSize, port->rgbFgColor};
  if (!record->body.Init(port, Long(r.destRect), Long(r.viewRect), style)) {
    delete record;
    return nullptr;
  }
  record->In();
  record->Out();
  return &record->master;
}

}  // namespace

// Selection fields are not read here, so a selection written straight into the record is lost at
// the next Out; TESetSelect is the way to change it. A new destRect moves the text at once but
// leaves the line breaks alone until the next layout, such as TECalText.
TextBody& TextEditRecord::In() {
  body.dest = Long(rec.destRect);
  body.view = Long(rec.viewRect);
  body.port = rec.inPort;
  body.just = rec.just;
  body.active = rec.active;
  if (!styled) {
    // Starting from the present style keeps its color, for which the record has no field. The
    // comparison avoids marking the layout stale on every call.
    TextStyle style = body.Runs().StyleAt(0);
    style.tsFont = rec.txFont;
    style.tsFace = rec.txFace;
    style.tsSize = rec.txSize;
    if (!(style == body.Runs().StyleAt(0))) body.SetUniformStyle(style);
  }
  body.SetFixedMetrics(rec.lineHeight > 0 ? rec.lineHeight : 0, rec.fontAscent > 0 ? rec.fontAscent : 0);
  return body;
}

// The casts to int16_t hold because these calls keep the text within kTEMaxLength. lineStarts
// points into starts, which the next Out may reallocate, so callers should read it afresh.
void TextEditRecord::Out() {
  rec.selStart = int16_t(body.selStart);
  rec.selEnd = int16_t(body.selEnd);
  rec.teLength = int16_t(body.Length());
  rec.hText = body.TextHandle();
  rec.active = body.active;
  size_t lines = body.LineCount();
  // The body has a line for the caret in an empty text or after a final return, which nLines
  // leaves out: "ab\r" has two lines in the body but gives nLines 1 and lineStarts 0, 3.
  if (body.Length() == 0 || body.EndsWithReturn()) --lines;
  starts.resize(lines + 1);
  for (size_t i = 0; i < lines; ++i) starts[i] = int16_t(body.Line(i).start);
  starts[lines] = rec.teLength;
  rec.nLines = int16_t(lines);
  rec.lineStarts = starts.data();
}

// Counts the selection as gone, since the new characters replace it: a full text with one
// character selected still takes one.
bool TextEditRecord::Fits(int32_t length) const {
  return length >= 0 && body.Length() - (body.selEnd - body.selStart) + length <= kTEMaxLength;
}

void TextEditRecord::ReplaceSelection(const void* text, int32_t length, const StyleRunList* runs) {
  body.Replace(body.selStart, body.selEnd, text, length, runs);
}

TEHandle TENew(const Rect* destRect, const Rect* viewRect) { return NewRecord(destRect, viewRect, false); }
TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect) { return NewRecord(destRect, viewRect, true); }

// Deleting the record also disposes its text, so a handle from TEGetText ends here too.
void TEDispose(TEHandle te) {
  if (te) delete (**te).record;
}

void TESetText(const void* text, int32_t length, TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  TextBody& body = r.In();
  if (length < 0 || length > kTEMaxLength) return;
  // Keeps the redraw inside Replace from reaching the screen. LayOutAll then lays the text out
  // even if Replace only marked the layout stale.
  body.inhibitDraw = true;
  if (body.Replace(0, body.Length(), text, length, nullptr) == noErr) body.LayOutAll();
  body.inhibitDraw = false;
  r.Out();
}

CharsHandle TEGetText(TEHandle te) { return RecordOf(te).body.TextHandle(); }

void TEInsert(const void* text, int32_t length, TEHandle te) { TEStyleInsert(text, length, nullptr, te); }

void TEStyleInsert(const void* text, int32_t length, StScrpHandle styles, TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  TextBody& body = r.In();
  // Nothing is replaced here, so the whole present text counts towards the limit, unlike in Fits.
  if (length <= 0 || body.Length() + length > kTEMaxLength) return;
  StyleRunList runs;
  if (r.styled && styles) DecodeStyleScrap(styles, length, &runs);
  int32_t start = body.selStart, end = body.selEnd;
  // Replace leaves a caret after the new text, so the old selection is set again, moved along:
  // 3..5 with 4 characters inserted becomes 7..9.
  if (body.Replace(start, start, text, length, &runs) == noErr) body.Select(start + length, end + length);
  r.Out();
}

void TEDelete(TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  TextBody& body = r.In();
  if (body.selStart < body.selEnd) r.ReplaceSelection(nullptr, 0, nullptr);
  r.Out();
}

void TEKey(int16_t key, TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  TextBody& body = r.In();
  auto ch = uint8_t(key);
  switch (ch) {
    case kLeftArrowCharCode:
    case kRightArrowCharCode:
    case kUpArrowCharCode:
    case kDownArrowCharCode: ArrowKey(body, ch, ArrowStep::character, false); break;
    case kBackspaceCharCode:
    case kDeleteCharCode:
      // With only a caret, the neighboring character is selected first and then deleted like any
      // selection: at 4, backspace takes 3..4 and forward delete 4..5. At either end of the text
      // there is no neighbor and nothing happens.
      if (body.selStart == body.selEnd) {
        int32_t other = ch == kBackspaceCharCode ? body.selStart - 1 : body.selEnd + 1;
        if (other < 0 || other > body.Length()) break;
        body.Select(std::min(other, body.selStart), std::max(other, body.selEnd));
      }
      r.ReplaceSelection(nullptr, 0, nullptr);
      break;
    default:
      // Control characters other than tab and return are ignored.
      if ((ch >= ' ' || ch == kTabCharCode || ch == kReturnCharCode) && r.Fits(1)) r.ReplaceSelection(&ch, 1, nullptr);
  }
  r.Out();
}

void TEClick(Point pt, Boolean extend, TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  TextBody& body = r.In();
  int32_t hit = body.OffsetAt(LongPt{pt.v, pt.h});
  uint32_t now = TickCount();
  // The unsigned difference stays right when the tick count wraps. kTENoClick is -2, so even a hit
  // at offset 0 is 2 away and the first click cannot count as a double one.
  bool words = !extend && now - r.rec.clickTime <= GetDblTime() && std::abs(hit - r.rec.clickLoc) <= 1;
  r.rec.clickTime = now;
  r.rec.clickLoc = int16_t(hit);
  TEPtr record = *te;
  // The loop procedure is looked up anew each time it is asked; without one, tracking goes on.
  TrackSelection(body, pt, extend, words, [&] { return !record->clickLoop || record->clickLoop(record); });
  r.Out();
}

void TESetClickLoop(TEClickLoopUPP loop, TEHandle te) { (**te).clickLoop = loop; }

void TESetSelect(int32_t selStart, int32_t selEnd, TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  r.In().Select(selStart, selEnd);
  r.Out();
}

void TEActivate(TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  r.In().SetActive(true);
  r.Out();
}

void TEDeactivate(TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  r.In().SetActive(false);
  r.Out();
}

void TEIdle(TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  r.In().Idle();
}

void TEUpdate(const Rect* rUpdate, TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  RgnHandle area = NewRgn();
  RectRgn(area, rUpdate);
  r.In().Draw(area);
  DisposeRgn(area);
}

// Lays out everything even when nothing is marked stale, which is how a changed destRect width
// gets new line breaks.
void TECalText(TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  r.In().LayOutAll();
  r.Out();
}

// Line breaking does not depend on the alignment, so the present layout stays valid.
void TESetAlignment(int16_t just, TEHandle te) { (**te).just = just; }

int32_t TEGetHeight(int32_t endLine, int32_t startLine, TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  TextBody& body = r.In();
  r.Out();
  int32_t first = std::max(startLine, 1), last = std::min<int32_t>(endLine, r.rec.nLines);
  return last < first ? 0 : body.Height(size_t(first - 1), size_t(last));
}

int16_t TEGetOffset(Point pt, TEHandle te) {
  return int16_t(RecordOf(te).In().OffsetAt(LongPt{pt.v, pt.h}));
}

Point TEGetPoint(int16_t offset, TEHandle te) {
  TextBody& body = RecordOf(te).In();
  offset = int16_t(std::clamp<int32_t>(offset, 0, body.Length()));
  size_t line = body.LineOf(offset);
  int32_t h = body.XOf(offset), v = body.LineTop(line) + body.Line(line).height;
  // The body works in 32 bits, so far-off positions are pinned to what a Point can hold.
  return Point{int16_t(std::clamp(v, -32767, 32767)), int16_t(std::clamp(h, -32767, 32767))};
}

void TEGetStyle(int16_t offset, TextStyle* style, int16_t* lineHeight, int16_t* fontAscent, TEHandle te) {
  TextBody& body = RecordOf(te).In();
  offset = int16_t(std::clamp<int32_t>(offset, 0, body.Length()));
  *style = body.Runs().StyleAt(offset);
  // Height and ascent are those of the whole line, which a taller run elsewhere in it may set.
  const TextLine& line = body.Line(body.LineOf(offset));
  *lineHeight = line.height;
  *fontAscent = line.ascent;
}

void TESetStyle(int16_t mode, const TextStyle* newStyle, Boolean fRedraw, TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  TextBody& body = r.In();
  if (!r.styled) {
    TextStyle s = ApplyStyleMode(body.Runs().StyleAt(0), mode, *newStyle,
                                 (body.Runs().StyleAt(0).tsFace & newStyle->tsFace) == newStyle->tsFace);
    // Only the record changes here; the next In sees the difference and restyles the whole text.
    r.rec.txFont = s.tsFont;
    r.rec.txFace = s.tsFace;
    r.rec.txSize = s.tsSize;
    return;
  }
  // The style waits in the body for the next Replace, which uses it and then drops it.
  if (body.selStart == body.selEnd) {
    body.SetTypingStyle(mode, *newStyle);
    return;
  }
  // Only drawing is held back; the lines are still laid out anew, so Out has new line starts to
  // report.
  body.inhibitDraw = !fRedraw;
  body.ApplyStyle(body.selStart, body.selEnd, mode, *newStyle);
  body.inhibitDraw = false;
  r.Out();
}

Boolean TEContinuousStyle(int16_t* mode, TextStyle* style, TEHandle te) {
  TextBody& body = RecordOf(te).In();
  // For a caret the answer is the typing style, and *mode stays as asked.
  if (body.selStart == body.selEnd) {
    *style = body.TypingStyle();
    return true;
  }
  return body.Runs().Continuous(body.selStart, body.selEnd, mode, style);
}

StScrpHandle GetStylScrap(TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  if (!r.styled) return nullptr;
  TextBody& body = r.In();
  return NewStyleScrap(body.Runs().Slice(body.selStart, body.selEnd));
}

// The same characters go back in with the scrap's runs; the selection
// stays.
void TEUseStyleScrap(int32_t rangeStart, int32_t rangeEnd, StScrpHandle newStyles, Boolean fRedraw, TEHandle te) {
  TextEditRecord& r = RecordOf(te);
  TextBody& body = r.In();
  // The end is pinned after the start and against it, so the range cannot be reversed: in a text
  // of 10, 8..20 becomes 8..10 and 8..3 becomes 8..8.
  rangeStart = std::clamp(rangeStart, 0, body.Length());
  rangeEnd = std::clamp(rangeEnd, rangeStart, body.Length());
  StyleRunList runs;
  if (!r.styled || DecodeStyleScrap(newStyles, rangeEnd - rangeStart, &runs) != noErr || runs.empty()) return;
  // A copy, because Replace must not read its characters from the text it is changing. The length
  // stays the same, so no resizing takes place.
  std::vector<uint8_t> same(body.Chars() + rangeStart, body.Chars() + rangeEnd);
  int32_t selStart = body.selStart, selEnd = body.selEnd;
  body.inhibitDraw = !fRedraw;
  if (body.Replace(rangeStart, rangeEnd, same.data(), int32_t(same.size()), &runs) == noErr) body.Select(selStart, selEnd);
  body.inhibitDraw = false;
  r.Out();
}
