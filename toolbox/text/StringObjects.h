// String objects: immutable Unicode text with a reference count, as theme
// text drawing and Unicode titles take it. A string is made with a count of
// one; CFRetain adds one and CFRelease takes one away, freeing the string
// at zero.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/memory/MacTypes.h"

typedef const struct OpaqueStringObject* CFStringRef;
typedef const void* CFTypeRef;
typedef void* CFAllocatorRef;  // only the default (null) is used
typedef uint32_t CFStringEncoding;
typedef int32_t CFIndex;

constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;
enum : CFStringEncoding { kCFStringEncodingMacRoman = 0, kCFStringEncodingUTF8 = 0x08000100 };

// Null for an encoding other than these two or text that is not valid in it.
CFStringRef CFStringCreateWithPascalString(CFAllocatorRef alloc, ConstStr255Param text, CFStringEncoding encoding);
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* text, CFStringEncoding encoding);
CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const uint8_t* bytes, CFIndex length,
                                    CFStringEncoding encoding, Boolean externalRepresentation);
// The length in UTF-16 units.
CFIndex CFStringGetLength(CFStringRef string);
CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);

// The text in Mac Roman, letters it lacks transliterated.
std::string StringObjectMacRoman(CFStringRef string);
