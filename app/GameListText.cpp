/*
 * Prepares the text of game list cells: FitTexts shortens two neighbouring strings to a shared
 * pixel width, and FormatOpening writes what the opening column says about a game. For a column of
 * moves it reads and parses the game through AppendMoves, with a game object that stops the parse
 * early. Widths are measured in the current port's font, so that must be set before FitTexts is
 * called.
 */
#include "app/GameListText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/DBWindowTables.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/GameInfo.h"
#include "chess/HeaderFormat.h"
#include "database/CDatabase.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"
#include "framework/Utilities.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr char kEllipsis = char(0xC9);
constexpr int16_t kOpeningPlies = 8;

// Bits of the ECO options for the game lists.
enum : int16_t { kListEco = 0x1, kListOpeningName = 0x2, kListHeaderEco = 0x4 };
constexpr int16_t kHeaderEcoGuessed = 0x800;

int16_t Width(const char* text, int16_t length) { return TextWidth(text, 0, length); }

// Cuts the text to `width`, ending it in the ellipsis when it is cut.
bool Cut(char* text, int16_t* length, int16_t width) {
  const int16_t fits = truncate(text, *length, width);
  if (fits >= *length) return false;
  text[fits] = kEllipsis;
  *length = int16_t(fits + 1);
  text[*length] = 0;
  return true;
}

// A game that stops being read `kOpeningPlies` plies after its start ply.
class COpeningChessObj : public CChessObj {
 public:
  int16_t startPly = 0;
  void MakeMove(Move move) override {
    // The move that sets the flag is still passed on, so the line can run past the eight plies;
    // AppendMoves limits what it prints.
    if (curPly >= startPly + kOpeningPlies) stopParse = true;
    CChessObj::MakeMove(move);
  }
};

// The game's moves from `from` (at most eight plies), numbered as written.
void AppendMoves(char* text, size_t size, CDatabase* db, int32_t n, int16_t from) {
  Handle data = db->ReadGame(n);
  if (!data) return;
  auto* game = new COpeningChessObj;
  game->startPly = from;
  TRY {
    IndexingOff indexingOff;
    db->ParseGame(data, game, 2);
  }
  // A game that fails to parse adds no moves, and the text keeps what the caller had put there.
  CATCH(code) {
    DisposeHandle(data);
    game->Dispose();
    return;
  }
  ENDTRY
  DisposeHandle(data);
  const int16_t end = std::min<int16_t>(game->lineEnd, int16_t(from + kOpeningPlies));
  game->GotoPly(from);
  for (int16_t ply = from; ply < end; ++ply) {
    // Ply 6 with offset 0 gives 6 / 2 + 1 = 4, written "4."; ply 7 also gives 4, written "4..."
    // only when the excerpt begins with it.
    const int16_t moveNo = int16_t((ply + game->moveNumOffset) / 2 + 1);
    char number[16] = "";
    if ((ply & 1) == 0)
      std::snprintf(number, sizeof number, "%d.", moveNo);
    else if (ply == from)
      std::snprintf(number, sizeof number, "%d...", moveNo);
    const size_t used = std::strlen(text);
    std::snprintf(text + used, size - used, "%s%s ", number, game->PutLineMove(ply));
  }
  game->Dispose();
}

}  // namespace

void FitTexts(char* text1, int16_t* length1, char* text2, int16_t* length2, int16_t width, bool keepSecond) {
  if (*length2 == 0) {
    Cut(text1, length1, width);
    return;
  }
  const int16_t w1 = Width(text1, *length1), w2 = Width(text2, *length2);
  if (w1 + w2 < width) return;
  // In a width of 90, a second text of 50 stays whole and the first is cut to 40.
  if (keepSecond && w2 < 2 * width / 3) {
    Cut(text1, length1, int16_t(width - w2));
    return;
  }
  // In a width of 100, texts of 40 and 80 have the second cut to 60; 80 and 30 have the first cut
  // to 70; 70 and 80 have the first cut to 50.
  const int16_t half = int16_t(width / 2);
  if (w1 < half) {
    Cut(text2, length2, int16_t(width - w1));
  } else if (w2 >= half) {
    Cut(text1, length1, half);
    // Measured again, because the cut first text may be narrower than half and the second can use
    // the rest.
    Cut(text2, length2, int16_t(width - Width(text1, *length1)));
  } else {
    Cut(text1, length1, int16_t(width - w2));
  }
}

void FormatOpening(char* text, CDatabase* db, int32_t n, const GameInfo& header, int16_t movesFromPly) {
  text[0] = 0;
  const int16_t options = GetPref(kPrefEcoOptions);
  if (header.flags & kInfoSetUp) {
    if (!(options & kListEco)) return;
    if (header.flags & kInfoChess960)
      std::snprintf(text, 256, "FR#%03d", header.chess960);
    else
      StrX(text, kSetupLabel);
    return;
  }
  // Comes before the list options are tested, so a column of moves shows the ECO code whatever the
  // preferences say.
  if (movesFromPly >= 0) {
    if (db->gameIndex->opKind == kOpRebuild) return;
    if (header.eco > 0) std::snprintf(text, 256, "%s ", FormatECOString(header.eco));
    AppendMoves(text, 256, db, n, movesFromPly);
    return;
  }
  if (header.eco <= 0) return;
  if (options & kListEco) {
    std::snprintf(text, 256, "%s", FormatECOString(header.eco));
    // The header's own code follows in brackets only when it is flagged as different, marked "*"
    // if the kHeaderEcoGuessed bit is set and "?" otherwise.
    if ((options & kListHeaderEco) && (header.flags & kInfoEcoDiffers) && header.headerEco > 0) {
      const size_t used = std::strlen(text);
      std::snprintf(text + used, 256 - used, " [%s%s]", (header.flags & kHeaderEcoGuessed) ? "*" : "?",
                    FormatECOString(header.headerEco));
    }
    if (options & kListOpeningName) std::strcat(text, "  ");
  }
  if ((options & kListOpeningName) && gFormatOpeningNameHook) {
    const size_t used = std::strlen(text);
    gFormatOpeningNameHook(header.eco, header.openingVar, text + used, 256 - used);
  }
}
