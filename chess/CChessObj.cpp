// Game object: construction, whole-game operations, navigation, board
// synchronisation, rules queries and move text.
#include "chess/CChessObj.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "chess/ChessPrefs.h"
#include "chess/GameStatus.h"
#include "chess/MoveOutput.h"
#include "chess/Position.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

// Holds a game as an array of tree nodes, with one path through it copied into two arrays indexed
// by ply. Navigation only changes curPly. The rules core's board is brought level in PrepEngine,
// which the rules queries, and move text when it is not cached, call first. Edits to the line
// report the lowest ply they touched through lowPly, so that stale moves are taken back before new
// ones are played. Code that replaces the start position or the line gives up curChessObj, which
// forces a full replay.
REGISTER_CLASS(CChessObj, CObject);

const int16_t CChessObj::cMaxPly = kUndoPlies - 200;
thread_local constinit CChessObj* CChessObj::curChessObj = nullptr;

namespace {
// The Chess960 number of the standard array, RNBQKBNR.
constexpr int16_t kStandardArray = 518;

// An unknown preset falls back to 0, which keeps the index into gMoveStyle in range.
int16_t ValidPreset(int16_t preset) { return preset >= 0 && preset < kMoveStylePresets ? preset : 0; }
// Unlike a preset, -1 is let through: it asks ParseGame to detect the letters, and PrepNotation
// writes with set 0 meanwhile.
int16_t ValidLetterSet(int16_t set) { return set >= -1 && set < kLetterSets ? set : 0; }
}  // namespace

CChessObj::CChessObj() {
  TRY {
    tree = NewHandleOrFail(cGrowBy * int32_t(sizeof(MoveNode)));
    lineMoves = NewHandleOrFail(cGrowBy * int32_t(sizeof(Move)));
    lineNodes = NewHandleOrFail(cGrowBy * int32_t(sizeof(int32_t)));
  }
  // The destructor does not run when a constructor fails, so the handles are freed here. lineNodes
  // is allocated last and is therefore never held at this point.
  CATCH(code) {
    __ForgetHandle(&tree);
    __ForgetHandle(&lineMoves);
    RERAISE;
  }
  ENDTRY
  nodeCapacity = lineCapacity = cGrowBy;
  // Needs the tree handle, because emptying the tree writes the root node into it.
  SetBoard(nullptr);
  stylePreset = ValidPreset(PrefsShort(kPrefMoveStyle));
  letterSet = ValidLetterSet(PrefsShort(kPrefLetterSet));
}

CChessObj::~CChessObj() {
  ReleaseEngines();
  // A pointer left behind could match a later game created at the same address, which would then
  // take the board for its own.
  if (curChessObj == this) curChessObj = nullptr;
  __ForgetHandle(&tree);
  __ForgetHandle(&notes);
  __ForgetHandle(&lineMoves);
  __ForgetHandle(&lineNodes);
  __ForgetHandle(&keptTags);
}

// ---- Tree and line helpers ---------------------------------------------------

int32_t CChessObj::FindChild(int32_t parent, Move move, int16_t* index) const {
  const MoveNode* nodes = Nodes();
  int16_t i = 0;
  int32_t c = nodes[parent].child;
  // Index 0 ends the chain because the root is never anyone's child. Among three children the last
  // gives index 2, and a move that is not there gives 3, the number of children.
  for (; c && nodes[c].move != move; c = nodes[c].sibling) ++i;
  if (index) *index = i;
  return c;
}

int32_t CChessObj::NthChild(int32_t parent, int16_t n, int32_t* before) const {
  const MoveNode* nodes = Nodes();
  int32_t prev = 0, c = nodes[parent].child;
  // `before` ends up as the preceding sibling, or 0 when the child hangs directly on the parent.
  // With three children, n = 3 returns 0 and leaves the last child in `before`.
  for (int16_t i = 0; c && i < n; ++i) prev = c, c = nodes[c].sibling;
  if (before) *before = prev;
  return n >= 0 ? c : 0;
}

int16_t CChessObj::CountChildren(int32_t parent) const {
  int16_t count = 0;
  // No child carries kNoMove, so the search runs off the end and its index is the count.
  FindChild(parent, kNoMove, &count);
  return count;
}

// Grows both line arrays (by 80 entries at a time) to hold `entries`.
void CChessObj::EnsureLine(int32_t entries) {
  if (entries <= lineCapacity) return;
  int32_t capacity = lineCapacity;
  while (capacity < entries) capacity += cGrowBy;
  // The capacity is raised only after both arrays have grown. If the second resize fails, the old
  // value is still true of both. A request for 81 entries at capacity 80 gives 160.
  ResizeHandleOrFail(lineMoves, capacity * int32_t(sizeof(Move)));
  ResizeHandleOrFail(lineNodes, capacity * int32_t(sizeof(int32_t)));
  lineCapacity = capacity;
}

// The line from `ply` on: `child`, then its main continuations to the end.
void CChessObj::RebuildLine(int16_t ply, int32_t child) {
  // Entries below `ply` stay as they are. A child with two further continuations at ply 3 fills
  // entries 3 to 5 and sets lineEnd to 6; child 0 just cuts the line at `ply`. The array pointers
  // are fetched anew in each round because EnsureLine may move the blocks.
  int16_t p = ply;
  for (int32_t c = child; c; c = Nodes()[c].child, ++p) {
    EnsureLine(p + 1);
    LineMoves()[p] = Nodes()[c].move;
    LineNodes()[p] = c;
  }
  lineEnd = p;
}

void CChessObj::EmptyTree() {
  // The root always exists, so an empty tree has one node. The block keeps its size for reuse.
  numNodes = 1;
  Nodes()[0] = MoveNode{};
  statsValid = 0;
  EmptyLine();
}

void CChessObj::EmptyLine() {
  // firstPly must already belong to the new start position, so callers set it before they come
  // here.
  curPly = lineEnd = firstPly;
  leavePly = -1;
  if (curChessObj == this) curChessObj = nullptr;
}

// leavePly := first ply whose line move is not the main continuation, -1 none.
void CChessObj::FindLeavePly() {
  leavePly = -1;
  for (int16_t p = firstPly; p < lineEnd; ++p)
    if (Nodes()[NodeAt(p)].child != LineNodes()[p]) {
      leavePly = p;
      return;
    }
}

void CChessObj::LineChangedAt(int16_t ply) {
  // Moves on the board from this ply on may no longer match the line, even if curPly lies beyond
  // it. PrepEngine takes them back down to lowPly.
  lowPly = std::min(lowPly, ply);
  statsValid = 0;
}

void CChessObj::ClearTextCache() {
  MoveNode* nodes = Nodes();
  for (int32_t i = 0; i < numNodes; ++i) nodes[i].text[0] = 0;
}

// ---- Whole-game operations ---------------------------------------------------

void CChessObj::Reset() {
  // The start position, the engines and the notation settings survive a reset.
  EmptyTree();
  __ForgetHandle(&notes);
  __ForgetHandle(&keptTags);
  pendingSearch = 0;
  changed = stopParse = stopSent = 0;
  info = GameInfo{};
}

void CChessObj::SetBoard(const Board* start) {
  standardStart = start == nullptr;
  if (start) startBoard = *start;
  // A caller with a running half-move clock has to set it after this call.
  startHalfMoves = 0;
  // Starting at 1 keeps even plies for White and odd ones for Black.
  firstPly = start && start->side == kBlack ? 1 : 0;
  EmptyTree();
  curChessObj = nullptr;
  if (start)
    info.flags |= kInfoSetUp;
  else
    info.flags &= ~kInfoSetUp;
  info.chess960 = -1;
}

// Moves the whole game state of `other` into this object; other is left
// with no handles.
void CChessObj::TakeGame(CChessObj* other) {
  // `other` must be a different object, since this game's handles are freed before anything is
  // taken. The swaps then hand `other` the emptied handles.
  __ForgetHandle(&tree);
  __ForgetHandle(&notes);
  __ForgetHandle(&lineMoves);
  __ForgetHandle(&lineNodes);
  __ForgetHandle(&keptTags);
  standardStart = other->standardStart;
  startBoard = other->startBoard;
  info = other->info;
  keptTagsInfo = other->keptTagsInfo;
  std::swap(keptTags, other->keptTags);
  std::swap(lineMoves, other->lineMoves);
  std::swap(lineNodes, other->lineNodes);
  std::swap(tree, other->tree);
  std::swap(notes, other->notes);
  lineCapacity = other->lineCapacity;
  curPly = other->curPly;
  firstPly = other->firstPly;
  lineEnd = other->lineEnd;
  lastBookPly = other->lastBookPly;
  moveNumOffset = other->moveNumOffset;
  startHalfMoves = other->startHalfMoves;
  numNodes = other->numNodes;
  nodeCapacity = other->nodeCapacity;
  boardCopy = other->boardCopy;
  // Clearing the pointers in `other` keeps its destructor from releasing engines that now belong
  // to this game.
  whiteEngine = std::exchange(other->whiteEngine, nullptr);
  blackEngine = std::exchange(other->blackEngine, nullptr);
  activeEngine = std::exchange(other->activeEngine, nullptr);
  pendingSearch = other->pendingSearch;
  stopSent = other->stopSent;
  timeControlSecs = other->timeControlSecs;
  localSearch = other->localSearch;
  boardPly = other->boardPly;
  lowPly = other->lowPly;
  leavePly = other->leavePly;
  stylePreset = other->stylePreset;
  letterSet = other->letterSet;
  statsValid = other->statsValid;
  stopParse = other->stopParse;
  twoByteTitles = other->twoByteTitles;
  parseError = other->parseError;
  cacheStyle = other->cacheStyle;
  cacheLetters = other->cacheLetters;
  // The board still shows the line just taken over, and boardPly and lowPly came with it, so the
  // claim passes on without a replay. If this game's old line was on the board, the claim is
  // dropped.
  if (curChessObj == other)
    curChessObj = this;
  else if (curChessObj == this)
    curChessObj = nullptr;
}

void CChessObj::Become(CChessObj* other) {
  TakeGame(other);
  other->Dispose();
}

// A deep copy of other's game (start position, header, kept tags, tree,
// comments, letter set), standing at other's path. Everything that can
// fail is done before this game is touched, so a memory failure leaves it
// whole.
void CChessObj::Copy(CChessObj* other) {
  // The path is saved as a handle of its own; SetGameState consumes it at the end, and the failure
  // branch frees it.
  Handle path = other->GetGameState();
  Handle newTree = nullptr, newNotes = nullptr, newTags = nullptr;
  TRY {
    newTree = CopyHandleOrFail(other->tree);
    if (other->notes) newNotes = CopyHandleOrFail(other->notes);
    if (other->keptTags) newTags = CopyHandleOrFail(other->keptTags);
    EnsureLine(other->lineCapacity);
  }
  CATCH(code) {
    __ForgetHandle(&path);
    __ForgetHandle(&newTree);
    __ForgetHandle(&newNotes);
    __ForgetHandle(&newTags);
    RERAISE;
  }
  ENDTRY
  if (other->numNodes > 1 || std::memcmp(&info, &other->info, sizeof info) != 0) changed = 1;
  __ForgetHandle(&tree);
  __ForgetHandle(&notes);
  __ForgetHandle(&keptTags);
  tree = newTree;
  notes = newNotes;
  keptTags = newTags;
  keptTagsInfo = other->keptTagsInfo;
  numNodes = other->numNodes;
  nodeCapacity = other->nodeCapacity;
  cacheStyle = other->cacheStyle;
  cacheLetters = other->cacheLetters;
  standardStart = other->standardStart;
  startBoard = other->startBoard;
  firstPly = other->firstPly;
  info = other->info;
  moveNumOffset = other->moveNumOffset;
  startHalfMoves = other->startHalfMoves;
  letterSet = other->letterSet;
  statsValid = 0;
  // Runs after firstPly is copied and before the path is restored, so the line is rebuilt from the
  // new start and the board is replayed.
  EmptyLine();
  SetGameState(path);
}

// ---- Navigation --------------------------------------------------------------

int16_t CChessObj::GotoPly(int16_t ply) {
  // The board is not touched here; the next PrepEngine moves it.
  curPly = std::clamp(ply, firstPly, lineEnd);
  return curPly;
}

int16_t CChessObj::UndoMove() {
  if (curPly > firstPly) --curPly;
  return curPly;
}

int16_t CChessObj::RedoMove() {
  if (curPly < lineEnd) ++curPly;
  return curPly;
}

Move CChessObj::PreviousMove() { return curPly > firstPly ? LineMoves()[curPly - 1] : kNoMove; }

Move CChessObj::NextMove() { return curPly < lineEnd ? LineMoves()[curPly] : kNoMove; }

void CChessObj::MakeMove(Move move) {
  ASSERT(move != 0);
  if (move == 0) return;
  // Replaying the line's own next move just steps forward and keeps the rest of the line. Any
  // other move goes to AddVar, which must make it the line's move at curPly before the step.
  // Legality is not checked here.
  if (NextMove() != move) AddVar(move);
  ++curPly;
}

int16_t CChessObj::GetVarNo(Move move) {
  int16_t index;
  FindChild(NodeAt(curPly), move, &index);
  return index;
}

Move CChessObj::GetVar(int16_t n) {
  int32_t c = NthChild(NodeAt(curPly), n);
  return c ? Nodes()[c].move : kNoMove;
}

Boolean CChessObj::NewVar(Move move) { return FindChild(NodeAt(curPly), move) == 0; }

int16_t CChessObj::ThisVarNo() {
  if (curPly == firstPly) return 0;
  int16_t index;
  FindChild(NodeAt(int16_t(curPly - 1)), LineMoves()[curPly - 1], &index);
  return index;
}

int16_t CChessObj::TotalVars() {
  return curPly == firstPly ? 0 : CountChildren(NodeAt(int16_t(curPly - 1)));
}

Boolean CChessObj::AnnotatedMove() {
  if (curPly == firstPly) return 0;
  const MoveNode& n = Nodes()[NodeAt(curPly)];
  // Alternatives count only for the main move: of three moves, index 0 is annotated by their
  // presence, while index 1 needs an eval code or comment of its own.
  return (ThisVarNo() == 0 && TotalVars() > 1) || n.eval != 0 || n.note != 0;
}

Boolean CChessObj::GameOver() { return EvalResult(GetEval()) != 0; }

// ---- Board synchronisation and rules queries -------------------------------------

void CChessObj::PrepEngine() {
  if (curChessObj != this) {
    // Another line is on the board, so this game starts over from its start position, and boardPly
    // says that no move of the line has been played yet.
    setposition(standardStart ? nullptr : &startBoard);
    // A set-up position's half-move clock counts toward the fifty moves.
    revMoves = startHalfMoves;
    curChessObj = this;
    boardPly = firstPly;
    // The standard array set up as a position is the standard game.
    info.chess960 = frID == kStandardArray ? int16_t(-1) : frID;
    // frID is read before the moves are replayed. 518 has become -1 and clears the flag; other
    // numbers from 0 up set it.
    if (info.chess960 >= 0)
      info.flags |= kInfoChess960;
    else
      info.flags &= ~kInfoChess960;
  } else {
    // With the board at ply 10, curPly 12 and a change at ply 6, four moves are taken back and the
    // moves from plies 6 to 11 are played.
    lowPly = std::min(lowPly, curPly);
    for (; boardPly > lowPly; --boardPly) unmove();
  }
  for (; boardPly < curPly; ++boardPly) mkmove(LineMoves()[boardPly]);
  // Board and line now agree up to curPly, so tracking of changes restarts from here.
  lowPly = curPly;
}

void CChessObj::GetBoard(Board* out) {
  PrepEngine();
  // boardCopy is refreshed even when the caller passes null.
  getposition(&boardCopy);
  if (out) *out = boardCopy;
}

int16_t CChessObj::GetStatus() {
  PrepEngine();
  return getstatus();
}

uint64_t CChessObj::GetHash() {
  PrepEngine();
  return gethash();
}

int16_t CChessObj::GenMoveList(const Filter* filter, Move* moves) {
  PrepEngine();
  return genmovelist(filter, moves);
}

Boolean CChessObj::LegalMove(Move move) {
  PrepEngine();
  Filter filter{0, 0, int16_t(MoveFrom(move)), int16_t(MoveTo(move))};
  MoveList list;
  return genmovelist(&filter, list.move) == 1;
}

// ---- Move text -----------------------------------------------------------------

void CChessObj::SetMoveStyle(int16_t preset, int16_t letters) {
  // Cached texts are not dropped here; PrepNotation notices the difference at the next use.
  stylePreset = ValidPreset(preset);
  letterSet = ValidLetterSet(letters);
}

// Makes the game's notation current. Cached texts are dropped whenever the
// notation differs from the one they were written in, however the preset or
// letter set was changed.
void CChessObj::PrepNotation() {
  moveStyle = gMoveStyle[ValidPreset(stylePreset)];
  PieceNames = gPieceNames[std::max<int16_t>(ValidLetterSet(letterSet), 0)];
  // The letter sets are compared by address, not by content.
  if (cacheStyle != moveStyle || cacheLetters != PieceNames) {
    ClearTextCache();
    cacheStyle = moveStyle;
    cacheLetters = PieceNames;
  }
}

const char* CChessObj::PutChMove(Move move) {
  thread_local char text[kMoveTextMax];
  PrepNotation();
  // Node 0 means that the move is not in the tree here; its text is then written without being
  // cached.
  int32_t node = FindChild(NodeAt(curPly), move);
  if (node && Nodes()[node].text[0]) {
    std::strcpy(text, Nodes()[node].text);
    return text;
  }
  PrepEngine();
  std::strcpy(text, putmove(move));
  // Reads the text back on the same position to check that it names the same move.
  if (moveStyle & kStyleVerify) {
    MoveErr moveErr;
    ASSERT(move == getmove(text, &moveErr));
  }
  // Only texts of up to 11 characters fit with their terminator; longer ones are written afresh
  // each time.
  if (node && std::strlen(text) < sizeof(MoveNode::text)) std::strcpy(Nodes()[node].text, text);
  return text;
}

const char* CChessObj::PutLineMove(int16_t ply) {
  thread_local char text[kMoveTextMax];
  text[0] = 0;
  if (ply < firstPly || ply >= lineEnd) return text;
  // PutChMove works at the current ply, so curPly is moved there and back. The board may stay at
  // the other ply until the next PrepEngine.
  int16_t saved = curPly;
  curPly = ply;
  std::strcpy(text, PutChMove(LineMoves()[ply]));
  curPly = saved;
  return text;
}

Move CChessObj::GetChMove(const char* text, MoveErr* err) {
  PrepNotation();
  // Text that exactly matches the line's next move is answered without parsing.
  if (curPly < lineEnd && std::strcmp(text, PutLineMove(curPly)) == 0) {
    if (err) *err = MoveErr{};
    return LineMoves()[curPly];
  }
  // Must follow the comparison above, and getmove reads the text against the position at curPly.
  PrepEngine();
  return getmove(text, err);
}
