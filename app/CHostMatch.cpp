/*
 * Runs a match from a dialog, with one game document playing all its games in turn. The start
 * command reads the fields into the members and the preferences, builds the match file's name and
 * starts the first game. When a game ends, GameOver saves it, moves the game number on and calls
 * StartGame again until the last number is passed. The dialog and the document point at each
 * other, so Dispose has to cut the document's link.
 */
#include "app/CHostMatch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/CAppChess.h"
#include "app/CGameDoc.h"
#include "app/EngineMenu.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "foundation/AppFolders.h"
#include "foundation/Strings.h"
#include "framework/CApplication.h"
#include "framework/CWindow.h"
#include "framework/widgets/CDialogText.h"
#include "framework/widgets/CPopMenu.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/MacMemory.h"

REGISTER_CLASS(CHostMatch, CDialogDir);

// Dispose sets this back to null, so it does not outlive the dialog.
CHostMatch* gHostMatch = nullptr;

namespace {

constexpr int16_t kMatchDialog = 630;
enum : int16_t { kEngineAItem = 3, kEngineBItem = 4, kStartMovesItem = 6, kLastGameItem = 8, kFirstGameItem = 10 };
enum : int32_t { cmdStartMatch = 100, cmdCancelMatch = 101 };
constexpr int16_t kMaxGames = 100;
constexpr uint8_t kNameLimit = 27;
constexpr int32_t kMatchEvent = 31023;
constexpr int16_t kOpenMode = 2;

// Clamps while the value is still 32 bits wide, so the narrowing cannot wrap: 0 becomes 1 and 250
// becomes 100.
int16_t GameNumber(int32_t n) { return int16_t(std::clamp<int32_t>(n, 1, kMaxGames)); }

// Characters a file name keeps: a path separator or a control character
// becomes '_'.
void AppendSafe(Str255 name, ConstStr255Param text, size_t length) {
  // Both are Pascal strings, with the length in byte 0 and the text from byte 1. Stopping at 255
  // keeps the length byte of name from wrapping to 0.
  for (size_t i = 1; i <= length && name[0] < 255; ++i) {
    const unsigned char c = text[i];
    name[++name[0]] = (c == '/' || c == ':' || c == '\\' || c < ' ' || c == 0x7F) ? '_' : c;
  }
}

// Stops at a trailing '%' of a program engine.
size_t NameLength(ConstStr255Param engine) {
  return engine[0] && engine[engine[0]] == '%' ? engine[0] - 1u : engine[0];
}

}  // namespace

// Joins the two names with a dash, in the order given, so A against B and B against A go to
// different files. A joined name of up to 27 characters stays whole; a longer one keeps its first
// 21 and gets a six-character tag, and the suffix then brings it to 31.
void MatchFileName(ConstStr255Param engineA, ConstStr255Param engineB, Str255 name) {
  name[0] = 0;
  AppendSafe(name, engineA, NameLength(engineA));
  AppendSafe(name, reinterpret_cast<const unsigned char*>("\x01-"), 1);
  AppendSafe(name, engineB, NameLength(engineB));
  if (name[0] > kNameLimit) {
    // Cut names of different pairs stay apart by a hash of the whole name.
    uint32_t hash = 2166136261u;
    // FNV-1a over the cleaned name. It has to run before name[0] is shortened, or long names with
    // the same beginning would get the same tag.
    for (int i = 1; i <= name[0]; ++i) hash = (hash ^ name[i]) * 16777619u;
    char tag[8];
    // A tilde and five hex digits, the low 20 bits of the hash; with the closing zero that is 7
    // bytes of the 8.
    std::snprintf(tag, sizeof tag, "~%05X", unsigned(hash & 0xFFFFF));
    const size_t tagLength = std::strlen(tag);
    name[0] = uint8_t(kNameLimit - tagLength);
    std::memcpy(name + 1 + name[0], tag, tagLength);
    name[0] = kNameLimit;
  }
  pstrcat(name, reinterpret_cast<const unsigned char*>("\x04.pgn"));
}

// The document may be null; StartGame then makes one.
void CHostMatch::IHostMatch(CGameDoc* doc) {
  IDialogDir(gApplication, kMatchDialog);
  itsGameDoc = doc;
  SetupDialog();
}

void CHostMatch::SetupDialog() {
  auto* first = static_cast<CPopMenu*>(Item(kEngineAItem));
  auto* second = static_cast<CPopMenu*>(Item(kEngineBItem));
  FillEnginePopup(first, gDefaultSearchEngName);
  // The second engine falls back to the first one's default unless its stored name leads to an
  // item beyond gPlayMenuItems.
  FillEnginePopup(second, EngineItemOf(gOtherSearchEngName) > gPlayMenuItems ? gOtherSearchEngName : gDefaultSearchEngName);
  static_cast<CDialogText*>(Item(kFirstGameItem))->SetNumber(GameNumber(GetPref(kPrefMatchFirstGame)));
  static_cast<CDialogText*>(Item(kLastGameItem))->SetNumber(GameNumber(GetPref(kPrefMatchLastGame)));
  static_cast<CDialogText*>(Item(kStartMovesItem))->SetTextString(gHostMatchGame);
}

// Copies the dialog into the members, the globals and the preferences, then derives matchFile from
// the two engine names. It must run before StartGame, which reads these values and not the dialog
// items.
void CHostMatch::ProcessValues() {
  EngineItemName(EngineItemOfEntry(static_cast<CPopMenu*>(Item(kEngineAItem))->GetValue()), engineA);
  EngineItemName(EngineItemOfEntry(static_cast<CPopMenu*>(Item(kEngineBItem))->GetValue()), engineB);
  pstrcpy(gDefaultSearchEngName, engineA);
  pstrcpy(gOtherSearchEngName, engineB);
  // GetNumber is given the whole 16-bit range, and GameNumber then brings the entry into 1 to 100.
  gameNumber = GameNumber(static_cast<CDialogText*>(Item(kFirstGameItem))->GetNumber(INT16_MIN, INT16_MAX));
  lastGameNumber = GameNumber(static_cast<CDialogText*>(Item(kLastGameItem))->GetNumber(INT16_MIN, INT16_MAX));
  SetPref(kPrefMatchFirstGame, gameNumber);
  SetPref(kPrefMatchLastGame, lastGameNumber);
  static_cast<CDialogText*>(Item(kStartMovesItem))->GetTextString(gHostMatchGame);
  MarkPrefsDirty();
  Str255 name;
  MatchFileName(engineA, engineB, name);
  FSMakeFSSpec(gGamesFolder.vRefNum, gGamesFolder.parID, name, &matchFile);
}

void CHostMatch::DoCommand(int32_t command) {
  switch (command) {
    case cmdStartMatch:
      ProcessValues();
      StartGame();
      return;
    case cmdCancelMatch:
      // Cancelling keeps the choices too, so the next dialog opens with them.
      ProcessValues();
      Close(false);
      return;
    default: CDialogDir::DoCommand(command); return;
  }
}

// Sets up and starts the game numbered gameNumber. The document is made once and reused, so each
// call first clears what the game before left in it.
void CHostMatch::StartGame() {
  if (!itsGameDoc) {
    auto* doc = new CGameDoc;
    doc->IGameDoc(gApplication, true);
    itsGameDoc = doc;
    // Gives the document its way back to this dialog before it is opened.
    doc->itsHostMatch = this;
    doc->OpenFile(nullptr);
  }
  // A first number above the last, such as 5 and 3, starts no game.
  if (gameNumber > lastGameNumber) return;
  CGameDoc* doc = itsGameDoc;
  CChessObj* game = doc->itsGame;
  doc->gameNo = -1;
  game->Reset();
  // The handle gets the characters without the length byte and stays ours to dispose of after
  // parsing. If it cannot be allocated, the game starts without the preset moves.
  Handle text = NewHandle(gHostMatchGame[0]);
  if (text) {
    std::memcpy(*text, gHostMatchGame + 1, gHostMatchGame[0]);
    game->ParseGame(text, kOpenMode);
    DisposeHandle(text);
  }
  // The engines go on from the end of the preset moves, not from their beginning.
  game->GotoPly(game->lineEnd);
  // Game 3 gives White to engineA, game 4 to engineB.
  const bool odd = gameNumber % 2 == 1;
  game->SetEngines(odd ? engineA : engineB, odd ? engineB : engineA);
  doc->enginesChosen = true;
  game->info.white[0] = 0;
  StrX(game->info.event, kMatchEvent);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // tm counts years from 1900 and months from 0.
  game->info.year = int16_t(today.tm_year + 1900);
  game->info.month = int16_t(today.tm_mon + 1);
  game->info.day = int16_t(today.tm_mday);
  game->info.round = gameNumber;
  if (doc->enginePlays) doc->DoCommand(cmdPlayMode);
  doc->DoCommand(cmdEngineVsEngine);
  doc->DoCommand(cmdEngineMove);
}

// The result passed in is not used. Saving must come before StartGame, which resets the same game
// object.
void CHostMatch::GameOver(int16_t) {
  // The match's database is made by its first game.
  FSSpec file = matchFile;
  static_cast<CAppChess*>(gApplication)->OpenDatabase(&file, 0, false, true, nullptr);
  itsGameDoc->DoSaveIn(matchFile);
  // Counts on before comparing: with a last game of 2, the end of game 1 gives 2 and starts it,
  // and the end of game 2 gives 3 and stops.
  if (++gameNumber > lastGameNumber) return;
  StartGame();
}

void CHostMatch::Dispose() {
  // The document can outlive the dialog and must not keep a pointer to it.
  if (itsGameDoc) itsGameDoc->itsHostMatch = nullptr;
  gHostMatch = nullptr;
  CDialogDir::Dispose();
}
