// An outside engine. The object is itself a game: it mirrors the start
// position and the moves the engine knows, so that only what the engine
// lacks is sent before a search. Engine objects are shared by every game
// naming the same engine (gEngineList) and counted by references.
//
// UCI engines run as child processes on two pipes (CSearchObjUCI.cpp);
// applications that speak the 'CHES' Apple events go through SendMessage.
// A UCI engine's status lines and answers reach the application through
// gEngineHooks.uciEvent; an ended child is noticed by the game's idle poll.
#pragma once

#include <cstdint>
#include <string>

#include "chess/CChessObj.h"
#include "toolbox/appleevents/AppleEvents.h"
#include "toolbox/files/Files.h"
#include "toolbox/processes/Process.h"

class CList;

// Every engine object.
extern CList* gEngineList;

enum : OSErr {
  kEngineLaunchErr = -600,       // could not be launched
  kEngineNotUnderstood = -1701,  // does not understand a message
  kEngineErrorReply = -1702,     // replied with an error
  kEngineTimeout = -1712,        // did not answer in time
  kEngineWriteErr = ioErr,       // a message could not be written to it
  kEngineUnknownMessage = -4567, // message unknown to the UCI side
};

// Message codes, shared with the Apple-event engines, and the two kinds of
// report to the application.
enum : uint32_t {
  kMsgInit = 'init',
  kMsgNewGame = 'newg',
  kMsgSetBoard = 'stbd',
  kMsgMove = 'move',
  kMsgSearch = 'srch',
  kMsgCancel = 'canc',
  kMsgDispose = 'disp',
  kMsgQuit = 'quit',
  kMsgOption = 'optn',
  kMsgStatus = 'stat',
  kMsgAnswer = 'ansr',
};

constexpr int32_t kEngineLineMax = 1024;    // the read buffer and the longest line handed out
constexpr int32_t kEngineAnswerMax = 1024;  // reply and answer buffers
constexpr int32_t kEnginePVMax = 41;

// Polls of UCIReadUntil before an engine counts as silent; each polls
// twice with a wait of kEngineWaitMs between.
extern int32_t gEngineReplyPolls;
constexpr int kEngineWaitMs = 100;

// Bytes read from an engine and not yet handed out. A line longer than the
// buffer is skipped up to its line end, so the lines after it still come.
struct EngineLineReader {
  char buffer[kEngineLineMax];
  int32_t count;     // bytes held
  int32_t pos;       // length of the line handed out last, dropped at the next read
  Boolean skipping;  // inside a line too long to hold
  Boolean ended;     // the engine closed its output
};

// Starts the program at `path` with no arguments on two pipes: *toChild is
// the write end of its standard input, *fromChild the non-blocking read end
// of its standard output. Broken pipes are ignored from the first start on,
// so that writing to an ended engine fails instead of ending the program.
Boolean LaunchChild(const char* path, ChildProcess* child, int* toChild, int* fromChild);
// The platform's read and write; length 0 writes the zero-terminated text.
int32_t ReadChild(int fd, char* buffer, int32_t size);
int32_t WriteChild(int fd, const char* text, int32_t length);
// The next complete line (with its line end, zero-terminated) into `line`,
// which holds kEngineLineMax bytes. Attempts step by 100 up to maxWait, the
// later ones after waiting up to kEngineWaitMs for output; false when none
// came or the engine's output has ended.
Boolean UCIReadLine(int fd, char* line, EngineLineReader* reader, int32_t maxWait);

class CSearchObj : public CChessObj {
  DECLARE_CLASS(CSearchObj)
 public:
  CSearchObj();
  ~CSearchObj() override;

  // Takes the engine of a menu name: its file, its kind and its notation.
  void ISearchObj(ConstStr255Param name);
  // Releases one reference; the last one deletes the object.
  void Remove();
  // The engine is given its start position again before its next moves.
  void Reset();

  // Aligns the engine with the game and starts a search; `reply` (at least
  // kEngineAnswerMax bytes) receives an immediate answer, else stays empty
  // and the game's pendingSearch is set. Raises the engine error when the
  // search cannot be started.
  void Search(CChessObj* game, Boolean moveMode, const char* timeControl, char* reply);
  // Launches the engine when needed and sends what it lacks of the game.
  OSErr Align(CChessObj* game, Boolean moveMode, char* reply);
  // Asks a running engine that has a game to stop; raises on failure.
  void CancelSearch();
  // A UCI engine that did not answer its stop: its process is ended, so
  // that no late answer is waited for, and the next search starts it anew.
  void Abandon();
  // Handles every complete line the UCI engine has written.
  void UCIListen();
  // Idle poll: reaps the engine's child once it has ended, marking the
  // engine not running and the game of its search no longer waiting.
  void PollChild();

  OSErr LaunchEngine();
  OSErr SendChMessage(uint32_t message, const char* text, char* reply);
  OSErr UCISendMessage(uint32_t message, const char* text, char* reply);
  // Reads lines until one begins with `prefix`: 0, or kEngineTimeout.
  OSErr UCIReadUntil(const char* prefix);
  // An engine line in the engines' notation: move numbers, the moves and,
  // after the first, the score from White's view ("{book}" for a lone move
  // in the first 20 plies). `out` holds kEngineAnswerMax bytes.
  void FormatBestLine(const Move* moves, int32_t count, int32_t score, char* out);

  Str63 itsName{};
  FSSpec itsSpec{};
  Boolean isUCI = 0;
  Boolean isRunning = 0;
  Boolean wasRunning = 0;
  Boolean needsSetup = 0;
  Boolean hasGame = 0;
  int16_t tcStamp = 0;
  Boolean coordNotation = 0;
  int16_t refCount = 0;
  CChessObj* itsGame = nullptr;  // of the latest search, not owned
  AEDesc itsTarget{};
  ChildProcess child;
  int toChild = -1;
  int fromChild = -1;
  EngineLineReader reader{};
  char lineBuf[kEngineLineMax]{};
  int32_t score = 0;  // centipawns from the side to move; mates as 32768 - n and -32768 - n
  Move bestMove = 0;
  Move pvMoves[kEnginePVMax]{};
  int32_t pvLength = 0;

 private:
  void StopChild();
  void HandleInfo(char** tokens, int32_t count, Boolean* scoreSeen, Boolean* lineSeen);
  void HandleBestMove(char** tokens, int32_t count);
  void ReadPV(char** tokens, int32_t count);
  // The move a UCI engine wrote, or 0.
  Move ReadEngineMove(const char* text, MoveErr* err);
  // Appends the move of the current ply as the UCI engine takes it, and a blank.
  void AppendEngineMove(Move move, std::string* text);
  OSErr AlignUCI(CChessObj* game);
  OSErr AlignAppleEvent(CChessObj* game, Boolean moveMode, int16_t common, char* reply);
  void TakeStartOf(CChessObj* game);
  Boolean chess960Sent = 0;  // UCI_Chess960 switched on in the engine
  Boolean answerOwed = 0;    // a UCI search was started and its bestmove not read
};

// Finds a shared engine object in gEngineList by its name (a
// length-prefixed string passed as an integer).
Boolean Match_Filename(CObject* engine, intptr_t name);
// The shared engine object of an engine-menu name, its references counted;
// null for a name not in the menu, an empty one or the built-in engine's.
CSearchObj* NewEngine(ConstStr255Param name);
