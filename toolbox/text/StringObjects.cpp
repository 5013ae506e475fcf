/*
 * Makes, measures and frees reference-counted strings that hold their text as UTF-8. The creation
 * calls all end in Create, which converts or validates the bytes once, so later readers can decode
 * without checking again. The count is a plain integer with no locking, and the calls that take a
 * string dereference it without a null test.
 */
#include "toolbox/text/StringObjects.h"

#include <cstring>
#include <new>
#include <string_view>

#include "toolbox/text/TextEncoding.h"

struct OpaqueStringObject {
  // Mutable because CFStringRef points to a const object, yet retaining and releasing must change
  // the count.
  mutable int32_t references = 1;
  std::string utf8;
};

namespace {

CFStringRef Create(std::string_view text, CFStringEncoding encoding) {
  std::string utf8;
  if (encoding == kCFStringEncodingMacRoman)
    utf8 = MacRomanToUTF8(text);
  else if (encoding == kCFStringEncodingUTF8 && IsValidUTF8(text))
    utf8 = std::string(text);
  else
    return nullptr;
  // A failed allocation of the object gives null, like a refused encoding.
  auto* string = new (std::nothrow) OpaqueStringObject;
  if (string) string->utf8 = std::move(utf8);
  return string;
}

}  // namespace

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef, ConstStr255Param text, CFStringEncoding encoding) {
  return Create(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]), encoding);
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
  return Create(std::string_view(text, std::strlen(text)), encoding);
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const uint8_t* bytes, CFIndex length, CFStringEncoding encoding,
                                    Boolean) {
  // Must come before the cast to size_t, which would turn a negative length into a huge one.
  if (length < 0) return nullptr;
  return Create(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)), encoding);
}

CFIndex CFStringGetLength(CFStringRef string) {
  // Code points above 0xFFFF need a surrogate pair and count as 2, so U+1D11E adds 2 although it
  // is one character.
  CFIndex length = 0;
  size_t pos = 0;
  char32_t c;
  while (DecodeUTF8(string->utf8, &pos, &c)) length += c > 0xFFFF ? 2 : 1;
  return length;
}

CFTypeRef CFRetain(CFTypeRef object) {
  ++static_cast<CFStringRef>(object)->references;
  return object;
}

void CFRelease(CFTypeRef object) {
  auto string = static_cast<CFStringRef>(object);
  // The last release deletes the object, after which the caller's pointer is dead.
  if (--string->references == 0) delete string;
}

std::string StringObjectMacRoman(CFStringRef string) { return UTF8ToMacRomanTransliterated(string->utf8); }
