// 'STR#', 'STR ' and raw bytes.
//
//   resource 'STR#' 128 { "first" "second" }   uint16 count, then each string
//                                               with its length byte
//   resource 'STR ' 1000 { "text" }             the string with its length byte
//   resource 'PREF' 128 { hex "0001 00FF" }     the bytes, two hex digits each;
//                                               spaces apart, any number of strings
#include <cctype>

#include "toolbox/memory/Endian.h"
#include "tools/rescomp/ResEncoders.h"
#include "tools/rescomp/ResFields.h"

bool EncodeStringList(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  data->assign(2, 0);
  int count = 0;
  for (; !body.AtEnd(); ++count) {
    std::string text;
    if (count == 32767) return body.Fail(body.Peek(), "a string list holds at most 32767 strings");
    if (!body.Text("a string of the list", 255, &text)) return false;
    AppendPascal(*data, text);
  }
  PutBE16(data->data(), uint16_t(count));
  return true;
}

bool EncodeString(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  std::string text;
  if (!body.Text("the string", 255, &text) || !body.End()) return false;
  AppendPascal(*data, text);
  return true;
}

bool EncodeHex(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  FieldReader body(def, error);
  if (!body.Optional("hex")) return body.Fail(body.Peek(), "expected hex \"...\": a type without an encoder of its own takes its bytes in hex");
  do {
    const ResValue* at = body.Peek();
    std::string digits;
    if (!body.Text("the bytes in hex", SIZE_MAX, &digits)) return false;
    for (size_t i = 0; i < digits.size();) {
      if (digits[i] == ' ') {
        ++i;
      } else if (i + 1 < digits.size() && std::isxdigit(uint8_t(digits[i])) && std::isxdigit(uint8_t(digits[i + 1]))) {
        data->push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
        i += 2;
      } else {
        return body.Fail(at, "the bytes in hex are pairs of hex digits, apart by spaces");
      }
    }
  } while (!body.AtEnd());
  return true;
}
