// Drawing one row of the game list: a game from its index entry, a name of
// the players or events list, or a member database of a view. Each column
// starts 4 pixels left of its title in the search pane and keeps within the
// title's width.
#include <cstdio>
#include <cstring>

#include "app/AppQuickDraw.h"
#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowTables.h"
#include "app/GameListText.h"
#include "app/Prefs.h"
#include "chess/ConvertName.h"
#include "chess/EvalText.h"
#include "chess/GameInfo.h"
#include "chess/HeaderFormat.h"
#include "chess/MoveOutput.h"
#include "chess/Position.h"
#include "chess/StrMatch.h"
#include "database/CDatabase.h"
#include "database/DBInfo.h"
#include "database/PosFilter.h"
#include "database/SearchFilter.h"
#include "database/SortKeys.h"
#include "database/formats/CViewBase.h"
#include "foundation/CStringFile.h"
#include "foundation/Strings.h"
#include "framework/Utilities.h"
#include "framework/widgets/CTextButton.h"
#include "toolbox/quickdraw/Icons.h"
#include "toolbox/text/Fonts.h"

namespace {

constexpr RGBColor kEvenRowColor{0xFE00, 0xFE00, 0xFE00};
constexpr RGBColor kOddRowColor{0xE400, 0xEA00, 0xFFFF};
constexpr RGBColor kMarkedGameColor{0, 0, 0xFFFF};
constexpr RGBColor kDeletedGameColor{0x9C40, 0, 0};
constexpr RGBColor kBlackColour{0, 0, 0};
constexpr RGBColor kWhiteColour{0xFFFF, 0xFFFF, 0xFFFF};

constexpr int16_t kPlayersIcon = 1110, kEventsIcon = 1111, kMemberIcon = 1104, kViewMemberIcon = 1108;
constexpr int16_t kAnnotatedIcon = 1014;
constexpr int16_t kRatingFont = 21;
constexpr int16_t kRatingWidth = 30;
constexpr int16_t kEntryMarkedFlag = 0x20;
constexpr int16_t kAnnotatedFlags = kInfoHasEvals | kInfoHasVariations | kInfoHasComments;
constexpr OSType kViewType = 'VIEW';
// Both templates serve only as yardsticks for widths and are not drawn: the move count ends where
// the first would end, and the annotation icon starts just past the second.
const char kResultTemplate[] = "1-0x222";
const char kResultTemplateDamaged[] = "1-0x222\xA5";

struct Span {
  int16_t left, width;
};

// Measures in the port's current font, size and face, so set these first.
int16_t Width(const char* text) { return TextWidth(text, 0, int16_t(std::strlen(text))); }

void DrawAt(int16_t h, int16_t v, const char* text, int16_t length) {
  MoveTo(h, v);
  DrawText(text, 0, length);
}

// Unlike DrawAt, limits the text to the given width in pixels. In both, v is the baseline.
void DrawCut(int16_t h, int16_t v, const char* text, int16_t width) {
  MoveTo(h, v);
  DrawTruncText(text, int16_t(std::strlen(text)), width);
}

// Here v is the top edge of a 16 by 16 square, not a baseline, so callers pass a centred top
// instead of the row's text position.
void DrawIconAt(int16_t h, int16_t v, int16_t icon) {
  const Rect r{v, h, int16_t(v + 16), int16_t(h + 16)};
  PlotIconID(&r, kAlignNone, kTransformNone, icon);
}

// The player's side of a decisive game, when exactly one side is the
// searched player: 1 White, 2 Black, 0 otherwise.
int PlayerSide(const GameInfo& h, const char* player) {
  if (!player[0] || (h.result != kEvalWhiteWins && h.result != kEvalBlackWins)) return 0;
  const bool white = StrMatch(h.white, player, int16_t(std::strlen(h.white)));
  const bool black = StrMatch(h.black, player, int16_t(std::strlen(h.black)));
  // With both sides matching or neither, no side can be preferred, and the caller shows the result
  // as stored.
  if (white == black) return 0;
  return white ? 1 : 2;
}

// The rating shown for a side: its Elo, else for games of 1801..1994 the
// names list's (italic); 0 for none.
int16_t Rating(int16_t elo, int16_t year, const char* name, bool* fromList) {
  *fromList = false;
  // A game of 1900 without an Elo is looked up by name, while one of 2001, or with year 0, gets
  // its elo value back unchanged.
  if (elo > 0 || year < 1801 || year > 1994) return elo;
  Str255 pname;
  pname[0] = uint8_t(std::min<size_t>(std::strlen(name), 255));
  std::memcpy(pname + 1, name, pname[0]);
  const int16_t listed = GetEloByName(pname);
  *fromList = listed > 0;
  return listed;
}

// Draws at the pen, 3 pixels after the text just drawn, so it must directly follow the name it
// belongs to. The face is passed in because, unlike font and size, it isn't read from the port;
// all three are put back so that the next name is drawn like the first. A rating of 0 draws
// nothing and leaves the pen alone.
void DrawRating(int16_t rating, bool italicRating, Style face) {
  if (rating <= 0) return;
  char text[16];
  const int n = std::snprintf(text, sizeof text, "(%d)", rating);
  int16_t font, size;
  GrafPtr port;
  GetPort(&port);
  font = GetPortTextFont(port);
  size = GetPortTextSize(port);
  TextFont(kRatingFont);
  TextSize(10);
  TextFace(Style(italicRating ? face | italic : face));
  Point pen;
  GetPen(&pen);
  MoveTo(int16_t(pen.h + 3), pen.v);
  DrawText(text, 0, int16_t(n));
  TextFont(font);
  TextSize(size);
  TextFace(face);
}

// The listing's ply word of a row: the matching ply << 16 | the next move.
int32_t PlyWord(const CDatabase* db, int32_t row) {
  if (!db->plyList) return 0;
  // A reversed listing is read from its end: with 10 matches, row 0 takes entry 9. The index is
  // the row in the listing, not the game number.
  return reinterpret_cast<const int32_t*>(*db->plyList)[db->listReversed ? db->nMatches - 1 - row : row];
}

}  // namespace

void CDatabaseResults::DrawRow(int32_t row) {
  CDatabase* db = Database();
  CGameIndex* index = db->gameIndex;
  // During a search or sort, or without a main index, nothing is painted, not even the stripe.
  if ((index->opRunning && (index->opKind == kOpSearch || index->opKind == kOpSort)) || !index->hasMainIndex)
    return;
  Rect r;
  RowRect(row, &r);
  // Must come before EraseRect, which fills with the port's background colour.
  RGBBackColor((row & 1) ? &kOddRowColor : &kEvenRowColor);
  EraseRect(&r);
  const bool selected = IsSelected(row);
  if (selected) {
    // With this bit cleared, the next InvertRect swaps the background colour with the highlight
    // colour instead of inverting every pixel. QuickDraw sets the bit again after one drawing
    // call, so the two lines belong together, before any text and while the stripe colour is still
    // the background.
    LMSetHiliteMode(uint8_t(LMGetHiliteMode() & ~(1 << hiliteBit)));
    InvertRect(&r);
  }
  // Rows below the last one still get their stripe, but no text.
  if (row < nRows) {
    if (db->listMode == 1 || db->listMode == 2)
      DrawNameRow(r, row);
    else if (db->listMode == 3)
      DrawMemberRow(r, row);
    else if (db->listMode == 0 && row < db->nMatches)  // the rows may not yet follow a new listing
      DrawGameRow(r, row);
  }
  // The row methods may leave their own colours and face in the port, also on their early returns,
  // so they are reset here for whatever draws next.
  RGBBackColor(&kWhiteColour);
  RGBForeColor(&kBlackColour);
  TextFace(normal);
}

// Where column i's text goes in the row: 4 pixels left of its title, in
// the port's coordinates, within the title's width.
static Span ColumnSpan(CDatabaseResults* list, int i) {
  CTextButton* title = list->Window()->sortButtons[i];
  Point titleTopLeft;
  // Title and list lie in different panes, so the corner passes through the window's coordinates:
  // title to window, window to list, list to port. Only the horizontal result is used; the callers
  // take the vertical position from the row.
  const LongPt corner{title->frame.top, title->frame.left};
  title->FrameToWind(&corner, &titleTopLeft);
  titleTopLeft.h = int16_t(titleTopLeft.h - 4);
  LongPt inList;
  list->WindToFrame(titleTopLeft, &inList);
  Point qd;
  list->FrameToQD(&inList, &qd);
  return Span{qd.h, title->width};
}

void CDatabaseResults::DrawNameRow(const Rect& rowRect, int32_t row) {
  CDatabase* db = Database();
  if (!db->playersList || row >= db->nPlayers) return;
  // Copied out of the handle's block, which may move in memory during the calls below.
  const NameRecord record = reinterpret_cast<const NameRecord*>(*db->playersList)[row];
  const int16_t v = int16_t(rowRect.top + textOffset);
  const Span column = ColumnSpan(this, db->listMode == 1 ? 0 : 1);
  DrawIconAt(column.left, int16_t(rowRect.top + (cellHeight - 16) / 2), db->listMode == 1 ? kPlayersIcon : kEventsIcon);
  const unsigned char* name = db->gameIndex->namesPool->GetPString(record.name);
  char text[256];
  // Pascal to C string: the length byte is at most 255, so the text and its closing zero fit in
  // 256.
  std::memcpy(text, name + 1, name[0]);
  text[name[0]] = 0;
  const Span number = ColumnSpan(this, 4);
  // The name starts 30 pixels in, after the icon, and may run up to the count. With column.left 10
  // and number.left 400 it starts at 40 and is 356 wide, ending at 396, where the count begins.
  DrawCut(int16_t(column.left + 14 + 16), v, text, int16_t(number.left - 4 - column.left - 30));
  char count[16];
  std::snprintf(count, sizeof count, "%ld", long(record.count));
  DrawAt(int16_t(number.left - 4), v, count, int16_t(std::strlen(count)));
}

void CDatabaseResults::DrawMemberRow(const Rect& rowRect, int32_t row) {
  CDatabase* db = Database();
  DBInfo info;
  if (!db->gameIndex->GetDBInfo(row, info)) return;
  const Span column = ColumnSpan(this, 0);
  DrawIconAt(column.left, int16_t(rowRect.top + (cellHeight - 16) / 2),
             info.type == kViewType ? kViewMemberIcon : kMemberIcon);
  char name[64];
  std::memcpy(name, info.spec.name + 1, info.spec.name[0]);
  name[info.spec.name[0]] = 0;
  TextFace(bold);
  DrawCut(int16_t(column.left + 14 + 16), int16_t(rowRect.top + textOffset), name, int16_t(width - column.left - 40));
  TextFace(normal);
}

void CDatabaseResults::DrawGameRow(const Rect& rowRect, int32_t row) {
  CDatabase* db = Database();
  const int16_t v = int16_t(rowRect.top + textOffset);
  // A row is a place in the listing and g the zero-based game number. The index calls below need
  // g, but PlyWord needs the row.
  const int32_t g = db->MatchingGame(row);
  if (g < 0 || g >= db->gameIndex->nGames) {
    char text[96], label[64];
    StrX(label, kMissingGame);
    // The full stop tells a negative number from one past the end: g = -1 ends in "0.>", while g =
    // 100 in a database of 100 games ends in "101>".
    std::snprintf(text, sizeof text, g < 0 ? "<%s %ld.>" : "<%s %ld>", label, long(g + 1));
    DrawAt(ColumnSpan(this, 0).left, v, text, int16_t(std::strlen(text)));
    return;
  }
  GameInfo h;
  db->GetIndexInfo(g, h, false);
  const bool deleted = db->IsDeleted(g);
  Style face = normal;
  // Deletion outranks the mark, so a game with both is drawn in the deleted colour and italic.
  if (deleted) {
    face = italic;
    RGBForeColor(&kDeletedGameColor);
  } else if (h.flags & kEntryMarkedFlag) {
    RGBForeColor(&kMarkedGameColor);
  }
  TextFace(face);

  // Players.
  if (db->gameIndex->namesAsGiven) {
    ConvertName(h.white, GetPref(kPrefNameStyle), false, kNameAsWritten);
    ConvertName(h.black, GetPref(kPrefNameStyle), false, kNameAsWritten);
    ConvertEvent(h.event, GetPref(kPrefEventStyle));
  }
  Span column = ColumnSpan(this, 0);
  // Both names share the title's width, less 30 pixels for each rating to be shown: 200 pixels
  // with two ratings leave 140.
  int16_t space = column.width;
  bool whiteListed = false, blackListed = false;
  int16_t whiteRating = 0, blackRating = 0;
  if (GetPref(kPrefShowRatings)) {
    whiteRating = Rating(h.whiteElo, h.year, h.white, &whiteListed);
    blackRating = Rating(h.blackElo, h.year, h.black, &blackListed);
    if (whiteRating > 0) space = int16_t(space - kRatingWidth);
    if (blackRating > 0) space = int16_t(space - kRatingWidth);
  }
  char white[260], black[260];
  int16_t whiteLength = int16_t(std::snprintf(white, sizeof white, "%s", h.white));
  // The dash belongs to Black's text because White's rating is drawn between the two names.
  // FitTexts gets both lengths by address, and the drawing below uses what it leaves in them.
  int16_t blackLength = int16_t(std::snprintf(black, sizeof black, " - %s", h.black));
  FitTexts(white, &whiteLength, black, &blackLength, space, false);
  // The one MoveTo serves all four draws, each going on where the pen stopped, so their order is
  // the order on screen.
  MoveTo(column.left, v);
  DrawText(white, 0, whiteLength);
  DrawRating(whiteRating, whiteListed, face);
  DrawText(black, 0, blackLength);
  DrawRating(blackRating, blackListed, face);

  // Event, round and date.
  column = ColumnSpan(this, 1);
  char event[300], date[64];
  int16_t eventLength = int16_t(std::snprintf(event, sizeof event, "%s", h.event));
  if (h.round > 0)
    eventLength = int16_t(eventLength + std::snprintf(event + eventLength, sizeof event - size_t(eventLength),
                                                      "%s(%d)", eventLength ? " " : "", h.round));
  // A copy is shortened to the year, leaving h intact. A month outside 1 to 12 is passed to
  // FormatDate as it is.
  GameInfo dated = h;
  if (!GetPref(kPrefFullDates) && dated.month >= 1 && dated.month <= 12) dated.month = dated.day = 0;
  const char* dateText = FormatDate(&dated);
  int16_t dateLength =
      dateText[0] ? int16_t(std::snprintf(date, sizeof date, "%s%s", eventLength ? " " : "", dateText)) : 0;
  FitTexts(event, &eventLength, date, &dateLength, column.width, true);
  MoveTo(column.left, v);
  DrawText(event, 0, eventLength);
  DrawText(date, 0, dateLength);

  // Result from the searched player's side, the move count and the marks.
  column = ColumnSpan(this, 2);
  const int side = PlayerSide(h, db->searchedPlayer);
  const char* result = FormatEval(EvalCode(h.result));
  // For a Black player, a White win compares false with true and gives 0, while a Black win
  // compares false with false and gives 1.
  if (side) result = (side == 1) == (h.result == kEvalWhiteWins) ? " 1" : " 0";
  DrawCut(column.left, v, result, column.width);
  // The count and the templates are measured and drawn in the plain face, so they line up in
  // deleted rows too; the row's face returns after the icon.
  TextFace(normal);
  char moves[16];
  // Plies become full moves, rounded up: 60 plies are 30 moves, 61 are 31.
  const int movesLength = std::snprintf(moves, sizeof moves, "%d", (h.resultPly + 1) / 2);
  const int16_t movesEnd = int16_t(column.left + Width(kResultTemplate));
  DrawAt(int16_t(movesEnd - Width(moves)), v, moves, int16_t(movesLength));
  // Drawn at the pen, just behind the count, so the digits stay aligned with those of other rows.
  if (h.flags & kInfoParseError) DrawText("\xA5", 0, 1);
  if (h.flags & kAnnotatedFlags)
    DrawIconAt(int16_t(column.left + Width(kResultTemplateDamaged) + 2), int16_t(rowRect.top + (cellHeight - 16) / 2),
               kAnnotatedIcon);
  TextFace(face);

  // Opening.
  column = ColumnSpan(this, 3);
  char opening[256] = "";
  const int32_t word = openingMovesPly < 0 ? PlyWord(db, row) : 0;
  // The high half is the ply and the low half the move. Ply 0 takes the other branch, as does a
  // missing list.
  const auto ply = int16_t(word >> 16);
  if (ply > 0) {
    // If no filter has this ply, the loop stops at the last one. putmove is given only the move,
    // so the filter's board has to be set up first.
    const PosFilter* filter = Window()->posFilters;
    while (filter->next && filter->ply != ply) filter = filter->next;
    setposition(&filter->board);
    // Ply 10 gives "6" and ply 11 gives "6...", Black's reply in the same move.
    std::snprintf(opening, sizeof opening, "%d%s  %s", ply / 2 + 1, (ply & 1) ? "..." : "",
                  putmove(Move(word & 0xFFFF)));
  } else {
    FormatOpening(opening, db, g, h, openingMovesPly);
  }
  DrawCut(column.left, v, opening, int16_t(column.width + 8));

  // Number.
  if (!printing) {
    column = ColumnSpan(this, 4);
    char number[128];
    int n = std::snprintf(number, sizeof number, "%ld", long(g + 1));
    // In a view, the member's own game number and name follow: g = 149 that is game 11 of its
    // member reads "150   (12/name)". If the member's info can't be had, the first number stands
    // alone. The precision is needed because a Pascal string has no closing zero.
    if (db->isView) {
      auto* view = static_cast<CViewBase*>(db);
      DBInfo member;
      if (view->gameIndex->GetDBInfo(view->DatabaseNo(g), member))
        std::snprintf(number + n, sizeof number - size_t(n), "   (%ld/%.*s)", long(view->RealGameNo(g) + 1),
                      int(member.spec.name[0]), reinterpret_cast<const char*>(member.spec.name + 1));
    }
    DrawCut(column.left, v, number, int16_t(column.width + 40));
  }
}
