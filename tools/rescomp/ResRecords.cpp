// 'PREF': a fixed-size record given field by field at byte offsets; bytes
// no field names are 0. Integers are stored big-endian.
//
//   resource 'PREF' 128 {
//     size 1392                       # the record's length in bytes
//     short 0 2                       # a 16-bit field at offset 0
//     long 240 0                      # a 32-bit field
//     rect 12 {60, 60, 474, 750}      # top, left, bottom, right
//     rgb 444 {0xF0F0, 0xD9D9, 0xB5B5}
//     pstring 560 32 "Name"           # length-prefixed, in 32 bytes
//     cstring 752 96 "map"            # zero-terminated, in 96 bytes
//   }
#include <cstring>
#include <optional>

#include "toolbox/memory/Endian.h"
#include "tools/rescomp/ResEncoders.h"
#include "tools/rescomp/ResFields.h"

namespace {

// These values travel through NamedValue and Named as int64_t, hence the underlying type.
enum FieldKind : int64_t { kShort, kLong, kRect, kRGB, kPString, kCString };
constexpr NamedValue kFieldKinds[] = {{"short", kShort}, {"long", kLong},       {"rect", kRect},
                                      {"rgb", kRGB},     {"pstring", kPString}, {"cstring", kCString}};

// Encodes one field's value into a scratch buffer, so the caller knows its length before touching
// the record.
bool Field(FieldReader& f, int64_t kind, std::vector<uint8_t>* bytes) {
  int64_t v = 0;
  switch (kind) {
    case kShort:
      // The range joins signed and unsigned 16-bit values: -1 and 65535 both store FF FF.
      if (!f.Number("the value", INT16_MIN, UINT16_MAX, &v)) return false;
      AppendBE16(*bytes, uint16_t(v));
      return true;
    case kLong:
      if (!f.Number("the value", INT32_MIN, UINT32_MAX, &v)) return false;
      AppendBE32(*bytes, uint32_t(v));
      return true;
    case kRect: {
      Rect r;
      if (!f.Rectangle("the rectangle", &r)) return false;
      AppendRect(*bytes, r);
      return true;
    }
    case kRGB: {
      std::optional<FieldReader> rgb = f.List("the colour");
      if (!rgb) return false;
      for (const char* what : {"red", "green", "blue"}) {
        if (!rgb->Number(what, 0, UINT16_MAX, &v)) return false;
        AppendBE16(*bytes, uint16_t(v));
      }
      // Rejects a fourth component; bytes already appended do not matter, since the caller drops
      // the buffer on failure.
      return rgb->End();
    }
    default: {
      int64_t capacity = 0;
      std::string text;
      // One byte of the size is kept for the length byte or the closing zero. At the limit of 256
      // the text can have 255 bytes, the most a length byte can count.
      if (!f.Number("the field's size", 1, 256, &capacity) || !f.Text("the text", size_t(capacity - 1), &text))
        return false;
      if (kind == kPString) bytes->push_back(uint8_t(text.size()));
      bytes->insert(bytes->end(), text.begin(), text.end());
      // Zero padding fills the field and also ends a cstring. For pstring 32 "Name", that is the
      // byte 4, four letters and 27 zeros.
      bytes->resize(size_t(capacity), 0);
      return true;
    }
  }
}

}  // namespace

bool EncodeFieldRecord(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  int64_t size = 0;
  if (!body.Optional("size")) return body.Fail(body.Peek(), "expected size N: the record's length");
  if (!body.Number("the record's length", 1, 0x10000, &size)) return false;
  data->assign(size_t(size), 0);
  // One flag per byte, so fields may come in any order and leave gaps, yet no byte is written
  // twice.
  std::vector<bool> written(size_t(size), false);
  while (!body.AtEnd()) {
    // Kept so that the faults below point at the field's first word, after the cursor has moved
    // on.
    const ResValue* at = body.Peek();
    int64_t kind = 0, offset = 0;
    std::vector<uint8_t> bytes;
    if (!body.Named("the field's kind", kFieldKinds, &kind) || !body.Number("the offset", 0, size - 1, &offset) ||
        !Field(body, kind, &bytes))
      return false;
    // This must come before the loop, which indexes written unchecked. In a record of 1392 bytes a
    // long fits at 1388 but not at 1390, where it would end at 1394.
    if (size_t(offset) + bytes.size() > size_t(size)) return body.Fail(at, "the field runs past the record's end");
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (written[size_t(offset) + i]) return body.Fail(at, "the field overlaps another");
      written[size_t(offset) + i] = true;
    }
    std::memcpy(data->data() + offset, bytes.data(), bytes.size());
  }
  return true;
}
