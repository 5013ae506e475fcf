// Helpers for the NicBase tests: records built field by field, least
// significant bit first, apart from the codec, and records parsed into and
// made from game objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "VyxTestSupport.h"
#include "chess/CChessObj.h"
#include "database/formats/NicCodec.h"
#include "toolbox/memory/MacMemory.h"

class NicRecordBuilder {
 public:
  // The low `width` bits of value, lowest first.
  NicRecordBuilder& Field(uint32_t value, int width) {
    for (int k = 0; k < width; ++k, ++bit_) {
      if (bit_ % 8 == 0) bytes_.push_back(0);
      if (value >> k & 1) bytes_.back() = uint8_t(bytes_.back() | 1 << (bit_ % 8));
    }
    return *this;
  }
  NicRecordBuilder& Byte(uint8_t value) { return Field(value, 8); }
  // Seven bits per character and the end code.
  NicRecordBuilder& Text(const char* text) {
    for (const char* p = text; *p; ++p) Field(uint8_t(*p), 7);
    return Field(0, 7);
  }
  NicRecordBuilder& Pad() { return Field(0, int((8 - bit_ % 8) % 8)); }
  // A move: its man's place in pb bits, then the move field.
  NicRecordBuilder& Move(uint32_t place, int pb, uint32_t j, int mb) { return Field(place, pb).Field(j, mb); }
  std::vector<uint8_t> Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t bit_ = 0;
};

inline int16_t ParseNic(const std::vector<uint8_t>& bytes, CChessObj* game, int16_t mode = 2, int32_t gameNo = 0) {
  gCurGameNo = gameNo;
  Handle h = BytesHandle(bytes);
  const int16_t result = ParseNicGame(h, game, mode);
  DisposeHandle(h);
  return result;
}

// The record the writer makes of the game (empty when refused).
inline std::vector<uint8_t> NicRecordOf(CChessObj* game) {
  Handle h = FormatNicGame(game);
  if (!h) return {};
  std::vector<uint8_t> bytes = RecordBytes(h);
  DisposeHandle(h);
  return bytes;
}

// The main line as coordinate moves.
inline std::string MainLine(CChessObj* game) {
  std::string s;
  for (int16_t ply = game->firstPly; ply < game->lineEnd; ++ply) {
    game->GotoPly(ply);
    const Move m = game->NextMove();
    if (!s.empty()) s += ' ';
    s += {char('a' + FileOf(MoveFrom(m))), char('1' + RankOf(MoveFrom(m))), char('a' + FileOf(MoveTo(m))),
          char('1' + RankOf(MoveTo(m)))};
  }
  game->GotoPly(game->firstPly);
  return s;
}
