// Move statistics of a searched position.
#include "database/MoveStats.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "database/CDatabase.h"
#include "database/CVerifyChessObj.h"
#include "database/SearchFilter.h"

namespace {
// Result column: White wins, draws, Black wins, other; by table, the
// results of a search's games following no pattern.
int ResultColumn(int16_t result) {
  // Made at compile time with one element for each value up to the mask, so a masked result always
  // finds one.
  static constexpr auto kColumns = [] {
    std::array<uint8_t, kEvalSymbolMask + 1> columns{};
    for (int symbol = 0; symbol <= kEvalSymbolMask; ++symbol) {
      const int16_t r = EvalResult(EvalCode(symbol));
      columns[size_t(symbol)] = r == kEvalWhiteWins ? 0 : r == kEvalDraw ? 1 : r == kEvalBlackWins ? 2 : 3;
    }
    return columns;
  }();
  return kColumns[size_t(result & kEvalSymbolMask)];
}

int32_t Total(const MoveStatsRow& row) { return row.counts[0] + row.counts[1] + row.counts[2] + row.counts[3]; }

// The row of `move`, appended with `text` when missing and there is room;
// null when full.
MoveStatsRow* RowOf(MoveStatsRow* rows, int16_t& count, Move move, const char* text, bool* appended) {
  *appended = false;
  for (int i = 0; i < count; ++i)
    if (rows[i].move == move) return &rows[i];
  // The search above comes first, so a full table still counts the moves it has; only new ones are
  // turned away.
  if (count >= kMoveStatsRows) return nullptr;
  MoveStatsRow& row = rows[count++];
  row = MoveStatsRow{};
  row.move = move;
  std::snprintf(row.text, sizeof row.text, "%s", text);
  *appended = true;
  return &row;
}

// The texts made for one search are kept, per thread, and made again only
// for a move not yet seen in it.
struct KeptText {
  uint32_t search;
  Move move;
  bool leaving;
  char text[12];
};

// Moves that differ only in where they are on the board (the pawns' double
// steps) take different slots.
KeptText& SlotOf(Move move, bool leaving) {
  thread_local KeptText kept[2][256];
  // The top 8 bits of the 16-bit product choose one of 256 slots: moves 1 and 2 go to 158 and 60.
  // Moves that share a slot push each other out, which is why TextKept compares the search and the
  // move.
  return kept[leaving][uint16_t(move * 40503u) >> 8];
}

// The kept text of `move` ("-" for none), or null.
const char* TextKept(uint32_t search, bool leaving, Move move) {
  if (!move) return "-";
  const KeptText& slot = SlotOf(move, leaving);
  return slot.search == search && slot.move == move && slot.leaving == leaving ? slot.text : nullptr;
}

// The kept text of a tested game's move, copied; a text lost would show as
// none.
void CopyKeptText(uint32_t search, bool leaving, Move move, char (&text)[12]) {
  const char* kept = TextKept(search, leaving, move);
  // The "-" literal is shorter than the 12 bytes memcpy would read, so only a slot's text is
  // copied whole.
  if (!move || !kept) std::snprintf(text, sizeof text, "%s", kept ? kept : "");
  else std::memcpy(text, kept, sizeof text);
}

void MoveText(CChessObj* game, int16_t ply, uint32_t search, bool leaving, Move move) {
  if (TextKept(search, leaving, move)) return;
  // The text depends on the position before the move, so the game is taken there and left there;
  // the caller puts it back. When the text is already kept, the game does not move.
  game->GotoPly(ply);
  KeepMoveText(search, leaving, move, game->PutChMove(move));
}

void SortRows(MoveStatsRow* rows, int16_t count) {
  std::sort(rows, rows + count, [](const MoveStatsRow& a, const MoveStatsRow& b) {
    // AddCounts leaves the ply of `before` rows at 0, so those sort by their games alone; in
    // `after` a later ply comes first, whatever its total.
    return a.ply != b.ply ? a.ply > b.ply : Total(a) > Total(b);
  });
}

// Games met at ply p between `before` and `after`, `counts` of them by
// result column, added to the statistics.
void AddCounts(MoveStatsSet* set, int16_t p, Move before, const char* beforeText, Move after, const char* afterText,
               const int32_t (&counts)[4]) {
  if (set->minPly == 0 || set->minPly > p) set->minPly = p;
  bool appended = false;
  MoveStatsRow* row = RowOf(set->before, set->beforeCount, before, beforeText, &appended);
  if (row)
    for (int c = 0; c < 4; ++c) row->counts[c] += counts[c];
  // A full `before` table does not stop the count in `after`. RowOf resets `appended`, so below it
  // tells of this row alone.
  row = RowOf(set->after, set->afterCount, after, afterText, &appended);
  if (!row) return;
  for (int c = 0; c < 4; ++c) row->counts[c] += counts[c];
  // Only the first game of a row sets its ply; a game with the same move at another ply leaves it.
  if (appended) {
    row->ply = p;
    set->whiteToMove = p % 2 == 0;
  }
}

uint64_t KeyOf(int16_t ply, Move before, Move after) {
  return uint64_t(uint16_t(ply)) << 32 | uint32_t(before) << 16 | after;
}

// The low half of the product depends on the two moves alone; the upper half takes in the ply too.
size_t HashOf(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15u) >> 32); }
}  // namespace

void KeepMoveText(uint32_t search, bool leaving, Move move, const char* text) {
  KeptText& slot = SlotOf(move, leaving);
  slot = {search, move, leaving, {}};
  std::snprintf(slot.text, sizeof slot.text, "%s", text);
}

MoveStatsGame CVerifyChessObj::MoveStatsAtMatch() {
  MoveStatsGame game{};
  game.search = filter->pos.searchNumber;
  game.ply = matchingPly;
  game.result = info.result;
  game.before = matchingPly > firstPly ? LineMoveAt(int16_t(matchingPly - 1)) : kNoMove;
  MoveText(this, int16_t(matchingPly - 1), game.search, false, game.before);
  game.after = LineMoveAt(matchingPly);
  MoveText(this, matchingPly, game.search, true, game.after);
  // MoveText may have left the game one ply early, when only the first text had to be made.
  GotoPly(matchingPly);
  return game;
}

bool MoveStatsFromKeptTexts(uint32_t search, int16_t ply, Move before, Move after, MoveStatsGame& game) {
  game = {search, ply, before, after, 0};
  // `game` is filled even when the answer is false; its texts must then be made before it is
  // added, or they come out empty.
  return TextKept(search, false, before) && TextKept(search, true, after);
}

void AddMoveStats(MoveStatsSet* set, const MoveStatsGame& game) {
  int32_t counts[4] = {};
  counts[ResultColumn(game.result)] = 1;
  char beforeText[12], afterText[12];
  CopyKeptText(game.search, false, game.before, beforeText);
  CopyKeptText(game.search, true, game.after, afterText);
  AddCounts(set, game.ply, game.before, beforeText, game.after, afterText, counts);
}

void MoveStatsGather::Add(const MoveStatsGame& game) {
  bool added = false;
  Moves& m = moves_[Find(game.ply, game.before, game.after, &added)];
  // The texts are copied with the first game because a kept slot can be overwritten before AddTo
  // runs.
  if (added) {
    CopyKeptText(game.search, false, game.before, m.beforeText);
    CopyKeptText(game.search, true, game.after, m.afterText);
  }
  ++m.counts[ResultColumn(game.result)];
}

void MoveStatsGather::Join(const MoveStatsGather& later) {
  // New moves are appended in the order `later` met them. That order matters in AddTo: it decides
  // which moves get the 32 rows and which ply a row keeps.
  for (const Moves& m : later.moves_) {
    bool added = false;
    Moves& joined = moves_[Find(m.ply, m.before, m.after, &added)];
    if (added) {
      std::memcpy(joined.beforeText, m.beforeText, sizeof joined.beforeText);
      std::memcpy(joined.afterText, m.afterText, sizeof joined.afterText);
    }
    for (int c = 0; c < 4; ++c) joined.counts[c] += m.counts[c];
  }
}

void MoveStatsGather::AddTo(MoveStatsSet* set) const {
  for (const Moves& m : moves_) AddCounts(set, m.ply, m.before, m.beforeText, m.after, m.afterText, m.counts);
}

void MoveStatsGather::Clear() {
  moves_.clear();
  std::fill(slots_.begin(), slots_.end(), Slot{});
}

size_t MoveStatsGather::Find(int16_t ply, Move before, Move after, bool* added) {
  // At most half the slots are ever in use, so the loop below always reaches a free one. A table
  // without slots grows here too, as 0 >= 0.
  if (moves_.size() * 2 >= slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  const uint64_t key = KeyOf(ply, before, after);
  size_t at = HashOf(key) & mask;
  for (; slots_[at].index != 0; at = (at + 1) & mask)
    if (slots_[at].key == key) return slots_[at].index - 1;
  moves_.push_back({ply, before, after, {}, {}, {}});
  // The index is stored plus 1, here the size after the append, since 0 marks a free slot.
  // `*added` is left alone for known moves, so the caller sets it to false first.
  slots_[at] = {key, uint32_t(moves_.size())};
  *added = true;
  return moves_.size() - 1;
}

void MoveStatsGather::Grow() {
  // Sizes go 64, 128, 256: powers of two, as the mask needs. The keys in moves_ all differ, so
  // they are placed again without comparing.
  slots_.assign(std::max<size_t>(64, slots_.size() * 2), Slot{});
  const size_t mask = slots_.size() - 1;
  for (size_t k = 0; k < moves_.size(); ++k) {
    const uint64_t key = KeyOf(moves_[k].ply, moves_[k].before, moves_[k].after);
    size_t at = HashOf(key) & mask;
    while (slots_[at].index != 0) at = (at + 1) & mask;
    slots_[at] = {key, uint32_t(k + 1)};
  }
}

void CDatabase::SortMoveStats() {
  if (!moveStats) return;
  SortRows(moveStats->before, moveStats->beforeCount);
  SortRows(moveStats->after, moveStats->afterCount);
}
