// Codes of the old ChessBase format's records (CBRecord.h), shared by its
// writer and its reader.
#pragma once

#include <cstdint>

#include "chess/ChessTypes.h"

namespace cb {

constexpr uint8_t kVariationStart = 255, kVariationEnd = 128, kHasEntry = 0x80;
constexpr uint8_t kEntryEnd = 255;
// The reader follows at most this many open variations.
constexpr int kMaxOpenVariations = 20;
constexpr int kMaxText = 63;  // players and event text
constexpr int kUnknownYear = 127;
constexpr int kMinYear = 1772, kMaxYear = 2026;
constexpr int kEloBase = 1600, kEloStep = 5;

// Header byte 10 and 11 bits.
constexpr uint8_t kStartPosition = 0x01, kBlackToMove = 0x02;
constexpr uint8_t kCastleBits[4] = {0x04, 0x08, 0x10, 0x20};  // WQ, WK, BQ, BK
constexpr int16_t kCastleRights[4] = {kCastleWQ, kCastleWK, kCastleBQ, kCastleBK};
constexpr uint8_t kEnPassantFileMask = 0x0F, kAlternativeSymbols = 0x40;

// Move marks by mark byte: the eval code's mark field (eval >> 5).
constexpr int kMoveMarks = 10;
constexpr uint16_t CBMoveEval[kMoveMarks] = {0, 2, 5, 3, 4, 1, 6, 31, 18, 9};
// Position codes 5-19 as assessment bytes 1-15.
constexpr int kFirstAssessment = 5, kLastAssessment = 19;

// The format's piece nibble by our piece code (index 0 empty).
constexpr uint8_t kPieceNibble[kPieceCodes] = {0, 6, 5, 3, 4, 2, 1, 14, 13, 11, 12, 10, 9};

// The result byte of a header result (eval symbol): 0 Black won, 1 draw,
// 2 White won, 4k+3 the assessment 4+k, 3 anything else.
constexpr uint8_t ResultByte(int16_t result) {
  switch (result) {
    case 2: return 0;
    case 3: return 1;
    case 1: return 2;
    default: return result >= kFirstAssessment && result <= kLastAssessment ? uint8_t(4 * (result - 4) + 3) : 3;
  }
}

// The header result of a result byte (its low six bits).
constexpr int16_t ResultOfByte(uint8_t byte) {
  const int code = byte & 0x3F;
  switch (code) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 1;
    default: return code % 4 == 3 && code >= 7 ? int16_t(4 + (code - 3) / 4) : 0;
  }
}

}  // namespace cb
