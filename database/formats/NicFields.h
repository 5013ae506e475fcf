// Flag bits and field limits of NicBase records (layout in NicCodec.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace nic {

// Game byte G.
enum : uint32_t {
  kGameDeleted = 0x01,
  kGameStartPosition = 0x02,
  kGameComments = 0x04,
  kGameClassKey = 0x10,
  kGameVariations = 0x20,
  kWrittenGameByte = 128,
};
// Text flags A.
enum : uint32_t {
  kHasWhite = 0x01,
  kHasBlack = 0x02,
  kHasWhiteElo = 0x04,
  kHasBlackElo = 0x08,
  kHasWhiteTitle = 0x10,
  kHasBlackTitle = 0x20,
  kHasEvent = 0x40,
  kHasFurtherText = 0x80,
};
// More flags B.
enum : uint32_t {
  kHasText1 = 0x01,
  kHasText2 = 0x02,
  kHasResult = 0x08,
  kHasYear = 0x10,
  kHasRound = 0x20,
  kHasValue = 0x40,
};

constexpr int kCharBits = 7;
constexpr int kEloBits = 13;
constexpr int kTitleBits = 4;
constexpr int kResultBits = 4;
constexpr int kRoundBits = 7;
constexpr int kValueBits = 16;
constexpr int kPlyExtensionBits = 7;
constexpr int kPlyByteLimit = 127;  // larger ply counts carry the extension
constexpr size_t kStartPositionBits = 216;

// Characters written and read.
constexpr size_t kNameChars = 25;
constexpr size_t kEventChars = 20;
constexpr size_t kEventBeforeYear = 15;  // an Event a year can be joined to
constexpr size_t kNameReadChars = 48;
constexpr size_t kFurtherTextChars = 31;
constexpr size_t kText1Chars = 31;
constexpr size_t kText2Chars = 24;

constexpr int kYearBase = 1800;
constexpr int kFirstYear = 1801, kLastYear = 2055;            // the year field's
constexpr int kFirstEventYear = 1601, kLastEventYear = 2099;  // read from an Event

// Stored result codes: 1 White won, 2 draw, 3 Black won; eval results
// are 1 White wins, 2 Black wins, 3 draw. The map is its own inverse.
constexpr int StoredResult(int result) { return result == 2 ? 3 : result == 3 ? 2 : result; }

}  // namespace nic
