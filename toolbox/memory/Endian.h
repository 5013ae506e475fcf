// Big-endian reads and writes of stored integers. Every stored file of the
// system is big-endian; these are the only place that byte order is spelled.
#pragma once

#include <cstdint>
#include <vector>

inline uint16_t GetBE16(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return uint16_t((b[0] << 8) | b[1]);
}

inline uint32_t GetBE24(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return (uint32_t(b[0]) << 16) | (uint32_t(b[1]) << 8) | b[2];
}

inline uint32_t GetBE32(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

inline uint64_t GetBE64(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return (uint64_t(GetBE32(b)) << 32) | GetBE32(b + 4);
}

inline void PutBE16(void* p, uint16_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = uint8_t(v >> 8);
  b[1] = uint8_t(v);
}

inline void PutBE24(void* p, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = uint8_t(v >> 16);
  b[1] = uint8_t(v >> 8);
  b[2] = uint8_t(v);
}

inline void PutBE32(void* p, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = uint8_t(v >> 24);
  b[1] = uint8_t(v >> 16);
  b[2] = uint8_t(v >> 8);
  b[3] = uint8_t(v);
}

inline void PutBE64(void* p, uint64_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  PutBE32(b, uint32_t(v >> 32));
  PutBE32(b + 4, uint32_t(v));
}

// Appends to a growing byte buffer.
inline void AppendBE16(std::vector<uint8_t>& out, uint16_t v) {
  out.resize(out.size() + 2);
  PutBE16(out.data() + out.size() - 2, v);
}

inline void AppendBE32(std::vector<uint8_t>& out, uint32_t v) {
  out.resize(out.size() + 4);
  PutBE32(out.data() + out.size() - 4, v);
}

// In-place conversions between host order and big-endian.
inline uint16_t SwapBE16(uint16_t v) { return __builtin_bswap16(v); }
inline uint32_t SwapBE32(uint32_t v) { return __builtin_bswap32(v); }

// Little-endian reads and writes, for the one stored record kept in the
// processor's order of the original platform (the 'GPOS' game path).
inline uint16_t GetLE16(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return uint16_t(b[0] | (b[1] << 8));
}

inline void PutLE16(void* p, uint16_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = uint8_t(v);
  b[1] = uint8_t(v >> 8);
}
