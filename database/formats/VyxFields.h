// Field widths and flag bits of the own format's records (VyxCodec.h), shared
// by its writer and its reader.
#pragma once

#include <cstdint>

namespace vyx {

constexpr int kVersion = 1;
constexpr int kNameLimit = 64, kShortTextLimit = 32;
constexpr int kCommentLimit = 1024;     // codes of a form-0 comment, end code included
constexpr int kLongCommentBits = 15;
constexpr int kYearBase = 1600;
constexpr int kPlyCountBits = 11;

enum : uint16_t {
  kHasReference = 0x0001,
  kHasAnnotator = 0x0002,
  kHasExtraText = 0x0004,
  kHasElos = 0x0008,
  kHasSpares = 0x0010,
  kHasRound = 0x0020,
  kHasMonthDay = 0x0040,
  kHasEco = 0x0080,
  kHasExtension = 0x0100,
  kHasStartPosition = 0x0200,
  kEvaluations = 0x0400,
  kVariations = 0x0800,
  kComments = 0x1000,
  kDamaged = 0x2000,
  kAnnotated = kEvaluations | kVariations | kComments,
};
// Game flags 0x01, 0x02, 0x04, 0x08 sit at flag bits 10 to 13.
constexpr int kGameFlagsShift = 10;

// Annotation codes after an escape bit 1.
enum : uint32_t { kEvalItem = 0, kCommentItem = 1, kVariationStart = 2, kVariationEnd = 3 };

// The extension the writer makes: 3 bytes, mask bit 0, the offset.
constexpr int kExtensionBytes = 3;
constexpr uint32_t kExtensionHasOffset = 0x0001;

}  // namespace vyx
