// The game window's clipboard: copies of the game, of its position as a
// game or as set-up text, and of a diagram as a picture or styled text;
// and the paste, which merges the games on the clipboard into this game as
// variations.
#include <cstring>
#include <string>
#include <vector>

#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/Diagram.h"
#include "chess/FormatPrefs.h"
#include "chess/HeaderFormat.h"
#include "chess/Position.h"
#include "database/ClipboardGames.h"
#include "foundation/Failure.h"
#include "framework/CClipboard.h"
#include "framework/CDesktop.h"
#include "framework/widgets/CIconButton.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/quickdraw/Pictures.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/text/TextEdit.h"

namespace {

// Moves games, positions and diagrams between a game window and the clipboard. Each copy empties
// the scrap before it puts its own flavors there, and the game text goes with an 'OFSD' word whose
// type matches the format chosen by the preference. The paste takes 'OFSD' together with 'GAME'
// when both are present and otherwise falls back to plain 'TEXT'; either way each game is parsed
// into a temporary CChessObj and merged from there. Temporary objects and handles belong to the
// function that made them, so the failure paths dispose of them before raising again.
constexpr ResType kTextFlavor = 'TEXT', kOffsetsFlavor = 'OFSD', kGameFlavor = 'GAME', kPictureFlavor = 'PICT';
constexpr int32_t kPGNFlags = 0x10000012, kPlainFlags = 0x10006000;
constexpr int16_t kPlainTextType = 4, kPGNType = 5;
constexpr int16_t kDiagramSize = 18;
constexpr int16_t kFullParse = 2;

bool CopyAsPGN() { return GetPref(kPrefSaveAsPGN) != 0; }

void PutBytes(ResType flavor, const void* bytes, Size length) {
  Handle h = NewHandle(length);
  FailNIL(h);
  std::memcpy(*h, bytes, size_t(length));
  gClipboard->PutData(flavor, h);
  DisposeHandle(h);
}

// The game as text, and one 'OFSD' word that tells a paste how to read it.
void PutGameFlavors(CChessObj* game) {
  // The flags here and the type in the 'OFSD' word below both come from CopyAsPGN, so they must
  // change together or the word would describe a different format.
  Handle text = game->FormatGame(CopyAsPGN() ? kPGNFlags : kPlainFlags);
  FailNIL(text);
  gClipboard->PutData(kTextFlavor, text);
  DisposeHandle(text);
  Handle word = NewHandle(4);
  FailNIL(word);
  PutClipboardGameWord(word, 0, CopyAsPGN() ? kPGNType : kPlainTextType, 0);
  gClipboard->PutData(kOffsetsFlavor, word);
  DisposeHandle(word);
}

// Parses the game of `data` (kept by the caller) by its type and merges it
// into `game`.
void MergeData(CChessObj* game, Handle data, int16_t type) {
  // The text is parsed into a separate object, so a parse failure leaves the window's game as it
  // was.
  auto* other = new CChessObj;
  TRY {
    if (type == 0)
      other->ParseGame(data, kFullParse);
    else
      other->ParseGameData(data, type, kFullParse);
    game->MergeGame(other);
  }
  CATCH(code) {
    other->Dispose();
    RERAISE;
  }
  ENDTRY
  other->Dispose();
}

// Merges every game 'OFSD' describes in 'GAME'; the number merged.
int32_t MergeStoredGames(CChessObj* game, Handle offsets, Handle games) {
  const std::vector<ClipboardGame> list = ClipboardGames(offsets, GetHandleSize(games));
  for (const ClipboardGame& stored : list) {
    // Each game gets a handle of its own because the parser takes a whole handle: a game from byte
    // 100 to byte 350 becomes a block of 250 bytes.
    Handle data = NewHandle(Size(stored.end - stored.start));
    FailNIL(data);
    // The master pointer *games is read only after NewHandle, which may move relocatable blocks.
    std::memcpy(*data, *games + stored.start, stored.end - stored.start);
    TRY { MergeData(game, data, stored.type); }
    CATCH(code) {
      DisposeHandle(data);
      RERAISE;
    }
    ENDTRY
    DisposeHandle(data);
  }
  // An empty list gives 0, which DoMerge takes as nothing pasted.
  return int32_t(list.size());
}

void DisposeIfAny(Handle h) {
  if (h) DisposeHandle(h);
}

}  // namespace

void CGameWindow::FlashCopyButton() {
  if (CIconButton* button = Button(kCopyButton)) button->SimulateClick();
}

void CGameWindow::CopyGame() {
  FlashCopyButton();
  Game()->UpdateStats(true);
  gClipboard->EmptyScrap();
  PutGameFlavors(Game());
}

void CGameWindow::CopyPosition(Boolean asSetupText) {
  FlashCopyButton();
  CChessObj* game = Game();
  Board board;
  game->GetBoard(&board);
  game->GetStatus();  // the rules core now holds the position's counters
  // The integer division turns plies into a move number: with an offset of 0, curPly 5 gives 5 / 2
  // + 1 = 3, Black's turn in move 3. revMoves is a global, so it has to be read before anything
  // else works on another position.
  const SetupCounters counters{revMoves, int16_t((game->curPly + game->moveNumOffset) / 2 + 1)};
  auto* copy = new CChessObj;
  TRY {
    copy->info = game->info;
    if (!(game->standardStart && game->curPly == 0)) {
      copy->SetBoard(&board);
      // The position keeps its counters.
      copy->startHalfMoves = counters.halfMoves;
      // Keeps the sum of ply and offset the same in the copy, so the move number survives. With
      // curPly 5, offset 0 and a copy whose firstPly is 1, the new offset is 4 and (1 + 4) / 2 + 1
      // is again 3.
      copy->moveNumOffset = int16_t(game->curPly + game->moveNumOffset - copy->firstPly);
    }
    copy->UpdateStats(true);
    gClipboard->EmptyScrap();
    if (asSetupText) {
      copy->PrepNotation();
      char text[256];
      FormatSetup(text, &board, !CopyAsPGN(), counters);
      // The length leaves out the terminating zero. No 'OFSD' word goes with set-up text.
      PutBytes(kTextFlavor, text, Size(std::strlen(text)));
    } else {
      PutGameFlavors(copy);
    }
  }
  CATCH(code) {
    copy->Dispose();
    RERAISE;
  }
  ENDTRY
  copy->Dispose();
}

// Lays the diagram out as text in a TextEdit record that is never shown, then either draws that
// record into a picture or copies it with its style.
void CGameWindow::CopyDiagram(Boolean asPicture) {
  FlashCopyButton();
  // Comes before TEStyleNew because a TextEdit record keeps the port that is current when it is
  // made.
  gDesktop->Prepare();
  gClipboard->EmptyScrap();
  Board board;
  Game()->GetBoard(&board);
  std::string text;
  FormatDiagram(&text, &board, 0);
  const Rect bounds{0, 0, 1000, 1000};
  TEHandle te = TEStyleNew(&bounds, &bounds);
  if (!te) Failure(memFullErr);
  TRY {
    TESetText(text.data(), int32_t(text.size()), te);
    TESetSelect(0, 32000, te);
    TextStyle style;
    style.tsFont = PrefsFont(kPrefPrintFigFontName);
    style.tsSize = kDiagramSize;
    TESetStyle(doFont | doSize, &style, false, te);
    TECalText(te);
    if (asPicture) {
      const auto h = int16_t(TEGetHeight(1000, 0, te));
      const Rect frame{0, 0, h, h};
      PicHandle picture = OpenPicture(&frame);
      FailNIL(picture);
      // Recorded into the picture, so that it carries a clip of its own size and not the port's.
      ClipRect(&frame);
      TEUpdate(&frame, te);
      ClosePicture();
      gClipboard->PutData(kPictureFlavor, reinterpret_cast<Handle>(picture));
      KillPicture(picture);
    } else {
      TECopy(te);
    }
    gClipboard->UpdateDisplay();
  }
  CATCH(code) {
    TEDispose(te);
    RERAISE;
  }
  ENDTRY
  TEDispose(te);
}

void CGameWindow::DoMerge() {
  CChessObj* game = Game();
  Handle offsets = nullptr, games = nullptr, text = nullptr;
  const Boolean hasOffsets = gClipboard->GetData(kOffsetsFlavor, &offsets);
  const Boolean hasGames = gClipboard->GetData(kGameFlavor, &games);
  int32_t merged = 0;
  TRY {
    if (hasOffsets && hasGames) {
      // Both flavors are needed, since the offsets mean nothing without the data they point into.
      // Copies made here hold no 'GAME', so they come back through the text branch.
      merged = MergeStoredGames(game, offsets, games);
    } else if (gClipboard->GetData(kTextFlavor, &text)) {
      MergeData(game, text, 0);
      merged = 1;
    }
  }
  CATCH(code) {
    // A flavor that was not found leaves its handle null, which DisposeIfAny passes over.
    for (Handle h : {offsets, games, text}) DisposeIfAny(h);
    RERAISE;
  }
  ENDTRY
  for (Handle h : {offsets, games, text}) DisposeIfAny(h);
  // With nothing merged the document must not become dirty.
  if (merged == 0) return;
  ShowPosition();
  notationPane->Refresh();
  Document()->SetDirty(true);
}
