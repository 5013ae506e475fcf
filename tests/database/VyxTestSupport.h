// Helpers for the own-format tests: records written out bit by bit, the
// developer console caught as text, and records parsed into game objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chess/CChessObj.h"
#include "database/formats/VyxCodec.h"
#include "foundation/Logging.h"
#include "toolbox/memory/MacMemory.h"

// Bytes from a text of '0' and '1' (anything else is ignored), most
// significant bit first, the last byte filled up with zeros.
inline std::vector<uint8_t> BitBytes(const std::string& bits) {
  std::vector<uint8_t> bytes;
  int n = 0;
  for (char c : bits) {
    if (c != '0' && c != '1') continue;
    if (n % 8 == 0) bytes.push_back(0);
    if (c == '1') bytes.back() = uint8_t(bytes.back() | 0x80 >> (n % 8));
    ++n;
  }
  return bytes;
}

inline size_t CountBits(const std::string& bits) {
  size_t n = 0;
  for (char c : bits) n += c == '0' || c == '1';
  return n;
}

inline std::string Binary(uint32_t value, int width) {
  std::string s;
  for (int b = width - 1; b >= 0; --b) s += (value >> b & 1) ? '1' : '0';
  return s;
}

// A record of version 1 around its header fields (from the flags word on)
// and its move stream: the length and the pad count in front, zero bits
// after each part up to the byte boundary.
inline std::vector<uint8_t> Record(const std::string& header, const std::string& moves) {
  const size_t headerBits = 24 + CountBits(header);
  const size_t headerPad = (8 - headerBits % 8) % 8;
  const size_t moveBits = CountBits(moves);
  const size_t pad = (8 - moveBits % 8) % 8;
  const size_t length = (headerBits + headerPad + moveBits + pad) / 8;
  return BitBytes(Binary(uint32_t(length), 16) + Binary(uint32_t(pad), 3) + "00001" + header +
                  std::string(headerPad, '0') + moves);
}

// The bytes as a text of '0' and '1' in groups of eight, for messages.
inline std::string BitText(const uint8_t* bytes, size_t size) {
  std::string s;
  for (size_t i = 0; i < size; ++i) {
    if (i) s += ' ';
    for (int b = 7; b >= 0; --b) s += (bytes[i] >> b & 1) ? '1' : '0';
  }
  return s;
}
inline std::string BitText(const std::vector<uint8_t>& bytes) { return BitText(bytes.data(), bytes.size()); }
inline std::string BitText(Handle h) { return BitText(reinterpret_cast<uint8_t*>(*h), size_t(GetHandleSize(h))); }

inline Handle BytesHandle(const std::vector<uint8_t>& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

inline std::vector<uint8_t> RecordBytes(Handle h) {
  const uint8_t* p = reinterpret_cast<uint8_t*>(*h);
  return std::vector<uint8_t>(p, p + GetHandleSize(h));
}

// Parses the bytes as game `gameNo` into the game; returns the reader's result.
inline int16_t ParseRecord(const std::vector<uint8_t>& bytes, CChessObj* game, int16_t mode = 2,
                           int32_t gameNo = 0) {
  gCurGameNo = gameNo;
  Handle h = BytesHandle(bytes);
  int16_t result = ParseVyxGame(h, game, mode);
  DisposeHandle(h);
  return result;
}

// The record the writer makes of the game, as bytes (empty when refused).
inline std::vector<uint8_t> RecordOf(CChessObj* game) {
  Handle h = FormatVyxGame(game);
  if (!h) return {};
  std::vector<uint8_t> bytes = RecordBytes(h);
  DisposeHandle(h);
  return bytes;
}

// Collects what printd writes while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture() : hooks_(gTextWindowHooks), console_(gConsole), enabled_(gEnablePrintf) {
    Text().clear();
    gTextWindowHooks.appendStyleText = [](CDisplayText*, const char* text, int32_t length) {
      Text().append(text, size_t(length));
    };
    gTextWindowHooks.flush = nullptr;  // the console here is no window
    gConsole = reinterpret_cast<CDisplayText*>(&Text());
    gEnablePrintf = 1;
  }
  ~ConsoleCapture() {
    gTextWindowHooks = hooks_;
    gConsole = console_;
    gEnablePrintf = enabled_;
  }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  static std::string& Text() {
    static std::string text;
    return text;
  }

 private:
  TextWindowHooks hooks_;
  CDisplayText* console_;
  Boolean enabled_;
};
