// Reading a definition's values field by field, for the type encoders, and
// appending the stored forms of those fields.
//
// Every read checks the value's kind and range and, on a fault, returns
// false with "file:line: message" in the error (the first fault's).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolbox/quickdraw/QuickDrawTypes.h"
#include "tools/rescomp/ResSource.h"

struct NamedValue {
  const char* name;
  int64_t value;
};

class FieldReader {
 public:
  // Reads `values`; `line` is where they are (for a missing value).
  FieldReader(const ResDefinition& def, std::span<const ResValue> values, int line, std::string* error);
  // The definition's body.
  FieldReader(const ResDefinition& def, std::string* error) : FieldReader(def, def.body, def.line, error) {}

  bool AtEnd() const { return next_ == values_.size(); }
  // The next value, or null at the end.
  const ResValue* Peek() const { return AtEnd() ? nullptr : &values_[next_]; }

  // A number from min to max.
  bool Number(const char* what, int64_t min, int64_t max, int64_t* out);
  // A string of at most maxLength bytes.
  bool Text(const char* what, size_t maxLength, std::string* out);
  // {top, left, bottom, right}, not inverted.
  bool Rectangle(const char* what, Rect* out);
  // A word of `names`.
  bool Named(const char* what, std::span<const NamedValue> names, int64_t* out);
  // A word of `names` or a number from min to max.
  bool Named(const char* what, std::span<const NamedValue> names, int64_t min, int64_t max, int64_t* out);
  // `yes` or `no`.
  bool Choice(const char* yes, const char* no, bool* out);
  // True, and moves past it, when the next value is `word`.
  bool Optional(const char* word);
  // A reader of the next value, a { list }; none after a fault.
  std::optional<FieldReader> List(const char* what);
  // A reader of the next value's items when it is a { list }, else of the
  // value alone. Not at the end.
  FieldReader ListOrValue();
  // False unless every value was read.
  bool End();

  // Records a fault at `at` (or at the missing value's place) and returns false.
  bool Fail(const ResValue* at, const std::string& message);

 private:
  // The next value when it is of `kind`, else null after a fault.
  const ResValue* Take(ResValue::Kind kind, const char* what, const char* form);
  bool Word(const char* what, std::span<const NamedValue> names, const char* orElse, int64_t* out);

  const ResDefinition& def_;
  std::span<const ResValue> values_;
  int line_;
  std::string* error_;
  size_t next_ = 0;
};

// Stored forms, big-endian.
void AppendRect(std::vector<uint8_t>& out, const Rect& r);
// A length byte and the text (at most 255 bytes).
void AppendPascal(std::vector<uint8_t>& out, const std::string& text);
