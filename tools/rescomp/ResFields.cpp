/*
 * Walks a definition's parsed values with a cursor, checking each value before handing it out, and
 * appends fields in big-endian form. A nested list gets a reader of its own with its own cursor,
 * while all readers of a definition share one error string, so the first fault at any depth is the
 * one reported. Readers point into the definition's values without copying them, so the definition
 * must outlive them. Callers read fields in their written order and finish each reader with End to
 * reject leftovers.
 */
#include "tools/rescomp/ResFields.h"

#include "toolbox/memory/Endian.h"

FieldReader::FieldReader(const ResDefinition& def, std::span<const ResValue> values, int line,
                         std::string* error)
    : def_(def), values_(values), line_(line), error_(error) {}

bool FieldReader::Fail(const ResValue* at, const std::string& message) {
  // A caller may fail again after a nested read has failed; keeping the first text preserves the
  // more exact message. The string must therefore be empty before reading starts.
  if (error_->empty()) {
    // A missing value has no line of its own, so the last value's line stands in once all are
    // read. An empty list falls back to line_, where the list itself is.
    int line = at ? at->line : AtEnd() && !values_.empty() ? values_.back().line : line_;
    *error_ = def_.file + ":" + std::to_string(line) + ": " + message;
  }
  return false;
}

const ResValue* FieldReader::Take(ResValue::Kind kind, const char* what, const char* form) {
  const ResValue* v = Peek();
  if (!v || v->kind != kind) {
    Fail(v, std::string("expected ") + what + " (" + form + ")");
    return nullptr;
  }
  // The cursor moves only when the kind matches, but it has moved before Number or Text checks the
  // range or length.
  ++next_;
  return v;
}

bool FieldReader::Number(const char* what, int64_t min, int64_t max, int64_t* out) {
  const ResValue* v = Take(ResValue::kNumber, what, "a number");
  if (!v) return false;
  if (v->number < min || v->number > max)
    return Fail(v, std::string(what) + " must be from " + std::to_string(min) + " to " + std::to_string(max));
  *out = v->number;
  return true;
}

bool FieldReader::Text(const char* what, size_t maxLength, std::string* out) {
  const ResValue* v = Take(ResValue::kString, what, "a string");
  if (!v) return false;
  if (v->text.size() > maxLength)
    return Fail(v, std::string(what) + " holds at most " + std::to_string(maxLength) +
                       (maxLength == 1 ? " character" : " characters"));
  *out = v->text;
  return true;
}

bool FieldReader::Rectangle(const char* what, Rect* out) {
  const ResValue* v = Take(ResValue::kList, what, "{top, left, bottom, right}");
  if (!v) return false;
  // The four sides are read by a separate reader, so a short or overlong list is a fault within
  // the rectangle and cannot consume the fields after it.
  FieldReader sides(def_, v->items, v->line, error_);
  int64_t s[4];
  for (int64_t& side : s)
    if (!sides.Number("a side of a rectangle", INT16_MIN, INT16_MAX, &side)) return false;
  if (!sides.End()) return false;
  // Equal sides pass, so {5, 5, 5, 5} is a valid empty rectangle. The sides are already within 16
  // bits, so the casts below lose nothing.
  if (s[2] < s[0] || s[3] < s[1]) return Fail(v, std::string(what) + " must have bottom >= top and right >= left");
  *out = Rect{int16_t(s[0]), int16_t(s[1]), int16_t(s[2]), int16_t(s[3])};
  return true;
}

bool FieldReader::Named(const char* what, std::span<const NamedValue> names, int64_t min, int64_t max,
                        int64_t* out) {
  // Peeking first leaves the value for whichever reader takes it; anything but a number goes to
  // Word, whose message then offers both forms.
  const ResValue* v = Peek();
  if (v && v->kind == ResValue::kNumber) return Number(what, min, max, out);
  return Word(what, names, " or a number", out);
}

bool FieldReader::Named(const char* what, std::span<const NamedValue> names, int64_t* out) {
  return Word(what, names, "", out);
}

bool FieldReader::Word(const char* what, std::span<const NamedValue> names, const char* orElse, int64_t* out) {
  const ResValue* v = Peek();
  // Built before the checks because both fault messages list the accepted names.
  std::string known;
  for (const NamedValue& n : names) known += std::string(known.empty() ? "" : ", ") + n.name;
  if (!v || v->kind != ResValue::kWord) return Fail(v, std::string("expected ") + what + " (" + known + orElse + ")");
  for (const NamedValue& n : names)
    if (v->text == n.name) {
      ++next_;
      *out = n.value;
      return true;
    }
  return Fail(v, std::string(what) + " cannot be '" + v->text + "' (known: " + known + ")");
}

bool FieldReader::Choice(const char* yes, const char* no, bool* out) {
  const ResValue* v = Peek();
  if (v && v->kind == ResValue::kWord && (v->text == yes || v->text == no)) {
    ++next_;
    *out = v->text == yes;
    return true;
  }
  return Fail(v, std::string("expected ") + yes + " or " + no);
}

bool FieldReader::Optional(const char* word) {
  const ResValue* v = Peek();
  // A different value is no fault here: nothing is recorded and the cursor stays, so the caller
  // can try another field.
  if (!v || v->kind != ResValue::kWord || v->text != word) return false;
  ++next_;
  return true;
}

std::optional<FieldReader> FieldReader::List(const char* what) {
  const ResValue* v = Take(ResValue::kList, what, "a { list }");
  if (!v) return std::nullopt;
  // This reader is already past the list. The caller must call End on the returned one, or extra
  // values inside the list go unnoticed.
  return FieldReader(def_, v->items, v->line, error_);
}

FieldReader FieldReader::ListOrValue() {
  // There is no end check before this index, so the caller must test AtEnd first.
  const ResValue& v = values_[next_++];
  if (v.kind == ResValue::kList) return FieldReader(def_, v.items, v.line, error_);
  // A lone value is viewed in place as a list of one, so "-" reads just like { "-" }.
  return FieldReader(def_, std::span(&v, 1), v.line, error_);
}

bool FieldReader::End() { return AtEnd() || Fail(Peek(), "unexpected value after the last field"); }

void AppendRect(std::vector<uint8_t>& out, const Rect& r) {
  // The cast keeps the bit pattern, so a side of -1 is stored as FF FF.
  for (int16_t side : {r.top, r.left, r.bottom, r.right}) AppendBE16(out, uint16_t(side));
}

void AppendPascal(std::vector<uint8_t>& out, const std::string& text) {
  // One byte holds the length, so callers cap the text at 255 when reading it; 256 would be stored
  // as 0.
  out.push_back(uint8_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}
