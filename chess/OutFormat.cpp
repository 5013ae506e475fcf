/*
 * Holds the three constant descriptors, the per-thread working copy with the pointer to the
 * descriptor in force, and the colours used for markup. The formatter reads its strings through
 * gFmt, while OutBuf.cpp compares gFmt with the address of aFmt to tell plain output from markup.
 * Two helpers turn preference bits into formatter flags and escape text for RTF.
 */
#include "chess/OutFormat.h"

// The outermost group stays open here; the docSuffix of rtfFmt closes it. Styles s1 to s4 are
// repeated in the paragraph tags of rtfFmt, so the numbers have to agree.
const char kRTFDocPrefix[] =
    "{\\rtf1\\mac\\deff2 {\\fonttbl{\\f0\\fswiss Chicago;}{\\f20\\froman Times;}{\\f21\\fswiss Helvetica;}"
    "{\\f1889\\fnil Linares;}}\r"
    "{\\stylesheet {\\qj \\f20 \\sbasedon222\\snext0 Normal;}{\\s2 \\qj\\brdrt\\brsp60\\brdrs "
    "\\brdrb\\brsp60\\brdrs \\f20\\fs28 \\sbasedon0\\snext1 Title;}{\\s3 \\qj\\tqdec\\tx560\\tx980\\tx1980 "
    "\\f20 \\sbasedon0\\snext2 MainLine;}{\\s4 \\qj \\f20 \\sbasedon0\\snext3 Annotation;}{\\s1 \\qc "
    "\\f1889\\fs36 \\sbasedon0\\snext4 Diagram;}}\r"
    "\\margl1701\\margr1701\\margt1417\\margb1417\\deftab709\\widowctrl\\ftnbj\\fracwidth\\sectd\\sbknone"
    "\\linemod0\\linex0\\headery737\\footery737\\cols2\\colsx737\\endnhere \r"
    "\\pard\\plain\r";

//                          spare docPre docSuf header endGame para  tab1  tab2  tab3  {     }
const OutFormat stdFmt = {1, 54, 10, 10, 10, 10, 0, "", "", "", "", "", "\r", "\t", "\t", "\t", "{", "}",
                          // title main ann diag  var     svar    tvar    qvar    note    b       i       u
                          "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};

const OutFormat styleFmt = {1, 54, 10, 12, 9, 10, 0, "", "", "", "", "", "\r", "\t", "\t", "\t", "{", "}",
                            "<Title>", "<Main>", "<Ann>", "<Diag>", "<Var>", "</Var>", "<SVar>", "</SVar>",
                            "<TVar>", "</TVar>", "<QVar>", "</QVar>", "<Note>", "</Note>", "<b>", "</b>",
                            "<i>", "</i>", "<u>", "</u>"};

const OutFormat rtfFmt = {1, 54, 10, 10, 10, 10, 0,
                          "", kRTFDocPrefix, "}\r", "", "\\par\\par\r", "\\par\r", "\\tab ", "\\tab ",
                          "\\tab ", "\\{", "\\}",
                          "\\pard\\plain\\s2 \\qj\\brdrt\\brsp60\\brdrs \\brdrb\\brsp60\\brdrs \\f20\\fs28 \r",
                          "\\pard\\plain\\s3 \\qj\\tqdec\\tx560\\tx980\\tx1980 \\f20 \r",
                          "\\pard\\plain\\s4 \\qj \\f20 \r", "\\pard\\plain\\s1 \\qc \\f1889\\fs36 \r",
                          "", "", "", "", "", "", "", "", "", "", "{\\b ", "}", "{\\i ", "}", "", ""};

// Starts out all zero in each thread, and PlainFormat takes font 0 as the sign that it is not
// filled yet.
thread_local constinit OutFormat aFmt{};
thread_local OutFormat* gFmt = &aFmt;

OutFormat* PlainFormat() {
  if (aFmt.font == 0) aFmt = stdFmt;
  return &aFmt;
}

const RGBColor black1Color{0, 0, 0};
const RGBColor varColor{0, 0, 65535};
const RGBColor secVarColor{10000, 30000, 10000};
const RGBColor terVarColor{25000, 15000, 35000};
const RGBColor quadVarColor{38000, 26000, 12000};
const RGBColor noteColor{32000, 0, 0};

// Bits 0x400 and 0x1000 work the other way round: a clear bit sets the flag. Option 0x402 with
// base 0 gives kFmtPairPerLine from the low two bits and kFmtFewParens from the clear 0x1000,
// together 0x220.
int32_t FmtStyle(int32_t base, int32_t o) {
  static const int32_t kLayout[4] = {0, kFmtTabbed, kFmtPairPerLine, kFmtCurrentLine | kFmtPairPerLine};
  int32_t flags = base | kLayout[o & 3];
  if (o & 0x40) flags |= kFmtLabelled;
  if (o & 0x80) flags |= kFmtPrintLayout;
  if (o & 0x200) flags |= kFmtBoldMain;
  if (!(o & 0x400)) flags |= kFmtNoBraces;
  if (o & 0x800) flags |= kFmtAltParagraphs;
  if (!(o & 0x1000)) flags |= kFmtFewParens;
  if (o & 0x2000) flags |= kFmtItalicVars;
  if (o & 0x4000) flags |= kFmtFigurines;
  return flags;
}

std::string EscapeRTF(std::string_view text) {
  std::string out;
  for (char c : text) {
    // "a{b" becomes "a\{b"; all other bytes pass unchanged.
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}
