/*
 * Keeps the styles of a text as a sorted list of runs and edits them by range. An edit splits runs
 * at the ends of its range, works on whole runs, then calls Normalize to drop empty runs and merge
 * equal neighbours. A run stores only its start; its end is the next run's start or length_, so
 * length_ must be right before Normalize runs.
 */
#include "toolbox/text/StyleRuns.h"

#include <algorithm>

// Without doToggle, face bits are added and a change to normal clears them all. With it, clearFace
// decides between removing and adding; the caller passes it in because one run cannot tell what
// the whole range has. addSize wins over doSize and pins the sum: 9 with a change of -12 gives 1.
TextStyle ApplyStyleMode(const TextStyle& base, int16_t mode, const TextStyle& change, bool clearFace) {
  TextStyle s = base;
  if (mode & doFont) s.tsFont = change.tsFont;
  if (mode & doFace) {
    if (mode & doToggle)
      s.tsFace = clearFace ? Style(s.tsFace & ~change.tsFace) : Style(s.tsFace | change.tsFace);
    else
      s.tsFace = change.tsFace == normal ? Style(normal) : Style(s.tsFace | change.tsFace);
  }
  if (mode & addSize)
    s.tsSize = int16_t(std::clamp(s.tsSize + change.tsSize, 1, 255));
  else if (mode & doSize)
    s.tsSize = change.tsSize;
  if (mode & doColor) s.tsColor = change.tsColor;
  return s;
}

void StyleRuns::Reset(const TextStyle& style) {
  runs_.assign(1, StyleRun{0, style});
  length_ = 0;
}

// Unlike Reset, this leaves length_ alone.
void StyleRuns::Fill(const TextStyle& style) { runs_.assign(1, StyleRun{0, style}); }

size_t StyleRuns::RunIndex(int32_t offset) const {
  // Finds the first run starting after offset and steps back one: with starts 0, 5, 9, offset 5
  // gives run 1.
  auto it = std::upper_bound(runs_.begin(), runs_.end(), offset,
                             [](int32_t off, const StyleRun& r) { return off < r.start; });
  return it == runs_.begin() ? 0 : size_t(it - runs_.begin() - 1);
}

size_t StyleRuns::Split(int32_t offset) {
  // At or past the end there is nothing to split; the size returned serves as an end index for the
  // callers' loops.
  if (offset >= length_) return runs_.size();
  size_t i = RunIndex(offset);
  if (runs_[i].start == offset) return i;
  runs_.insert(runs_.begin() + ptrdiff_t(i) + 1, StyleRun{offset, runs_[i].style});
  return i + 1;
}

void StyleRuns::Normalize() {
  StyleRunList out;
  out.reserve(runs_.size());
  for (size_t i = 0; i < runs_.size(); ++i) {
    // In an empty text every run looks empty, so the test is skipped there to keep the style for
    // the next character.
    if (RunEnd(i) <= runs_[i].start && length_ > 0) continue;  // empty
    if (!out.empty() && out.back().style == runs_[i].style) continue;
    out.push_back(runs_[i]);
  }
  if (out.empty()) out.push_back(runs_.front());
  out.front().start = 0;
  runs_.swap(out);
}

void StyleRuns::Insert(int32_t offset, int32_t length, const StyleRunList& runs) {
  if (length <= 0 || runs.empty()) return;
  size_t at = length_ == 0 ? 0 : Split(offset);
  // An empty text's single run only holds a style for typing, so the inserted runs replace it.
  if (length_ == 0) runs_.clear();
  // Inserting 3 characters at 4 into one run of 10 splits it at 0 and 4, moves the second to 7 and
  // puts the new run at 4.
  for (size_t i = at; i < runs_.size(); ++i) runs_[i].start += length;
  StyleRunList moved;
  moved.reserve(runs.size());
  for (const StyleRun& r : runs) moved.push_back(StyleRun{r.start + offset, r.style});
  runs_.insert(runs_.begin() + ptrdiff_t(at), moved.begin(), moved.end());
  length_ += length;
  Normalize();
}

void StyleRuns::Delete(int32_t offset, int32_t length) {
  if (length <= 0) return;
  // Read before the erase, so that deleting the whole text still leaves a style for the next
  // character.
  TextStyle kept = StyleAt(offset);
  // The lower split comes first: the second one inserts only after index a, which therefore stays
  // valid.
  size_t a = Split(offset), b = Split(offset + length);
  runs_.erase(runs_.begin() + ptrdiff_t(a), runs_.begin() + ptrdiff_t(b));
  for (size_t i = a; i < runs_.size(); ++i) runs_[i].start -= length;
  length_ -= length;
  if (runs_.empty()) runs_.push_back(StyleRun{0, kept});
  Normalize();
}

void StyleRuns::Apply(int32_t from, int32_t to, int16_t mode, const TextStyle& change) {
  if (from >= to) return;
  int16_t faceMode = doFace;
  TextStyle common;
  Continuous(from, to, &faceMode, &common);
  // A toggle removes the bits only when every character in the range has all of them; a partly
  // bold range becomes wholly bold first.
  bool clearFace = change.tsFace != normal && (common.tsFace & change.tsFace) == change.tsFace;
  size_t a = Split(from), b = Split(to);
  for (size_t i = a; i < b; ++i) runs_[i].style = ApplyStyleMode(runs_[i].style, mode, change, clearFace);
  Normalize();
}

StyleRunList StyleRuns::Slice(int32_t from, int32_t to) const {
  StyleRunList out;
  // The out.empty() test lets an empty range still yield one run. With starts 0, 5, 9, the slice 3
  // to 7 gives starts 0 and 2.
  for (size_t i = RunIndex(from); i < runs_.size() && (runs_[i].start < to || out.empty()); ++i)
    out.push_back(StyleRun{std::max(runs_[i].start, from) - from, runs_[i].style});
  return out;
}

bool StyleRuns::Continuous(int32_t from, int32_t to, int16_t* mode, TextStyle* style) const {
  int16_t asked = int16_t(*mode & doAll);
  size_t first = RunIndex(from);
  *style = runs_[first].style;
  int16_t kept = asked;
  for (size_t i = first + 1; i < runs_.size() && runs_[i].start < to; ++i) {
    const TextStyle& s = runs_[i].style;
    if (s.tsFont != style->tsFont) kept &= ~doFont;
    if (s.tsFace != style->tsFace) kept &= ~doFace;
    if (s.tsSize != style->tsSize) kept &= ~doSize;
    if (!(s.tsColor == style->tsColor)) kept &= ~doColor;
    // The face narrows to the common bits as the loop goes. A later run may equal the narrowed
    // value, but doFace was already cleared by the run that narrowed it.
    style->tsFace &= s.tsFace;
  }
  *mode = kept;
  return kept == asked;
}
