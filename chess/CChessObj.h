// One game: a start position, a header and an annotated move tree with
// variations, eval codes and comments, plus a current line and a current ply
// inside it.
//
// The object keeps its own moves and puts its line onto the rules core's
// board (one per thread) whenever it needs the rules (PrepEngine).
// `curChessObj` names the game whose line stands on the board; every other
// game replays its line from its start position before it asks anything, so
// any number of game objects can be used in turn, and games on different
// threads never meet.
//
// Plies: the position after n plies of the line is "ply n". Line arrays are
// indexed by ply: lineMoves[p] is the move played from ply p. The current
// ply runs from firstPly (0, or 1 for a set-up position with Black to move)
// to lineEnd.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chess/ChessTypes.h"
#include "chess/GameInfo.h"
#include "chess/MoveGen.h"
#include "chess/MoveInput.h"
#include "foundation/CObject.h"

class CSearchObj;
struct OutBuf;

// What an engine's answer gives (CChessObj::SearchResult): up to
// kMaxAnswerMoves moves, a score in centipawns from White's side or one of
// these, and a result.
constexpr int32_t kMaxAnswerMoves = 12;
constexpr int32_t kScoreBook = 200000;  // a book move
constexpr int32_t kScoreNone = 20020;   // no score given
enum : int16_t { kResultNone = 0, kResultWhite = 1, kResultBlack = 2, kResultDraw = 3, kResultDrawOffer = 20 };

// A node of the move tree. Node 0 is the root (the start position). The
// children of a node are its first child and that child's chain of next
// siblings; child 0 is the main continuation, the others are variations in
// order. Nodes are appended and never reused: a deleted variation stays in
// the array, unlinked.
struct MoveNode {
  Move move;         // the move leading to this node; 0 in the root
  EvalCode eval;     // eval code of that move
  int32_t child;     // first child: the main continuation (0 none)
  int32_t sibling;   // next alternative to this move (0 none)
  int32_t note;      // offset of its comment in the comment store (0 none)
  char text[12];     // cached move text, empty when not cached
};
static_assert(sizeof(MoveNode) == 28);

// What FormatNote wrote last: nothing, a comment (or the comment insertion
// point), or a diagram.
enum NoteKind : int16_t { kNoteNone = 0, kNoteComment = 1, kNoteDiagram = 2 };

// The first parse error of a game text.
struct ParseError {
  int16_t code;    // kNoLegalMove or kAmbiguousMove
  int16_t offset;  // text offset
  int16_t ply;
  char text[12];   // the move text, at most 11 characters
};

class CChessObj : public CObject {
  DECLARE_CLASS(CChessObj)
 public:
  // The longest line a game may have: the rules core's undo stack holds
  // kUndoPlies records, and the move writer and the searchers play a few
  // moves on top of a game's line.
  static const int16_t cMaxPly;
  // The tree and the line arrays start with and grow by this many entries.
  static constexpr int32_t cGrowBy = 80;

  CChessObj();
  ~CChessObj() override;

  // Whole-game operations.
  void Reset();
  void Become(CChessObj* other);  // takes over other's game and disposes other
  void Copy(CChessObj* other);    // becomes a copy of other's game, at the same path
  using CObject::Copy;

  // Board of the current ply (synchronises first); copied into boardCopy.
  virtual void GetBoard(Board* out);
  // Sets the start position (null: the standard one) and empties the tree.
  virtual void SetBoard(const Board* start);
  virtual int16_t GetStatus();

  // Navigation; each returns the new current ply.
  virtual void MakeMove(Move move);
  virtual int16_t UndoMove();
  virtual int16_t RedoMove();
  virtual int16_t GotoPly(int16_t ply);
  virtual Move PreviousMove();  // the move that led here, 0 at firstPly
  virtual Move NextMove();      // the line's move at the current ply, 0 at lineEnd
  // The current line's move at `ply`, 0 outside firstPly..lineEnd - 1.
  Move LineMoveAt(int16_t ply) const { return ply >= firstPly && ply < lineEnd ? LineMoves()[ply] : kNoMove; }

  // Eval code and comment of the move that led here (the root's comment at
  // firstPly). GetNote returns a new handle or null. SetNote takes the text
  // from a handle, or from text and length; length 0 removes the comment.
  virtual EvalCode GetEval();
  virtual void SetEval(EvalCode eval);
  virtual Handle GetNote();
  virtual void SetNote(Handle text, const char* chars, int32_t length);

  // Continuations of the current ply.
  int16_t GetVarNo(Move move);  // its index, or the number of continuations
  Move GetVar(int16_t n);       // the n-th (0 = main), 0 when fewer
  Boolean NewVar(Move move);    // the move is not among them
  int16_t ThisVarNo();          // index of the move that led here among its alternatives
  int16_t TotalVars();          // continuations at the previous ply
  Boolean AnnotatedMove();
  Boolean GameOver();           // the move that led here carries a result

  // Tree editing.
  void AddVar(Move move);
  void DeleteVar(int16_t n);
  void SetVarNo(int16_t n, int16_t m);
  void SetMainLine();
  void StripAnnotations();
  void MergeGame(CChessObj* other);

  // Rules queries on the current position.
  uint64_t GetHash();
  int16_t GenMoveList(const Filter* filter, Move* moves);
  Boolean LegalMove(Move move);
  void PrepEngine();  // puts this game's line up to the current ply on the shared board

  // Move text in the game's own notation. The results live in per-thread
  // buffers (one for PutChMove, one for PutLineMove) that the next call of
  // the same function on the thread overwrites.
  void PrepNotation();
  void SetMoveStyle(int16_t preset, int16_t letters);
  const char* PutChMove(Move move);
  const char* PutLineMove(int16_t ply);
  Move GetChMove(const char* text, MoveErr* err);

  // Game text (PGN or free text) into this game. Modes: 0 header only; 1
  // moves, '{' always starts a comment; 2 full parse; 3 the notation pane's
  // edited text (returns to cursorTextPos). Problems are recorded in the
  // game (parseError, header flag 8), never raised; with letterSet -1 the
  // letter set is detected. Fails only when memory runs out.
  void ParseGame(Handle text, int16_t mode);
  // A stored game by the database's game-data type (see GameDataReaders.h).
  int16_t ParseGameData(Handle data, int16_t gameDataType, int16_t mode);
  // Header step of ParseGame: PGN tags or a free-text title at *pos. The
  // tags read become the game's kept tags; a free-text title leaves none,
  // except in mode 3, where the text is this game again.
  void ParseTitle(const char* text, int32_t length, int32_t* pos, Boolean* pgnHeader, int16_t mode);
  // Reads one move token (number, move text, evaluation) at *pos against
  // the game without making it; see CChessObjMoveTokens.cpp.
  Boolean ParseMove(const char* text, int32_t length, int32_t* pos, Boolean numberRequired, Boolean pgnHeader,
                    int16_t depth, int16_t groupStart, int16_t* groupAction, int16_t* ply, Move* move,
                    EvalCode* eval);
  // Stores a stretch of game text as the comment (or evaluation) of the
  // position `state` names (consumed; null: the current position).
  void ProcessNote(const char* text, int32_t length, Handle state);
  // Records the game's first parse error (header flag 8); later ones are
  // not recorded. `text` is cut to 11 characters.
  void RecordParseError(int16_t code, int32_t offset, int16_t ply, std::string_view text);

  // Paths (GameState handles, see GameState.h) and the header summary.
  Handle GetGameState();
  void SetGameState(Handle state);  // consumes the handle; null: main line, first ply
  Boolean IsAtState(Handle state);
  Boolean NextAtState(Move move, Handle state);
  void UpdateStats(Boolean classify);
  // Classifies the main line's opening from the opening book into the
  // header, with the result of a final mate or stalemate and the hashes at
  // plies 40 and 76.
  void ClassifyOpening();

  // Game text (CChessObjFormat.cpp, CChessObjBook.cpp): the whole game as
  // PGN, plain, styled, RTF or HTML text by the formatter flags (OutFormat.h).
  // Returns a new handle with the text, or with kFmtReturnOutBuf one holding
  // an OutBuf record whose handles the caller then owns. The game is left at
  // the path where it was.
  Handle FormatGame(int32_t flags);
  // One line from the current ply: the continuation `cont`, then main
  // continuations; alternatives in groups.
  void FormatLine(OutBuf* out, int16_t depth, int16_t cont, int32_t flags);
  // The move number when *numberNeeded, then the move text and its eval
  // code; move 0 writes only the number.
  void FormatMove(OutBuf* out, int16_t depth, Move move, Boolean* numberNeeded, int32_t flags);
  // The comment of the position after `move` and its diagram; *kind tells
  // what the text written ends with.
  void FormatNote(OutBuf* out, int16_t depth, Move move, NoteKind* kind, int32_t flags);
  // The opening-table layout of the book listing.
  void FormatBook(OutBuf* out, int16_t depth, int16_t cont, int32_t flags);

  // Engines (CChessObjEngines.cpp). Names are length-prefixed engine-menu
  // names; a colour without an engine object plays with the built-in engine.
  void SetEngines(ConstStr255Param whiteName, ConstStr255Param blackName);
  void GetEngines(Str255 whiteName, Str255 blackName);
  // Makes the side to move's engine the active one and brings it up to
  // date: its error code, or moveMode when that side has no engine.
  int16_t Align(char* reply, Boolean moveMode);
  // Starts a search for the side to move with a time control (TimeControl.h).
  // `answer` (kEngineAnswerMax bytes) gets the built-in engine's move at
  // once, or stays empty while an outside engine thinks (pendingSearch set).
  void Search(Boolean local, int16_t option, const char* timeControl, char* answer);
  // Idle poll: reads a UCI engine's lines while an answer is pending and
  // notices an engine that has ended.
  void CheckEngines();
  // The first call asks the engine to stop (with `forget` the game stops
  // waiting at once); a further one stops waiting and ends the engine's
  // process, which the next search starts anew.
  void CancelSearch(Boolean forget);
  // Reads an engine's answer text: up to 12 moves (the rest 0), a score and
  // a result (0 none, 1 White wins, 2 Black wins, 3 draw, 20 draw offered).
  // Returns 1 when the answer is usable; a refused one returns 0, with
  // score 20020 and result 0, and keeps the moves read before the fault.
  Boolean SearchResult(const char* text, Move* moves, int32_t* score, int16_t* result);
  // The endgame tables cover the current position.
  Boolean UseEndgameTables();

  // The game whose line stands on this thread's board.
  static thread_local constinit CChessObj* curChessObj;

  Boolean standardStart = 1;
  Board startBoard{};
  GameInfo info{};
  Handle lineMoves = nullptr;  // Move per ply
  Handle lineNodes = nullptr;  // int32_t node per ply
  int32_t lineCapacity = 0;
  int16_t curPly = 0;
  int16_t firstPly = 0;
  int16_t lineEnd = 0;
  int16_t lastBookPly = 0;
  int16_t moveNumOffset = 0;
  int16_t startHalfMoves = 0;  // half-move clock of a set-up start position
  Handle tree = nullptr;   // MoveNode records
  Handle notes = nullptr;  // comment store, null when empty
  int32_t numNodes = 0;
  int32_t nodeCapacity = 0;
  Board boardCopy{};
  CSearchObj* whiteEngine = nullptr;
  CSearchObj* blackEngine = nullptr;
  CSearchObj* activeEngine = nullptr;
  int32_t pendingSearch = 0;
  Boolean stopSent = 0;
  int32_t timeControlSecs = 0;
  Boolean localSearch = 0;
  int16_t boardPly = 0;
  int16_t lowPly = 0;
  int16_t leavePly = -1;
  int16_t stylePreset = 0;
  int16_t letterSet = 0;
  Boolean statsValid = 0;
  Boolean stopParse = 0;
  Boolean changed = 0;
  Boolean twoByteTitles = 0;
  Boolean bookKeyMode = 0;
  int16_t parsePlyLimit = 0;
  int32_t cursorTextPos = -1;
  int32_t curMoveStart = 0;
  int32_t curMoveEnd = 0;
  int32_t nextMoveEnd = 0;
  int32_t headerEnd = 0;
  ParseError parseError{};
  // The PGN tags the game was read with (PGNTags.h), null when none, and
  // the header they gave; the PGN writer writes them back.
  Handle keptTags = nullptr;
  GameInfo keptTagsInfo{};

 private:
  MoveNode* Nodes() const { return reinterpret_cast<MoveNode*>(*tree); }
  Move* LineMoves() const { return reinterpret_cast<Move*>(*lineMoves); }
  int32_t* LineNodes() const { return reinterpret_cast<int32_t*>(*lineNodes); }
  // Node of the position at `ply` of the current line.
  int32_t NodeAt(int16_t ply) const { return ply == firstPly ? 0 : LineNodes()[ply - 1]; }
  int32_t FindChild(int32_t parent, Move move, int16_t* index = nullptr) const;
  int32_t NthChild(int32_t parent, int16_t n, int32_t* before = nullptr) const;
  int16_t CountChildren(int32_t parent) const;
  void MoveChild(int32_t parent, int16_t from, int16_t to);

  void EnsureLine(int32_t entries);
  void RebuildLine(int16_t ply, int32_t child);
  void EmptyTree();
  void EmptyLine();
  void FindLeavePly();
  void LineChangedAt(int16_t ply);
  void ClearTextCache();
  void TakeGame(CChessObj* other);
  void KeepTags(const std::string& tags, const GameInfo& header);
  // Lets go of both engines and of every engine's pointer to this game.
  void ReleaseEngines();

  // Notation the cached move texts were written in.
  uint32_t cacheStyle = 0;
  const char* cacheLetters = nullptr;
};
