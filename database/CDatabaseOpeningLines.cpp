// The listed games' opening tree as text: a file in the user folder and a
// text window; and the preview text of one game.
#include <algorithm>
#include <cerrno>

#include "chess/CChessObj.h"
#include "chess/LineEndings.h"
#include "chess/OutBuf.h"
#include "chess/OutFormat.h"
#include "database/CDatabase.h"
#include "database/COpeningFile.h"
#include "database/DatabaseHooks.h"
#include "database/FormattedOutput.h"
#include "foundation/AppFolders.h"
#include "foundation/CDataFile.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "framework/CDisplayText.h"
#include "framework/CWASTEText.h"
#include "toolbox/memory/MacMemory.h"

namespace {
// Reads the opening moves of the listed games into a COpeningFile, turns that tree into a single
// game object and formats it twice: as plain text for the file, then as styled output for the
// window. The preview of one game uses the same formatter but hands text and styles to its caller.
// Handles and objects are owned by hand, so each failure path frees what its own step holds before
// the error is raised again.
constexpr int16_t kOpOpeningLines = 14, kOpReadOpenings = 16;
constexpr int16_t kTreePlies = 36;
constexpr int32_t kWindowTitleMessage = 32014;
constexpr int32_t kLinesTextLimit = 20000000;
constexpr int16_t kLinesFont = 1, kLinesSize = 9;
constexpr int16_t kLinesTabs[] = {42, 84, 126, 168, 210, 252, 294, 336};
// With kFmtReturnOutBuf, FormatGame returns a handle to an OutBuf record instead of a handle to
// the text. Such a result needs ReleaseOutput, since DisposeHandle alone would leave the buffers
// behind.
constexpr int32_t kLinesStyled = kFmtStyled | kFmtBook | kFmtNoBraces | kFmtFewParens | kFmtItalicVars |
                                 kFmtOneLineHeader | kFmtPrintFonts | kFmtReturnOutBuf | kFmtBookTwoRows;
constexpr int32_t kPreviewFlags = kFmtStyled | kFmtOneLineHeader | kFmtReturnOutBuf;

void ReleaseOutput(Handle record) {
  // The OutBuf lives inside the record's block, so its buffers go first and the block last.
  DisposeOutBuf(reinterpret_cast<OutBuf*>(*record));
  DisposeHandle(record);
}

void WriteLinesFile(Handle text) {
  FSSpec spec;
  // The leading \x10 is the length byte of a Pascal string, 16 for this name; it must change with
  // the name.
  FSMakeFSSpec(gUserFolder.vRefNum, gUserFolder.parID, reinterpret_cast<const unsigned char*>("\x10OpeningLines.txt"),
               &spec);
  auto* file = new CDataFile;
  TRY {
    file->IDataFile(&spec);
    if (!file->ExistsOnDisk()) file->CreateNew('MSIE', 'TEXT');
    file->Open(fsRdWrPerm);
    file->WriteAll(text);
    file->Close();
  }
  CATCH(code) {
    file->Dispose();
    RERAISE;
  }
  ENDTRY
  file->Dispose();
}

// The styled output of the tree shown in a window of its own.
void ShowLinesWindow(CDirectorOwner* application, const OutBuf& out) {
  Str255 title;
  PStrX(title, kWindowTitleMessage);
  // In the order top, left, bottom, right: 340 high and 550 wide.
  const Rect bounds = {70, 50, 410, 600};
  auto* window = new CDisplayText;
  window->IDisplayText(application, title, &bounds, true, kLinesFont, kLinesSize, nullptr);
  window->maxLength = kLinesTextLimit;
  window->hideOnClose = false;
  window->TextPane()->SetTabs(int16_t(std::size(kLinesTabs)), kLinesTabs);
  AppendOutBuf(window, out);
  window->TextPane()->Scroll(0, 0, true);
}
}  // namespace

void CDatabase::DoShowOpeningTree() {
  Sort(4);
  const int16_t startPly = gDatabaseHooks.openingMovesPly ? gDatabaseHooks.openingMovesPly() : -1;
  // The limit counts from the start ply: a start at 10 reads up to 46, and without the hook -1
  // gives 35.
  const int16_t plyLimit = int16_t(startPly + kTreePlies);
  auto* tree = new COpeningFile;
  // Null until made, as is styled, so that the outer handler can tell what there is to free.
  CChessObj* game = nullptr;
  Handle styled = nullptr;
  TRY {
    tree->IOpeningFile(nullptr, 'OPiX', 0, 0, 10, 6);
    tree->Empty();
    tree->SetMinSize(7 * nMatches);
    gameIndex->BeginOperation(kOpOpeningLines, gameIndex->nGames);
    for (int32_t row = 0; row < nMatches && !gameIndex->cancelRequested; ++row) {
      gameIndex->ShowProgress(kOpReadOpenings, row, nMatches);
      const int32_t n = MatchingGame(row);
      Handle data = ReadGame(n);
      if (!data) continue;
      auto* read = new CChessObj;
      // Set before the parse, which then need not go beyond the plies the tree will show.
      read->parsePlyLimit = plyLimit;
      TRY { ParseGame(data, read, 1); }
      CATCH(code) {
        // The outer handler does not know data and read, which belong to this turn of the loop;
        // they are freed here.
        DisposeHandle(data);
        read->Dispose();
        RERAISE;
      }
      ENDTRY
      DisposeHandle(data);
      // The listing may still hold deleted games, so each is tested here and kept out of the tree.
      if (!gameIndex->IsDeleted(n)) tree->AddGame(n, 0, read->info);
      read->Dispose();
    }
    gameIndex->EndOperation(kOpOpeningLines, gameIndex->nGames);
    printd("Opening table has %ld positions\n", long(tree->numEntries));

    game = new CChessObj;
    game->SetBoard(nullptr);
    tree->ConvertToGame(game, this, plyLimit);
    game->GotoPly(0);
    if (startPly > 0) game->GotoPly(startPly);
    __ForgetObject(tree);
    Handle plain = game->FormatGame(0);
    TRY { WriteLinesFile(plain); }
    CATCH(code) {
      DisposeHandle(plain);
      RERAISE;
    }
    ENDTRY
    DisposeHandle(plain);
    styled = game->FormatGame(kLinesStyled | (gDatabasePrefs.figurineText ? kFmtFigurines : 0));
    __ForgetObject(game);
    ShowLinesWindow(static_cast<CDirectorOwner*>(itsSupervisor), *reinterpret_cast<OutBuf*>(*styled));
    ReleaseOutput(styled);
  }
  CATCH(code) {
    // A failure can come before the operation begins or after it has ended, while the text is
    // made; only a running one is ended.
    if (gameIndex->opRunning) gameIndex->EndOperation(kOpOpeningLines, gameIndex->nGames);
    __ForgetObject(tree);
    __ForgetObject(game);
    if (styled) ReleaseOutput(styled);
    RERAISE;
  }
  ENDTRY
}

Handle CDatabase::MakeGameViewText(int32_t n, Handle* styles) {
  *styles = nullptr;
  // Cleared so that an error found after the read is not left over from an earlier call.
  errno = 0;
  Handle data = ReadGame(n);
  // A game that does not read gives an empty handle, not null, and no styles.
  if (!data) return NewHandle(0);
  if (gDatabasePrefs.previewShowsText && HoldsText()) {
    ConvertLineEndings(data, kLineEndsDetect, kLineEndsCR);
    return data;
  }
  auto* game = new CChessObj;
  Handle out = nullptr;
  TRY {
    game->ParseGameData(data, gameDataType, 2);
    out = game->FormatGame(kPreviewFlags);
  }
  CATCH(code) {
    DisposeHandle(data);
    game->Dispose();
    RERAISE;
  }
  ENDTRY
  DisposeHandle(data);
  game->Dispose();
  // The record is copied out before its handle goes; from here the local buffer owns the text and
  // the styles.
  OutBuf buffer = *reinterpret_cast<OutBuf*>(*out);
  DisposeHandle(out);
  TRY { *styles = StyleScrapOf(buffer); }
  CATCH(code) {
    DisposeOutBuf(&buffer);
    RERAISE;
  }
  ENDTRY
  __ForgetHandle(&buffer.styles);
  // The text now belongs to the caller, so only the raw styles were freed above, their content
  // being in the scrap already.
  return buffer.text;
}
