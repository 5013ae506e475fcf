// Testing one index entry against the header part of a search filter. The
// tests run from the cheapest (numbers in the entry) to the dearest (names
// from the pool, the Elo list, the event's site part).
#include "chess/COpeningBook.h"
#include "database/CDatabase.h"
#include "database/PoolName.h"
#include "database/SearchFilter.h"

namespace {
constexpr int16_t kDamagedFlag = 0x8;
constexpr int16_t kAnnotationFlags = 0x7;
constexpr int16_t kEcoPassedFlag = 0x800;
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
  const int16_t classified = int16_t(e.ecoWord & 0x3FF);
  const int16_t eco = f->useHeaderEco && (e.flags & kInfoEcoDiffers) ? e.headerEco : classified;
  if ((f->ecoMin && eco < f->ecoMin) || (f->ecoMax && eco > f->ecoMax)) return false;
  if (f->ecoDiffers) {
    if (!(e.flags & kInfoEcoDiffers)) return false;
    if (!f->ecoPassed && (e.flags & kEcoPassedFlag)) return false;
  } else if (f->ecoPassed && !(e.flags & kEcoPassedFlag)) {
    return false;
  }
  if (f->noEco && classified != 0) return false;
  if (!f->openingNames[0][0]) return true;
  // The book knows codes 1..500 only (a Chess960 number is no code).
  if (classified < 1 || classified > kLastEco || !gOpeningBook) return false;
  return gOpeningBook->OpeningNameMatch(classified, int16_t(uint16_t(e.ecoWord) >> 10), f->openingNames);
}

bool NamesPass(const SearchFilter* f, const PoolName& white, const PoolName& black) {
  switch (f->separator) {
    case '-':
      return (!f->whitePattern[0] || white.Matches(f->whitePattern)) &&
             (!f->blackPattern[0] || black.Matches(f->blackPattern));
    case '&':
      return (white.Matches(f->whitePattern) && black.Matches(f->blackPattern)) ||
             (white.Matches(f->blackPattern) && black.Matches(f->whitePattern));
    default:
      return white.Matches(f->players) || black.Matches(f->players);
  }
}

// Codes -1 and -2 on a decisive game: when one side alone is the player,
// that side must have won (-1) or lost (-2).
bool PlayerResultPasses(int16_t code, int16_t result, const char* player, const PoolName& white,
                        const PoolName& black) {
  const bool isWhite = white.Matches(player);
  if (isWhite == black.Matches(player)) return true;
  const bool won = (result == 1) == isWhite;
  return won == (code == kPlayerWon);
}

int16_t Rating(int16_t elo, int16_t year, const PoolName& name) {
  return elo <= 1000 && year >= kOldYearFirst && year <= kOldYearLast ? GetEloByName(name.text) : elo;
}

bool EloPasses(const SearchFilter* f, const IndexEntry& e, const PoolName& white, const PoolName& black) {
  const int16_t whiteElo = Rating(e.whiteElo, e.year, white);
  const int16_t blackElo = Rating(e.blackElo, e.year, black);
  if (f->separator == '-') return whiteElo >= f->minWhiteElo && blackElo >= f->minBlackElo;
  return !(f->minBlackElo && blackElo < f->minBlackElo && whiteElo < f->minWhiteElo);
}

// The site part of an event: after the first ", " or ": " that leaves two
// characters, or inside a closing "(...)".
bool SitePasses(const PoolName& event, const char* pattern) {
  const char* text = event.chars();
  const int length = event.text[0];
  for (int i = 1; i < length; ++i) {
    if ((text[i] == ',' || text[i] == ':') && i + 1 < length && text[i + 1] == ' ' && length - (i + 2) >= 2)
      return StrMatch(text + i + 2, pattern, int16_t(length - (i + 2)));
    if (text[i] == '(' && text[length - 1] == ')') return StrMatch(text + i + 1, pattern, int16_t(length - i - 2));
  }
  return false;
}
}  // namespace

Boolean Match_Entry(CDatabase* database, int32_t n, const IndexEntry& entry, SearchFilter* filter,
                    SearchResult* result) {
  const SearchFilter* f = filter;
  if (f->yearMin && entry.year < f->yearMin) return false;
  if (f->yearMax && entry.year > f->yearMax) return false;
  const int16_t gameResult = EntryResult(entry.pliesResult);
  const bool decisive = gameResult == 1 || gameResult == 2;
  const bool byPlayer = (f->resultCode == kPlayerWon || f->resultCode == kPlayerLost) && result->playerText[0];
  if (f->resultCode && !(byPlayer && decisive) && !ResultPasses(database, n, entry, f->resultCode)) return false;
  const int16_t plies = EntryPlies(entry.pliesResult);
  if (f->minMoves >= 0 && plies < 2 * f->minMoves - 1) return false;
  if (f->maxMoves >= 0 && plies > 2 * f->maxMoves) return false;
  if (!EcoPasses(filter, entry)) return false;

  const bool names = result->playerText[0] != 0;
  const bool elo = f->minWhiteElo || f->minBlackElo;
  if (names || elo) {
    CGameIndex* index = database->gameIndex;
    const PoolName white(index, entry.white), black(index, entry.black);
    if (names && !NamesPass(f, white, black)) return false;
    if (byPlayer && decisive && !PlayerResultPasses(f->resultCode, gameResult, result->playerText, white, black))
      return false;
    if (elo && !EloPasses(f, entry, white, black)) return false;
  }
  if (f->eventPattern && f->eventPattern[0]) {
    const PoolName event(database->gameIndex, entry.event);
    if (!event.Matches(f->eventPattern) && !SitePasses(event, f->eventPattern)) return false;
  }
  return true;
}
