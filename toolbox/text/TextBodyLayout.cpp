// Text changes, line breaking and measuring of the layout core.
#include <algorithm>
#include <cstring>

#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/FontEngine.h"
#include "toolbox/text/Justification.h"
#include "toolbox/text/TextBody.h"

namespace {

// LineIndex-style lookups aside, these feed only measuring: the interval counts from the last set
// stop, or from the line's start when there are no stops.
constexpr int32_t kDefaultTabInterval = 32;  // pixels, past the last stop
constexpr int16_t kJustified = 2;

// Walks the characters of a text in order, keeping the strike of the run
// it is in.
class CharWalker {
 public:
  // The walk begins in the run that holds offset, and from there runs are only ever stepped
  // forward, so a walker must be asked for rising offsets; going back needs a new one.
  CharWalker(const TextBody& body, int32_t offset)
      : body_(body), text_(body.Chars()), run_(body.Runs().RunIndex(offset)) {
    Load();
  }

  // Moves on until the run's end lies past offset. The last run is never left, so an offset at or
  // past the end of the text still gets a strike.
  Strike& StrikeAt(int32_t offset) {
    while (offset >= runEnd_ && run_ + 1 < body_.Runs().Runs().size()) {
      ++run_;
      Load();
    }
    return *strike_;
  }

  // The advance of the character at offset when it starts at x (from the
  // line's start).
  int32_t Advance(int32_t offset, int32_t x, int32_t spaceExtra) {
    // Only a tab depends on x, which is why callers add up the advances from the line's start
    // instead of measuring a piece by itself. A return has no width, and spaceExtra widens spaces
    // but not tabs.
    uint8_t ch = text_[offset];
    if (ch == '\r') return 0;
    if (ch == '\t') return TabStopAfter(body_.tabs, x) - x;
    return StrikeAt(offset).Glyph(ch).advance + (ch == ' ' ? spaceExtra : 0);
  }

 private:
  void Load() {
    const TextStyle& s = body_.Runs().Runs()[run_].style;
    strike_ = &GetStrike(s.tsFont, s.tsSize, s.tsFace);
    runEnd_ = body_.Runs().RunEnd(run_);
  }

  const TextBody& body_;
  const uint8_t* text_;
  size_t run_;
  int32_t runEnd_ = 0;
  Strike* strike_ = nullptr;
};

}  // namespace

// Takes the first stop past x, so the stops must be in ascending order. Past the last stop the
// result is still strictly greater than x: with no stops, x = 32 gives (32 / 32 + 1) * 32 = 64;
// with a last stop at 100, x = 140 gives 100 + (40 / 32 + 1) * 32 = 164.
int32_t TabStopAfter(const std::vector<int16_t>& tabs, int32_t x) {
  for (int16_t stop : tabs)
    if (stop > x) return stop;
  int32_t from = tabs.empty() ? 0 : tabs.back();
  return from + ((x - from) / kDefaultTabInterval + 1) * kDefaultTabInterval;
}

TextBody::TextBody() = default;

TextBody::~TextBody() {
  if (text_) DisposeHandle(text_);
}

// The closing LayOutAll gives even the empty text one line, which the code that uses the last
// line's index relies on.
bool TextBody::Init(GrafPtr p, const LongRect& d, const LongRect& v, const TextStyle& style) {
  text_ = NewHandle(0);
  if (!text_) return false;
  port = p;
  dest = d;
  view = v;
  runs_.Reset(style);
  LayOutAll();
  return true;
}

// A caret takes the style of the character before it, a selection that of its first character. A
// style set for typing comes before both.
TextStyle TextBody::TypingStyle() const {
  if (hasTypingStyle_) return typingStyle_;
  return runs_.StyleAt(selStart < selEnd || selStart == 0 ? selStart : selStart - 1);
}

// Starts from TypingStyle, so changes made one after another add up. clearFace is true when the
// base already has all the asked face bits: bold asked on bold italic sets it, bold asked on
// italic does not.
void TextBody::SetTypingStyle(int16_t mode, const TextStyle& change) {
  TextStyle base = TypingStyle();
  bool clearFace = change.tsFace != normal && (base.tsFace & change.tsFace) == change.tsFace;
  typingStyle_ = ApplyStyleMode(base, mode, change, clearFace);
  hasTypingStyle_ = true;
}

// Puts len characters in place of from..to and leaves the caret after them; callers that want
// another selection set it afterwards. chars must not point into the text itself, since the block
// may be resized and its tail moved before the copy.
OSErr TextBody::Replace(int32_t from, int32_t to, const void* chars, int32_t len, const StyleRunList* runs) {
  int32_t oldLength = Length(), cut = to - from;
  int32_t newLength = oldLength - cut + len;
  // Must be read before the change, because TypingStyle depends on the selection and on
  // hasTypingStyle_, both reset below.
  StyleRunList inserted = runs && !runs->empty() ? *runs : StyleRunList{StyleRun{0, TypingStyle()}};
  // Growing comes before anything is changed, so running out of memory leaves text, runs and
  // selection as they were. Shrinking has to wait until the tail has moved down, or its end would
  // be cut off.
  if (len > cut) {
    SetHandleSize(text_, newLength);
    if (MemError() != noErr) return memFullErr;
  }
  char* p = *text_;
  // With 10 characters, replacing 2..5 by one moves the 5 bytes at 5 down to 3 and leaves 8. The
  // ranges can overlap, hence memmove.
  std::memmove(p + from + len, p + to, size_t(oldLength - to));
  if (len > 0) std::memcpy(p + from, chars, size_t(len));
  if (len < cut) SetHandleSize(text_, newLength);
  runs_.Delete(from, cut);
  runs_.Insert(from, len, inserted);
  hasTypingStyle_ = false;
  selStart = selEnd = anchor = from + len;
  Relayout(from, to, from + len);
  return noErr;
}

void TextBody::ApplyStyle(int32_t from, int32_t to, int16_t mode, const TextStyle& change) {
  runs_.Apply(from, to, mode, change);
  Relayout(from, to, to);
}

void TextBody::SetUniformStyle(const TextStyle& style) {
  runs_.Fill(style);
  stale_ = true;
}

// The early return matters because TextEditRecord::In calls this each time: unchanged metrics must
// not throw the layout away.
void TextBody::SetFixedMetrics(int16_t height, int16_t ascent) {
  height = std::max<int16_t>(height, 0);
  ascent = std::max<int16_t>(ascent, 0);
  if (height == fixedHeight && ascent == fixedAscent) return;
  fixedHeight = height;
  fixedAscent = ascent;
  stale_ = true;
}

// ---- Line breaking ----

TextLine TextBody::LayOutLine(int32_t start, int32_t* end) const {
  // Breaks one line from start and sets *end to the start of the next. With text left it takes at
  // least one character, however narrow dest is, so loops that go from end to end finish.
  const uint8_t* text = Chars();
  int32_t length = Length(), limit = std::max<int32_t>(1, dest.right - dest.left);
  CharWalker walker(*this, start);
  int32_t x = 0, shown = 0, breakAt = -1, shownAtBreak = 0, i = start;
  for (; i < length; ++i) {
    uint8_t ch = text[i];
    if (ch == '\r') {
      ++i;
      break;
    }
    int32_t advance = walker.Advance(i, x, 0);
    // A space never wraps; it hangs past the edge. With limit 50 and every character 10 wide,
    // "aaaa bbbb" passes the limit at the first b (50 + 10), so i goes back to 5 and the width to
    // 40, without the space. A word with no break before it is cut at the character that does not
    // fit.
    if (ch != ' ' && x + advance > limit && i > start) {
      if (breakAt > start) {
        i = breakAt;
        shown = shownAtBreak;
      }
      break;
    }
    x += advance;
    if (ch != ' ') shown = x;
    if (ch == ' ' || ch == '\t') {
      breakAt = i + 1;
      shownAtBreak = shown;
    }
  }
  *end = i;
  // The line's height: the tallest of its runs (for an empty line, the
  // style of the character before it).
  int16_t ascent = 0, below = 0;
  const StyleRunList& runs = runs_.Runs();
  size_t firstRun = runs_.RunIndex(i > start ? start : std::max(0, start - 1));
  for (size_t r = firstRun; r < runs.size() && (runs[r].start < i || r == firstRun); ++r) {
    const TextStyle& s = runs[r].style;
    const FontInfo& info = GetStrike(s.tsFont, s.tsSize, s.tsFace).Info();
    ascent = std::max(ascent, info.ascent);
    below = std::max<int16_t>(below, int16_t(info.descent + info.leading));
  }
  TextLine line{start, 0, int16_t(ascent + below), ascent, int16_t(std::min<int32_t>(shown, INT16_MAX))};
  if (fixedHeight > 0) {
    line.height = fixedHeight;
    if (fixedAscent > 0) line.ascent = fixedAscent;
  }
  return line;
}

// Adds the empty line where the caret stands in an empty text or after a final return, so a
// finished layout has at least one line.
void TextBody::AddLastLine() {
  if (Length() > 0 && !EndsWithReturn()) return;
  int32_t end;
  lines_.push_back(LayOutLine(Length(), &end));
}

// Each top builds on the line above, so the lines before from must already be right.
void TextBody::SetTops(size_t from) {
  for (size_t i = from; i < lines_.size(); ++i) lines_[i].top = i == 0 ? 0 : lines_[i - 1].top + lines_[i - 1].height;
}

void TextBody::LayOutAll() {
  lines_.clear();
  for (int32_t pos = 0, end; pos < Length(); pos = end) lines_.push_back(LayOutLine(pos, &end));
  AddLastLine();
  SetTops(0);
  stale_ = false;
}

const std::vector<TextLine>& TextBody::Lines() const {
  if (stale_) const_cast<TextBody*>(this)->LayOutAll();
  return lines_;
}

namespace {

size_t LineIndex(const std::vector<TextLine>& lines, int32_t offset) {
  auto it = std::upper_bound(lines.begin(), lines.end(), offset,
                             [](int32_t off, const TextLine& l) { return off < l.start; });
  return it == lines.begin() ? 0 : size_t(it - lines.begin() - 1);
}

}  // namespace

// from..oldEnd is the changed range in the old text, from..newEnd the same range in the new one;
// the text and runs must already be changed.
void TextBody::Relayout(int32_t from, int32_t oldEnd, int32_t newEnd) {
  if (inhibitLayout) {
    stale_ = true;
    return;
  }
  if (stale_) {  // settings changed since the last layout: all of it again
    LayOutAll();
    Redraw(0, LineCount() - 1, true);
    return;
  }
  // The lines before the change and those after it stay in place; only the
  // ones between are laid out and replaced.
  int32_t delta = newEnd - oldEnd, length = Length();
  size_t first = LineIndex(lines_, from);
  // One line further back, as the first word of the changed line may now fit on the line before.
  if (first > 0) --first;
  std::vector<TextLine> fresh;
  size_t tail = lines_.size();
  for (int32_t pos = lines_[first].start, end; pos < length; pos = end) {
    fresh.push_back(LayOutLine(pos, &end));
    if (end < newEnd || end >= length) continue;
    size_t k = LineIndex(lines_, end - delta);
    if (k > first && lines_[k].start == end - delta) {
      tail = k;
      break;
    }
  }
  bool toEnd = tail == lines_.size();
  int32_t oldTailTop = toEnd ? 0 : lines_[tail].top;
  lines_.erase(lines_.begin() + ptrdiff_t(first), lines_.begin() + ptrdiff_t(tail));
  lines_.insert(lines_.begin() + ptrdiff_t(first), fresh.begin(), fresh.end());
  size_t kept = first + fresh.size();
  size_t last = kept == 0 ? 0 : kept - 1;
  if (toEnd) AddLastLine();
  for (size_t k = kept; !toEnd && k < lines_.size(); ++k) lines_[k].start += delta;
  SetTops(first);
  bool moved = toEnd || lines_[last + 1].top != oldTailTop;
  Redraw(first, std::min(last, lines_.size() - 1), moved);
}

// ---- Measuring ----

int32_t TextBody::LineEnd(size_t i) const {
  return i + 1 < LineCount() ? Line(i + 1).start : Length();
}

// Past the end of a line the caret stays before its return, or before the
// space at which it wrapped.
int32_t TextBody::LineLastCaret(size_t i) const {
  int32_t start = Line(i).start, end = LineEnd(i);
  const uint8_t* text = Chars();
  // At the very end of the text a trailing space is no wrap, so the caret may stand after it.
  return end > start && (text[end - 1] == '\r' || (end < Length() && text[end - 1] == ' ')) ? end - 1 : end;
}

size_t TextBody::LineOf(int32_t offset) const { return LineIndex(Lines(), offset); }

// Takes lines first up to but not including last, counted from 0 and pinned to the lines there
// are.
int32_t TextBody::Height(size_t first, size_t last) const {
  size_t n = LineCount();
  first = std::min(first, n);
  last = std::min(last, n);
  if (last <= first) return 0;
  const TextLine& end = Line(last - 1);
  return end.top + end.height - Line(first).top;
}

// Gives the left edge and, for justified lines, the pixels to add to each space. Slack 10 over 3
// spaces adds 3 to each, and the odd pixel stays at the right. The spaces at a wrap are left out
// of the count, as they are not in the line's width either.
int32_t TextBody::LineLeft(size_t i, int32_t* spaceExtra) const {
  const TextLine& line = Line(i);
  int32_t slack = std::max(0, dest.right - dest.left - line.width);
  *spaceExtra = 0;
  switch (just) {
    case teFlushRight: return dest.left + slack;
    case teCenter: return dest.left + slack / 2;
    case kJustified: break;
    default: return dest.left;
  }
  int32_t end = LineEnd(i);
  const uint8_t* text = Chars();
  if (end == Length() || text[end - 1] == '\r') return dest.left;  // a paragraph's last line
  while (end > line.start && text[end - 1] == ' ') --end;
  int32_t spaces = int32_t(std::count(text + line.start, text + end, uint8_t(' ')));
  if (spaces > 0) *spaceExtra = slack / spaces;
  return dest.left;
}

int32_t TextBody::XInLine(size_t line, int32_t offset) const {
  int32_t extra, left = LineLeft(line, &extra), x = 0;
  int32_t start = Line(line).start;
  CharWalker walker(*this, start);
  for (int32_t i = start; i < offset; ++i) x += walker.Advance(i, x, extra);
  return left + x;
}

// Must use the same spaceExtra as XInLine, or clicks and caret would disagree. A hit in the left
// half of a character goes before it, with the odd pixel counted to the left: of an advance of 7,
// pixels 0 to 3 go before and 4 to 6 after.
int32_t TextBody::OffsetInLine(size_t line, int32_t h) const {
  int32_t start = Line(line).start, end = LineLastCaret(line);
  int32_t extra, x = 0, target = h - LineLeft(line, &extra);
  CharWalker walker(*this, start);
  for (int32_t i = start; i < end; ++i) {
    int32_t advance = walker.Advance(i, x, extra);
    if (target < x + advance / 2 + advance % 2) return i;
    x += advance;
  }
  return end;
}

// A point above the text gives the first line and one below it the last.
size_t TextBody::LineAt(int32_t v) const {
  const std::vector<TextLine>& lines = Lines();
  auto it = std::upper_bound(lines.begin(), lines.end(), v - dest.top,
                             [](int32_t y, const TextLine& l) { return y < l.top; });
  return it == lines.begin() ? 0 : size_t(it - lines.begin() - 1);
}

int32_t TextBody::OffsetAt(LongPt pt) const { return OffsetInLine(LineAt(pt.v), pt.h); }
