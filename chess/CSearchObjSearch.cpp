// Engine objects: sending messages, keeping the engine in step with a game,
// and starting and cancelling searches.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "chess/CHESEvents.h"
#include "chess/CSearchObj.h"
#include "chess/ChessPrefs.h"
#include "chess/EvalText.h"
#include "chess/GameStatus.h"
#include "chess/HeaderFormat.h"
#include "chess/Position.h"
#include "chess/TimeControl.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"

namespace {


// Sends engines their messages and keeps the engine object's own game in step with the one being
// played. Search calls Align, which launches the engine if needed and brings it to the current
// position, then sends the search message. SendChMessage records failures in isRunning or
// needsSetup, which the next Align acts on. UCI engines get the whole game each time, Apple-event
// engines only the difference from the mirrored line.
const char* Ellipsis(int16_t ply) { return ply % 2 ? "\xC9" : ""; }

}  // namespace

OSErr CSearchObj::SendChMessage(uint32_t message, const char* text, char* reply) {
  const OSErr err = isUCI ? UCISendMessage(message, text, reply)
                          : SendMessage(&itsTarget, message, const_cast<char*>(text ? text : ""), reply);
  if (err != noErr) {
    printd("Error %d\n", err);
    // After a timeout the engine still counts as running; other errors make the next LaunchEngine
    // start it again.
    if (err != kEngineTimeout) isRunning = false;
    return err;
  }
  if (!reply) return noErr;
  if (std::strncmp(reply, "error: ", 7) == 0) {
    printd("Error from engine\n");
    needsSetup = true;
    return kEngineErrorReply;
  }
  return noErr;
}

void CSearchObj::TakeStartOf(CChessObj* game) {
  SetBoard(game->standardStart ? nullptr : &game->startBoard);
  startHalfMoves = game->startHalfMoves;
  hasGame = true;
  needsSetup = false;
  tcStamp = 0;
}

// A UCI engine is always given its whole game: the start position, then
// every move up to the game's current ply, each followed by a blank but
// the last.
OSErr CSearchObj::AlignUCI(CChessObj* game) {
  TakeStartOf(game);
  PrepEngine();
  // Values other than 4, 7 and 0 turn the mode on even without fischerRandom. The option is sent
  // only on a change, and before the position it applies to.
  const Boolean chess960 = fischerRandom || iking != 4 || ikr != 7 || iqr != 0;
  if (chess960 != chess960Sent) {
    chess960Sent = chess960;
    const OSErr err = SendChMessage(
        kMsgOption, chess960 ? "setoption name UCI_Chess960 value true\n" : "setoption name UCI_Chess960 value false\n",
        nullptr);
    if (err != noErr) return err;
  }
  std::string text = "position ";
  if (standardStart) {
    text += "startpos";
  } else {
    char fen[kSetupTextMax];
    FormatSetup(fen, &startBoard, false);
    text += "fen ";
    text += fen;
  }
  // No " moves" part without moves: an engine may misread the position.
  if (game->curPly > game->firstPly) text += " moves ";
  for (int16_t ply = game->firstPly; ply < game->curPly; ++ply) {
    const Move move = game->LineMoveAt(ply);
    // AppendEngineMove writes the move for the current ply, so MakeMove must follow it. Two moves
    // from the standard start can give "position startpos moves e2e4 e7e5".
    AppendEngineMove(move, &text);
    MakeMove(move);
  }
  if (text.back() == ' ') text.pop_back();
  text += '\n';
  return SendChMessage(kMsgMove, text.c_str(), nullptr);
}

OSErr CSearchObj::AlignAppleEvent(CChessObj* game, Boolean moveMode, int16_t common, char* reply) {
  std::string text;
  char number[16];
  // Either the game has moves the engine lacks, or the engine is ahead and goes back, or both
  // stand at the same ply. With common 3 the first move is numbered 3 / 2 + 1 = 2 plus an
  // ellipsis; going back to ply 4 sends just "3".
  if (common < game->curPly) {
    GotoPly(common);
    for (int16_t ply = common; ply < game->curPly; ++ply) {
      const Move move = game->LineMoveAt(ply);
      std::snprintf(number, sizeof number, "%d%s ", ply / 2 + 1, Ellipsis(ply));
      text += number;
      text += PutChMove(move);
      text += ' ';
      MakeMove(move);
    }
  } else if (game->curPly < curPly) {
    GotoPly(game->curPly);
    std::snprintf(number, sizeof number, "%d%s", curPly / 2 + 1, Ellipsis(curPly));
    text = number;
  } else {
    GotoPly(game->curPly);
    // The low five bits hold the evaluation code. Only codes 1 to 3 and 20 are sent, and only in
    // moveMode, but the mirror takes over every changed code, so the same one is not sent again.
    const int code = game->GetEval() & 0x1F;
    if (code != (GetEval() & 0x1F)) {
      if (moveMode && ((code >= 1 && code <= 3) || code == 20)) text = FormatEval(EvalCode(code)) + 1;
      SetEval(EvalCode((GetEval() & ~0x1F) | code));
    }
  }
  if (text.empty()) return noErr;
  return SendChMessage(kMsgMove, text.c_str(), reply);
}

OSErr CSearchObj::Align(CChessObj* game, Boolean moveMode, char* reply) {
  if (reply) reply[0] = 0;
  OSErr err = LaunchEngine();
  if (err != noErr) return err;
  if (game->standardStart != standardStart ||
      (!standardStart && std::memcmp(&game->startBoard, &startBoard, sizeof startBoard) != 0))
    needsSetup = true;
  if (isUCI) return AlignUCI(game);
  if (needsSetup) {
    char setup[kSetupTextMax] = "";
    if (!game->standardStart) FormatSetup(setup, &game->startBoard, true);
    err = SendChMessage(game->standardStart ? kMsgNewGame : kMsgSetBoard, setup, reply);
    if (err != noErr) return err;
    // Comes after the engine took the setup: on failure needsSetup stays set and the next Align
    // repeats it.
    TakeStartOf(game);
  }
  // Stops at the first differing ply or the end of the shorter line: lines of 10 and 8 plies
  // sharing their first 6 give 6.
  int16_t common = game->firstPly;
  while (common < game->curPly && common < curPly && game->LineMoveAt(common) == LineMoveAt(common)) ++common;
  return AlignAppleEvent(game, moveMode, common, reply);
}

void CSearchObj::Search(CChessObj* game, Boolean moveMode, const char* timeControl, char* reply) {
  itsGame = game;
  reply[0] = 0;
  if ((moveMode && game->GameOver()) || (game->GetStatus() & (kStatusNoMoves | kStatusDrawn))) return;
  if (!timeControl) timeControl = "";
  char text[64] = "";
  if (isUCI) {
    std::snprintf(text, sizeof text, "go movetime %d\n", UCIMoveTimeMs(timeControl, game->curPly));
  } else {
    const int16_t item = PrefsShort(kPrefTimeControlItem);
    if (item != tcStamp) {
      // A text that starts with a digit or has no slash is sent whole; otherwise the part between
      // slash and blank is kept, so "Game/5 min" gives "tc=G/5".
      const char* slash = std::strchr(timeControl, '/');
      if (std::isdigit(static_cast<unsigned char>(timeControl[0])) || !slash)
        std::snprintf(text, sizeof text, "tc=%s", timeControl);
      else
        std::snprintf(text, sizeof text, "tc=G/%.*s", int(std::strcspn(slash + 1, " ")), slash + 1);
      tcStamp = item;
    }
  }
  // An answer still owed to a cancelled search must not pass for this one's.
  if (isUCI && isRunning && answerOwed) {
    game->pendingSearch = 0;
    SendChMessage(kMsgCancel, nullptr, nullptr);
  }
  for (int attempt = 0;; ++attempt) {
    OSErr err = Align(game, moveMode, reply);
    if (err == noErr) err = SendChMessage(kMsgSearch, text, reply);
    if (err == noErr) {
      // The answer comes later: over the pipe, or as the event with this return id.
      if (!reply[0]) game->pendingSearch = isUCI ? -1 : gReturnID;
      answerOwed = isUCI;
      return;
    }
    // An Apple-event engine gets one more try, in which Align can launch it again or repeat the
    // setup. A UCI error is raised at once.
    if (isUCI || attempt > 0) Failure(err);
    printd("Repeating search due to error\n");
  }
}

void CSearchObj::CancelSearch() {
  if (!isRunning || !hasGame) return;
  const OSErr err = SendChMessage(kMsgCancel, nullptr, nullptr);
  if (err != noErr) Failure(err);
}
