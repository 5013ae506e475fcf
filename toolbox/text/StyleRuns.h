// Style runs: which style each character of a text has. Runs are kept in
// offset order, the first at 0, none empty, and no two neighbours alike. An
// empty text keeps one run: the style the next character will get.
#pragma once

#include <vector>

#include "toolbox/text/TextStyle.h"

struct StyleRun {
  int32_t start;
  TextStyle style;
};
typedef std::vector<StyleRun> StyleRunList;

class StyleRuns {
 public:
  void Reset(const TextStyle& style);  // no text, one run
  void Fill(const TextStyle& style);   // every character this style
  int32_t Length() const { return length_; }
  const StyleRunList& Runs() const { return runs_; }
  // The run holding the character at offset (the last run at the end).
  size_t RunIndex(int32_t offset) const;
  const TextStyle& StyleAt(int32_t offset) const { return runs_[RunIndex(offset)].style; }
  // The end of run i.
  int32_t RunEnd(size_t i) const { return i + 1 < runs_.size() ? runs_[i + 1].start : length_; }

  // Inserts `length` characters at offset with the runs given (starts
  // relative to offset; the first must start at 0).
  void Insert(int32_t offset, int32_t length, const StyleRunList& runs);
  void Delete(int32_t offset, int32_t length);
  // Applies a style mode to the characters from `from` to `to`.
  void Apply(int32_t from, int32_t to, int16_t mode, const TextStyle& change);
  // The runs of a range, starts relative to `from`; one run for an empty
  // range (the style at `from`).
  StyleRunList Slice(int32_t from, int32_t to) const;
  // Clears the bits of *mode (font, face, size, colour) whose attribute
  // differs within the range and fills *style from its first character; the
  // face reported is the bits every character has. True when all asked
  // attributes are continuous.
  bool Continuous(int32_t from, int32_t to, int16_t* mode, TextStyle* style) const;

 private:
  size_t Split(int32_t offset);  // makes a run start at offset; its index
  void Normalize();

  StyleRunList runs_{StyleRun{0, TextStyle{}}};
  int32_t length_ = 0;
};
