// What TextEdit keeps behind a record: the layout core and the line starts
// it shows in the record.
#pragma once

#include <vector>

#include "toolbox/text/TextBody.h"
#include "toolbox/text/TextEdit.h"

class TextEditRecord {
 public:
  TERec rec{};
  TEPtr master = &rec;
  TextBody body;
  bool styled = false;
  std::vector<int16_t> starts;

  // Takes what the caller may have changed in the record.
  TextBody& In();
  // Shows the selection, length and lines in the record.
  void Out();
  // Whether a text that replaces the selection with `length` characters
  // stays within 32000.
  bool Fits(int32_t length) const;
  // Replaces the selection and puts the caret after what went in.
  void ReplaceSelection(const void* text, int32_t length, const StyleRunList* runs);
};

inline TextEditRecord& RecordOf(TEHandle te) { return *(**te).record; }
