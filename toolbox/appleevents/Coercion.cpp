/*
 * Converts a descriptor's bytes from one type to another. CoerceBytes tries its cases in a fixed
 * order and the first match decides: plain copy, wrapping into a list or launch parameters,
 * four-character codes, files, text. What is left goes through a double, which ReadNumber fills
 * and WriteNumber turns into the wanted type. No state is kept between calls.
 */
#include "toolbox/appleevents/Coercion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolbox/appleevents/DescData.h"
#include "toolbox/files/Files.h"
#include "toolbox/processes/Processes.h"
#include "toolbox/text/TextEncoding.h"

namespace {

// The raw memory image of a value, in the machine's own byte order. T must be a type that can be
// copied with memcpy.
template <typename T>
std::vector<uint8_t> Bytes(const T& value) {
  std::vector<uint8_t> out(sizeof value);
  std::memcpy(out.data(), &value, sizeof value);
  return out;
}

template <typename T>
bool Value(const std::vector<uint8_t>& data, T* value) {
  // The size must match exactly, so a 4-byte value offered as 'shor' fails instead of being cut.
  if (data.size() != sizeof *value) return false;
  std::memcpy(value, data.data(), sizeof *value);
  return true;
}

bool IsText(DescType type) { return type == typeChar || type == typeUTF8Text; }

// Decimal text, blanks around it allowed; nothing else may follow.
bool ParseNumber(const std::vector<uint8_t>& data, double* value) {
  std::string text(data.begin(), data.end());
  // strtod stops at a zero byte, so text after one would go unnoticed if it were let through.
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  while (*end == ' ') ++end;
  return end != text.c_str() && *end == 0 && std::isfinite(*value);
}

// A double holds every 16-bit and 32-bit integer exactly, so these lose nothing on the way. 'true'
// and 'fals' carry their value in the type, and their data is ignored.
bool ReadNumber(DescType from, const std::vector<uint8_t>& data, double* value) {
  int16_t s;
  int32_t l;
  uint32_t m;
  uint8_t b;
  switch (from) {
    case typeSInt16: return Value(data, &s) && (*value = s, true);
    case typeSInt32: return Value(data, &l) && (*value = l, true);
    case typeUInt32: return Value(data, &m) && (*value = m, true);
    case typeIEEE64BitFloatingPoint: return Value(data, value);
    case typeBoolean: return Value(data, &b) && (*value = b != 0, true);
    case typeTrue: *value = 1; return true;
    case typeFalse: *value = 0; return true;
    case typeChar:
    case typeUTF8Text: return ParseNumber(data, value);
    default: return false;
  }
}

bool WriteNumber(double value, DescType to, std::vector<uint8_t>* out) {
  // False for NaN, which equals nothing, so NaN fails every integer case. An infinity counts as
  // whole but fails the range tests.
  const bool whole = value == std::floor(value);
  switch (to) {
    case typeSInt16:
      // The range is tested before the cast, since casting a double that does not fit is
      // undefined. 70000 and 2.5 both fail here.
      if (!whole || value < INT16_MIN || value > INT16_MAX) return false;
      *out = Bytes(int16_t(value));
      return true;
    case typeSInt32:
      if (!whole || value < INT32_MIN || value > INT32_MAX) return false;
      *out = Bytes(int32_t(value));
      return true;
    case typeUInt32:
      if (!whole || value < 0 || value > UINT32_MAX) return false;
      *out = Bytes(uint32_t(value));
      return true;
    case typeIEEE64BitFloatingPoint: *out = Bytes(value); return true;
    case typeBoolean:
      if (value != 0 && value != 1) return false;
      *out = Bytes(uint8_t(value));
      return true;
    case typeChar:
    case typeUTF8Text: {
      char text[32];
      // 17 significant digits are enough to read the same double back: 3 gives "3", 0.1 gives
      // "0.10000000000000001". The longest result, sign and exponent included, fits in 32 bytes.
      const int n = std::snprintf(text, sizeof text, "%.17g", value);
      out->assign(text, text + n);
      return true;
    }
    default: return false;
  }
}

bool IsFourChar(DescType type) { return type == typeEnumerated || type == typeType || type == typeKeyword; }
bool IsFile(DescType type) { return type == typeFSS || type == typeFSRef; }

// Expects two different text types, as CoerceBytes has already copied equal ones. UTF-8 with no
// Mac Roman form fails.
OSErr CoerceText(DescType from, const std::vector<uint8_t>& data, std::vector<uint8_t>* out) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  std::string converted;
  if (from == typeChar) converted = MacRomanToUTF8(text);
  else if (!UTF8ToMacRoman(text, &converted)) return errAECoercionFail;
  out->assign(converted.begin(), converted.end());
  return noErr;
}

// The file of an FSSpec or FSRef (same fields), or of a POSIX path.
OSErr FileSpec(DescType from, const std::vector<uint8_t>& data, FSSpec* spec) {
  if (IsFile(from)) {
    if (data.size() != sizeof(FSSpec)) return errAECoercionFail;
    std::memcpy(spec, data.data(), sizeof *spec);
    // name[0] is the length byte of the name, so it must leave room for itself within the field.
    return spec->name[0] < sizeof spec->name ? OSErr(noErr) : OSErr(errAECoercionFail);
  }
  const std::string path(data.begin(), data.end());
  // Relative paths are refused, and so is a zero byte, at which c_str() would end the path early.
  if (path.empty() || path.find('\0') != std::string::npos || path[0] != '/') return errAECoercionFail;
  *spec = FSSpec{};
  return FSPathMakeFSSpec(path.c_str(), spec) ? OSErr(errAECoercionFail) : OSErr(noErr);
}

OSErr CoerceFile(DescType from, const std::vector<uint8_t>& data, DescType to, std::vector<uint8_t>* out) {
  FSSpec spec;
  if (OSErr err = FileSpec(from, data, &spec)) return err;
  if (IsFile(to)) {
    *out = Bytes(spec);
    return noErr;
  }
  FSRef ref;
  uint8_t path[4096];
  if (FSpMakeFSRef(&spec, &ref) || FSRefMakePath(&ref, path, sizeof path)) return errAECoercionFail;
  out->assign(path, path + std::strlen(reinterpret_cast<const char*>(path)));
  return noErr;
}

}  // namespace

OSErr CoerceBytes(DescType from, const std::vector<uint8_t>& data, DescType to, std::vector<uint8_t>* out) {
  // Equal types are copied as they are, with no check of the data.
  if (from == to || to == typeWildCard) {
    *out = data;
    return noErr;
  }
  if (to == typeAEList && !IsStructured(from)) {
    DescItems one{DescItem{0, from, data}};
    // WriteItems appends, so old content has to go first. A 'shor' becomes 14 bytes: count 4, type
    // 4, length 4, data 2.
    out->clear();
    WriteItems(one, false, out);
    return noErr;
  }
  if (from == typeAppleEvent && to == typeAppParameters) {
    *out = Bytes(AppParameters{uint32_t(data.size())});
    out->insert(out->end(), data.begin(), data.end());
    return noErr;
  }
  if (IsFourChar(from) && IsFourChar(to)) {
    if (data.size() != 4) return errAECoercionFail;
    *out = data;
    return noErr;
  }
  // 'TEXT' is not taken as a path, and a path is not turned into itself here because equal types
  // were copied above.
  if ((IsFile(from) || from == typeUTF8Text) && (IsFile(to) || (IsFile(from) && to == typeUTF8Text)))
    return CoerceFile(from, data, to, out);
  if (IsText(from) && IsText(to)) return CoerceText(from, data, out);
  double value;
  if (ReadNumber(from, data, &value) && WriteNumber(value, to, out)) return noErr;
  return errAECoercionFail;
}
