/*
 * Turns an evaluation code into text for plain, web, PGN and RTF output. Each formatter splits the
 * code into a move mark and a position symbol, looks both up in parallel tables and joins them;
 * codes outside the tables add nothing. The formatters return a buffer of the calling thread that
 * the next call overwrites, and FormatEval and FormatWebEval share one, so a caller must copy the
 * text to keep it.
 */
#include "chess/EvalText.h"

#include <cstdio>
#include <cstring>

#include "chess/ChessFontMap.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/MoveMarkup.h"
#include "chess/OutFormat.h"

namespace {

constexpr int kSymbols = 21;
constexpr int kMarks = 10;
constexpr size_t kEvalTextMax = 64;

const char* const kMarkText[kMarks] = {"", "!!", "!", "!?", "?!", "?", "??", "", "", ""};
const char* const kPGNMarkText[kMarks] = {"", "$3", "$1", "$5", "$6", "$2", "$4", "#", "", ""};

// Entries 21..24 are the PGN Result tag's texts.
const char* const posEvalStr[kSymbols + 4] = {
    "",    "1-0",  "0-1",   "1/2",  "",    "+-",  "+/-",  "+/=",  "=",   "(oo)", "=/+", "-/+", "-+",
    "(N)", "(&)", "(<->)", "(^)", "(->)", "(tm)", "([])", "(=)", "*",  "1-0",  "0-1", "1/2-1/2"};
// Indexed by the same symbol codes as posEvalStr, so the two must stay in step; an empty entry
// leaves the symbol out of the PGN text.
const char* const kPGNSymbolText[kSymbols] = {"",    "1-0",  "0-1",  "1/2-1/2", "", "$18", "$16",
                                              "$14", "$11",  "$13",  "$15",     "$17", "$19", "",
                                              "",    "",     "",     "",        "", "",    ""};

int Mark(EvalCode e) { return (e & kEvalMarkMask) >> kEvalMarkShift; }
int Symbol(EvalCode e) { return e & kEvalSymbolMask; }
bool WebSymbol(int s) { return (s >= 1 && s <= 8 && s != 4) || (s >= 10 && s <= 12); }

const char* MarkText(EvalCode e) { return Mark(e) < kMarks ? kMarkText[Mark(e)] : ""; }

// Mark 2 with symbol 6 gives "! +/-". The space belongs to the symbol, so a symbol without a mark
// starts with one.
const char* Eval(EvalCode e, bool web) {
  thread_local char text[kEvalTextMax];
  int s = Symbol(e);
  const char* symbol = s >= 1 && s < kSymbols && (!web || WebSymbol(s)) ? posEvalStr[s] : "";
  std::snprintf(text, sizeof text, "%s%s%s", MarkText(e), *symbol ? " " : "", symbol);
  return text;
}

}  // namespace

const char* FormatEval(EvalCode eval) { return Eval(eval, false); }

const char* FormatWebEval(EvalCode eval) { return Eval(eval, true); }

const char* FormatPGNEval(EvalCode eval) {
  thread_local char text[kEvalTextMax];
  int m = Mark(eval), s = Symbol(eval);
  const char* mark = m < kMarks ? kPGNMarkText[m] : "";
  const char* symbol = s >= 1 && s < kSymbols ? kPGNSymbolText[s] : "";
  std::snprintf(text, sizeof text, "%s%s%s%s", *mark ? " " : "", mark, *symbol ? " " : "", symbol);
  return text;
}

const char* FormatRTFEval(EvalCode eval) {
  thread_local char text[kEvalTextMax];
  int s = Symbol(eval);
  std::snprintf(text, sizeof text, "%s", MarkText(eval));
  if (s == kEvalWhiteWins) {
    // In RTF, \_ is a hyphen that does not break, which keeps the result on one line.
    std::strcat(text, "   1\\_0");
  } else if (s == kEvalBlackWins) {
    std::strcat(text, "   0\\_1");
  } else if (s >= kEvalDraw && s < kEvalDrawOffer) {
    int16_t index = int16_t(s == kEvalDraw ? kMapDraw : kMapAssessment + s);
    const char* map = gPrintFontMapping ? gPrintFontMapping : gDefaultMapping;
    // The figurine font's character is used only if the print option is set and the map has one;
    // otherwise the plain text from posEvalStr stands in.
    if ((PrefsShort(kPrefPrintOptions) & 0x20) && MapAvailable(map, index)) {
      std::strcat(text, " ");
      AppendFontChar(text, gFmt->figFont, static_cast<unsigned char>(map[index]));
    } else if (*posEvalStr[s]) {
      std::strcat(text, " ");
      std::strcat(text, posEvalStr[s]);
    }
  }
  return text;
}

const char* PGNResultText(int16_t result) {
  // Result 0 gives entry 21, "*", and 1 gives entry 22, "1-0". A result out of range also gives
  // "*".
  return result >= 0 && result <= kEvalDraw ? posEvalStr[kSymbols + result] : posEvalStr[kSymbols];
}
