/*
 * Builds the RTF output descriptor by copying rtfFmt and overriding it with what the template text
 * supplies. SetRTFFormat drives the work: it reads the file, cuts the document prefix and, only
 * when that prefix is not empty, takes over the four styles, the figure font and the font map. The
 * text functions work on a plain string and answer failure with an empty one. The descriptor
 * points into static strings, so each call invalidates the tags of the one before.
 */
#include "chess/RTFTemplate.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "chess/ChessFontMap.h"
#include "foundation/CDataFile.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

FSSpec gRTFTemplateSpec{};

namespace {

constexpr int16_t kTemplateFigFont = 1889;
constexpr size_t kFontNameMax = 119;
constexpr size_t kMappingMax = 95;

bool Escaped(const std::string& s, size_t i) { return i > 0 && s[i - 1] == '\\'; }

// The template's text, empty when there is none or it cannot be read.
std::string ReadTemplate() {
  std::string text;
  if (gRTFTemplateSpec.name[0] == 0) return text;
  CDataFile* file = new CDataFile;
  Handle data = nullptr;
  TRY {
    file->IDataFile(&gRTFTemplateSpec);
    file->Open(fsRdPerm);
    data = file->ReadAll();
    text.assign(*data, size_t(GetHandleSize(data)));
  }
  // A failed read drops any partial text, so it looks like a missing template and SetRTFFormat
  // keeps the built-in prefix and styles.
  CATCH(code) {
    text.clear();
    (void)code;
  }
  ENDTRY
  __ForgetHandle(&data);
  // Reached after success and failure alike, since the CATCH block ends the failure here.
  file->Dispose();
  return text;
}

// The number written after "\f" at `pos` (pointing at the backslash).
long FontNumberAt(const std::string& s, size_t pos) { return std::strtol(s.c_str() + pos + 2, nullptr, 10); }

// The digit test keeps other control words that begin with "\f", such as "\fs24" or "\fonttbl",
// from passing as a font number.
bool FontWordAt(const std::string& s, size_t pos) {
  return s.compare(pos, 2, "\\f") == 0 && pos + 2 < s.size() && std::isdigit(static_cast<unsigned char>(s[pos + 2]));
}

}  // namespace

std::string TemplatePrefix(const std::string& rtf) {
  size_t player = rtf.find("Player");
  // "{\title " is 8 characters long; a "Player" directly behind it belongs to the document's
  // title, so the next one is used.
  if (player != std::string::npos && player >= 8 && rtf.compare(player - 8, 8, "{\\title ") == 0)
    player = rtf.find("Player", player + 1);
  if (player == std::string::npos) return std::string();
  int depth = 0;
  for (size_t i = 0; i < player; ++i) {
    if (rtf[i] == '{' && !Escaped(rtf, i)) ++depth;
    if (rtf[i] == '}' && !Escaped(rtf, i)) --depth;
  }
  std::string prefix = rtf.substr(0, player);
  // Stops at depth 1 to leave the document group open for the games. "{\rtf1{\b Player" has depth
  // 2 at the cut and gets one '}'.
  for (; depth > 1; --depth) prefix += '}';
  return prefix;
}

std::string GetRTFStyle(const std::string& rtf, const char* styleName, int16_t* font) {
  size_t sheet = rtf.find("{\\stylesheet");
  if (sheet == std::string::npos) return std::string();
  size_t pattern = rtf.find(std::string(styleName) + ";}", sheet);
  // A style's name ends its entry, so the definition is found by searching backwards from the
  // name: first the nearest font number, then the opening brace.
  if (pattern == std::string::npos) return std::string();
  size_t f = pattern;
  while (f > sheet && !FontWordAt(rtf, f)) --f;
  long number = FontWordAt(rtf, f) ? FontNumberAt(rtf, f) : 0;
  if (number <= 0 || number > INT16_MAX) return std::string();
  size_t open = pattern;
  while (open > sheet && !(rtf[open] == '{' && !Escaped(rtf, open))) --open;
  size_t based = rtf.find("\\sbasedon", open);
  if (based == std::string::npos || based < open + 2) return std::string();
  *font = int16_t(number);
  // Leaves out the brace and the one character before "\sbasedon": "{\s15\f4\fs28 \sbasedon0"
  // gives "\s15\f4\fs28".
  return "\\pard\\plain " + rtf.substr(open + 1, based - 1 - (open + 1)) + "\r";
}

std::string TemplateFontName(const std::string& rtf, int16_t number) {
  size_t table = rtf.find("\\fonttbl");
  if (table == std::string::npos) return std::string();
  std::string entry = "\\f" + std::to_string(number);
  size_t at = table;
  for (;;) {
    at = rtf.find(entry, at + 1);
    if (at == std::string::npos) return std::string();
    size_t next = at + entry.size();
    // A digit behind the match means a longer number: "\f4" must not stop at "\f40".
    if (next >= rtf.size() || !std::isdigit(static_cast<unsigned char>(rtf[next]))) break;
  }
  size_t start = std::string::npos;
  // The name starts behind a blank or a closed inner group. In "{\*\panose 0202}Times;" the blank
  // is passed over because a digit follows, and the '}' before 'T' marks the start.
  for (size_t i = at + entry.size(); i + 1 < rtf.size() && start == std::string::npos; ++i) {
    char next = rtf[i + 1];
    if (rtf[i] == ' ' && !std::isdigit(static_cast<unsigned char>(next))) start = i + 1;
    if (rtf[i] == '}' && next != '{' && next != '\\') start = i + 1;
  }
  if (start == std::string::npos) return std::string();
  size_t end = rtf.find_first_of(";}", start);
  if (end == std::string::npos) end = rtf.size();
  return rtf.substr(start, std::min(end - start, kFontNameMax));
}

OutFormat* SetRTFFormat() {
  static OutFormat fmt;
  static std::string prefix, title, mainLine, annotation, diagram;
  static char rtfFontMapping[kMappingMax + 1];
  UseMapping(PreferenceMapping());
  fmt = rtfFmt;
  fmt.figFont = kTemplateFigFont;
  std::string rtf = ReadTemplate();
  prefix = TemplatePrefix(rtf);
  if (prefix.empty()) return &fmt;
  fmt.docPrefix = prefix.c_str();
  int16_t font = 0;
  title = GetRTFStyle(rtf, "Title", &font);
  mainLine = GetRTFStyle(rtf, "MainLine", &font);
  annotation = GetRTFStyle(rtf, "Annotation", &font);
  // GetRTFStyle sets font only on success, so looking up Diagram last lets its font win over those
  // of the text styles.
  diagram = GetRTFStyle(rtf, "Diagram", &font);
  fmt.titleTag = title.c_str();
  fmt.mainTag = mainLine.c_str();
  fmt.annTag = annotation.c_str();
  fmt.diagTag = diagram.c_str();
  if (font) fmt.figFont = font;
  if (rtf.find("\\fonttbl") != std::string::npos) {
    std::string name = TemplateFontName(rtf, fmt.figFont);
    Str255 pname;
    // TemplateFontName returns at most 119 characters, so the length fits the Pascal string's
    // length byte.
    pname[0] = uint8_t(name.size());
    std::memcpy(pname + 1, name.data(), name.size());
    char found[256] = "";
    SetFontMapping(found, pname);
    size_t n = std::min(std::strlen(found), kMappingMax);
    std::memcpy(rtfFontMapping, found, n);
    rtfFontMapping[n] = 0;
    UseMapping(rtfFontMapping);
  }
  return &fmt;
}
