// Length-prefixed strings (a length byte, then at most 255 Mac Roman
// characters) and numbered messages: message n is item n % 100 of the string
// list 'STR#' n / 100 in the open resource files.
#pragma once

#include "toolbox/memory/MacTypes.h"

void pstrcpy(unsigned char* dst, const unsigned char* src);
void CopyPString(const unsigned char* src, unsigned char* dst);
// A C string as a length-prefixed string, cut at 255 characters.
void CopyCToPString(const char* src, unsigned char* dst);
// Appends src; the result is cut at 255 characters.
void pstrcat(unsigned char* dst, const unsigned char* src);
void ConcatPStrings(unsigned char* dst, const unsigned char* src);
// Byte-wise over the common length, then by length.
int16_t pstrcmp(const unsigned char* a, const unsigned char* b);
// Case-blind over the common length; then -1, 0 or 1 by length.
int16_t pstrcasecmp(const unsigned char* a, const unsigned char* b);
size_t cstrlen(const char* s);

// Message n as a zero-terminated string in `buffer` (at least 256 bytes);
// a missing message is the empty string. Returns the buffer.
char* StrX(char* buffer, int32_t n);
// Message n as a length-prefixed string.
unsigned char* PStrX(unsigned char* buffer, int32_t n);

// A shared buffer for callers that use a message at once.
extern char strbuffer[256];
