// Position search: the position part of a search filter and its test, first
// against a game's position index, then by replaying the game.
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>

#include "chess/Position.h"
#include "database/CDatabase.h"
#include "database/CIndexChessObj.h"
#include "database/CVerifyChessObj.h"
#include "database/CaptureCode.h"
#include "database/IndexRecords.h"
#include "database/MoveStats.h"
#include "database/PosFilter.h"
#include "database/PositionMatch.h"
#include "database/SearchFilter.h"
#include "foundation/Failure.h"

namespace {
constexpr int16_t kMaterialMode = 3, kSquaresMode = 4;
constexpr uint32_t kWhitePawnBits = 0xF, kWhitePieceBits = 0xFFF0;
constexpr uint32_t kEitherSideFlags = 0xFC;
constexpr uint16_t kCastledBits = 0x03;
// Game-data types whose results are taken from the index: plain text, EPD.
constexpr int16_t kTextData = 4, kPositionData = 6;

// Pawn and piece modes of one colour's comparison value.
void GroupModes(int16_t mode, const PosFilter& f, int16_t* pawnMode, int16_t* pieceMode) {
  if (mode != kMaterialMode && mode != kSquaresMode) return;
  const int16_t relaxed = mode == kMaterialMode ? kGroupFree : kGroupSquares;
  const int16_t strict = mode == kMaterialMode ? kGroupMaterial : kGroupBoth;
  *pawnMode = f.pawnsFree ? relaxed : strict;
  *pieceMode = f.piecesFree ? relaxed : strict;
}

bool ComparesMaterial(int16_t mode) { return mode == kGroupMaterial || mode == kGroupBoth; }

int16_t Mirrored(int sq) { return int16_t(Square(FileOf(sq), 7 - RankOf(sq))); }

bool IsStandardStart(const Board& b) {
  return std::memcmp(b.square, stdBoard.square, sizeof b.square) == 0 && b.side == kWhite &&
         b.castling == kCastleAll && b.enpas == kNoSquare;
}

void CompareSquares(const PosFilter& f, PosSearchPart& pos) {
  int n = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const int16_t piece = f.board.square[sq];
    bool compared = piece == kEmpty && f.marked[sq];
    if (piece >= kWPawn && piece <= kBKing) {
      const bool white = piece <= kWKing;
      const int16_t mode = IsPawn(piece) ? (white ? pos.whitePawnMode : pos.blackPawnMode)
                                         : (white ? pos.whitePieceMode : pos.blackPieceMode);
      compared = mode >= kGroupSquares;
    }
    if (compared) pos.compareSquares[n++] = int16_t(sq);
  }
  pos.compareSquares[n] = -1;
}

void PawnSquares(const PosFilter& f, PosSearchPart& pos) {
  for (int sq = 0; sq < 64; ++sq) {
    if (f.board.square[sq] == kWPawn) pos.whitePawnSquares |= uint64_t(1) << sq;
    if (f.board.square[sq] == kBPawn) pos.blackPawnSquares |= uint64_t(1) << Mirrored(sq);
  }
  for (int f0 = 0; f0 < 8; ++f0)
    for (int sq = 0; sq < 64; ++sq) {
      const int distance = FileOf(sq) > f0 ? FileOf(sq) - f0 : f0 - FileOf(sq);
      if (RankOf(sq) - 1 >= distance) pos.pawnCones[f0] |= uint64_t(1) << sq;
    }
}

// The home pawns missing from an exact filter's position.
void HomePawnsOff(const PosFilter& f, PosSearchPart& pos) {
  pos.checksDepartures = f.exact;
  for (int file = 0; file < 8; ++file) {
    if (f.board.square[Square(file, 1)] != kWPawn) pos.offHome |= uint16_t(1u << file);
    if (f.board.square[Square(file, 6)] != kBPawn) pos.offHome |= uint16_t(1u << (8 + file));
  }
  pos.offHomeCount = int16_t(std::popcount(pos.offHome));
}

// Pawns never come back to their home squares: a game reaches the position
// only when the pawns it misses left theirs before any other did.
bool DeparturesMatch(const OpeningRecord* opening, const PosSearchPart& pos) {
  if (!opening || !opening->made || !pos.checksDepartures) return true;
  if (pos.offHomeCount > opening->departed) return false;
  uint16_t first = 0;
  for (int i = 0; i < pos.offHomeCount; ++i) first |= uint16_t(1u << opening->departures[i]);
  return first == pos.offHome;
}

// Hash and position index of the filter position, as the indexer makes them.
void IndexFilterBoard(const PosFilter& f, PosSearchPart& pos) {
  auto* indexed = new CIndexChessObj;
  TRY {
    indexed->SetBoard(f.fromStart ? nullptr : &f.board);
    indexed->EndParse();
    pos.hash = indexed->GetHash();
    pos.setupIndex = indexed->info.posIndex;
  }
  CATCH(code) {
    indexed->Dispose();
    RERAISE;
  }
  ENDTRY
  indexed->Dispose();
}

void CastlingCondition(int16_t value, int shift, PosSearchPart& pos) {
  switch (value) {
    case 3: pos.flagsRequired |= 1u << shift; break;
    case 4: pos.flagsRequired |= 2u << shift; break;
    case 5:
      pos.flagsRequired |= 1u << shift;
      pos.flagsShifted |= 1u << shift;
      break;
    case 6:
      pos.flagsRequired |= 3u << shift;
      pos.flagsInverted |= 3u << shift;
      break;
    default: break;
  }
}

uint32_t FeatureFlag(int16_t feature) {
  switch (feature) {
    case 3: return 0x04;
    case 4: return 0x08;
    case 5: return 0x10;
    case 6: return 0x20;
    case 8: return 0x40;
    case 9: return 0x80;
    case 11: return 0x100u << 16;
    case 12: return 0x100;
    case 13: return 0x200u << 16;
    case 14: return 0x200;
    default: return 0;
  }
}

// The move sequence: at most kMaxSequenceMoves moves, "..." any move; the
// squares its moves need visited join the maps.
void MoveSequence(const PosFilter& f, PosSearchPart& pos, PosIndex& visited) {
  const int16_t savedTurn = turn;
  const int length = f.moveText[0];
  char word[256];
  int16_t side = kWhite;
  for (int at = 1; at <= length && pos.moveCount < kMaxSequenceMoves - 1;) {
    while (at <= length && f.moveText[at] == ' ') ++at;
    int n = 0;
    while (at <= length && f.moveText[at] != ' ') word[n++] = char(f.moveText[at++]);
    if (n == 0) break;
    word[n] = 0;
    MoveInf& m = pos.moves[pos.moveCount++];
    m = MoveInf{};
    if (std::strcmp(word, "...") != 0 && std::strcmp(word, "\xC9") != 0) {
      turn = side;
      if (!parseonemove(word, &m)) {
        // A word that is no move: no piece stands on a code past the last.
        m = MoveInf{};
        m.from = m.to = kNoSquare;
        m.piece = kPieceCodes;
      }
      for (int sq : {m.from, m.to}) {
        if (sq < 0) continue;
        AddPieceToMap(visited, m.piece, sq, true);
        AddPieceToMap(pos.setupIndex, m.piece, sq, false);
      }
      if (m.captured && m.to >= 0) {
        AddPieceToMap(visited, m.captured, m.to, true);
        AddPieceToMap(pos.setupIndex, m.captured, m.to, false);
      }
    }
    side = int16_t(1 - side);
  }
  if (pos.moveCount && side != f.board.side) pos.moves[pos.moveCount++] = MoveInf{};
  turn = savedTurn;
}

// One replay object per thread serves every search: its tree and line keep
// their room.
CVerifyChessObj& Verifier() {
  struct Holder {
    CVerifyChessObj* game = new CVerifyChessObj;
    ~Holder() { game->Dispose(); }
  };
  thread_local Holder holder;
  return *holder.game;
}

// Replays game n for the filter; false when the game cannot be read or
// does not reach the position.
bool Replay(CDatabase* database, int32_t n, SearchFilter* filter, uint32_t promotions) {
  CVerifyChessObj& game = Verifier();
  game.Prepare(filter, promotions);
  return ReadGameInto(database, n, game) && game.found;
}

bool FlagsMatch(uint16_t white, uint16_t black, const PosSearchPart& pos, int16_t blackCastling) {
  const uint32_t x = (uint32_t(white) << 16 | black) ^ pos.flagsInverted;
  uint32_t y = x | ((x >> 16) & pos.flagsEitherSide);
  y |= (y >> 1) & pos.flagsShifted;
  if (pos.flagsRequired & ~y) return false;
  if (blackCastling == 8) return (white & kCastledBits) == (black & kCastledBits);
  if (blackCastling == 9) return (white & kCastledBits) == (~black & kCastledBits);
  return true;
}

bool VisitedMatch(const PosIndex& posIndex, const PosSearchPart& pos, bool standardStart) {
  const uint32_t* maps = standardStart ? pos.visitedMaps : pos.setupIndex.visited;
  for (int range = 0; range < 4; range += 2)
    for (int k = pos.pieceRange[range]; k < pos.pieceRange[range + 1]; ++k)
      if (maps[k] & ~posIndex.visited[k]) return false;
  return true;
}

// Whether the game's captures, in order, can bring its start material to
// the filter's compared material.
bool MaterialMatch(CaptureReader& captures, const PosSearchPart& pos, uint32_t startMaterial, bool overflow,
                   uint32_t promotions) {
  const uint32_t mask = pos.materialMask, wanted = pos.material & mask;
  uint32_t running = startMaterial & mask;
  for (;;) {
    if (running == wanted) return true;
    const int value = captures.GetCapPiece();
    if (value == 0) return overflow;
    const int captured = value % 16, promoted = value / 16;
    const uint32_t field = PieceBits(captured) & mask;
    // Without promotions material only falls: a field taken below the filter's is lost.
    if (!promotions && field && (running & field) <= (wanted & field)) return false;
    const uint32_t taken = field ? MaterialWeight(captured) : 0;
    running -= taken;
    if (promoted) running += (MaterialWeight(promoted) & mask) - (MaterialWeight(PawnOf(promoted > kWKing)) & mask);
  }
}

// The first stage: the game's flags, visited squares, home pawns and
// material allow the filter's position.
bool PassesIndex(const PosIndex& posIndex, const OpeningRecord* opening, const SearchFilter& f, uint32_t promotions,
                 bool* standardStart) {
  const PosSearchPart& pos = f.pos;
  if (!FlagsMatch(uint16_t(posIndex.whiteFlags), uint16_t(posIndex.blackFlags), pos, f.posFilter.blackCastling))
    return false;
  if (!DeparturesMatch(opening, pos)) return false;
  CaptureReader captures;
  bool overflow = false;
  uint32_t startMaterial = 0;
  captures.Init(posIndex, &overflow, standardStart, &startMaterial);
  if (!VisitedMatch(posIndex, pos, *standardStart)) return false;
  return MaterialMatch(captures, pos, startMaterial, overflow, promotions);
}

// A game that passed the first stage matches without replay when no move
// sequence is given and nothing is compared, or the standard start is
// searched in a game from it.
bool MatchesWithoutReplay(const SearchFilter& f, bool standardStart) {
  const PosFilter& pf = f.posFilter;
  return f.pos.moveCount == 0 && (pf.noGroups || (pf.fromStart && standardStart));
}

// Such a match is final unless its move statistics are collected: they
// need the game's first move, read by the replay.
bool MatchesUnreplayed(const SearchFilter& f, bool standardStart, PositionWants wants) {
  return MatchesWithoutReplay(f, standardStart) && !(wants.stats && f.posFilter.exact);
}

// This thread's board of the rules core at the standard start; set up anew
// only when something else used the board since.
void StandardStartOnBoard() {
  thread_local uint64_t startHash = 0;
  if (CChessObj::curChessObj || moveCount != 0 || startHash == 0 || gethash() != startHash) {
    CChessObj::curChessObj = nullptr;
    setposition(nullptr);
    startHash = gethash();
  }
}

// Replays a game from the standard start over its recorded first moves;
// true when they settle the test: the replay stopped, or the main line
// holds no more moves.
bool ReplayOpening(CVerifyChessObj& game, const OpeningRecord& opening) {
  Move moves[kOpeningMaxPlies];
  int plies = 0;
  StandardStartOnBoard();
  RecordedMoves recorded(opening);
  for (Move move; (move = recorded.Next()) != kNoMove; mkmove(move)) moves[plies++] = move;
  for (int k = 0; k < plies; ++k) unmove();
  game.SetBoard(nullptr);
  for (int i = 0; i < plies && !game.stopParse; ++i) game.MakeMove(moves[i]);
  return game.stopParse || (opening.complete && plies == opening.plies);
}

// The matching ply and the move played from it, as a search lists them.
int32_t MatchPly(int16_t ply, Move next) { return int32_t(uint32_t(uint16_t(ply)) << 16 | next); }

// Home pawns that a move of the side to move takes off their squares, on
// the shared board before the move.
int HomePawnsTaken(Move move) {
  auto home = [](int sq) { return HomePawn(sq, board[sq]) >= 0; };
  return int(home(MoveFrom(move))) + int(home(MoveTo(move)));
}

// An exact filter without a move sequence tested over the recorded first
// moves of a game from the standard start, made on the rules core's board
// and taken back: no game object. Pawns never return home, so once more
// pawns have left than the position misses (its first departures were
// checked against the index) the game cannot reach it. False when the
// moves do not settle the test or the statistics need a move text this
// search has not made yet.
bool MatchRecordedMoves(const OpeningRecord& opening, const SearchFilter& f, PositionWants wants,
                        PositionMatch& match) {
  StandardStartOnBoard();
  const uint64_t target = f.pos.hash;
  RecordedMoves moves(opening);
  Move before = kNoMove, next = kNoMove;
  int16_t ply = 0;
  int departed = 0;
  bool found = gethash() == target;
  while (!found && departed <= f.pos.offHomeCount && (next = moves.Next()) != kNoMove) {
    departed += HomePawnsTaken(next);
    mkmove(next);
    ++ply;
    before = next;
    found = gethash() == target;
  }
  next = found ? moves.Next() : kNoMove;
  for (int16_t k = 0; k < ply; ++k) unmove();
  const bool recordEnded = ply == opening.plies && next == kNoMove;
  if (!found) return departed > f.pos.offHomeCount || (recordEnded && opening.complete);
  if (wants.ply && next == kNoMove && !opening.complete) return false;
  // The statistics are written in place: they count only once hasStats is set.
  if (wants.ply && wants.stats && !MoveStatsFromKeptTexts(f.pos.searchNumber, ply, before, next, match.stats))
    return false;
  match.matched = true;
  if (wants.ply) {
    match.matchPly = MatchPly(ply, next);
    match.hasStats = wants.stats;
  }
  return true;
}

// The test of a game from the standard start, for a filter whose games the
// records settle first (RecordsSettleFirst), by its flags and its record:
// the castling and feature conditions first, the position itself does not
// hold them. True when the record settled the test.
bool SettledByRecord(uint16_t whiteFlags, uint16_t blackFlags, const OpeningRecord& opening, const SearchFilter& f,
                     PositionWants wants, PositionMatch& match) {
  if (!FlagsMatch(whiteFlags, blackFlags, f.pos, f.posFilter.blackCastling)) return true;
  match.matched = MatchesWithoutReplay(f, true);
  if (MatchesUnreplayed(f, true, wants)) return true;
  match.fromRecord = MatchRecordedMoves(opening, f, wants, match);
  if (!match.fromRecord) match = PositionMatch{};
  return match.fromRecord;
}

// The same for a game whose position index and opening record are read.
bool SettledByRecordFirst(const PosIndex& posIndex, const OpeningRecord* opening, const SearchFilter& f,
                          PositionWants wants, PositionMatch& match) {
  if (!RecordsSettleFirst(f) || !opening || !opening->made || !FromStandardStart(posIndex.capture[0])) return false;
  return SettledByRecord(uint16_t(posIndex.whiteFlags), uint16_t(posIndex.blackFlags), *opening, f, wants, match);
}
}  // namespace

void MakePosSearchPart(const PosFilter* posFilter, SearchFilter* filter) {
  static std::atomic<uint32_t> searches{0};
  PosSearchPart& pos = filter->pos;
  pos = PosSearchPart{};
  pos.searchNumber = ++searches;
  pos.compareSquares[0] = -1;
  filter->posFilter = posFilter ? *posFilter : PosFilter{};
  PosFilter& f = filter->posFilter;
  if (!f.valid) return;
  GroupModes(f.whiteMode, f, &pos.whitePawnMode, &pos.whitePieceMode);
  GroupModes(f.blackMode, f, &pos.blackPawnMode, &pos.blackPieceMode);
  pos.pieceRange[0] = pos.whitePawnMode >= kGroupSquares ? 0 : 1;
  pos.pieceRange[1] = pos.whitePieceMode >= kGroupSquares ? 6 : 1;
  pos.pieceRange[2] = pos.blackPawnMode >= kGroupSquares ? 6 : 7;
  pos.pieceRange[3] = pos.blackPieceMode >= kGroupSquares ? 12 : 7;
  if (ComparesMaterial(pos.whitePawnMode)) pos.materialMask |= kWhitePawnBits;
  if (ComparesMaterial(pos.whitePieceMode)) pos.materialMask |= kWhitePieceBits;
  if (ComparesMaterial(pos.blackPawnMode)) pos.materialMask |= kWhitePawnBits << 16;
  if (ComparesMaterial(pos.blackPieceMode)) pos.materialMask |= kWhitePieceBits << 16;
  CompareSquares(f, pos);
  PawnSquares(f, pos);
  HomePawnsOff(f, pos);
  IndexFilterBoard(f, pos);

  PosIndex visited{};
  if (!f.fromStart)
    for (int sq = 0; sq < 64; ++sq) AddPieceToMap(visited, f.board.square[sq], sq, true);
  CaptureReader reader;
  bool overflow = false, standardStart = false;
  reader.Init(pos.setupIndex, &overflow, &standardStart, &pos.material);
  f.fromStart = f.fromStart || IsStandardStart(f.board);
  for (int k = 0; k < 12; ++k) {
    const bool inRange = (k >= pos.pieceRange[0] && k < pos.pieceRange[1]) ||
                         (k >= pos.pieceRange[2] && k < pos.pieceRange[3]);
    if (inRange) continue;
    visited.visited[k] = 0;
    pos.setupIndex.visited[k] = 0;
  }

  pos.flagsEitherSide = kEitherSideFlags;
  CastlingCondition(f.whiteCastling, 16, pos);
  CastlingCondition(f.blackCastling, 0, pos);
  pos.flagsRequired |= FeatureFlag(f.feature);

  if (f.moveText[0]) {
    pos.pieceRange[0] = 0;
    pos.pieceRange[1] = pos.pieceRange[2] = 6;
    pos.pieceRange[3] = 12;
    MoveSequence(f, pos, visited);
  }
  std::memcpy(pos.visitedMaps, visited.visited, sizeof pos.visitedMaps);
}

void ReversePosFilter(PosFilter* filter) {
  PosFilter& f = *filter;
  f.eitherColour = false;
  std::swap(f.whiteMode, f.blackMode);
  // Conditions on both sides at once (8 same wings, 9 opposite wings) stay.
  if (f.blackCastling == 8 || f.blackCastling == 9) {
    if (f.blackCastling == 9 && (f.whiteCastling == 3 || f.whiteCastling == 4))
      f.whiteCastling = int16_t(7 - f.whiteCastling);
  } else {
    std::swap(f.whiteCastling, f.blackCastling);
  }
  static constexpr int16_t kSideFeatures[][2] = {{11, 12}, {13, 14}};
  for (const auto& pair : kSideFeatures)
    if (f.feature == pair[0] || f.feature == pair[1]) f.feature = int16_t(pair[0] + pair[1] - f.feature);
  Board mirrored = f.board;
  uint8_t marked[64];
  for (int sq = 0; sq < 64; ++sq) {
    const int16_t piece = f.board.square[sq];
    mirrored.square[Mirrored(sq)] = int16_t(piece == kEmpty ? kEmpty : piece <= kWKing ? piece + kBlackOffset
                                                                                       : piece - kBlackOffset);
    marked[Mirrored(sq)] = f.marked[sq];
  }
  mirrored.side = int16_t(1 - f.board.side);
  mirrored.castling = int16_t((f.board.castling & (kCastleWK | kCastleWQ)) << 2 |
                              (f.board.castling & (kCastleBK | kCastleBQ)) >> 2);
  mirrored.enpas = f.board.enpas >= 0 ? Mirrored(f.board.enpas) : kNoSquare;
  f.board = mirrored;
  std::memcpy(f.marked, marked, sizeof marked);
}

bool ReadGameInto(CDatabase* database, int32_t n, CVerifyChessObj& game) {
  IndexingOff indexingOff;
  bool read = true;
  TRY { database->GetGameObj(n, &game); }
  CATCH(code) { read = false; }
  ENDTRY
  return read;
}

bool DeparturesAllow(const uint8_t* stored, const SearchFilter* filter) {
  for (const SearchFilter* f = filter; f; f = f->next) {
    if (!f->pos.checksDepartures) return true;
    const int32_t first = StoredFirstDepartures(stored, f->pos.offHomeCount);
    if (first == -1 || first == f->pos.offHome) return true;
  }
  return false;
}

// A game that reaches an exact position passes the index stage anyway, and
// without pawn departures its record settles it by its first pawn move at
// the latest.
bool RecordsSettleFirst(const SearchFilter& f) {
  return !f.next && f.posFilter.exact && f.pos.moveCount == 0 && f.pos.offHomeCount == 0;
}

bool TestStoredRecord(const uint8_t* stored, const SearchFilter& filter, PositionWants wants, PositionMatch& match) {
  match = PositionMatch{};
  const EntryPosHead head = ReadEntryPosHead(stored);
  if (!head.kingVisited) return true;
  OpeningRecord opening;
  ReadEntryOpeningMoves(stored, opening);
  if (!opening.made || !FromStandardStart(head.captureHead)) return false;
  return SettledByRecord(head.whiteFlags, head.blackFlags, opening, filter, wants, match);
}

PositionMatch TestPosition(const PosIndex& posIndex, const OpeningRecord* opening, SearchFilter* filter,
                           PositionWants wants, const GameLoader& load) {
  PositionMatch match;
  if (posIndex.visited[kWKing - 1] == 0) return match;
  if (SettledByRecordFirst(posIndex, opening, *filter, wants, match)) return match;
  const uint32_t promotions = PromotionFlags(posIndex);
  for (SearchFilter* f = filter; f; f = f->next) {
    bool standardStart = false;
    if (!PassesIndex(posIndex, opening, *f, promotions, &standardStart)) continue;
    const bool shortcut = MatchesWithoutReplay(*f, standardStart);
    match.matched = shortcut;
    if (MatchesUnreplayed(*f, standardStart, wants)) return match;
    const bool recordReplays = opening && opening->made && standardStart;
    match.fromRecord = recordReplays && f->posFilter.exact && f->pos.moveCount == 0 &&
                       MatchRecordedMoves(*opening, *f, wants, match);
    if (match.fromRecord) {
      if (match.matched) return match;
      continue;
    }
    CVerifyChessObj& game = Verifier();
    game.Prepare(f, promotions);
    match.fromRecord = recordReplays && ReplayOpening(game, *opening);
    if (!match.fromRecord) game.Prepare(f, promotions);
    if (!(match.fromRecord || load(game)) || !game.found) {
      if (shortcut) return match;
      continue;
    }
    match.matched = true;
    if (f->posFilter.exact && wants.ply) {
      game.GotoPly(game.matchingPly);
      match.matchPly = MatchPly(game.matchingPly, game.GetVar(0));
      if (wants.stats) {
        match.stats = game.MoveStatsAtMatch();
        match.hasStats = true;
      }
    }
    return match;
  }
  return match;
}

void TakeResult(CDatabase* database, int16_t pliesResult, PositionMatch& match) {
  const bool fromIndex = database->gameDataType == kTextData || database->gameDataType == kPositionData;
  if (fromIndex || match.fromRecord) match.stats.result = EntryResult(pliesResult);
}

Boolean Match_Position(CDatabase* database, int32_t n, const PosIndex& posIndex, SearchFilter* filter,
                       SearchResult* result) {
  const PositionWants wants{result != nullptr, result && result->moveStats};
  OpeningRecord opening;
  PosIndex unused;
  database->GetPosIndex(n, unused, &opening);
  PositionMatch match = TestPosition(posIndex, &opening, filter, wants, [&](CVerifyChessObj& game) {
    return ReadGameInto(database, n, game);
  });
  if (!match.matched) return false;
  if (result) result->matchPly = match.matchPly;
  if (match.hasStats) {
    TakeResult(database, ReadEntryPliesResult(database->GetEntry(n)), match);
    AddMoveStats(result->moveStats, match.stats);
  }
  return true;
}

int16_t CDatabase::MatchingMovNo(int32_t n, const char* const[5], PosFilter* posFilter) {
  if (!posFilter || !posFilter->valid) return 0;
  PosIndex posIndex;
  if (!GetPosIndex(n, posIndex)) return 0;
  // The header texts do not change where a game meets the position.
  auto filter = std::make_unique<SearchFilter>();
  MakePosSearchPart(posFilter, filter.get());
  CVerifyChessObj& game = Verifier();
  if (Replay(this, n, filter.get(), PromotionFlags(posIndex))) return game.matchingPly;
  if (!posFilter->eitherColour) return game.firstPly;
  PosFilter reversed = *posFilter;
  ReversePosFilter(&reversed);
  MakePosSearchPart(&reversed, filter.get());
  return Replay(this, n, filter.get(), PromotionFlags(posIndex)) ? game.matchingPly : game.firstPly;
}
