// Basic types of the toolbox layer: the integer sizes, strings, points and
// rectangles that the rest of the system is written against.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef uint32_t OSType;
typedef uint32_t ResType;
typedef uint32_t FourCharCode;
typedef unsigned char Boolean;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
typedef int32_t Size;
typedef int32_t Fixed;

typedef char* Ptr;
typedef Ptr* Handle;
typedef void (*ProcPtr)();

typedef unsigned char Str255[256];
typedef unsigned char Str63[64];
typedef unsigned char Str31[32];
typedef unsigned char Str32[33];
typedef unsigned char Str15[16];
typedef unsigned char* StringPtr;
typedef StringPtr* StringHandle;
typedef const unsigned char* ConstStringPtr;
typedef const unsigned char* ConstStr255Param;
typedef const unsigned char* ConstStr63Param;

struct Point {
  int16_t v;
  int16_t h;
};

struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

typedef Rect* RectPtr;

// 32-bit points and rectangles, for coordinates beyond 16 bits.
struct LongPt {
  int32_t v;
  int32_t h;
};

struct LongRect {
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
};

enum : OSErr {
  noErr = 0,
  paramErr = -50,
  unimpErr = -4,
  userCanceledErr = -128,
  // File Manager
  dirFulErr = -33,
  dskFulErr = -34,
  nsvErr = -35,
  ioErr = -36,
  bdNamErr = -37,
  fnOpnErr = -38,
  eofErr = -39,
  posErr = -40,
  mFulErr = -41,
  tmfoErr = -42,
  fnfErr = -43,
  wPrErr = -44,
  fLckdErr = -45,
  vLckdErr = -46,
  fBsyErr = -47,
  dupFNErr = -48,
  opWrErr = -49,
  rfNumErr = -51,
  gfpErr = -52,
  volOffLinErr = -53,
  permErr = -54,
  wrPermErr = -61,
  dirNFErr = -120,
  afpAccessDenied = -5000,
  // Memory Manager
  memFullErr = -108,
  nilHandleErr = -109,
  memWZErr = -111,
  memLockedErr = -117,
  // Resource Manager
  resNotFound = -192,
  resFNotFound = -193,
  addResFailed = -194,
  rmvResFailed = -196,
  resAttrErr = -198,
  mapReadErr = -199,
};

// Four-character codes written as integer literals: 'TEXT'.
constexpr OSType FourCC(const char (&s)[5]) {
  return (OSType(uint8_t(s[0])) << 24) | (OSType(uint8_t(s[1])) << 16) |
         (OSType(uint8_t(s[2])) << 8) | OSType(uint8_t(s[3]));
}
