// Testing one index entry against the header part of a search filter. The
// tests run from the cheapest (numbers in the entry) to the dearest (names
// from the pool, the Elo list, the event's site part).

#include "chess/COpeningBook.h"
#include "database/CDatabase.h"
#include "database/HeaderNames.h"
#include "database/PoolName.h"
#include "database/SearchFilter.h"

namespace {
constexpr int16_t kDamagedFlag = 0x8;
constexpr int16_t kAnnotationFlags = 0x7;
constexpr int kOldYearFirst = 1801, kOldYearLast = 1994;
constexpr int16_t kLastEco = 500;

bool ResultPasses(CDatabase* db, int32_t n, const IndexEntry& e, int16_t code) {
  const int16_t result = EntryResult(e.pliesResult);
  switch (code) {
    case kDamagedGames: return (e.flags & kDamagedFlag) != 0;
    case kAnnotatedGames: return (e.flags & kAnnotationFlags) != 0;
    case kMarkedGames: return (e.flags & kEntryMarked) != 0;
    case kDeletedGames: return db->IsDeleted(n);
    case kUndecidedGames: return result < 1 || result > 3;
    default: return code == result;
  }
}

bool EcoPasses(SearchFilter* f, const IndexEntry& e) {
  // The low 10 bits hold the code, the high 6 the number passed to the opening book below: 0x0405
  // gives 5 and 1. The range test may use the header's code instead; noEco and the name test never
  // do.
  const int16_t classified = int16_t(e.ecoWord & 0x3FF);
  const int16_t eco = f->useHeaderEco && (e.flags & kInfoEcoDiffers) ? e.headerEco : classified;
  if ((f->ecoMin && eco < f->ecoMin) || (f->ecoMax && eco > f->ecoMax)) return false;
  // ecoDiffers alone leaves out entries flagged as passed; with ecoPassed set too, those that
  // differ are kept whether passed or not. ecoPassed alone asks for the passed flag only.
  if (f->ecoDiffers) {
    if (!(e.flags & kInfoEcoDiffers)) return false;
    if (!f->ecoPassed && (e.flags & kInfoEcoPassed)) return false;
  } else if (f->ecoPassed && !(e.flags & kInfoEcoPassed)) {
    return false;
  }
  if (f->noEco && classified != 0) return false;
  if (!f->openingNames[0][0]) return true;
  // The book knows codes 1..500 only (a Chess960 number is no code).
  if (classified < 1 || classified > kLastEco || !gOpeningBook) return false;
  return gOpeningBook->OpeningNameMatch(classified, int16_t(uint16_t(e.ecoWord) >> 10), f->openingNames);
}

bool NamesPass(const SearchFilter* f, HeaderNames& names, const IndexEntry& e) {
  switch (f->separator) {
    case '-':
      // An empty pattern leaves that colour open here; '&' tries both patterns with the colours
      // either way round.
      return (!f->whitePattern[0] || names.whitePattern(e.white)) &&
             (!f->blackPattern[0] || names.blackPattern(e.black));
    case '&':
      return (names.whitePattern(e.white) && names.blackPattern(e.black)) ||
             (names.blackPattern(e.white) && names.whitePattern(e.black));
    default:
      return names.players(e.white) || names.players(e.black);
  }
}

// Codes -1 and -2 on a decisive game: when one side alone is the player,
// that side must have won (-1) or lost (-2).
bool PlayerResultPasses(int16_t code, int16_t result, HeaderNames& names, const IndexEntry& e) {
  const bool isWhite = names.player(e.white);
  // Neither or both names match: there is no single side to judge, so the entry stays. Otherwise,
  // with result 2 and the player as Black, won is true and only kPlayerWon passes.
  if (isWhite == names.player(e.black)) return true;
  const bool won = (result == 1) == isWhite;
  return won == (code == kPlayerWon);
}

int16_t Rating(CGameIndex* index, int16_t elo, int16_t year, int32_t name) {
  // A rating above 1000 stands, as does any rating of a game outside 1801 to 1994. Otherwise the
  // list's answer replaces it, 0 when the name is not found.
  if (elo > 1000 || year < kOldYearFirst || year > kOldYearLast) return elo;
  return GetEloByName(PoolName(index, name).text);
}

bool EloPasses(const SearchFilter* f, CGameIndex* index, const IndexEntry& e) {
  const int16_t whiteElo = Rating(index, e.whiteElo, e.year, e.white);
  const int16_t blackElo = Rating(index, e.blackElo, e.year, e.black);
  // With '-' each side must reach its own minimum. Otherwise one is enough: with both minimums
  // 2500, White 2520 against Black 2300 passes.
  if (f->separator == '-') return whiteElo >= f->minWhiteElo && blackElo >= f->minBlackElo;
  return !(f->minBlackElo && blackElo < f->minBlackElo && whiteElo < f->minWhiteElo);
}

// The site part of an event: after the first ", " or ": " that leaves two
// characters, or inside a closing "(...)".
bool SitePasses(const PoolName& event, const char* pattern) {
  const char* text = event.chars();
  const int length = event.text[0];
  // The first divider that qualifies settles the answer, match or not. "Open (Paris)" has 12
  // characters and the bracket at 5, so 12 - 5 - 2 = 5 characters, "Paris", go to StrMatch.
  for (int i = 1; i < length; ++i) {
    if ((text[i] == ',' || text[i] == ':') && i + 1 < length && text[i + 1] == ' ' && length - (i + 2) >= 2)
      return StrMatch(text + i + 2, pattern, int16_t(length - (i + 2)));
    if (text[i] == '(' && text[length - 1] == ')') return StrMatch(text + i + 1, pattern, int16_t(length - i - 2));
  }
  return false;
}

bool NameMatches(const PoolName& name, const char* pattern) { return name.Matches(pattern); }

bool EventPasses(const PoolName& event, const char* pattern) {
  return event.Matches(pattern) || SitePasses(event, pattern);
}
}  // namespace

// The tests keep the pattern pointers, not copies, so the texts must outlive this object.
// Match_Entry calls the event test only after checking that its pattern is neither null nor empty.
HeaderNames::HeaderNames(CGameIndex* index, const SearchFilter& f, const char* player, bool remember)
    : whitePattern(index, f.whitePattern, NameMatches, remember),
      blackPattern(index, f.blackPattern, NameMatches, remember),
      players(index, f.players, NameMatches, remember),
      player(index, player, NameMatches, remember),
      event(index, f.eventPattern, EventPasses, remember) {}

Boolean Match_Entry(CDatabase* database, int32_t n, const IndexEntry& entry, SearchFilter* filter,
                    SearchResult* result) {
  const SearchFilter* f = filter;
  if (f->yearMin && entry.year < f->yearMin) return false;
  if (f->yearMax && entry.year > f->yearMax) return false;
  const int16_t gameResult = EntryResult(entry.pliesResult);
  const bool decisive = gameResult == 1 || gameResult == 2;
  const bool byPlayer = (f->resultCode == kPlayerWon || f->resultCode == kPlayerLost) && result->playerText[0];
  // A won or lost code on a decisive game needs the names, so it waits for PlayerResultPasses; any
  // other code is settled here.
  if (f->resultCode && !(byPlayer && decisive) && !ResultPasses(database, n, entry, f->resultCode)) return false;
  const int16_t plies = EntryPlies(entry.pliesResult);
  // Move m ends at ply 2m, and White's half alone reaches 2m - 1: a minimum of 20 needs 39 plies,
  // a maximum of 20 allows 40. A negative limit is off.
  if (f->minMoves >= 0 && plies < 2 * f->minMoves - 1) return false;
  if (f->maxMoves >= 0 && plies > 2 * f->maxMoves) return false;
  if (!EcoPasses(filter, entry)) return false;

  const bool players = result->playerText[0] != 0;
  const bool eventText = f->eventPattern && f->eventPattern[0];
  if (!players && !eventText && !f->minWhiteElo && !f->minBlackElo) return true;
  CGameIndex* index = database->gameIndex;
  // A search remembers its name tests; a lone test makes them for the game.
  auto pass = [&](HeaderNames& names) {
    if (players && !NamesPass(f, names, entry)) return false;
    if (byPlayer && decisive && !PlayerResultPasses(f->resultCode, gameResult, names, entry)) return false;
    if ((f->minWhiteElo || f->minBlackElo) && !EloPasses(f, index, entry)) return false;
    return !eventText || names.event(entry.event);
  };
  // These tests carry their own index, patterns and player text, so they must have been made for
  // this database, filter and player.
  if (f->names) return pass(*f->names);
  HeaderNames unremembered(index, *f, result->playerText, false);
  return pass(unremembered);
}
