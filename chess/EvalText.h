// Texts of eval codes (move marks in bits 5-8, result and assessment
// symbols in bits 0-4) in the four flavours of the formatters, and the
// result texts of the PGN Result tag. Each returns a static buffer.
#pragma once

#include <cstdint>

#include "chess/GameInfo.h"

// Mark text, then a blank and the symbol: "! +-".
const char* FormatEval(EvalCode eval);
// As FormatEval with the web tables (no symbols the web page cannot show).
const char* FormatWebEval(EvalCode eval);
// NAGs, each after a blank: " $1 $18"; results as "1-0".
const char* FormatPGNEval(EvalCode eval);
// Mark text, results with non-breaking hyphens, assessments in the figurine
// font where the chess-font map has them.
const char* FormatRTFEval(EvalCode eval);

// "*", "1-0", "0-1" or "1/2-1/2" for a result code (anything else "*").
const char* PGNResultText(int16_t result);
