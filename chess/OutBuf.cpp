/*
 * Collects the formatter's text in one growing handle and, beside it, a table of style runs in a
 * second handle. Output is the main way in: it splits incoming text at '<', sends plain stretches
 * to Append and turns recognised tags into SetStyle calls, which take effect at the current end of
 * the text. Opening tags store the style in force in a slot of the buffer, and closing tags bring
 * it back from there. The descriptor gFmt steers all of this, so it has to be set before text is
 * written.
 */
#include "chess/OutBuf.h"

#include <algorithm>
#include <cstring>

#include "chess/ChessFontMap.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/MoveInput.h"
#include "chess/MoveMarkup.h"
#include "chess/OutFormat.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/text/Fonts.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr int32_t kRunsOffset = 2;
constexpr int32_t kGrowMin = 500;
constexpr int32_t kCapacitySlack = 100;
constexpr int16_t kFirstRunFont = 1, kFirstRunSize = 10, kFirstRunHeight = 12, kFirstRunAscent = 10;
constexpr int16_t kFigurineSize = 12;

// The address is worked out from the handle on each call, because a resize may move the block.
// Runs begin at offset 2, which leaves their 32-bit start unaligned, so they are copied with
// memcpy and not used through a StyleRun pointer.
unsigned char* RunBytes(const OutBuf* out, int16_t index) {
  return reinterpret_cast<unsigned char*>(*out->styles) + kRunsOffset + index * int32_t(sizeof(StyleRun));
}

void PutRun(OutBuf* out, int16_t index, const StyleRun& run) {
  std::memcpy(RunBytes(out, index), &run, sizeof run);
}

void SetRunCount(OutBuf* out, int16_t count) { std::memcpy(*out->styles, &count, sizeof count); }

// Room for `more` bytes beyond the length, keeping the slack of 100 bytes.
void Reserve(OutBuf* out, int32_t more) {
  // With capacity 1000 and length 880, 50 more bytes need 930 but just 900 may be used, so the
  // block grows by 500 to 1500. A request above 500 grows it by the request itself.
  if (out->capacity - kCapacitySlack >= out->length + more) return;
  int32_t capacity = out->capacity + std::max(more, kGrowMin);
  ResizeHandleOrFail(out->text, capacity);
  out->capacity = capacity;
}

void Append(OutBuf* out, const char* bytes, int32_t n) {
  if (n <= 0) return;
  Reserve(out, n);
  std::memcpy(*out->text + out->length, bytes, size_t(n));
  out->length += n;
}

// The count and run 0 are in place before SetStyle is called, so SetStyle finds a valid table and
// does not come back here. In an empty buffer it then replaces run 0; behind existing text it adds
// a second run at the current length.
void CreateStyles(OutBuf* out) {
  out->styles = NewHandleOrFail(kRunsOffset + kRunsGrowBy * int32_t(sizeof(StyleRun)));
  out->runCapacity = kRunsGrowBy;
  SetRunCount(out, 1);
  PutRun(out, 0, StyleRun{0, kFirstRunHeight, kFirstRunAscent, kFirstRunFont, 0, 0, kFirstRunSize, black1Color});
  SetStyle(out, kStyleFont | kStyleSize, PrefsShort(kPrefNotationFont), 0, PrefsShort(kPrefNotationSize),
           black1Color);
}

// Compares all bytes behind the 4-byte start. That works because the struct has no padding, and
// height and ascent are handed on unchanged from run to run.
bool SameStyle(const StyleRun& a, const StyleRun& b) {
  return std::memcmp(reinterpret_cast<const char*>(&a) + 4, reinterpret_cast<const char*>(&b) + 4,
                     sizeof(StyleRun) - 4) == 0;
}

StyleRun CurrentRun(OutBuf* out) {
  if (!out->styles) CreateStyles(out);
  return GetRun(out, int16_t(RunCount(out) - 1));
}

Boolean PrintFonts() { return (gFmt->flags & kFmtPrintFonts) != 0; }
Boolean RTFOutput() { return (gFmt->flags & kFmtRTF) != 0; }

// Mask for a tag's style change: colour is left out under print fonts.
int16_t TagMask(int16_t mask) { return PrintFonts() ? int16_t(mask & ~kStyleColor) : mask; }

// A slot holds one style, not a stack: different kinds of tag can nest, but a second opening tag
// of the same kind replaces what the first one saved.
void SaveRun(OutBuf* out, int16_t slot) { out->savedRuns[slot] = CurrentRun(out); }

void RestoreRun(OutBuf* out, int16_t slot) {
  const StyleRun& r = out->savedRuns[slot];
  SetStyle(out, TagMask(kStyleAll), r.font, r.face, r.size, r.color);
}

// A piece tag: the letter, or its figurine in the figurine font.
void OutputPieceTag(OutBuf* out, char letter) {
  // Pieces count from 1 in the order of PieceNames. Markup has already found the letter there, so
  // strchr cannot return null.
  int16_t piece = int16_t(std::strchr(PieceNames, letter) - PieceNames + 1);
  if ((gFmt->flags & kFmtFigurines) && RTFOutput()) {
    char one[2] = {letter, 0};
    OutputStr(out, FormatRTFMove(one, 0));
    return;
  }
  if (RTFOutput()) {
    Append(out, &letter, 1);
    return;
  }
  // The style is saved and brought back around this one character, so that the figurine font or
  // the underline does not run on into the square that follows.
  SaveRun(out, kSavedPiece);
  char c = letter;
  if (gFmt->flags & kFmtFigurines) {
    int16_t size = gFmt->figFont == kFigurineFontID ? kFigurineSize : gFmt->size;
    // Print fonts keep their own size and colour, so both stay out of the mask then, and the size
    // computed above is ignored.
    int16_t mask = PrintFonts() ? int16_t(kStyleFont | kStyleFace) : int16_t(kStyleFont | kStyleFace | kStyleSize);
    SetStyle(out, mask, gFmt->figFont, 0, size, black1Color);
    c = gPrintFontMapping ? gPrintFontMapping[piece] : "PRNBQK"[piece - 1];
  } else if (!PrintFonts()) {
    SetStyle(out, kStyleFace, 0, 4, 0, black1Color);
  }
  Append(out, &c, 1);
  RestoreRun(out, kSavedPiece);
}

// Where a tag takes its font and size from in the descriptor in force.
enum class FontOf { kNone, kText, kFigurine };
enum class SizeOf { kNone, kMain, kVariation, kDiagram };

// A closing row fills in just the text and the two slots; ApplyTag returns before it reads the
// remaining defaults.
struct Tag {
  const char* text;
  int16_t saveSlot;     // -1: none
  int16_t restoreSlot;  // -1: none; a closing tag restores what its opening tag saved
  int16_t mask = 0;
  Boolean fixedBlack = 0;  // the colour is set under print fonts too
  FontOf font = FontOf::kNone;
  int16_t face = 0;
  SizeOf size = SizeOf::kNone;
  const RGBColor* color = &black1Color;
};

// The font is left out, so these tags keep the one in force, while their face of 0 ends bold and
// italic.
constexpr int16_t kFSsc = kStyleFace | kStyleSize | kStyleColor;

// The markup tags, as written by styleFmt.
const Tag kTags[] = {
    {"<Title>", -1, -1, kStyleAll, 1, FontOf::kText, 1, SizeOf::kMain, &black1Color},
    {"<Main>", -1, -1, kStyleAll, 1, FontOf::kText, 0, SizeOf::kMain, &black1Color},
    {"<Ann>", -1, -1, kStyleAll, 1, FontOf::kText, 0, SizeOf::kMain, &black1Color},
    {"<Diag>", -1, -1, kStyleAll, 1, FontOf::kFigurine, 0, SizeOf::kDiagram, &black1Color},
    {"<Var>", kSavedVar, -1, kStyleSize | kStyleColor, 0, FontOf::kNone, 0, SizeOf::kVariation, &varColor},
    {"<SVar>", kSavedSVar, -1, kFSsc, 0, FontOf::kNone, 0, SizeOf::kVariation, &secVarColor},
    {"<TVar>", kSavedTVar, -1, kFSsc, 0, FontOf::kNone, 0, SizeOf::kVariation, &terVarColor},
    {"<QVar>", kSavedQVar, -1, kFSsc, 0, FontOf::kNone, 0, SizeOf::kVariation, &quadVarColor},
    {"<Note>", kSavedNote, -1, kFSsc, 0, FontOf::kNone, 0, SizeOf::kVariation, &noteColor},
    {"<b>", kSavedBold, -1, kStyleFace, 0, FontOf::kNone, 1, SizeOf::kNone, &black1Color},
    {"<i>", kSavedItalic, -1, kStyleFace, 0, FontOf::kNone, 2, SizeOf::kNone, &black1Color},
    {"</Var>", -1, kSavedVar},
    {"</SVar>", -1, kSavedSVar},
    {"</TVar>", -1, kSavedTVar},
    {"</QVar>", -1, kSavedQVar},
    {"</Note>", -1, kSavedNote},
    {"</b>", -1, kSavedBold},
    {"</i>", -1, kSavedItalic},
};

void ApplyTag(OutBuf* out, const Tag& tag) {
  if (tag.restoreSlot >= 0) {
    RestoreRun(out, tag.restoreSlot);
    return;
  }
  // This comes before SetStyle, so the slot receives the style in front of the tag.
  if (tag.saveSlot >= 0) SaveRun(out, tag.saveSlot);
  const OutFormat& f = *gFmt;
  int16_t font = tag.font == FontOf::kText ? f.font : tag.font == FontOf::kFigurine ? f.figFont : 0;
  int16_t size = tag.size == SizeOf::kMain        ? f.size
                 : tag.size == SizeOf::kVariation ? f.varSize
                 : tag.size == SizeOf::kDiagram   ? f.diagSize
                                                  : 0;
  SetStyle(out, tag.fixedBlack ? tag.mask : TagMask(tag.mask), font, tag.face, size, *tag.color);
}

// The length of the markup at text[0..n) (a '<' there), 0 when it is none.
int32_t Markup(OutBuf* out, const char* text, int32_t n) {
  // The test of text[1] against zero is needed because strchr also finds the terminator of
  // PieceNames.
  if (n >= 3 && text[2] == '>' && text[1] && std::strchr(PieceNames, text[1])) {
    OutputPieceTag(out, text[1]);
    return 3;
  }
  // The length is checked before the bytes, since the text need not be terminated. Every tag ends
  // in its sole '>', so none is the beginning of another and the order of the rows does not
  // matter.
  for (const Tag& tag : kTags) {
    int32_t len = int32_t(std::strlen(tag.text));
    if (len <= n && std::memcmp(text, tag.text, size_t(len)) == 0) {
      ApplyTag(out, tag);
      return len;
    }
  }
  return 0;
}

}  // namespace

// Overwrites the whole struct without releasing handles it may hold, so a buffer in use goes
// through DisposeOutBuf first.
void StartOutBuf(OutBuf* out, int32_t capacity) {
  *out = OutBuf{};
  out->text = NewHandleOrFail(capacity);
  out->capacity = capacity;
  out->colorLimit = kNoColorLimit;
}

void DisposeOutBuf(OutBuf* out) {
  __ForgetHandle(&out->text);
  __ForgetHandle(&out->styles);
}

int16_t RunCount(const OutBuf* out) {
  int16_t count = 0;
  if (out->styles) std::memcpy(&count, *out->styles, sizeof count);
  return count;
}

StyleRun GetRun(const OutBuf* out, int16_t index) {
  StyleRun run;
  std::memcpy(&run, RunBytes(out, index), sizeof run);
  return run;
}

// A run that starts at the current length has no text yet, so it is changed in place instead of
// followed by another. With runs at 0 and 40 and length 40, going back to the first run's style
// drops the second, and the count becomes 1. This keeps two runs from sharing a start.
Boolean SetStyle(OutBuf* out, int16_t mask, int16_t font, int16_t face, int16_t size, const RGBColor& color) {
  if (!out->styles) CreateStyles(out);
  int16_t count = RunCount(out);
  if (count == out->runCapacity) {
    ResizeHandleOrFail(out->styles, kRunsOffset + (out->runCapacity + kRunsGrowBy) * int32_t(sizeof(StyleRun)));
    out->runCapacity = int16_t(out->runCapacity + kRunsGrowBy);
  }
  StyleRun last = GetRun(out, int16_t(count - 1));
  StyleRun changed = last;
  bool inPlace = last.start == out->length;
  bool hasComparison = true;
  StyleRun comparison = last;
  if (inPlace) {
    --count;  // L is re-added below unless it merges into its predecessor
    hasComparison = count > 0;
    if (hasComparison) comparison = GetRun(out, int16_t(count - 1));
  }
  if (mask & kStyleFont) changed.font = font;
  // With bold in force, 2 gives 1 | 2 = 3; 0, 1 or 4 replace the face.
  if (mask & kStyleFace) changed.face = uint8_t(face == 2 ? changed.face | 2 : face);
  if (mask & kStyleSize) changed.size = size;
  if ((mask & kStyleColor) && out->length < out->colorLimit) changed.color = color;
  if (hasComparison && SameStyle(changed, comparison)) {
    SetRunCount(out, count);
    return 0;
  }
  changed.start = out->length;
  PutRun(out, count, changed);
  SetRunCount(out, int16_t(count + 1));
  return 1;
}

void Output(OutBuf* out, const char* text, int32_t length) {
  if (length <= 0) return;
  // The plain working descriptor writes no markup, so a '<' here is ordinary text.
  if (gFmt == &aFmt) {
    Append(out, text, length);
    return;
  }
  Reserve(out, length);
  int32_t i = 0;
  while (i < length) {
    if (text[i] == '<') {
      if (int32_t used = Markup(out, text + i, length - i)) {
        i += used;
        continue;
      }
    }
    // The search starts one byte on, so a '<' that is no tag is written as text and the loop still
    // advances.
    int32_t run = i + 1;
    while (run < length && text[run] != '<') ++run;
    Append(out, text + i, run - i);
    i = run;
  }
}

void OutputStr(OutBuf* out, const char* text) {
  if (text && *text) Output(out, text, int32_t(std::strlen(text)));
}

void OutputDiagram(OutBuf* out, const char* text) { OutputStr(out, text); }

void OutputNote(OutBuf* out, const char* note, int32_t length) {
  int32_t from = 0;
  for (int32_t i = 0; i < length; ++i) {
    // Where char is signed, 0xF8 would be negative and fail the range test without this cast.
    auto c = static_cast<unsigned char>(note[i]);
    if (c < 0xF8 || c > 0xFD) continue;
    Output(out, note + from, i - from);
    char letter = PieceNames[c - 0xF8];
    if (gFmt->flags & kFmtHTML) {
      Output(out, &letter, 1);
    } else {
      char tag[3] = {'<', letter, '>'};
      Output(out, tag, 3);
    }
    from = i + 1;
  }
  Output(out, note + from, length - from);
}

int32_t SetCurPos(OutBuf* out) {
  if (PrintFonts() || PrefsShort(kPrefNoCurrentMark)) return out->length;
  // White has to be set before the limit drops to the length, because SetStyle ignores colours
  // from the limit on.
  SetStyle(out, kStyleColor, 0, 0, 0, RGBColor{65535, 65535, 65535});
  out->colorLimit = out->length;
  return out->length;
}

void DropTrailingBlank(OutBuf* out) {
  if (LastChar(out) != ' ') return;
  --out->length;
  if (!out->styles) return;
  int16_t count = RunCount(out);
  // After the length falls from 11 to 10, runs at 0 and 11 become 0 and 10. With runs at 0, 10 and
  // 11, the middle one covered just the blank, so the last takes its place and starts at 10.
  while (count > 1 && GetRun(out, int16_t(count - 1)).start > out->length) {
    StyleRun last = GetRun(out, int16_t(count - 1));
    if (GetRun(out, int16_t(count - 2)).start >= out->length) {
      PutRun(out, int16_t(count - 2), last);  // the earlier run never got any text
      --count;
    }
    last.start = out->length;
    PutRun(out, int16_t(count - 1), last);
  }
  SetRunCount(out, count);
}

char LastChar(const OutBuf* out) { return out->length > 0 ? (*out->text)[out->length - 1] : 0; }
