// Output-format descriptors: the strings the game formatter writes for each
// structural element (plain text, styled markup, RTF), the formatter flags
// word, and FmtStyle, which turns a preference option word into flags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolbox/quickdraw/QuickDrawTypes.h"

// Formatter flags.
enum : int32_t {
  kFmtStyled = 0x1,
  kFmtPGN = 0x2,
  kFmtRTF = 0x4,
  kFmtBook = 0x8,
  kFmtWrap = 0x10,
  kFmtPairPerLine = 0x20,
  kFmtTabbed = 0x40,
  kFmtAltParagraphs = 0x80,
  kFmtNoBraces = 0x100,
  kFmtFewParens = 0x200,
  kFmtBoldMain = 0x400,
  kFmtItalicVars = 0x800,
  kFmtLabelled = 0x1000,
  kFmtOneLineHeader = 0x2000,
  kFmtExport = 0x4000,
  kFmtNoOpening = 0x8000,
  kFmtDocPrefix = 0x10000,
  kFmtDocSuffix = 0x20000,
  kFmtPane = 0x40000,
  kFmtVarInsert = 0x80000,
  kFmtNoteInsert = 0x100000,
  kFmtFigurines = 0x200000,
  kFmtDiagrams = 0x400000,
  kFmtPrintFonts = 0x800000,
  kFmtReturnOutBuf = 0x1000000,
  kFmtPrintLayout = 0x2000000,
  kFmtCurrentLine = 0x4000000,
  kFmtBookTwoRows = 0x8000000,
  kFmtEnglishAnnotator = 0x10000000,
  kFmtHTML = 0x40000000,
};

struct OutFormat {
  int16_t font;     // text font, above 0
  int16_t figFont;  // figurines and diagrams; 54 is the built-in chess font
  int16_t size;
  int16_t altSize;
  int16_t varSize;  // variations and comments
  int16_t diagSize;
  int32_t flags;    // the formatter flags of the current run
  const char* spare;
  const char* docPrefix;
  const char* docSuffix;
  const char* headerPrefix;
  const char* endOfGame;
  const char* paragraph;
  const char* tab1;
  const char* tab2;
  const char* tab3;
  const char* openBrace;
  const char* closeBrace;
  const char* titleTag;
  const char* mainTag;
  const char* annTag;
  const char* diagTag;
  const char* varOpen;
  const char* varClose;
  const char* svarOpen;
  const char* svarClose;
  const char* tvarOpen;
  const char* tvarClose;
  const char* qvarOpen;
  const char* qvarClose;
  const char* noteOpen;
  const char* noteClose;
  const char* boldOpen;
  const char* boldClose;
  const char* italicOpen;
  const char* italicClose;
  const char* underOpen;
  const char* underClose;
};

extern const OutFormat stdFmt;    // plain text
extern const OutFormat styleFmt;  // markup
extern const OutFormat rtfFmt;    // built-in RTF
extern const char kRTFDocPrefix[];

// The working plain descriptor (filled from stdFmt on first use) and the
// descriptor in force (aFmt outside a formatting run), each thread's own.
extern thread_local constinit OutFormat aFmt;
extern thread_local OutFormat* gFmt;
// aFmt, filled from stdFmt when its font is still 0.
OutFormat* PlainFormat();

extern const RGBColor black1Color, varColor, secVarColor, terVarColor, quadVarColor, noteColor;

// A text of the game written into RTF output: '\', '{' and '}' escaped.
std::string EscapeRTF(std::string_view text);

// Base flags ORed with the flags an option word of the preferences asks for.
int32_t FmtStyle(int32_t base, int32_t option);
