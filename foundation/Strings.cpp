/*
 * Copies, joins and compares length-prefixed strings, and fetches numbered messages, which StrX
 * gets through PStrX and converts in place to zero-terminated ones.
 */
#include "foundation/Strings.h"

#include <algorithm>
#include <cstring>

#include "toolbox/files/Resources.h"

char strbuffer[256];

// memmove lets the two strings overlap; the one extra byte is the length byte.
void pstrcpy(unsigned char* dst, const unsigned char* src) { std::memmove(dst, src, size_t(src[0]) + 1); }

void CopyPString(const unsigned char* src, unsigned char* dst) { pstrcpy(dst, src); }

void CopyCToPString(const char* src, unsigned char* dst) {
  size_t n = std::min<size_t>(std::strlen(src), 255);
  dst[0] = uint8_t(n);
  std::memcpy(dst + 1, src, n);
}

void pstrcat(unsigned char* dst, const unsigned char* src) { ConcatPStrings(dst, src); }

void ConcatPStrings(unsigned char* dst, const unsigned char* src) {
  // Only the room left is filled: a dst of 250 characters takes 5 of a 10-character src and ends
  // at 255.
  size_t n = std::min<size_t>(src[0], 255 - dst[0]);
  std::memmove(dst + 1 + dst[0], src + 1, n);
  dst[0] = uint8_t(dst[0] + n);
}

int16_t pstrcmp(const unsigned char* a, const unsigned char* b) {
  int n = std::min(a[0], b[0]);
  for (int i = 1; i <= n; ++i)
    if (a[i] != b[i]) return int16_t(a[i] - b[i]);
  return int16_t(a[0] - b[0]);
}

// tolower of the C locale, whatever locale the process runs in.
static int LowerASCII(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

int16_t pstrcasecmp(const unsigned char* a, const unsigned char* b) {
  int n = std::min(a[0], b[0]);
  for (int i = 1; i <= n; ++i) {
    int x = LowerASCII(a[i]), y = LowerASCII(b[i]);
    if (x != y) return int16_t(x - y);
  }
  return a[0] == b[0] ? 0 : a[0] < b[0] ? -1 : 1;
}

size_t cstrlen(const char* s) { return std::strlen(s); }

unsigned char* PStrX(unsigned char* buffer, int32_t n) {
  // Message 13005 is item 5 of list 130.
  GetIndString(buffer, int16_t(n / 100), int16_t(n % 100));
  return buffer;
}

char* StrX(char* buffer, int32_t n) {
  unsigned char* p = reinterpret_cast<unsigned char*>(buffer);
  PStrX(p, n);
  size_t length = p[0];
  // The length is saved first because the move overwrites it; 255 characters and the zero just
  // fill 256 bytes.
  std::memmove(buffer, buffer + 1, length);
  buffer[length] = 0;
  return buffer;
}
