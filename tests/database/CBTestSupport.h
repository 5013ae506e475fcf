// Helpers for the old ChessBase format's tests: plain records put together
// byte by byte, and records parsed into game objects and written from them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "VyxTestSupport.h"
#include "database/formats/CBRecord.h"

// Header bytes 0, 1 and 8-12; the lengths and the ECO bits of bytes 4 and 5
// are filled in by CBRecordBytes, the check byte is left 0.
struct CBHeader {
  uint8_t year = 127;
  uint8_t result = 3;
  uint8_t ecoHigh4 = 0, ecoHigh5 = 0;  // bits 6-7 of bytes 4 and 5
  uint8_t whiteElo = 0, blackElo = 0;
  uint8_t flags10 = 0, flags11 = 0;
  uint8_t moveCount = 0;
};

using Bytes = std::vector<uint8_t>;

inline Bytes CBRecordBytes(const CBHeader& h, const std::string& players, const std::string& event,
                           const Bytes& moves, const Bytes& comments = {}, const Bytes& position = {}) {
  const uint8_t header[14] = {h.year,
                              h.result,
                              uint8_t((moves.size() + 1) >> 8),
                              uint8_t(moves.size() + 1),
                              uint8_t(players.size() | h.ecoHigh4 << 6),
                              uint8_t(event.size() | h.ecoHigh5 << 6),
                              uint8_t(comments.size() >> 8),
                              uint8_t(comments.size()),
                              h.whiteElo,
                              h.blackElo,
                              h.flags10,
                              h.flags11,
                              h.moveCount,
                              0};
  Bytes r(sizeof header + players.size() + event.size() + moves.size() + comments.size() + position.size());
  auto at = std::copy(header, header + sizeof header, r.begin());
  at = std::copy(players.begin(), players.end(), at);
  at = std::copy(event.begin(), event.end(), at);
  at = std::copy(moves.begin(), moves.end(), at);
  at = std::copy(comments.begin(), comments.end(), at);
  std::copy(position.begin(), position.end(), at);
  return r;
}

// Bytes of a text, for comments.
inline Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Parses the bytes as game `gameNo` into the game; the reader's result.
inline int16_t ParseCB(const Bytes& bytes, CChessObj* game, int16_t mode = 2, int32_t gameNo = 0) {
  gCurGameNo = gameNo;
  Handle h = BytesHandle(bytes);
  const int16_t result = ParseCBGame(h, game, mode);
  DisposeHandle(h);
  return result;
}

// The record the writer makes of the game (empty when refused).
inline Bytes CBRecordOf(CChessObj* game) {
  Handle h = FormatCBGame(game);
  if (!h) return {};
  Bytes bytes = RecordBytes(h);
  DisposeHandle(h);
  return bytes;
}
