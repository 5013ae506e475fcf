// The editable fields of the game header dialog: what each shows of the
// header and how its text is stored back.
#pragma once

#include <string>

#include "chess/GameInfo.h"

enum : int16_t {
  kInfoWhiteItem = 18, kInfoBlackItem = 19, kInfoEventItem = 20, kInfoRoundItem = 21, kInfoDateItem = 22,
  kInfoWhiteEloItem = 23, kInfoBlackEloItem = 24, kInfoReferenceItem = 31, kInfoAnnotatorItem = 32,
};

// The text an editable header item shows (items 18-24, 31, 32).
std::string HeaderFieldText(int16_t item, const GameInfo& header);
// Stores the item's text into the header: names and event cut to 63
// characters, reference and annotator to 31; the round a number 0..127,
// ratings 0..3200 (letters read as 0); the date through the header date
// parser.
void StoreHeaderField(int16_t item, const std::string& text, GameInfo* header);
