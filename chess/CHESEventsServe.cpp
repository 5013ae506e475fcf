// Serving chess-engine Apple events: another program uses the built-in
// engine through them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chess/CChessObj.h"
#include "chess/CHESCode.h"
#include "chess/CHESEvents.h"
#include "chess/HeaderFormat.h"
#include "chess/ParseSetup.h"
#include "foundation/Logging.h"

namespace {

// Answers engine requests from another program by running them on one game object kept between
// events. DoCHESEvent reads the request code and, where one is needed, its text, lets ChessAction
// carry it out, and puts the output text into the reply. An 'init' must come first: without a game
// object, the other requests do nothing and get an empty reply.
constexpr size_t kMoveWordMax = 15;

bool ReadsText(AEEventID request) {
  return request == 'back' || request == 'move' || request == 'srch' || request == 'stbd';
}

void SetStart(CChessObj* game, const char* text) {
  Board board;
  int32_t pos = 0;
  // Text that does not parse as a position leaves the game as it was.
  if (ParseSetup(text, int32_t(std::strlen(text)), &pos, &board)) game->SetBoard(&board);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Plays each word that reads as a move; numbers, results and words longer
// than a move can be are skipped.
void PlayMoves(CChessObj* game, const char* text) {
  for (const char* p = text; *p;) {
    while (IsBlank(*p)) ++p;
    const char* end = p;
    while (*end && !IsBlank(*end)) ++end;
    const size_t length = size_t(end - p);
    // Blanks at the end of the text give a last word of length 0. The longest word accepted, 15
    // characters, still leaves room for the closing zero.
    if (length > 0 && length <= kMoveWordMax) {
      char word[kMoveWordMax + 1];
      std::memcpy(word, p, length);
      word[length] = 0;
      MoveErr err;
      if (const Move move = game->GetChMove(word, &err)) game->MakeMove(move);
    }
    p = end;
  }
}

// Takes back up to `text` moves; never past the first ply.
void TakeBack(CChessObj* game, const char* text) {
  // Text without a leading number converts to 0, so nothing is taken back.
  for (long n = std::strtol(text, nullptr, 10); n > 0 && game->curPly > game->firstPly; --n) game->UndoMove();
}

void WritePosition(CChessObj* game, char* out) {
  Board board;
  game->GetBoard(&board);
  game->PrepNotation();
  char setup[kSetupTextMax];
  FormatSetup(setup, &board, 1);
  // A longer setup text is cut to fit, so `out` must hold kCHESReplyMax + 1 bytes.
  std::snprintf(out, kCHESReplyMax + 1, "%s", setup);
}

}  // namespace

void ChessAction(int32_t message, char* text, char* out) {
  static CChessObj* chessObj = nullptr;
  out[0] = 0;
  if (message == 'init') {
    // A repeated 'init' keeps the current game and its moves.
    if (!chessObj) chessObj = new CChessObj;
    return;
  }
  if (message == 'disp') {
    __ForgetObject(chessObj);
    return;
  }
  if (!chessObj) return;
  switch (message) {
    case 'newg': chessObj->SetBoard(nullptr); break;
    case 'stbd': SetStart(chessObj, text); break;
    case 'move': PlayMoves(chessObj, text); break;
    case 'back': TakeBack(chessObj, text); break;
    case 'gtbd': WritePosition(chessObj, out); break;
    case 'srch': chessObj->Search(true, 0, "", out); break;  // the built-in engine
    default: break;
  }
}

OSErr DoCHESEvent(const AEDesc* event, AEDesc* reply, int32_t) {
  AEEventID request = 0;
  OSErr err = AEGetAttributePtr(event, keyEventIDAttr, typeType, nullptr, &request, sizeof request, nullptr);
  if (err) return err;
  char text[kCHESRequestMax + 1] = "";
  // Only these requests must carry text; for them a missing parameter is returned as an error
  // before the game is touched.
  if (ReadsText(request)) {
    Size size = 0;
    err = AEGetParamPtr(event, keyDirectObject, typeChar, nullptr, text, kCHESRequestMax, &size);
    if (err) return err;
    text[std::clamp<Size>(size, 0, kCHESRequestMax)] = 0;
  }
  if (request == 'srch') {
    // The ID is stored before ChessAction starts the search, so it is already set while the search
    // runs.
    err = AEGetAttributePtr(event, keyReturnIDAttr, typeSInt32, nullptr, &gReturnID, sizeof gReturnID, nullptr);
    if (err) return err;
    log_printf("\xA5\xA5\xA5\xA5\xA5" "Err=%ld, ReturnID = %ld\n", 0L, long(gReturnID));
  }
  const CodeChars code(request);
  log_printf("Received: %.4s \"%s\"\n", code.text, text);
  char out[kCHESReplyMax + 1];
  ChessAction(int32_t(request), text, out);
  log_printf("Replying: \"%s\"\n", out);
  return AEPutParamPtr(reply, keyDirectObject, typeChar, out, Size(std::strlen(out)));
}
