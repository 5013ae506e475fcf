/*
 * Builds the text forms of a game's header and of a board position. PGN output runs in stages,
 * from the record to a list of tags, then to escaped lines, then into a bounded buffer, while
 * FormatTitle assembles its text piece by piece with the marks of the format in gFmt. Both prefer
 * the header's own ECO code to the classified one when the options allow it, and both get opening
 * names through the hook. The record is only read; names and events are rewritten on copies.
 * FormatECOString and FormatDate each return a per-thread buffer that their next call on that
 * thread overwrites.
 */
#include "chess/HeaderFormat.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "chess/ChessPrefs.h"
#include "chess/ConvertName.h"
#include "chess/EvalText.h"
#include "chess/FormatPrefs.h"
#include "chess/MoveInput.h"
#include "chess/OutFormat.h"
#include "chess/ParseSetup.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "toolbox/text/TextEncoding.h"

void (*gFormatOpeningNameHook)(int16_t eco, int16_t variation, char* out, size_t size) = nullptr;

namespace {

// Message numbers for StrX. kMsgNoName supplies the text shown when White's name is empty; the
// others are the labels of the title.
enum : int32_t {
  kMsgNoName = 31001,
  kMsgWhite = 31003,
  kMsgBlack = 31004,
  kMsgEvent = 31005,
  kMsgDate = 31006,
  kMsgReference = 31007,
  kMsgAnnotator = 31008,
};
// Value of the month field that marks a range of years; the day field then holds how many years
// the range spans.
constexpr int16_t kYearRange = 13;
constexpr size_t kMessageMax = 256;
constexpr size_t kNameMax = sizeof(GameInfo::white);

// A bounded text under construction; always zero-terminated.
class TextOut {
 public:
  TextOut(char* text, size_t size) : text_(text), size_(size) { text_[0] = 0; }
  // Text that does not fit is cut without notice. length_ stays at or below size_ - 1, so the
  // subtraction cannot wrap around; this needs a size of at least 1.
  void Put(const char* s) {
    size_t n = std::strlen(s);
    if (n > size_ - 1 - length_) n = size_ - 1 - length_;
    std::memcpy(text_ + length_, s, n);
    length_ += n;
    text_[length_] = 0;
  }
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text_ + length_, size_ - length_, format, args);
    va_end(args);
    // The length grows by what was stored, not by the result of vsnprintf, which counts the uncut
    // text. With size 8 and length 5, "abcdef" stores "ab" and the length becomes 7.
    length_ += std::strlen(text_ + length_);
  }

 private:
  char* text_;
  size_t size_;
  size_t length_ = 0;
};

// A PGN tag value on one line: '\' and '"' escaped, control characters (a
// line break inside a header text) written as blanks.
std::string TagValue(const char* value) {
  std::string out;
  for (const char* p = value; *p; ++p) {
    if (*p == '\\' || *p == '"') out += '\\';
    // The cast keeps bytes from 0x80 up out of the control range where char is signed; they pass
    // through unchanged.
    out += uint8_t(*p) < 0x20 || *p == 0x7F ? ' ' : *p;
  }
  return out;
}

// The opening name with the upper half of Mac Roman reduced to plain letters.
void StripAccents(char* text) {
  for (auto* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
    // The tests below handle Mac Roman codes that have no single base letter or may come back
    // unreduced: ligatures give one letter, dashes a '-', and curly quotes, double ones too, an
    // apostrophe. One byte replaces one byte, so the text can be changed in place.
    unsigned char c = MacRomanBaseLetter(*p);
    if (c == 0xAE || c == 0xCB || c == 0xCC) c = 'A';
    else if (c == 0xAF || c == 0xCD) c = 'O';
    else if (c == 0xBE) c = 'a';
    else if (c == 0xBF) c = 'o';
    else if (c == 0xCE) c = 'E';
    else if (c == 0xCF) c = 'e';
    else if (c == 0xD0 || c == 0xD1) c = '-';
    else if (c >= 0xD2 && c <= 0xD5) c = '\'';
    else if (c == 0xD8) c = 'y';
    *p = c;
  }
}

// The opening name of the classified code, empty when none is known.
void OpeningName(const GameInfo* info, char* out, size_t size) {
  // Cleared first, so that callers can test for an empty name when there is no hook or no
  // classified code.
  out[0] = 0;
  if (gFormatOpeningNameHook && info->eco > 0) gFormatOpeningNameHook(info->eco, info->openingVar, out, size);
}

int16_t OpeningOptions() { return PrefsShort(kPrefOpeningOptions); }

// The event and site tags, from the header's one event text, handed to
// put(name, value).
template <typename Put>
void PutEventAndSite(Put put, const char* event) {
  // Mode 0 brings the different spellings to "Site: Event", which can then be split at the colon:
  // "Open, Wien" becomes "Wien: Open" and gives Event "Open" and Site "Wien". An event without a
  // recognisable site has no colon and falls through.
  if (PrefsShort(kPrefSiteInEvent) && *event) {
    char copy[sizeof(GameInfo::event)];
    std::snprintf(copy, sizeof copy, "%s", event);
    ConvertEvent(copy, 0);
    if (char* colon = std::strstr(copy, ": ")) {
      *colon = 0;
      put("Event", colon + 2);
      put("Site", copy);
      return;
    }
  }
  // The undivided text goes to just one of the two tags, chosen by the preference, and the other
  // gets "?". An empty event gives "?" for both.
  Boolean keepEvent = PrefsShort(kPrefKeepEvent) != 0;
  put("Event", *event && keepEvent ? event : "?");
  put("Site", *event && !keepEvent ? event : "?");
}

}  // namespace

void strput(char* text, int32_t* length, const char* add, size_t capacity) {
  if (size_t(*length) >= capacity) return;
  // One byte is kept for the terminator. With capacity 8 and length 5, adding "abcd" copies "ab"
  // and leaves the length at 7; further calls then add nothing.
  size_t n = std::min(std::strlen(add), capacity - 1 - size_t(*length));
  std::memcpy(text + *length, add, n);
  *length += int32_t(n);
  text[*length] = 0;
}

// "Amber,J" becomes "Amber, J" in the buffer. In other cases the result is the argument itself, so
// it lives only as long as whichever of the two it points to.
const char* CommaSpace(const char* text, char* buffer) {
  const char* comma = std::strchr(text, ',');
  if (!comma || comma[1] == ' ') return text;
  size_t head = size_t(comma - text) + 1;
  std::memcpy(buffer, text, head);
  buffer[head] = ' ';
  std::strcpy(buffer + head + 1, comma + 1);
  return buffer;
}

const char* FormatECOString(int16_t eco) {
  thread_local char text[8];
  text[0] = 0;
  // The reverse of the numbering from 1 to 500: 1 gives "A00", and 500 gives 499 / 100 = 4, the
  // letter 'E', with 99 behind it.
  if (eco > 0) std::snprintf(text, sizeof text, "%c%.2d", 'A' + (eco - 1) / 100, (eco - 1) % 100);
  return text;
}

const char* FormatDate(const GameInfo* info) {
  thread_local char text[32];
  text[0] = 0;
  if (info->year == 0) return text;
  int n = std::snprintf(text, sizeof text, "%d", info->year);
  // The end of a range is computed from the span: 1993 with 2 years gives "1993-95", and 1999 with
  // 1 year gives "1999-00".
  if (info->month == kYearRange)
    std::snprintf(text + n, sizeof text - size_t(n), "-%.2d", (info->year + info->day) % 100);
  else if (info->month >= 1 && info->month <= 12)
    std::snprintf(text + n, sizeof text - size_t(n), "-%.2d-%.2d", info->month, info->day);
  return text;
}

std::vector<PGNTag> PGNTagsOf(const GameInfo* info) {
  std::vector<PGNTag> tags;
  auto put = [&tags](const char* name, std::string value) { tags.push_back({name, std::move(value)}); };
  PutEventAndSite(put, info->event);
  char date[32];
  if (info->year && info->month >= 1 && info->month <= 12)
    std::snprintf(date, sizeof date, "%d.%.2d.%.2d", info->year, info->month, info->day);
  else if (info->year)
    std::snprintf(date, sizeof date, "%d.??.??", info->year);
  else
    std::snprintf(date, sizeof date, "????.??.??");
  put("Date", date);
  put("Round", info->round ? std::to_string(info->round) : "?");
  // One buffer serves both names, which works because put takes a std::string and so copies
  // White's name before Black's overwrites it.
  char spaced[kNameMax + 2];
  put("White", *info->white ? CommaSpace(info->white, spaced) : "?");
  put("Black", *info->black ? CommaSpace(info->black, spaced) : "?");
  put("Result", PGNResultText(int16_t(info->result & kEvalSymbolMask)));
  put("PlyCount", std::to_string(info->resultPly));
  if (info->whiteElo > 0) put("WhiteElo", std::to_string(info->whiteElo));
  if (info->blackElo > 0) put("BlackElo", std::to_string(info->blackElo));
  int16_t options = OpeningOptions();
  // The header's code wins when its option is on. If the header has none, the classified code can
  // still be written under its own option.
  if ((options & kEcoFromHeader) && info->headerEco > 0)
    put("ECO", FormatECOString(info->headerEco));
  else if ((options & kEcoInExport) && info->eco > 0)
    put("ECO", FormatECOString(info->eco));
  if (*info->reference) put("Reference", info->reference);
  if (*info->annotator) put("Annotator", info->annotator);
  if (info->year && info->month == kYearRange) put("EndYear", std::to_string(info->year + info->day));
  // Readers replay Chess960 castling only when told the variant.
  if (info->chess960 >= 0 || (info->flags & kInfoChess960)) put("Variant", "chess960");
  char name[kMessageMax];
  if (info->eco > 0 && (options & kOpeningInExport)) {
    OpeningName(info, name, sizeof name);
    // Accents are removed only for the PGN tag; FormatTitle shows the name as the hook gives it.
    StripAccents(name);
    if (*name) put("Opening", name);
  }
  return tags;
}

std::string PGNTagLines(const std::vector<PGNTag>& tags) {
  std::string lines;
  for (const PGNTag& tag : tags) lines += "[" + tag.name + " \"" + TagValue(tag.value.c_str()) + "\"]\r";
  return lines;
}

void FormatPGNTitle(const GameInfo* info, char* text, size_t size) {
  TextOut out(text, size);
  // The cut falls at size - 1 bytes wherever that is, so a buffer that is too small can end in the
  // middle of a tag.
  out.Put(PGNTagLines(PGNTagsOf(info)).c_str());
}

namespace {

void TrimRight(std::string* s) {
  while (!s->empty() && s->back() == ' ') s->pop_back();
}

bool AllDigits(const std::string& s) {
  // Without this test an empty text would count as a number, since the loop would find nothing
  // against it.
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Splits an event text into event and site (see ConvertEvent).
void SplitEvent(const std::string& text, std::string* event, std::string* site) {
  *event = text;
  site->clear();
  // The separators are tried in a fixed order and the last occurrence of each is used. A colon has
  // the site before it, while a comma has the site behind it, so the two branches assign the
  // halves the other way round.
  size_t colon = text.rfind(": ");
  if (colon != std::string::npos) {
    *site = text.substr(0, colon);
    *event = text.substr(colon + 2);
    return;
  }
  size_t comma = text.rfind(", ");
  if (comma != std::string::npos) {
    *event = text.substr(0, comma);
    *site = text.substr(comma + 2);
    return;
  }
  if (text.empty() || text.back() != ')') return;
  // Scans backwards for the bracket that matches the final one, so nested brackets stay together.
  // In "Open (Wien)" it is at 5, the inside is 11 - 5 - 2 = 4 characters long, and the event is
  // "Open". Without a match the whole text remains the event.
  int depth = 0;
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] == ')') ++depth;
    if (text[i] == '(' && --depth == 0) {
      std::string inside = text.substr(i + 1, text.size() - i - 2);
      // A bracket holding only digits, as in "Open (12)", is not a site and stays part of the
      // event.
      if (i > 0 && text[i - 1] == ' ' && !AllDigits(inside)) {
        *event = text.substr(0, i - 1);
        *site = inside;
      }
      return;
    }
  }
}

}  // namespace

void ConvertEvent(char* text, int16_t mode) {
  std::string event, site;
  SplitEvent(text, &event, &site);
  // Trimming comes before the test for empty halves, so a half of nothing but blanks counts as
  // missing and no separator is written for it.
  TrimRight(&event);
  TrimRight(&site);
  std::string out;
  if (event.empty() || site.empty())
    out = event.empty() ? site : event;
  else if (mode == 0)
    out = site + ": " + event;
  else if (mode == 1)
    out = site + " (" + event + ")";
  else
    out = event + ", " + site;
  // The cut bounds the copy back into the caller's buffer to 64 bytes with the terminator, even
  // where the new separator made the text longer.
  if (out.size() > kEventTextMax) out.resize(kEventTextMax);
  for (char& c : out)
    if (c == '"') c = '\'';
  std::memcpy(text, out.c_str(), out.size() + 1);
}

char* FormatTitle(const GameInfo* info, char* text, size_t size, Boolean twoByteTitles, int32_t flags) {
  // This replaces the global descriptor, and the plain format stays in force after the return. A
  // styled caller must have set gFmt beforehand.
  if (!(flags & kFmtStyled)) gFmt = PlainFormat();
  ASSERT(gFmt->font > 0);
  const OutFormat& f = *gFmt;
  TextOut out(text, size);
  out.Put(f.titleTag);

  // The header's texts as shown, on copies: the header stays as it is.
  char whiteName[kNameMax], blackName[kNameMax], eventName[kNameMax];
  std::snprintf(whiteName, sizeof whiteName, "%s", info->white);
  std::snprintf(blackName, sizeof blackName, "%s", info->black);
  std::snprintf(eventName, sizeof eventName, "%s", info->event);
  // Two-byte titles skip the rewriting, so their names and event appear as stored.
  if (!twoByteTitles) {
    ConvertName(whiteName, kNameSurnameGiven, 0, kNameAsWritten);
    ConvertName(blackName, kNameSurnameGiven, 0, kNameAsWritten);
    ConvertEvent(eventName, PrefsShort(kPrefEventMode));
  }
  Boolean rtf = (f.flags & kFmtRTF) != 0;
  // Escaping comes after the rewriting, because ConvertEvent works on plain text and its cut could
  // split an escape sequence. The results are strings, since escaped text can outgrow the fixed
  // arrays.
  auto shown = [rtf](const char* text) { return rtf ? EscapeRTF(text) : std::string(text); };
  const std::string whiteText = shown(whiteName), blackText = shown(blackName), eventText = shown(eventName);
  const std::string reference = shown(info->reference), annotatorText = shown(info->annotator);
  const char* white = whiteText.c_str();
  const char* black = blackText.c_str();
  const char* event = eventText.c_str();

  int16_t options = OpeningOptions();
  Boolean exporting = (flags & kFmtExport) != 0;
  int16_t shownEco = 0;
  if ((options & kEcoFromHeader) && info->headerEco > 0)
    shownEco = info->headerEco;
  else if (info->eco > 0 && (options & (exporting ? kEcoInExport : kEcoInTitles)))
    shownEco = info->eco;
  char opening[kMessageMax] = "";
  if (info->eco > 0 && (options & (exporting ? kOpeningInExport : kOpeningInTitles)) && !(flags & kFmtHTML))
    OpeningName(info, opening, sizeof opening);
  // Comes last so that it overrides whatever the options selected above.
  if (flags & kFmtNoOpening) shownEco = 0, opening[0] = 0;

  char message[kMessageMax];
  auto label = [&](int32_t msg) {
    out.Printf("%s%s%s:%s%s ", f.noteOpen, f.boldOpen, StrX(message, msg), f.boldClose, f.noteClose);
  };
  auto rating = [&](int16_t elo) {
    if (elo > 0) out.Printf("%s (%d)%s", f.noteOpen, elo, f.noteClose);
  };
  // The code stands behind the names only when no opening name is shown; otherwise it belongs to
  // the opening line at the end.
  auto eco = [&] {
    if (shownEco && !*opening) out.Printf("%s [%s]%s", f.noteOpen, FormatECOString(shownEco), f.noteClose);
  };
  const char* whiteShown = *white ? white : StrX(message, kMsgNoName);
  const char* date = FormatDate(info);

  if (flags & kFmtLabelled) {
    // whiteShown may lie in the message buffer, which label hands to StrX again, so the name is
    // copied before the first label is written.
    std::string name = whiteShown;
    label(kMsgWhite);
    out.Put(name.c_str());
    rating(info->whiteElo);
    out.Put(f.paragraph);
    label(kMsgBlack);
    out.Put(black);
    rating(info->blackElo);
    eco();
    out.Put(f.paragraph);
    label(kMsgEvent);
    out.Put(event);
    // The blank is written only behind an event, so a lone round does not start with one.
    if (info->round) out.Printf("%s(%d)", *event ? " " : "", info->round);
    out.Put(f.paragraph);
    label(kMsgDate);
    if (info->year) out.Put(date);
    if (*info->reference) {
      out.Put(f.paragraph);
      label(kMsgReference);
      out.Put(reference.c_str());
    }
  } else {
    out.Put(whiteShown);
    rating(info->whiteElo);
    if (*black) {
      out.Put(" - ");
      out.Put(black);
      rating(info->blackElo);
    }
    eco();
    // Without event, round, year or reference the second part is left out together with its
    // separator.
    if (*event || info->round || info->year || *info->reference) {
      out.Put(flags & kFmtOneLineHeader ? ", " : f.paragraph);
      out.Put(event);
      if (info->round) out.Printf("%s(%d)", *event ? " " : "", info->round);
      if (info->year) out.Printf("%s%s", *event || info->round ? " " : "", date);
      if (*info->reference) out.Printf("%s [%s]%s", f.noteOpen, reference.c_str(), f.noteClose);
    }
  }
  if (*info->annotator) {
    const char* annotator = flags & kFmtEnglishAnnotator ? "Annotator" : StrX(message, kMsgAnnotator);
    out.Printf("%s%s%s%s:%s%s %s%s%s", f.paragraph, f.noteOpen, f.boldOpen, annotator, f.boldClose, f.noteClose,
               f.noteOpen, annotatorText.c_str(), f.noteClose);
  }
  if (*opening) {
    const char* classified = FormatECOString(info->eco);
    std::string shown;
    if (shownEco == info->eco)
      shown = " ";
    else if (shownEco)
      shown = std::string(" [") + FormatECOString(shownEco) + "]";
    out.Printf("%s%s(%s%s %s)%s", f.paragraph, f.noteOpen, classified, shown.c_str(), opening, f.noteClose);
  }
  out.Put(f.paragraph);
  return text;
}

// The buffer must hold kSetupTextMax bytes, as the strcat calls below do not check. The placement
// takes at most 64 pieces and 7 separators, 71 characters, which leaves ample room for the other
// fields.
void FormatSetup(char* text, const Board* board, Boolean slashForm, const SetupCounters& counters) {
  const char* letters = slashForm ? PieceNames : "PRNBQK";
  char* p = text;
  if (slashForm) *p++ = '/';
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      int16_t piece = board->square[Square(file, rank)];
      // A code outside the piece range counts as an empty square and never indexes the letters.
      if (piece < 1 || piece >= kPieceCodes) {
        ++empty;
        continue;
      }
      // The run of empty squares is written before the piece that ends it, as in "4P3"; a run
      // reaching the edge is written after the loop.
      if (empty) *p++ = char('0' + empty), empty = 0;
      // Both colours share six letters: codes 2 and 8 both give index 1, 'R' in FEN. Codes above
      // kWKing are then put in lower case.
      char c = letters[(piece - 1) % 6];
      *p++ = piece > kWKing ? char(std::tolower(static_cast<unsigned char>(c))) : c;
    }
    if (empty) *p++ = char('0' + empty);
    if (rank) *p++ = slashForm ? ',' : '/';
  }
  *p = 0;
  const char* ep = "";
  char epSquare[3] = "";
  if (board->enpas >= 0 && board->enpas < 64) {
    epSquare[0] = char('a' + FileOf(board->enpas));
    epSquare[1] = char('1' + RankOf(board->enpas));
    ep = epSquare;
  }
  // Castling marks of the letters in use: "KQkq" in FEN; four places, '-'
  // for a missing right, in the slash form.
  char marks[4], castling[5] = {}, *c = castling;
  CastlingMarks(letters, marks);
  // Bit i of the rights belongs to marks[i], so the marks come out in the order CastlingMarks
  // gives them. The zero-filled array of five ends the text after at most four.
  const int16_t rights = int16_t(board->castling & kCastleAll);
  for (int i = 0; i < 4; ++i)
    if (rights & (1 << i))
      *c++ = marks[i];
    else if (slashForm)
      *c++ = '-';
  if (!slashForm) {
    std::strcat(text, board->side == kWhite ? " w " : " b ");
    std::strcat(text, *castling ? castling : "-");
    std::strcat(text, " ");
    std::strcat(text, *ep ? ep : "-");
    const size_t used = std::strlen(text);
    // The counters are the one part of varying width, so they are bounded by the room that is
    // left.
    std::snprintf(text + used, kSetupTextMax - used, " %d %d", counters.halfMoves, counters.moveNumber);
    return;
  }
  std::strcat(text, board->side == kWhite ? ",white" : ",black");
  // Castling is written only when the rights differ from those PlacementCastling derives from the
  // board, so a reader has to derive the same rights when the field is missing.
  if (rights != PlacementCastling(*board)) {
    std::strcat(text, ",");
    std::strcat(text, castling);
    if (*ep) std::strcat(text, ","), std::strcat(text, ep);
  } else if (*ep) {
    // The empty field between the commas stands for the omitted castling and keeps the en passant
    // square in its place.
    std::strcat(text, ",,");
    std::strcat(text, ep);
  }
  std::strcat(text, "/");
}
