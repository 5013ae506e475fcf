// The resource-fork image: the classic big-endian layout, read with every
// count and offset checked, and written whole.
//
//   Header, 16 bytes at offset 0 (then 240 reserved bytes, written as zeros):
//     0  uint32  offset of the data area        4  uint32  offset of the map
//     8  uint32  length of the data area       12  uint32  length of the map
//   Data area: per resource a uint32 length, then its bytes.
//   Map:
//     0  16 bytes  copy of the header     16  uint32  reserved (0)
//    20  uint16    reserved (0)           22  uint16  file attributes
//    24  uint16    offset of the type list from the map start
//    26  uint16    offset of the name list from the map start
//   Type list: uint16 number of types - 1 (0xFFFF for none), then per type
//     0 type, 4 uint16 number of resources - 1, 6 uint16 offset of its
//     reference list from the start of the type list.
//   Reference list entry, 12 bytes: 0 int16 ID, 2 uint16 offset of the name
//     from the name list (0xFFFF: no name), 4 uint8 attributes, 5 uint24
//     offset of the length word in the data area, 8 uint32 reserved (0).
//   Name list: length-prefixed names.
// Data offsets have 24 bits, so the data area holds at most 16 MB; names and
// reference lists must sit within 64 KB of their list starts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolbox/memory/MacTypes.h"

constexpr uint32_t kForkHeaderArea = 256;
constexpr uint32_t kMapHeaderSize = 28;
constexpr uint32_t kMaxForkData = 0xFFFFFF;

struct ForkResource {
  ResType type;
  int16_t id;
  uint8_t attrs;
  bool hasName;
  std::string name;      // Mac Roman bytes, at most 255
  uint32_t dataOffset;   // offset of the bytes (after the length word) in the fork
  uint32_t size;
};

struct ForkMap {
  uint16_t fileAttrs = 0;
  std::vector<ForkResource> resources;  // grouped by type, in map order
};

// Reads `count` bytes at `offset` of the fork; the parser never asks past
// the fork's length.
using ForkReader = std::function<OSErr(uint32_t offset, void* buffer, uint32_t count)>;

// Parses the map of a fork of `forkLength` bytes. A fork of length 0 gives
// eofErr; any count, offset or length that points outside the fork or its
// parts gives mapReadErr.
OSErr ParseForkMap(uint32_t forkLength, const ForkReader& read, ForkMap* out);

// A resource to write: its place in the map and its bytes.
struct ForkResourceData {
  ResType type;
  int16_t id;
  uint8_t attrs;
  bool hasName;
  std::string name;
  const uint8_t* bytes;
  uint32_t size;
};

// Builds a whole fork image; dataOffsets receives where each resource's
// bytes landed. addResFailed when the data area or the map outgrow their
// limits.
OSErr BuildForkImage(uint16_t fileAttrs, const std::vector<ForkResourceData>& resources,
                     std::vector<uint8_t>* image, std::vector<uint32_t>* dataOffsets);
