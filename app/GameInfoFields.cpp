/*
 * Turns header values into dialog text and edited text back into header values, with one switch
 * for either direction over the same item numbers. A number of 0 shows as empty text, and empty
 * text is stored as 0, so an unknown round or rating survives the trip. Other item numbers show
 * nothing and store nothing.
 */
#include "app/GameInfoFields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "chess/HeaderFields.h"
#include "chess/HeaderFormat.h"

namespace {
constexpr size_t kLongField = 63;
constexpr size_t kShortField = 31;
constexpr long kMaxRound = 127;
constexpr long kMaxElo = 3200;

std::string NumberText(int16_t value) { return value ? std::to_string(value) : std::string(); }

// The text's leading number, clamped; 0 for text that is no number.
int16_t ClampedNumber(const std::string& text, long most) {
  // Clamped as a long before narrowing: "2850 (rapid)" gives 2850, "-5" gives 0, and "70000" as a
  // rating gives 3200 instead of wrapping in 16 bits.
  return int16_t(std::clamp(std::strtol(text.c_str(), nullptr, 10), 0L, most));
}

// The field needs most + 1 bytes, since the closing zero goes to field[n] and n can be as large as
// `most`.
void CopyCut(char* field, const std::string& text, size_t most) {
  const size_t n = std::min(text.size(), most);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}
}  // namespace

std::string HeaderFieldText(int16_t item, const GameInfo& h) {
  switch (item) {
    case kInfoWhiteItem: return h.white;
    case kInfoBlackItem: return h.black;
    case kInfoEventItem: return h.event;
    case kInfoRoundItem: return NumberText(h.round);
    case kInfoDateItem: return h.year ? FormatDate(&h) : "";
    case kInfoWhiteEloItem: return NumberText(h.whiteElo);
    case kInfoBlackEloItem: return NumberText(h.blackElo);
    case kInfoReferenceItem: return h.reference;
    case kInfoAnnotatorItem: return h.annotator;
    default: return "";
  }
}

void StoreHeaderField(int16_t item, const std::string& text, GameInfo* h) {
  switch (item) {
    case kInfoWhiteItem: CopyCut(h->white, text, kLongField); break;
    case kInfoBlackItem: CopyCut(h->black, text, kLongField); break;
    case kInfoEventItem: CopyCut(h->event, text, kLongField); break;
    case kInfoRoundItem: h->round = ClampedNumber(text, kMaxRound); break;
    case kInfoDateItem:
      // Cleared first so that no part of the old date stays where the parser sets nothing.
      h->year = h->month = h->day = 0;
      ParseDate(text.c_str(), h);
      break;
    case kInfoWhiteEloItem: h->whiteElo = ClampedNumber(text, kMaxElo); break;
    case kInfoBlackEloItem: h->blackElo = ClampedNumber(text, kMaxElo); break;
    case kInfoReferenceItem: CopyCut(h->reference, text, kShortField); break;
    case kInfoAnnotatorItem: CopyCut(h->annotator, text, kShortField); break;
    default: break;
  }
}
