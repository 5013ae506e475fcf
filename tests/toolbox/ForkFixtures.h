// Resource forks and AppleDouble sidecars built by hand, byte by byte, from
// the published formats, independently of the code under test.
#pragma once

#include <cstdint>
#include <string>

// Big-endian helpers for building fixtures.
inline std::string BE16(uint32_t v) { return {char(v >> 8), char(v)}; }
inline std::string BE32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// An empty resource fork: header, 240 reserved bytes, a 30-byte map with no
// types (286 bytes).
inline std::string EmptyForkImage() {
  std::string header = BE32(256) + BE32(256) + BE32(0) + BE32(30);
  return header + std::string(240, '\0') + header + BE32(0) + BE16(0) + BE16(0) + BE16(28) + BE16(30) +
         BE16(0xFFFF);
}

// A fork with one resource, 'TEXT' 128 named "Note", purgeable, holding
// "hello".
inline std::string NoteForkImage() {
  std::string data = BE32(5) + "hello";             // 9 bytes at offset 256
  uint32_t mapLength = 28 + 2 + 8 + 12 + 5;         // header, type list, one reference, the name
  std::string header = BE32(256) + BE32(256 + 9) + BE32(9) + BE32(mapLength);
  std::string map = header + BE32(0) + BE16(0) + BE16(0) + BE16(28) + BE16(28 + 2 + 8 + 12);
  map += BE16(0) + "TEXT" + BE16(0) + BE16(2 + 8);  // one type, one resource, references at +10
  map += BE16(128) + BE16(0) + std::string(1, '\x20') + std::string(3, '\0') + BE32(0);
  map += std::string("\x04") + "Note";
  return header + std::string(240, '\0') + data + map;
}

// A version 2 AppleDouble sidecar: Finder information (entry 9, 32 bytes)
// with this type and creator, then the resource fork (entry 2) when given.
inline std::string SidecarImage(const char* type, const char* creator, const std::string* fork) {
  uint16_t entries = fork ? 2 : 1;
  uint32_t infoAt = 26 + 12 * entries;
  std::string s = BE32(0x00051607) + BE32(0x00020000) + std::string(16, '\0') + BE16(entries);
  s += BE32(9) + BE32(infoAt) + BE32(32);
  if (fork) s += BE32(2) + BE32(infoAt + 32) + BE32(uint32_t(fork->size()));
  s += std::string(type, 4) + std::string(creator, 4) + std::string(24, '\0');
  if (fork) s += *fork;
  return s;
}
