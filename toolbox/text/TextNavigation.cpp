/*
 * Finds words, moves the caret for arrow keys and tracks mouse selections on a laid-out TextBody.
 * Arrow keys and tracking both turn an input into an offset and hand it to Select with the fixed
 * end first, so a selection can grow backwards past its anchor. No state is kept here between
 * calls: anchor and selection live in the body.
 */
#include "toolbox/text/TextNavigation.h"

#include <algorithm>
#include <cctype>

#include "toolbox/events/Events.h"
#include "toolbox/events/KeyCodes.h"
#include "toolbox/quickdraw/QuickDraw.h"

// The first test leaves only ASCII values for std::isalnum.
bool IsWordChar(uint8_t ch) { return ch >= 0x80 || std::isalnum(ch); }

void WordAt(const TextBody& body, int32_t offset, int32_t* start, int32_t* end) {
  const uint8_t* text = body.Chars();
  int32_t length = body.Length();
  offset = std::clamp(offset, 0, length);
  // A caret just behind a word counts as in it: in "ab cd", offset 2 steps back to 1 and yields 0
  // to 2.
  if ((offset == length || !IsWordChar(text[offset])) && offset > 0 && IsWordChar(text[offset - 1])) --offset;
  // At the end of the text with no word before it, both results equal the length, an empty range.
  if (offset == length || !IsWordChar(text[offset])) {
    *start = offset;
    *end = std::min(offset + 1, length);
    return;
  }
  int32_t s = offset, e = offset;
  while (s > 0 && IsWordChar(text[s - 1])) --s;
  while (e < length && IsWordChar(text[e])) ++e;
  *start = s;
  *end = e;
}

namespace {

// Skips separators first, then the word: in "ab, cd", offset 4 goes to 0 and offset 6 to 4.
int32_t PreviousWordStart(const TextBody& body, int32_t offset) {
  const uint8_t* text = body.Chars();
  while (offset > 0 && !IsWordChar(text[offset - 1])) --offset;
  while (offset > 0 && IsWordChar(text[offset - 1])) --offset;
  return offset;
}

// The mirror image: in "ab, cd", offset 2 goes to 6, past the separators and the next word.
int32_t NextWordEnd(const TextBody& body, int32_t offset) {
  const uint8_t* text = body.Chars();
  int32_t length = body.Length();
  while (offset < length && !IsWordChar(text[offset])) ++offset;
  while (offset < length && IsWordChar(text[offset])) ++offset;
  return offset;
}

// Where the caret goes from `from`.
int32_t Moved(const TextBody& body, int32_t from, uint8_t arrow, ArrowStep step) {
  size_t line = body.LineOf(from);
  int32_t length = body.Length();
  switch (arrow) {
    case kLeftArrowCharCode:
      if (step == ArrowStep::word) return PreviousWordStart(body, from);
      if (step == ArrowStep::line) return body.Line(line).start;
      return std::max(0, from - 1);
    case kRightArrowCharCode:
      if (step == ArrowStep::word) return NextWordEnd(body, from);
      if (step == ArrowStep::line) return body.LineLastCaret(line);
      return std::min(length, from + 1);
    case kUpArrowCharCode:
      if (step == ArrowStep::line || line == 0) return 0;
      // The horizontal position is measured anew from the current offset, so a pass through a
      // shorter line can change the column.
      return body.OffsetInLine(line - 1, body.XInLine(line, from));
    default:
      if (step == ArrowStep::line || line + 1 >= body.LineCount()) return length;
      return body.OffsetInLine(line + 1, body.XInLine(line, from));
  }
}

}  // namespace

void ArrowKey(TextBody& body, uint8_t arrow, ArrowStep step, bool extend) {
  bool backward = arrow == kLeftArrowCharCode || arrow == kUpArrowCharCode;
  if (!extend) {
    bool horizontal = arrow == kLeftArrowCharCode || arrow == kRightArrowCharCode;
    int32_t from = backward ? body.selStart : body.selEnd;
    // A plain left or right arrow collapses a range to its edge without moving further: 3 to 7
    // becomes 3 or 7.
    int32_t to = body.selStart < body.selEnd && horizontal && step == ArrowStep::character
                     ? from
                     : Moved(body, from, arrow, step);
    body.Select(to, to);
    return;
  }
  // The end that is not the anchor moves, and it may cross to the anchor's other side.
  int32_t anchor = body.anchor, moving = anchor == body.selStart ? body.selEnd : body.selStart;
  body.Select(anchor, Moved(body, moving, arrow, step));
}

void TrackSelection(TextBody& body, Point where, bool extend, bool words, const std::function<bool()>& poll) {
  int32_t hit = body.OffsetAt(LongPt{where.v, where.h});
  // This range stays selected throughout: the hit point, the old anchor or the word first pressed.
  int32_t fromStart = hit, fromEnd = hit;
  if (extend)
    fromStart = fromEnd = body.anchor;
  else if (words)
    WordAt(body, hit, &fromStart, &fromEnd);
  auto selectTo = [&](int32_t offset) {
    int32_t start = offset, end = offset;
    if (words) WordAt(body, offset, &start, &end);
    start = std::min(start, fromStart);
    end = std::max(end, fromEnd);
    // When dragging backwards the far end becomes the anchor. In "one two three", a press in "two"
    // (4 to 7) dragged to offset 1 selects from 7 to 0.
    if (offset < fromStart)
      body.Select(end, start);
    else
      body.Select(start, end);
  };
  // Selects before the loop, so a click without a drag takes effect as well.
  selectTo(hit);
  GrafPtr saved;
  GetPort(&saved);
  // GetMouse answers in the current port's coordinates, so the body's port must be current while
  // tracking.
  SetPort(body.port);
  while (WaitMouseUp()) {
    Point mouse;
    GetMouse(&mouse);
    selectTo(body.OffsetAt(LongPt{mouse.v, mouse.h}));
    if (poll && !poll()) break;
  }
  SetPort(saved);
}
