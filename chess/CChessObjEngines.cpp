// Game object: its engines, searches for the side to move and the reading
// of an engine's answer.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chess/CChessObj.h"
#include "chess/CSearchObj.h"
#include "chess/EndgameTables.h"
#include "chess/GameStatus.h"
#include "chess/Search.h"
#include "chess/TimeControl.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/Strings.h"

namespace {

// Gives each side of a game its engine, starts searches for the side to move and turns the text of
// an answer into moves, a score and a result. The parity of curPly picks the side throughout: even
// is White, odd is Black. A search runs in the program itself when the caller asks for that or the
// side has no engine; otherwise the engine gets the request. CheckEngines then polls it,
// CancelSearch stops it, and SearchResult reads the answer. These steps share activeEngine,
// pendingSearch and stopSent.
constexpr int32_t kBuiltInEngineName = 34001;
constexpr int32_t kMaxTokenLength = 15;

// Scores of an answer beside centipawns.
constexpr int32_t kScoreLostOnTime = 20010;
constexpr int32_t kScoreWhiteWins = 32768;

// A move number token: "N." (White) or "N..." / "N…" (Black); the ply it
// names, or -1 when the token is none.
int16_t MoveNumberPly(const char* token) {
  // Zero cannot start a move number, which keeps "0-1" out.
  if (token[0] < '1' || token[0] > '9') return -1;
  char* end;
  const long n = std::strtol(token, &end, 10);
  // Results such as "1-0" and "1/2" start like a number but are left to the caller.
  if (*end == '-' || *end == ':' || *end == '/') return -1;
  const bool black = std::strncmp(end, "...", 3) == 0 || *end == '\xC9';
  // Plies count from 0, so "12." gives 22 and "12..." gives 23.
  return int16_t(black ? 2 * n - 1 : 2 * n - 2);
}

}  // namespace

// Both new engines are obtained before the old ones are removed, so a failure leaves the game with
// the pair it had.
void CChessObj::SetEngines(ConstStr255Param whiteName, ConstStr255Param blackName) {
  CSearchObj* white = NewEngine(whiteName);
  CSearchObj* black = nullptr;
  TRY { black = NewEngine(blackName); }
  CATCH(code) {
    if (white) white->Remove();
    RERAISE;
  }
  ENDTRY
  // A search of an engine let go of is no longer waited for.
  if (activeEngine && activeEngine != white && activeEngine != black) {
    activeEngine = nullptr;
    pendingSearch = 0;
  }
  if (whiteEngine) whiteEngine->Remove();
  if (blackEngine) blackEngine->Remove();
  whiteEngine = white;
  blackEngine = black;
}

void CChessObj::ReleaseEngines() {
  // Every listed engine that points to this game is detached, not just the current pair.
  for (int32_t i = 1; gEngineList && i <= gEngineList->GetNumItems(); ++i) {
    auto* engine = static_cast<CSearchObj*>(gEngineList->NthItem(i));
    if (engine->itsGame == this) engine->itsGame = nullptr;
  }
  activeEngine = nullptr;
  CSearchObj* white = whiteEngine;
  CSearchObj* black = blackEngine;
  // The fields are cleared first, so nothing run by Remove can reach the engines through this
  // game.
  whiteEngine = blackEngine = nullptr;
  if (white) white->Remove();
  if (black) black->Remove();
}

void CChessObj::GetEngines(Str255 whiteName, Str255 blackName) {
  Str255 builtIn;
  PStrX(builtIn, kBuiltInEngineName);
  pstrcpy(whiteName, whiteEngine ? whiteEngine->itsName : builtIn);
  pstrcpy(blackName, blackEngine ? blackEngine->itsName : builtIn);
}

// Without an engine for the side to move, the requested mode comes back unchanged and reply is not
// written.
int16_t CChessObj::Align(char* reply, Boolean moveMode) {
  activeEngine = curPly % 2 ? blackEngine : whiteEngine;
  return activeEngine ? activeEngine->Align(this, moveMode, reply) : moveMode;
}

// A search in the program fills answer before returning; it stays empty when no move is found.
void CChessObj::Search(Boolean local, int16_t option, const char* timeControl, char* answer) {
  pendingSearch = 0;
  answer[0] = 0;
  localSearch = local;
  if (!timeControl) timeControl = "";
  timeControlSecs = TimeControlSeconds(timeControl);
  activeEngine = curPly % 2 ? blackEngine : whiteEngine;
  if (!activeEngine || local) {
    if (!UseEndgameTables()) return;
    const Move move = search();
    if (move) std::strcpy(answer, PutChMove(move));
    return;
  }
  // Lets the first CancelSearch of this search send a stop instead of abandoning the engine.
  stopSent = 0;
  activeEngine->Search(this, Boolean(option), timeControl, answer);
}

void CChessObj::CheckEngines() {
  CSearchObj* engine = activeEngine;
  if (!engine || !engine->isUCI) return;
  if (pendingSearch == -1) engine->UCIListen();
  engine->PollChild();
}

// Works in two stages: the first call asks the engine to stop, and a second one, with the answer
// still pending, abandons it.
void CChessObj::CancelSearch(Boolean forget) {
  if (!activeEngine || !pendingSearch) return;
  if (stopSent) {
    pendingSearch = 0;
    activeEngine->Abandon();
    return;
  }
  // Forgotten before the stop goes out, so that the engine consumes the
  // late answer itself instead of leaving it for the next search.
  if (forget) pendingSearch = 0;
  stopSent = 1;
  activeEngine->CancelSearch();
}

Boolean CChessObj::UseEndgameTables() {
  PrepEngine();
  return useEndgameTables() != 0;
}

// With an engine, the moves are played into this game's own tree, and the game is left after the
// first of them, even when the answer is then rejected.
Boolean CChessObj::SearchResult(const char* text, Move* moves, int32_t* score, int16_t* result) {
  pendingSearch = 0;
  CSearchObj* engine = localSearch ? nullptr : curPly % 2 ? blackEngine : whiteEngine;
  activeEngine = engine;
  for (int32_t i = 0; i < kMaxAnswerMoves; ++i) moves[i] = kNoMove;
  *score = kScoreNone;
  *result = kResultNone;
  // Without an engine the answer is read on a copy, so the game keeps its tree.
  CChessObj* mirror = engine;
  if (!engine) {
    mirror = new CChessObj;
    mirror->Copy(this);
  }
  const int16_t startPly = mirror->curPly;
  int32_t count = 0;
  bool failed = false, textEnded = true;
  const char* p = text;
  while (count < kMaxAnswerMoves) {
    while (*p == ' ') ++p;
    if (!*p) break;
    const size_t length = std::strcspn(p, " ");
    char token[kMaxTokenLength + 1];
    std::snprintf(token, sizeof token, "%.*s", int(length), p);
    p += length;
    const int16_t numberPly = MoveNumberPly(token);
    if (numberPly >= 0) {
      // A number that disagrees with the current ply means the engine's answer belongs to another
      // position.
      if (engine && numberPly != mirror->curPly) {
        failed = true;
        break;
      }
    } else if (count == 1 && token[0] == '{') {
      // A brace after the first move holds its score: "{+0.35" becomes 35.
      if (std::strcmp(token, "{book}") == 0 || std::strcmp(token, "{Book}") == 0) {
        *score = kScoreBook;
      } else if (std::strcmp(token, "{+mate") == 0 || std::strcmp(token, "{-mate") == 0) {
        while (*p == ' ') ++p;
        // The word after a mate score is skipped, or it would be tried as a move.
        p += std::strcspn(p, " ");
      } else {
        *score = int32_t(std::lround(std::strtod(token + 1, nullptr) * 100));
      }
    } else if (count == 0 && std::strcmp(token, "{time}") == 0) {
      // Counts only after a win was read, as in "1-0 {time}".
      if (*result == kResultWhite || *result == kResultBlack) *score = kScoreLostOnTime;
    } else if (count <= 1 && std::strcmp(token, "1-0") == 0) {
      *result = kResultWhite;
    } else if (count <= 1 && std::strcmp(token, "0-1") == 0) {
      *result = kResultBlack;
    } else if ((count <= 1 && std::strcmp(token, "1/2") == 0) || std::strcmp(token, "1/2-1/2") == 0) {
      *result = kResultDraw;
    } else if (count <= 1 && std::strcmp(token, "(=)") == 0) {
      *result = kResultDrawOffer;
    } else {
      MoveErr err{};
      const Move move = mirror->GetChMove(token, &err);
      if (!move) {
        // An unreadable word spoils an engine's answer, but merely ends the reading of other text.
        failed = engine != nullptr;
        textEnded = false;
        break;
      }
      moves[count++] = move;
      mirror->MakeMove(move);
    }
  }
  mirror->GotoPly(int16_t(startPly + (count > 0)));
  bool usable = !failed;
  if (!engine) {
    // Empty text is usable here, as is text with at least one move before the unreadable word.
    usable = textEnded || count > 0;
    mirror->Dispose();
  } else if (usable) {
    const int16_t status = mirror->GetStatus();
    const bool blackToMove = mirror->curPly % 2 == 1;
    // The side to move is the one mated.
    const int16_t mateResult = blackToMove ? kResultWhite : kResultBlack;
    if (*result == kResultNone) {
      if (status & kStatusMated)
        *result = mateResult;
      else if (status & kStatusDrawn)
        *result = kResultDraw;
    } else if (*result != kResultDrawOffer) {
      const bool timeClaim = count == 0 && *score == kScoreLostOnTime;
      // A draw in a position not itself drawn needs an offer on the last move and an answer
      // without a move.
      const bool drawOffered = count == 0 && (GetEval() & 0x1F) == kResultDrawOffer;
      if ((status & kStatusMated) && *result != mateResult) usable = false;
      if ((status & kStatusDrawn) && *result != kResultDraw) usable = false;
      // The side to move cannot be declared the winner except by a time claim. With White to move
      // and no move given, "0-1" passes as resignation while "1-0" is refused.
      if (*result == (blackToMove ? kResultBlack : kResultWhite) && !timeClaim) usable = false;
      if (*result == kResultDraw && !(status & kStatusDrawn) && !drawOffered) usable = false;
    }
    // A final result replaces any score read before, including the one for a loss on time.
    if (usable && *result != kResultNone && *result != kResultDrawOffer)
      *score = *result == kResultDraw ? 0 : *result == kResultWhite ? kScoreWhiteWins : -kScoreWhiteWins;
  }
  if (!usable) {
    *score = kScoreNone;
    *result = kResultNone;
  }
  return usable;
}
