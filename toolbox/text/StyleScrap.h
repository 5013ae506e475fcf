// The 'styl' data: the style runs of a piece of text, as the scrap, the
// style scraps of both text engines and their callers hold it. Big-endian
// in memory as on the scrap, whatever the processor:
//
//   offset  size  field
//   0       2     n, the number of entries (0..32767)
//   2+20k   20    entry k, in order of start offset:
//     +0    4     start: offset of the run's first character (0 for the
//                 first entry; never less than the entry before)
//     +4    2     line height of the run's font (ascent + descent + leading)
//     +6    2     ascent of the run's font
//     +8    2     font family number
//     +10   1     face bits
//     +11   1     0
//     +12   2     size in pixels (0: 12)
//     +14   6     colour: red, green, blue, 0..65535 each
//
// So a scrap of n runs is 2 + 20 n bytes. Readers ignore bytes after the
// last entry and entries that start at or past the end of the text.
#pragma once

#include "toolbox/memory/MacTypes.h"
#include "toolbox/text/StyleRuns.h"

typedef Handle StScrpHandle;

constexpr OSType kStyleScrapType = FourCC("styl");
constexpr int32_t kStyleScrapEntrySize = 20;

// The bytes of the runs.
std::vector<uint8_t> EncodeStyleScrap(const StyleRunList& runs);
// A new handle with them; null when memory runs out.
StScrpHandle NewStyleScrap(const StyleRunList& runs);
// Reads the runs of a text of textLength characters. A scrap with no entry
// gives no runs. Damaged data (short, or starts out of order) is refused
// with paramErr and *runs left alone.
OSErr DecodeStyleScrap(const void* data, Size size, int32_t textLength, StyleRunList* runs);
OSErr DecodeStyleScrap(StScrpHandle scrap, int32_t textLength, StyleRunList* runs);
