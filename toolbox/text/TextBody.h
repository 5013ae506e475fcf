// The layout core that both text engines share: the characters (Mac Roman,
// CR line ends) in a handle, their style runs, word-wrapped lines of varying
// height, tab stops, alignment, the selection, and drawing into any port at
// any coordinate.
//
// Lines: every character belongs to one line; a text that is empty or ends
// with a return has one more, empty, line at its end, where the caret after
// that return stands. Each engine counts lines by its own convention on top.
//
// Layout is incremental: a change re-lays out lines from the line before the
// first one it touched, until a new line starts where an old one did, past
// the change; the lines after it are kept, moved by the change in length.
#pragma once

#include <vector>

#include "toolbox/text/StyleRuns.h"

struct TextLine {
  int32_t start;
  int32_t top;     // from the destination rectangle's top
  int16_t height;  // ascent + descent + leading
  int16_t ascent;
  int16_t width;   // of what shows: without trailing spaces and return
};

class TextBody {
 public:
  TextBody();
  ~TextBody();
  TextBody(const TextBody&) = delete;
  TextBody& operator=(const TextBody&) = delete;

  // False when the text's handle cannot be had.
  bool Init(GrafPtr port, const LongRect& dest, const LongRect& view, const TextStyle& style);

  // ---- Text and styles ----
  Handle TextHandle() const { return text_; }
  int32_t Length() const { return runs_.Length(); }
  const uint8_t* Chars() const { return reinterpret_cast<const uint8_t*>(*text_); }
  const StyleRuns& Runs() const { return runs_; }
  bool EndsWithReturn() const { return Length() > 0 && Chars()[Length() - 1] == '\r'; }
  // Replaces the characters from..to with len characters, styled by runs
  // (starts relative to the insertion, the first at 0) or, when runs is
  // null, by the typing style; re-lays out and redraws what changed. The
  // selection is left to the caller. memFullErr leaves all as it was.
  OSErr Replace(int32_t from, int32_t to, const void* chars, int32_t len, const StyleRunList* runs);
  void ApplyStyle(int32_t from, int32_t to, int16_t mode, const TextStyle& change);
  // The style a character typed now gets: the one set for the caret, else
  // that of the selection's first character or of the character before the
  // caret.
  TextStyle TypingStyle() const;
  // Changes the typing style (for an empty selection); forgotten when the
  // selection moves.
  void SetTypingStyle(int16_t mode, const TextStyle& change);

  // ---- Layout ----
  LongRect dest{};
  LongRect view{};
  int16_t just = 0;           // teFlushDefault, teFlushLeft, teFlushRight, teCenter, or 2 justified
  int16_t fixedHeight = 0;    // above 0: every line is this high ...
  int16_t fixedAscent = 0;    // ... with this ascent
  std::vector<int16_t> tabs;  // stops from the destination's left, ascending
  // While set, changes are not laid out until the next LayOutAll or query.
  bool inhibitLayout = false;
  void LayOutAll();
  // Gives the whole text one style (laid out at the next query).
  void SetUniformStyle(const TextStyle& style);
  // Fixes every line's height and ascent (0: each line its own).
  void SetFixedMetrics(int16_t height, int16_t ascent);

  // ---- Lines and points (port coordinates) ----
  size_t LineCount() const { return Lines().size(); }
  const TextLine& Line(size_t i) const { return Lines()[i]; }
  int32_t LineEnd(size_t i) const;
  // The last caret position that shows on line i.
  int32_t LineLastCaret(size_t i) const;
  size_t LineOf(int32_t offset) const;
  int32_t LineTop(size_t i) const { return dest.top + Line(i).top; }
  // The line at a vertical position (the first above all, the last below).
  size_t LineAt(int32_t v) const;
  // Sum of the heights of lines first..last-1, pinned to the lines there are.
  int32_t Height(size_t first, size_t last) const;
  // The horizontal position of the caret before offset, in its line or in
  // a given one (an offset at a wrapped line's end ends that line).
  int32_t XOf(int32_t offset) const { return XInLine(LineOf(offset), offset); }
  int32_t XInLine(size_t line, int32_t offset) const;
  // The offset nearest to a point.
  int32_t OffsetAt(LongPt pt) const;
  // The offset in a line nearest to a horizontal position.
  int32_t OffsetInLine(size_t line, int32_t h) const;

  // ---- Selection and drawing ----
  GrafPtr port = nullptr;
  int32_t selStart = 0;
  int32_t selEnd = 0;
  int32_t anchor = 0;  // the end of the selection that stays when it is extended
  bool active = false;
  bool caretOn = false;
  bool outlineHilite = false;  // frame an inactive selection
  bool drawOffscreen = false;  // draw each line off-screen, then copy it
  bool inhibitDraw = false;
  int32_t dropCaret = -1;  // where a dragged selection would land; -1: none
  uint32_t caretTick = 0;
  // Selects; the anchor becomes `start`. Redraws the lines that change.
  void Select(int32_t start, int32_t end);
  void SetActive(bool on);
  // Shows where a dragged selection would land (-1: nowhere).
  void ShowDropCaret(int32_t offset);
  // Blinks the caret every caret time.
  void Idle();
  // Draws the lines that meet the area (null: the whole view), within the
  // view rectangle.
  void Draw(RgnHandle area);
  // Redraws lines first..last; with toBottom also everything below them.
  void Redraw(size_t first, size_t last, bool toBottom);

 private:
  const std::vector<TextLine>& Lines() const;
  TextLine LayOutLine(int32_t start, int32_t* end) const;
  void AddLastLine();
  void SetTops(size_t from);
  void Relayout(int32_t from, int32_t oldEnd, int32_t newEnd);
  int32_t LineLeft(size_t i, int32_t* spaceExtra) const;
  void DrawLine(size_t i, const Rect& band);
  void DrawSelection(size_t i, const Rect& band);
  void DrawRange(size_t first, int32_t top, int32_t bottom, RgnHandle area);

  Handle text_ = nullptr;
  StyleRuns runs_;
  mutable std::vector<TextLine> lines_;
  mutable bool stale_ = false;
  bool hasTypingStyle_ = false;
  TextStyle typingStyle_;
};

// The advance of a character at x (tabs go to the next stop).
int32_t TabStopAfter(const std::vector<int16_t>& tabs, int32_t x);
