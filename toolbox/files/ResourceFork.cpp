/*
 * Translates between a fork's bytes and lists of resources, in both directions. ParseForkMap reads
 * the header and the whole map, but of the data area just the length words, so resource bytes stay
 * on disk until somebody wants them. BuildForkImage lays out the data first, then the map that
 * points into it, and fills in the header last. Both share the same entry sizes and offset bases,
 * so a change to the layout must be made on both sides.
 */
#include "toolbox/files/ResourceFork.h"

#include <cstring>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"

namespace {

constexpr uint32_t kTypeEntrySize = 8;
constexpr uint32_t kRefEntrySize = 12;
constexpr uint16_t kNoName = 0xFFFF;

// Within [start, start + length) of a part of `size` bytes.
bool Inside(uint64_t start, uint64_t length, uint64_t size) { return start <= size && length <= size - start; }

}  // namespace

// After an error *out may still hold the resources parsed up to that point, so callers should use
// it only on noErr.
OSErr ParseForkMap(uint32_t forkLength, const ForkReader& read, ForkMap* out) {
  *out = ForkMap{};
  if (forkLength == 0) return eofErr;
  uint8_t header[16];
  if (forkLength < sizeof header) return VYX_CORRUPT(mapReadErr);
  if (OSErr err = read(0, header, sizeof header)) return err;
  uint32_t dataStart = GetBE32(header), mapStart = GetBE32(header + 4);
  uint32_t dataLength = GetBE32(header + 8), mapLength = GetBE32(header + 12);
  // The map needs 28 header bytes and 2 for the type count, 30 in all, so the fixed fields below
  // can be read without further checks.
  if (!Inside(dataStart, dataLength, forkLength) || !Inside(mapStart, mapLength, forkLength) ||
      mapLength < kMapHeaderSize + 2)
    return VYX_CORRUPT(mapReadErr);
  std::vector<uint8_t> map(mapLength);
  if (OSErr err = read(mapStart, map.data(), mapLength)) return err;
  out->fileAttrs = GetBE16(&map[22]);
  uint32_t typeList = GetBE16(&map[24]), nameList = GetBE16(&map[26]);
  if (!Inside(typeList, 2, mapLength) || nameList > mapLength) return VYX_CORRUPT(mapReadErr);
  uint32_t typeCount = uint16_t(GetBE16(&map[typeList]) + 1);  // 0xFFFF + 1: no types
  // The whole type table is checked at once, which covers the entry reads in the loop.
  if (!Inside(typeList + 2, uint64_t(typeCount) * kTypeEntrySize, mapLength)) return VYX_CORRUPT(mapReadErr);
  for (uint32_t t = 0; t < typeCount; ++t) {
    const uint8_t* entry = &map[typeList + 2 + t * kTypeEntrySize];
    ResType type = GetBE32(entry);
    // Widened before adding 1, so unlike the type count this one does not wrap: 0xFFFF means 65536
    // resources.
    uint32_t count = uint32_t(GetBE16(entry + 4)) + 1;
    // Counted from the type list, not from the map start.
    uint32_t refs = typeList + GetBE16(entry + 6);
    if (!Inside(refs, uint64_t(count) * kRefEntrySize, mapLength)) return VYX_CORRUPT(mapReadErr);
    for (uint32_t r = 0; r < count; ++r) {
      const uint8_t* ref = &map[refs + r * kRefEntrySize];
      ForkResource res{type, int16_t(GetBE16(ref)), ref[4], false, {}, 0, 0};
      uint16_t nameOffset = GetBE16(ref + 2);
      if (nameOffset != kNoName) {
        uint64_t at = uint64_t(nameList) + nameOffset;
        // The first test covers the length byte, which the second test then reads to check the
        // text behind it. The order matters.
        if (!Inside(at, 1, mapLength) || !Inside(at + 1, map[at], mapLength)) return VYX_CORRUPT(mapReadErr);
        res.hasName = true;
        res.name.assign(reinterpret_cast<const char*>(&map[at + 1]), map[at]);
      }
      uint32_t lengthWord = GetBE24(ref + 5);
      // Checked before the read, so the reader is not asked for bytes outside the data area.
      if (!Inside(lengthWord, 4, dataLength)) return VYX_CORRUPT(mapReadErr);
      uint8_t sizeBytes[4];
      if (OSErr err = read(dataStart + lengthWord, sizeBytes, 4)) return err;
      res.size = GetBE32(sizeBytes);
      // With a data area of 100 bytes and a length word at 90, at most 6 bytes may follow.
      if (!Inside(uint64_t(lengthWord) + 4, res.size, dataLength)) return VYX_CORRUPT(mapReadErr);
      // From the fork's start: a data area at 256 and a length word at 0 give 260.
      res.dataOffset = dataStart + lengthWord + 4;
      out->resources.push_back(std::move(res));
    }
  }
  return noErr;
}

// dataOffsets follows the order of the input, although the image is grouped by type. On failure
// the image may be partly built and must not be written.
OSErr BuildForkImage(uint16_t fileAttrs, const std::vector<ForkResourceData>& resources,
                     std::vector<uint8_t>* image, std::vector<uint32_t>* dataOffsets) {
  // Types in order of first appearance, each with its resources in order.
  std::vector<ResType> types;
  // Runs parallel to types and holds indexes into resources: types A, B, A give {A, B} and {{0,
  // 2}, {1}}.
  std::vector<std::vector<size_t>> byType;
  for (size_t i = 0; i < resources.size(); ++i) {
    size_t t = 0;
    while (t < types.size() && types[t] != resources[i].type) ++t;
    if (t == types.size()) {
      types.push_back(resources[i].type);
      byType.emplace_back();
    }
    byType[t].push_back(i);
  }
  // Data area in type order, so that the map and the data agree.
  std::vector<uint8_t>& out = *image;
  out.assign(kForkHeaderArea, 0);
  dataOffsets->assign(resources.size(), 0);
  std::vector<uint32_t> lengthWords(resources.size());
  for (const auto& list : byType)
    for (size_t i : list) {
      uint64_t at = out.size() - kForkHeaderArea;
      // The reference entry has 24 bits for this offset, so a length word cannot start beyond
      // 0xFFFFFF.
      if (at > kMaxForkData) return addResFailed;
      lengthWords[i] = uint32_t(at);
      size_t pos = out.size();
      out.resize(pos + 4 + resources[i].size);
      PutBE32(&out[pos], resources[i].size);
      // An empty resource may come with a null pointer, so nothing is copied for it.
      if (resources[i].size) std::memcpy(&out[pos + 4], resources[i].bytes, resources[i].size);
      (*dataOffsets)[i] = uint32_t(pos + 4);
    }
  uint32_t dataLength = uint32_t(out.size() - kForkHeaderArea);
  // Map.
  std::vector<uint8_t> names;
  uint32_t typeListSize = 2 + uint32_t(types.size()) * kTypeEntrySize;
  uint32_t refsSize = uint32_t(resources.size()) * kRefEntrySize;
  // One type with one resource gives 28 + 10 + 12 = 50.
  uint32_t nameListStart = kMapHeaderSize + typeListSize + refsSize;
  // The map header stores this start in 16 bits.
  if (nameListStart > 0xFFFF) return addResFailed;
  std::vector<uint8_t> map(nameListStart, 0);
  PutBE16(&map[22], uint16_t(fileAttrs & ~0x20));  // never stored as changed
  PutBE16(&map[24], kMapHeaderSize);
  PutBE16(&map[26], uint16_t(nameListStart));
  // With no types, 0 - 1 wraps to 0xFFFF, which the parser turns back into zero.
  PutBE16(&map[kMapHeaderSize], uint16_t(types.size() - 1));
  uint32_t refAt = kMapHeaderSize + typeListSize;
  for (size_t t = 0; t < types.size(); ++t) {
    uint8_t* entry = &map[kMapHeaderSize + 2 + t * kTypeEntrySize];
    PutBE32(entry, types[t]);
    PutBE16(entry + 4, uint16_t(byType[t].size() - 1));
    // Relative to the type list: with a single type the references start at 38, and 10 is stored.
    PutBE16(entry + 6, uint16_t(refAt - kMapHeaderSize));
    for (size_t i : byType[t]) {
      const ForkResourceData& r = resources[i];
      uint8_t* ref = &map[refAt];
      PutBE16(ref, uint16_t(r.id));
      if (r.hasName) {
        // 0xFFFF means no name, so the last usable offset is 0xFFFE. The length has a single byte.
        if (names.size() > 0xFFFE || r.name.size() > 255) return addResFailed;
        PutBE16(ref + 2, uint16_t(names.size()));
        names.push_back(uint8_t(r.name.size()));
        names.insert(names.end(), r.name.begin(), r.name.end());
      } else {
        PutBE16(ref + 2, kNoName);
      }
      ref[4] = uint8_t(r.attrs & ~0x02);  // the changed bit is never stored
      PutBE24(ref + 5, lengthWords[i]);
      refAt += kRefEntrySize;
    }
  }
  map.insert(map.end(), names.begin(), names.end());
  uint64_t mapStart = out.size();
  if (mapStart + map.size() > UINT32_MAX) return addResFailed;
  // Written last because the map's start and length are known only now. The same 16 bytes go to
  // the front of the image and the front of the map.
  uint8_t header[16];
  PutBE32(header, kForkHeaderArea);
  PutBE32(header + 4, uint32_t(mapStart));
  PutBE32(header + 8, dataLength);
  PutBE32(header + 12, uint32_t(map.size()));
  std::memcpy(out.data(), header, 16);
  std::memcpy(map.data(), header, 16);
  out.insert(out.end(), map.begin(), map.end());
  return noErr;
}
