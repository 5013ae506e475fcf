/*
 * Walks the text once, byte by byte: a CR becomes the chosen line end, a byte from 0x80 up goes
 * through a conversion table, and ASCII passes as it is.
 */
#include "database/formats/FileText.h"

#include "chess/LineEndings.h"
#include "toolbox/text/TextEncoding.h"

std::string_view LineEndText(int16_t kind) {
  return kind == kLineEndsCR ? "\r" : kind == kLineEndsCRLF ? "\r\n" : "\n";
}

std::string TextForFile(std::string_view text, int16_t lineEnd, bool utf8) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\r')
      out.append(LineEndText(lineEnd));
    else if (byte < 0x80)
      out += c;
    else if (utf8)
      AppendUTF8(&out, MacRomanToUnicode(byte));
    else
      out += char(mac2dos_map[byte - 0x80]);
  }
  // Empty text still yields one line end, and a final CR is not doubled.
  if (text.empty() || text.back() != '\r') out.append(LineEndText(lineEnd));
  return out;
}
