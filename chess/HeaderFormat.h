// The header record as text: the PGN tag section, the one-line or labelled
// title of plain, styled and RTF output, normalised event and site texts,
// ECO codes, dates and positions in FEN or slash form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chess/ChessTypes.h"
#include "chess/GameInfo.h"
#include "chess/ParseSetup.h"

// Room for any tag section or title the header can give.
constexpr size_t kTitleTextMax = 4096;
// Room for a position in FEN or slash form.
constexpr size_t kSetupTextMax = 128;
// Event texts are cut to this many characters.
constexpr size_t kEventTextMax = 63;

// A PGN tag: its name and its value as read (unescaped).
struct PGNTag {
  std::string name;
  std::string value;
};
// The header's PGN tags in the order they are written.
std::vector<PGNTag> PGNTagsOf(const GameInfo* info);
// Tag lines, each ended by CR; a value has '\' and '"' escaped and stays on
// its line: control characters are written as blanks.
std::string PGNTagLines(const std::vector<PGNTag>& tags);
// The header's tag lines (PGNTagsOf), cut to `size`.
void FormatPGNTitle(const GameInfo* info, char* text, size_t size);
// The title in the descriptor in force (the plain one without flag 0x1).
// Names and event are shown normalised; the header itself is not changed.
char* FormatTitle(const GameInfo* info, char* text, size_t size, Boolean twoByteTitles, int32_t flags);

// Rewrites an event text holding a site: mode 0 "Site: Event", 1 "Site
// (Event)", 2 "Event, Site". `event` has room for at least 64 bytes.
void ConvertEvent(char* event, int16_t mode);
// The text, or `buffer` holding it with a blank after its first comma when
// none follows; buffer has room for the text plus two bytes.
const char* CommaSpace(const char* text, char* buffer);
// "A00".."E99"; empty for 0 or less. Static buffer.
const char* FormatECOString(int16_t eco);
// The header date ("1993", "1993-95", "1993-05-07"); empty without a year.
// Static buffer.
const char* FormatDate(const GameInfo* info);
// A position in FEN, ending with the counters, or in slash form with the
// current letter set.
void FormatSetup(char* text, const Board* board, Boolean slashForm, const SetupCounters& counters = {});
// Appends `add` at text[*length], cut to the capacity, and advances length.
void strput(char* text, int32_t* length, const char* add, size_t capacity);

// The opening book's name of an opening code and variation; installed by
// the opening book. Without it no opening name is shown.
extern void (*gFormatOpeningNameHook)(int16_t eco, int16_t variation, char* out, size_t size);
