/*
 * Converts style runs to and from the big-endian byte layout given in the header. Encoding looks
 * up each run's font to add line height and ascent, which the runs do not hold; decoding skips
 * those two fields. Decoding builds a separate list and hands it over only after the last check.
 */
#include "toolbox/text/StyleScrap.h"

#include <cstring>

#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/FontEngine.h"

std::vector<uint8_t> EncodeStyleScrap(const StyleRunList& runs) {
  std::vector<uint8_t> out;
  out.reserve(2 + runs.size() * kStyleScrapEntrySize);
  AppendBE16(out, uint16_t(runs.size()));
  for (const StyleRun& r : runs) {
    const TextStyle& s = r.style;
    const FontInfo& info = GetStrike(s.tsFont, s.tsSize, s.tsFace).Info();
    AppendBE32(out, uint32_t(r.start));
    AppendBE16(out, uint16_t(info.ascent + info.descent + info.leading));
    AppendBE16(out, uint16_t(info.ascent));
    AppendBE16(out, uint16_t(s.tsFont));
    out.push_back(s.tsFace);
    out.push_back(0);
    AppendBE16(out, uint16_t(s.tsSize));
    AppendBE16(out, s.tsColor.red);
    AppendBE16(out, s.tsColor.green);
    AppendBE16(out, s.tsColor.blue);
  }
  return out;
}

StScrpHandle NewStyleScrap(const StyleRunList& runs) {
  std::vector<uint8_t> bytes = EncodeStyleScrap(runs);
  Handle h = NewHandle(Size(bytes.size()));
  // The handle belongs to the caller from here on.
  if (h) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

OSErr DecodeStyleScrap(const void* data, Size size, int32_t textLength, StyleRunList* runs) {
  auto* p = static_cast<const uint8_t*>(data);
  if (size < 2) return VYX_CORRUPT(paramErr);
  int32_t n = GetBE16(p);
  // Dividing the size bounds every read below without a product that could overflow: 42 bytes
  // allow at most 2 entries.
  if (n > (size - 2) / kStyleScrapEntrySize) return VYX_CORRUPT(paramErr);
  StyleRunList out;
  int32_t previous = 0;
  for (int32_t k = 0; k < n; ++k) {
    const uint8_t* e = p + 2 + k * kStyleScrapEntrySize;
    auto start = int32_t(GetBE32(e));
    // Also catches starts of 0x80000000 and up, which turn negative in the signed cast.
    if (start < previous || (k == 0 && start != 0)) return VYX_CORRUPT(paramErr);
    previous = start;
    // Starts never decrease, so the remaining entries would lie past the end too. A text of length
    // 0 therefore gets no runs.
    if (start >= textLength) break;
    TextStyle s;
    s.tsFont = int16_t(GetBE16(e + 8));
    s.tsFace = e[10];
    s.tsSize = int16_t(GetBE16(e + 12));
    s.tsColor = RGBColor{GetBE16(e + 14), GetBE16(e + 16), GetBE16(e + 18)};
    // Of two entries with the same start, the later wins; the earlier would be an empty run, which
    // StyleRuns does not allow.
    if (!out.empty() && out.back().start == start) out.pop_back();
    out.push_back(StyleRun{start, s});
  }
  runs->swap(out);
  return noErr;
}

OSErr DecodeStyleScrap(StScrpHandle scrap, int32_t textLength, StyleRunList* runs) {
  if (!scrap) return paramErr;
  return DecodeStyleScrap(*scrap, GetHandleSize(scrap), textLength, runs);
}
