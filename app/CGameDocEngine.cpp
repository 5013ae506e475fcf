// The game document's engine play: where an answer comes from, the search
// watched by its deadline, the answer played, the end of a game noticed,
// and engine-versus-engine play and annotation kept going by urgent chores.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/AppCommands.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/CHostMatch.h"
#include "app/COpeningPane.h"
#include "app/EngineChores.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "chess/CSearchObj.h"
#include "chess/GameStatus.h"
#include "foundation/Alerts.h"
#include "foundation/CList.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CBartender.h"
#include "framework/CDisplayText.h"
#include "framework/Utilities.h"
#include "framework/CWindow.h"
#include "toolbox/events/Events.h"
#include "toolbox/menus/Menus.h"

// Carries one engine request from DoSearch to its answer and on to the next request. DoSearch
// prepares engines and names, saves the game state, and takes an answer from the book or from the
// game's Search; an immediate answer goes straight to DoSearchResponse, a pending one is watched
// by a CTimeoutChore that polls the engines. DoSearchResponse clears the pending search before it
// plays a move, ends the game or annotates. `searchKind` tells what an answer is for, and 0 makes
// a late one ignored. Self-play and annotation continue through a chore, so each search returns
// before the next begins.
REGISTER_CLASS(CTimeoutChore, CChore);
REGISTER_CLASS(CSelfPlayChore, CChore);

// The annotation range last chosen, in plies; 1000 stands for the end of
// every game.
int16_t lastAnnotStartMovNo = 0;
int16_t lastAnnotEndMovNo = 0;

// AnnotationAnswer copies a whole answer line into lastLine, so the two arrays must have the same
// length.
static_assert(sizeof(CGameDoc::lastLine) / sizeof(Move) == kMaxAnswerMoves);

namespace {

constexpr int16_t kMaxVariationMoves = 9;
// The deadline: three times the engine's time, plus five seconds.
constexpr uint32_t kDeadlineTicksPerSecond = 180;
constexpr uint32_t kDeadlineSlack = 300;
// Counted in plies from 0, so the book is asked for the first twenty moves of each side; ply 39 is
// Black's twentieth.
constexpr int16_t kLastBookPly = 39;
constexpr int16_t kBookPaneHeight = 100;
constexpr int32_t kNewGameText = 31001;
constexpr int32_t kOwnNameDefault = 31002;

enum : int32_t {
  kMsgEngineMissing = 34006, kMsgEngineLaunch = 34007, kMsgEngineError = 34008, kMsgBadAnswer = 34009,
  kMsgMoverWins = 40101, kMsgMoverLoses = 40103, kMsgDraw = 40105, kMsgDrawOffer = 40107, kMsgSideWins = 40109,
  kMsgDrawAgreed = 40111,
};
constexpr int16_t kErrorAlert = 180;
constexpr int16_t kEndAlert = 160;

// Text of item `item` of the time-control menu.
void TimeControlText(int16_t item, char* text) {
  // Without the menu the name stays empty and `text` becomes "". The caller's buffer needs 256
  // bytes: up to 255 characters and the terminator.
  Str255 name{};
  if (MenuRef menu = gBartender ? gBartender->FindMacMenu(kTimeControlMenu) : nullptr) GetMenuItemText(menu, item, name);
  std::memcpy(text, name + 1, name[0]);
  text[name[0]] = 0;
}

void ErrorAlert(int32_t message, const char* param) {
  Str255 p0;
  CopyCToPString(param, p0);
  const unsigned char* empty = reinterpret_cast<const unsigned char*>("");
  ParamText(p0, empty, empty, empty);
  DoMyAlert(kErrorAlert, message);
}

// An engine name as a player's name: without the trailing '%'.
void PlayerName(const unsigned char* engine, char* out, size_t size) {
  int length = engine[0];
  if (length > 0 && engine[length] == '%') --length;
  std::snprintf(out, size, "%.*s", length, reinterpret_cast<const char*>(engine + 1));
}

// Compares addresses only and never looks inside `doc`, so it can be asked about a document that
// has since been closed.
bool DocumentAlive(CGameDoc* doc) {
  CList* directors = gApplication ? gApplication->itsDirectors : nullptr;
  for (int32_t i = 1; directors && i <= directors->GetNumItems(); ++i)
    if (directors->NthItem(i) == doc) return true;
  return false;
}

}  // namespace

void CTimeoutChore::Perform(int32_t* maxSleep) {
  // Held in a local because CheckEngines can deliver the answer, which deletes this chore; after
  // that its own fields must not be read.
  CGameDoc* doc = itsDoc;
  doc->itsGame->CheckEngines();
  // The answer may have arrived, and this chore gone with it.
  if (doc->itsTimeoutChore != this) return;
  const uint32_t now = TickCount();
  // Two stages: at the deadline a cancel is sent and CancelSearch restarts the deadline at the
  // current time; if kGraceTicks more pass without an answer, the search is dropped.
  if (!cancelSent && int32_t(now - deadline) >= 0)
    doc->CancelSearch(0);
  else if (cancelSent && int32_t(now - (deadline + kGraceTicks)) >= 0)
    doc->CancelSearch(3);
  // At most one tick of sleep keeps the engines polled. CancelSearch may have deleted the chore by
  // now, so only the parameter is touched.
  if (maxSleep && *maxSleep > 1) *maxSleep = 1;
}

void CSelfPlayChore::Perform(int32_t*) {
  // The document can be closed between the scheduling of this chore and its run.
  if (DocumentAlive(itsDoc)) itsDoc->DoSearch(kind);
}

void CGameDoc::ForgetTimeout() {
  if (!itsTimeoutChore) return;
  gApplication->CancelIdleChore(itsTimeoutChore);
  __ForgetObject(itsTimeoutChore);
}

// The search is over: no kind, the message line and the window redrawn.
void CGameDoc::EndSearch() {
  searchKind = 0;
  GameWindow()->ShowMessage();
  itsWindow->Update();
}

void CGameDoc::DoSearch(int16_t kind) {
  CChessObj* game = itsGame;
  CGameWindow* window = GameWindow();
  if (gPlayLog && GetPref(kPrefShowPlayLog) && !gPlayLog->GetWindow()->IsVisible()) gPlayLog->GetWindow()->Select();
  // Set before SetUpSearch, which chooses engines and names by it.
  searchKind = kind;
  userStepped = false;
  if (kind == 1 && !enginePlays && !(GetCurrentKeyModifiers() & optionKey)) DoEngineCommand(602);
  AbortInQueue();
  SetUpSearch();
  // ShowMessage sees a pending search for this one call. The field then goes back to 0, so that
  // after Search a nonzero value means an answer is still to come.
  game->pendingSearch = -1;
  window->ShowMessage();
  game->pendingSearch = 0;
  itsWindow->Update();
  if (kind == 3) {
    const int16_t ply = game->curPly;
    // Names the move that led to the position: ply 5 prints "3." for White's third move, ply 6
    // prints "3..." for Black's.
    log_printf("Annotating %d%s %s\n", (ply + 1) / 2, (ply & 1) ? "." : "...",
               ply > game->firstPly ? game->PutLineMove(int16_t(ply - 1)) : "");
  }
  __ForgetHandle(&searchState);
  // The user may step through the game while the engine thinks; DoSearchResponse uses this state
  // to return to the position that was searched.
  searchState = game->GetGameState();
  // On an odd ply Black is to move. A side without an engine uses the built-in one, which may use
  // book and tables whatever the preferences say.
  const Boolean builtIn = (game->curPly % 2 ? game->blackEngine : game->whiteEngine) == nullptr;
  const Boolean tables = (GetPref(kPrefUseTables) || builtIn) && game->UseEndgameTables();
  std::string book;
  if ((GetPref(kPrefUseBook) || builtIn) && !(game->info.flags & kInfoSetUp) && game->curPly <= kLastBookPly)
    book = BookMove();
  if (!book.empty())
    log_printf("Searching database\n");
  else if (tables)
    log_printf("Searching endgame tables\n");
  else if (builtIn)
    log_printf("Searching with Built-in engine\n");
  char timeControl[256];
  TimeControlText(kind == 1 ? playTimeItem : analysisTimeItem, timeControl);
  char answer[kEngineAnswerMax] = "";
  int16_t failed = 0;
  // A book move is written as an answer text, so it takes the same route through DoSearchResponse
  // as an engine's reply.
  if (!book.empty()) {
    // The book's move is read in the game's own notation.
    std::snprintf(answer, sizeof answer, "%s {book}", book.c_str());
    game->localSearch = true;
  } else {
    TRY { game->Search(tables, 0, timeControl, answer); }
    // The failure is held back so that the alert and EndSearch come first; Failure(1) then raises
    // it again. Codes without a case get no alert here.
    CATCH(code) { failed = code; }
    ENDTRY
  }
  if (failed) {
    switch (failed) {
      case -1712: ErrorAlert(kMsgEngineLaunch, ""); break;
      case -1701:
      case -600: ErrorAlert(kMsgEngineMissing, ""); break;
      case -1702: {
        char quoted[kEngineAnswerMax + 8];
        // The first seven characters of the answer are left out of the alert. The length test
        // keeps a shorter answer from being read past its end.
        std::snprintf(quoted, sizeof quoted, "\"%s\"", std::strlen(answer) > 7 ? answer + 7 : "");
        ErrorAlert(kMsgEngineError, quoted);
        break;
      }
      default: break;
    }
    EndSearch();
    Failure(1);
  }
  // Three outcomes: an answer already here, one to wait for, or neither, in which case the search
  // simply ends.
  if (answer[0]) {
    DoSearchResponse(answer);
  } else if (game->pendingSearch) {
    ForgetTimeout();
    auto* chore = new CTimeoutChore;
    chore->itsDoc = this;
    // A 10-second time control gives 180 * 10 + 300 = 2100 ticks, or 35 seconds.
    chore->deadline = TickCount() + kDeadlineTicksPerSecond * uint32_t(game->timeControlSecs) + kDeadlineSlack;
    itsTimeoutChore = chore;
    gApplication->AssignIdleChore(chore);
  } else {
    EndSearch();
  }
}

std::string CGameDoc::BookMove() {
  CGameWindow* window = GameWindow();
  if (window->treePane) return window->treePane->GetRandomMove();
  // The window has no tree pane, so a hidden one is made for this question and disposed on both
  // paths, failure included.
  auto* tree = new COpeningPane;
  std::string move;
  TRY {
    CPane* area = window->notationPane;
    tree->IOpeningPane(area, window, area->width, kBookPaneHeight, 0, 0, sizFixedLeft, sizFixedTop);
    tree->Hide();
    tree->GetMoveStats();
    move = tree->GetRandomMove();
  }
  CATCH(code) {
    tree->Dispose();
    RERAISE;
  }
  ENDTRY
  tree->Dispose();
  return move;
}

void CGameDoc::SetUpSearch() {
  CChessObj* game = itsGame;
  // For play, the default engines are set only once and only if White has none. Analysis and
  // annotation switch to the annotation engine each time.
  if (searchKind == 1 && !enginesChosen && !game->whiteEngine) {
    game->SetEngines(gDefaultSearchEngName, gDefaultSearchEngName);
    enginesChosen = true;
  } else if (searchKind == 2 || searchKind == 3) {
    game->SetEngines(gAnnotationEngName, gAnnotationEngName);
    enginesChosen = true;
  }
  char newGame[256];
  StrX(newGame, kNewGameText);
  const char* white = game->info.white;
  // Play also replaces the new-game placeholder, while analysis fills in names only when White's
  // is empty. Black's name is not tested but is written along with White's.
  if ((searchKind == 1 && (std::strcmp(white, newGame) == 0 || !white[0])) || (searchKind != 1 && !white[0])) {
    // The extra zero byte ends the name even when the preference fills all kOwnNameBytes.
    char own[kOwnNameBytes + 1] = {};
    std::memcpy(own, gPrefsPtr + kPrefOwnName, kOwnNameBytes);
    if (!own[0]) StrX(own, kOwnNameDefault);
    Str255 whiteEngine, blackEngine;
    game->GetEngines(whiteEngine, blackEngine);
    char name[256];
    const bool blackToMove = game->curPly % 2;
    PlayerName(whiteEngine, name, sizeof name);
    // The engine gets the side to move and the user the other: with White to move, White is named
    // after its engine and Black after the user. When engines play each other, both names are
    // engines.
    std::snprintf(game->info.white, sizeof game->info.white, "%.127s", blackToMove && !engineVsEngine ? own : name);
    PlayerName(blackEngine, name, sizeof name);
    std::snprintf(game->info.black, sizeof game->info.black, "%.127s", !blackToMove && !engineVsEngine ? own : name);
    isNewGame = false;
    GameWindow()->ShowPosition();
  }
  playTimeItem = GetPref(kPrefTimeControlItem);
  analysisTimeItem = GetPref(kPrefAnnotationTimeItem);
}

void CGameDoc::DoSearchResponseEvent(uint32_t eventID, char* text) {
  // A status line only updates the display; the search and its deadline go on.
  if (eventID == 'stat') {
    log_printf("<blue>Received 'stat' \"%s\"</blue>\n", text);
    std::snprintf(engineStatus, sizeof engineStatus, "%s", text);
    GameWindow()->ShowMessage();
    return;
  }
  log_printf("<blue>Received reply \"%s\"</blue>\n", text);
  engineStatus[0] = 0;
  DoSearchResponse(text);
}

void CGameDoc::DoSearchResponse(const char* text) {
  CChessObj* game = itsGame;
  const int16_t kind = searchKind;
  // Cleared before anything else, so a second answer finds kind 0 and is ignored, and a bad answer
  // cannot leave the document waiting.
  searchKind = 0;
  ForgetTimeout();
  game->pendingSearch = 0;
  if (!text[0] || kind == 0) {
    GameWindow()->ShowMessage();
    return;
  }
  // Analysis plays nothing, so the user's place in the game is left alone. The handle passes to
  // SetGameState and is therefore only cleared here.
  if (searchState && kind != 2) {
    game->SetGameState(searchState);
    searchState = nullptr;
  }
  Move line[kMaxAnswerMoves];
  int32_t score;
  int16_t result;
  if (!game->SearchResult(text, line, &score, &result)) {
    printd("Invalid response by engine\n");
    char shown[256];
    // Cut to 255 characters, the most the Pascal string in ErrorAlert can hold.
    std::snprintf(shown, sizeof shown, "%s", text);
    ErrorAlert(kMsgBadAnswer, shown);
    GameWindow()->ShowMessage();
    return;
  }
  const int16_t status = game->GetStatus();
  if (kind == 1) {
    // An answer without a move means the engine ends the game, by resignation or draw for example.
    if (line[0])
      PlayEngineMove(line[0], result);
    else
      EngineEndsGame(result, status);
  } else if (kind == 3) {
    AnnotationAnswer(line, score, result);
  }
}

void CGameDoc::PlayEngineMove(Move move, int16_t result) {
  CChessObj* game = itsGame;
  CGameWindow* window = GameWindow();
  if (game->NewVar(move)) SetDirty(true);
  game->MakeMove(move);
  if (result != kResultNone) game->SetEval(EvalCode(result));
  if (enginePlays) window->ToggleClocks();
  window->ShowPosition();
  // Read after MakeMove, so an odd ply means White has just moved.
  const bool whiteMoved = game->curPly % 2 == 1;
  const int16_t moverWins = whiteMoved ? kResultWhite : kResultBlack;
  int32_t message = 0;
  if (result == moverWins)
    message = kMsgMoverWins;
  else if (result == kResultWhite + kResultBlack - moverWins)
    message = kMsgMoverLoses;
  else if (result == kResultDraw)
    message = kMsgDraw;
  else if (result == kResultDrawOffer)
    message = kMsgDrawOffer;
  // An offer is announced but does not end the game, so it becomes no result and self-play can go
  // on.
  if (result == kResultDrawOffer) result = kResultNone;
  if (message && !engineVsEngine) DoMyAlert(kEndAlert, message);
  if (result != kResultNone)
    GameEnded(result);
  else if (engineVsEngine)
    ContinueWith(1);
}

void CGameDoc::EngineEndsGame(int16_t result, int16_t status) {
  GameWindow()->StopClocks();
  GameWindow()->ShowPosition();
  // No move was made, so the side to move is the engine's: an odd ply means Black.
  const int16_t sideWins = itsGame->curPly % 2 ? kResultBlack : kResultWhite;
  int32_t message = 0;
  // Mates and draws already on the board get no message of this kind; the alert is for a
  // resignation or an agreed draw.
  if (result == kResultWhite + kResultBlack - sideWins && !(status & kStatusMated))
    message = kMsgMoverLoses;
  else if (result == sideWins)
    message = kMsgSideWins;
  else if (result == kResultDraw && !(status & kStatusDrawn))
    message = kMsgDrawAgreed;
  if (message && !engineVsEngine) DoMyAlert(kEndAlert, message);
  if (result != kResultNone && result != kResultDrawOffer) GameEnded(result);
}

// Both callers filter out draw offers and empty results, so a host match is told only of a real
// end.
void CGameDoc::GameEnded(int16_t result) {
  if (engineVsEngine) {
    char reply[kEngineAnswerMax] = "";
    itsGame->Align(reply, true);
  }
  if (itsHostMatch) itsHostMatch->GameOver(result);
}

// Starting the next search directly would nest DoSearch inside the handling of its own answer,
// deeper with each move when answers come at once.
void CGameDoc::ContinueWith(int16_t kind) {
  auto* chore = new CSelfPlayChore;
  chore->itsDoc = this;
  chore->kind = kind;
  gApplication->AssignUrgentChore(chore);
}

// Compares two neighbouring positions: lastLine and lastScore belong to the ply before the game's
// move, `score` to the ply after it. The difference is what that move cost the side that played
// it.
void CGameDoc::AnnotationAnswer(const Move* line, int32_t score, int16_t result) {
  CChessObj* game = itsGame;
  const int16_t ply = game->curPly;
  // The first answer of a run has no predecessor, so it is only stored.
  if (lastLine[0] && ply > game->firstPly) {
    game->UndoMove();
    const bool blackMoved = (ply - 1) % 2 == 1;
    // Scores are from White's side and are negated for Black. If Black could have had -150 and the
    // move gave -20, best is 150 and played 20; with a threshold of 50, 150 > 70 and the engine's
    // line is entered.
    const int32_t best = blackMoved ? -lastScore : lastScore;
    const int32_t played = blackMoved ? -score : score;
    // Book and missing scores are markers, not evaluations, so they cannot be subtracted.
    const bool scored = score != kScoreBook && score != kScoreNone && lastScore != kScoreNone && lastScore != kScoreBook;
    if (scored && lastLine[0] != game->NextMove() && best > played + GetPref(kPrefAnnotationThreshold)) {
      // Taken at the ply before the game's move, so that SetGameState can leave the engine's line
      // again and RedoMove can follow the game.
      Handle state = game->GetGameState();
      for (int16_t i = 0; i < kMaxVariationMoves && lastLine[i]; ++i) {
        game->MakeMove(lastLine[i]);
        if (i == 0) {
          char comment[64];
          const int length = std::snprintf(comment, sizeof comment, "%.2f v %.2f", lastScore / 100.0, score / 100.0);
          game->SetNote(nullptr, comment, length);
        }
      }
      game->SetGameState(state);
    }
    game->RedoMove();
    SetDirty(true);
  }
  // Only after the comparison does this answer become the previous one for the next ply.
  std::copy(line, line + kMaxAnswerMoves, lastLine);
  lastScore = score;
  lastResult = result;
  if (annotating && ply < annotEnd) {
    GameWindow()->DoCommand(cmdMoveForward);
    ContinueWith(3);
  } else {
    GameWindow()->ShowPosition();
  }
}

void CGameDoc::CancelSearch(int16_t how) {
  // A passed deadline cancels just this search; every other way of stopping also ends self-play,
  // analysis and annotation.
  if (how != 0) engineVsEngine = analysing = annotating = false;
  if (itsTimeoutChore && !itsTimeoutChore->cancelSent) {
    itsTimeoutChore->cancelSent = true;
    itsGame->CancelSearch(how >= 2);
    // The grace period counts from here. For kinds 0 and 1 the chore stays, so the engine may
    // still answer the cancel with its best move.
    itsTimeoutChore->deadline = TickCount();
    if (how == 2) {
      searchKind = 0;
      ForgetTimeout();
      GameWindow()->ShowPosition();
      itsGame->pendingSearch = 0;
    }
    if (how <= 1) return;
  } else if (itsTimeoutChore && how <= 2) {
    return;
  }
  // Reached by a stop at once, by an expired grace period, or when no search is being watched;
  // from here a late answer is ignored.
  searchKind = 0;
  itsGame->CancelSearch(true);
  ForgetTimeout();
  GameWindow()->ShowPosition();
}

void CGameDoc::Analyze(Boolean on) {
  if (analysing) {
    CancelSearch(2);
  } else if (!ConfirmAnnotate(false)) {
    return;
  }
  // Must follow CancelSearch, which clears this flag.
  analysing = on;
  if (on) {
    analysedHash = itsGame->GetHash();
    DoSearch(2);
  }
}

Boolean CGameDoc::Annotate(Boolean ask) {
  // Asking again while a run is in progress stops it.
  if (annotating) {
    CancelSearch(2);
    return false;
  }
  if (ask) {
    if (!ConfirmAnnotate(true)) return false;
  } else {
    annotStart = lastAnnotStartMovNo;
    // The stored end may lie beyond this game: 1000 with a line of 62 plies gives 62.
    annotEnd = std::min<int16_t>(itsGame->lineEnd, lastAnnotEndMovNo);
  }
  annotating = true;
  // Empties the previous line, so the first answer is not compared with one from an earlier run.
  lastLine[0] = kNoMove;
  GotoPly(annotStart);
  DoSearch(3);
  return annotating;
}
