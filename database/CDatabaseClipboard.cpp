// Games leaving and entering a database through the clipboard, and games
// imported from other databases and single-game files.
//
// Clipboard flavours of copied games:
//   'GAME'  the stored data of the games, one after another
//   'OFSD'  one 32-bit word per game (ClipboardGames.h)
//   'TEXT'  the first games (up to the copy limit) as readable text, each
//           followed by two carriage returns
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "chess/CChessObj.h"
#include "chess/ChessPrefs.h"
#include "database/ClipboardGames.h"
#include "database/CDatabase.h"
#include "database/DatabaseFormats.h"
#include "database/DatabaseHooks.h"
#include "database/DatabaseWindow.h"
#include "database/SaveHooks.h"
#include "foundation/CDataFile.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/Strings.h"
#include "framework/CClipboard.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr ResType kGameFlavor = 'GAME', kOffsetsFlavor = 'OFSD', kTextFlavor = 'TEXT';
constexpr OSType kGameFileType = 'GAME', kFolderType = 'FOLD';
constexpr int16_t kOpCopy = 7, kOpImport = 5, kOpReadOut = 6;
constexpr int16_t kTextType = 4, kPGNType = 5;
constexpr int32_t kPrefCopyLimit = 898, kPrefCopyAsPGN = 350;
constexpr int32_t kPGNFlags = 0x10000012, kPlainFlags = 0;

// Appends at the old end of the block, so the size is read before the handle is grown. The bytes
// must not lie inside h itself, since the resize may move them.
void Append(Handle h, const void* bytes, Size length) {
  const Size size = GetHandleSize(h);
  SetHandleSize(h, size + length);
  FailMemError();
  // The handle is dereferenced after SetHandleSize because growing can relocate the block; a
  // pointer taken earlier could point to freed memory.
  std::memcpy(*h + size, bytes, size_t(length));
}

// The game's text for the 'TEXT' flavour: its stored text, or the game
// parsed and written as PGN or plain text; trailing line ends and blanks
// cut (one character always stays) and two carriage returns after it.
void AppendGameText(Handle text, CDatabase* db, Handle data, bool storedText) {
  Handle formatted = nullptr;
  // For stored text, chars points straight into the block of data, and formatted stays null. That
  // null later tells the function that there is no second handle to dispose of.
  const char* chars = *data;
  Size length = GetHandleSize(data);
  if (!storedText) {
    auto* game = new CChessObj;
    TRY {
      db->ParseGame(data, game, 2);
      formatted = game->FormatGame(PrefsShort(kPrefCopyAsPGN) ? kPGNFlags : kPlainFlags);
    }
    CATCH(code) {
      game->Dispose();
      RERAISE;
    }
    ENDTRY
    game->Dispose();
    // A game that yields no text adds nothing here, not even the two carriage returns.
    if (!formatted) return;
    chars = *formatted;
    length = GetHandleSize(formatted);
  }
  // "1-0", a blank, CR and LF make 6 characters; three are cut and "1-0" stays. A text of line
  // ends alone stops at length 1, and an empty one skips the loop, so chars[-1] is never read.
  while (length > 1 && (chars[length - 1] == '\r' || chars[length - 1] == '\n' || chars[length - 1] == ' '))
    --length;
  // The string is a copy of its own, so it outlives the disposal of formatted and the resize of
  // text that follow.
  const std::string game = std::string(chars, size_t(length)) + "\r\r";
  if (formatted) DisposeHandle(formatted);
  Append(text, game.data(), Size(game.size()));
}

// Value-initialised so that no field is left undefined; resultPly then gets -1 instead of zero.
// Pasted games and single-game files both start from this header.
GameInfo HeaderFromData() {
  GameInfo header{};
  header.resultPly = -1;
  return header;
}

struct ImportItem {
  FSSpec spec;
  std::string path;
  OSType type;
};

// The items of the list as file specifications (a folder for an item
// without a name), by their paths' bytes.
std::vector<ImportItem> SortedItems(const AEDescList* files) {
  int32_t count = 0;
  FailOSErr(AECountItems(files, &count));
  std::vector<ImportItem> items;
  // Apple event lists count from 1, so the last item is number count.
  for (int32_t i = 1; i <= count; ++i) {
    ImportItem item{};
    AEKeyword keyword;
    DescType type;
    Size size;
    FailOSErr(AEGetNthPtr(files, i, typeFSS, &keyword, &type, &item.spec, sizeof item.spec, &size));
    if (item.spec.name[0] == 0) {
      FSSpec folder;
      if (GetFolderSpec(&item.spec, &folder) == noErr) item.spec = folder;
    }
    char path[1024];
    // An item whose path can't be had keeps an empty path and sorts to the front; it doesn't stop
    // the import.
    if (GetPosixPath(&item.spec, path, sizeof path) != noErr) path[0] = 0;
    item.path = path;
    items.push_back(item);
  }
  // Comparing by bytes puts "B" before "a". The order of the import thus follows the paths, not
  // the order in which the items were chosen.
  std::sort(items.begin(), items.end(), [](const ImportItem& a, const ImportItem& b) { return a.path < b.path; });
  return items;
}

}  // namespace

// Builds the three flavours side by side in one pass over the selected rows and replaces the
// clipboard after the loop, so an error while reading leaves the former contents alone. A
// cancelled copy still puts up the games gathered so far.
void CDatabase::DoCopy() {
  // The Option key is read once, so letting go of it during a long copy doesn't change the form of
  // later games. It matters for types 4 and 5 only; other types are formatted in either case.
  const bool storedText = gDatabaseHooks.optionKeyDown && gDatabaseHooks.optionKeyDown();
  const int32_t count = SelectedRows();
  // The count is raised before it is compared with this limit: with a limit of 2, the first two
  // games get text and the third doesn't. The other two flavours have no limit.
  const int32_t limit = PrefsShort(kPrefCopyLimit);
  // The offsets start with room for all selected rows and are cut to the games really copied: 5
  // rows with one unreadable game shrink from 20 bytes to 16.
  Handle games = NewHandle(0), offsets = NewHandle(Size(count) * 4), text = NewHandle(0);
  int32_t copied = 0;
  TRY {
    FailNIL(games);
    FailNIL(offsets);
    FailNIL(text);
    gameIndex->BeginOperation(kOpCopy, count);
    int32_t k = 0;
    for (int32_t row = dbWindow ? dbWindow->FirstSelectedRow(0) : -1; row >= 0 && !gameIndex->cancelRequested;
         row = dbWindow->FirstSelectedRow(row + 1)) {
      // k counts rows visited and copied counts games stored, so the progress moves on past games
      // that can't be read.
      gameIndex->ShowProgress(kOpCopy, k++, count);
      Handle data = ReadGame(MatchingGame(row));
      if (!data) continue;
      // A view's type is its member's, known once the game is read.
      const auto offset = uint32_t(GetHandleSize(games));
      // The data handle belongs to this turn of the loop. The inner handler frees it and passes
      // the error on to the outer one, which frees the three flavour handles.
      TRY {
        Append(games, *data, GetHandleSize(data));
        PutClipboardGameWord(offsets, copied++, gameDataType, offset);
        if (copied <= limit)
          AppendGameText(text, this, data,
                         storedText && (gameDataType == kTextType || gameDataType == kPGNType));
      }
      CATCH(code) {
        DisposeHandle(data);
        RERAISE;
      }
      ENDTRY
      DisposeHandle(data);
    }
    SetHandleSize(offsets, Size(copied) * 4);
    gClipboard->EmptyScrap();
    gClipboard->PutData(kGameFlavor, games);
    gClipboard->PutData(kOffsetsFlavor, offsets);
    gClipboard->PutData(kTextFlavor, text);
  }
  CATCH(code) {
    if (games) DisposeHandle(games);
    if (offsets) DisposeHandle(offsets);
    if (text) DisposeHandle(text);
    // A failed allocation arrives here before BeginOperation was called, so there may be no
    // operation to end.
    if (gameIndex->opRunning) gameIndex->EndOperation(kOpCopy, 0);
    RERAISE;
  }
  ENDTRY
  DisposeHandle(games);
  DisposeHandle(offsets);
  DisposeHandle(text);
  gameIndex->EndOperation(kOpCopy, copied);
  UpdateDatabaseList();
}

// Takes the GAME and OFSD flavours when both are there, splitting them into separate games;
// otherwise the whole TEXT flavour becomes one game of type 4.
void CDatabase::DoPaste() {
  const int32_t first = gameIndex->nGames;
  Handle offsets = nullptr, games = nullptr;
  if (gClipboard->GetData(kOffsetsFlavor, &offsets) && gClipboard->GetData(kGameFlavor, &games)) {
    // Both counters live outside the TRY because they are needed after it: n tells whether an
    // operation was begun, and k is how many games went in, also after a cancel.
    int32_t k = 0, n = 0;
    TRY {
      const std::vector<ClipboardGame> list = ClipboardGames(offsets, GetHandleSize(games));
      n = int32_t(list.size());
      if (n > 0) {
        gameIndex->SetIndexSize(first + n);
        gameIndex->BeginOperation(kOpPaste, n);
      }
      for (; k < n && !gameIndex->cancelRequested; ++k) {
        gameIndex->ShowProgress(kOpPaste, k, n);
        const ClipboardGame& game = list[size_t(k)];
        Handle data = NewHandle(Size(game.end - game.start));
        FailNIL(data);
        // games is dereferenced after NewHandle, since an allocation can move relocatable blocks.
        // A game with start 100 and end 350 copies 250 bytes.
        std::memcpy(*data, *games + game.start, game.end - game.start);
        GameInfo header = HeaderFromData();
        AddGameFromData(data, header, game.type);
      }
    }
    CATCH(code) {
      DisposeHandle(offsets);
      DisposeHandle(games);
      if (gameIndex->opRunning) gameIndex->EndOperation(kOpPaste, 0);
      RERAISE;
    }
    ENDTRY
    DisposeHandle(offsets);
    DisposeHandle(games);
    // With no games in the list no operation was begun, so there is none to end and no view to
    // update.
    if (n == 0) return;
    gameIndex->EndOperation(kOpPaste, k);
  } else {
    // The first request may have succeeded and the second failed, so either handle can be set
    // here.
    if (offsets) DisposeHandle(offsets);
    if (games) DisposeHandle(games);
    Handle text = nullptr;
    if (!gClipboard->GetData(kTextFlavor, &text)) return;
    TRY {
      gameIndex->BeginOperation(kOpPaste, 1);
      GameInfo header = HeaderFromData();
      AddGameFromData(text, header, kTextType);
    }
    CATCH(code) {
      if (gameIndex->opRunning) gameIndex->EndOperation(kOpPaste, 0);
      RERAISE;
    }
    ENDTRY
    gameIndex->EndOperation(kOpPaste, 1);
  }
  UpdateView(first, false, kOpPaste);
  UpdateDatabaseList();
}

// A database of the import, opened without a window and without being
// made; null when it does not open or is this database.
CDatabase* CDatabase::OpenImportSource(const FSSpec& spec, bool* wasOpen) {
  if (!FileExists(&spec) || !gDatabaseSaveHooks.openDatabase) return nullptr;
  // A caller must close the result when wasOpen comes back false, and leave it open otherwise.
  CDatabase* source = gDatabaseSaveHooks.openDatabase(spec, wasOpen);
  if (source != this) return source;
  return nullptr;
}

// Works in two passes: the first classifies the items and adds up the progress total, the second
// imports those kept. The list is taken over from the caller and disposed of here on success and
// on failure.
void CDatabase::Import(AEDescList* fileList) {
  std::vector<ImportItem> items;
  TRY { items = SortedItems(fileList); }
  CATCH(code) {
    AEDisposeDesc(fileList);
    RERAISE;
  }
  ENDTRY
  AEDisposeDesc(fileList);
  const int32_t first = gameIndex->nGames;
  gameIndex->dupSkipped = 0;
  progressBase = progressTotal = 0;
  std::vector<ImportItem> kept;
  for (ImportItem& item : items) {
    int16_t flags = 0;
    FSSpec mainSpec;
    item.type = gDatabaseHooks.classifyDoc ? gDatabaseHooks.classifyDoc(item.spec, flags, mainSpec) : 0;
    if (item.type == kGameFileType) {
      // A single-game file counts as one step. Together with a database of 500 games, 20 of them
      // deleted, the total is 1 + 480 = 481.
      progressTotal += 1;
      kept.push_back(item);
    } else if (DatabaseFormatNo(item.type) != 0) {
      bool wasOpen = false;
      CDatabase* source = OpenImportSource(item.spec, &wasOpen);
      if (!source) continue;
      if (source->gameIndex->LoadSummary() || source->gameIndex->loaded)
        progressTotal += source->gameIndex->nGames - source->gameIndex->delGames;
      // Closed again after counting; ImportOne opens it anew, so the sources needn't all be open
      // at once.
      if (!wasOpen) source->Close(false);
      kept.push_back(item);
    }
  }
  TRY {
    gameIndex->BeginOperation(kOpImport, progressTotal);
    for (const ImportItem& item : kept) {
      if (gameIndex->cancelRequested) break;
      ImportOne(item.spec, item.type);
    }
  }
  CATCH(code) {
    // The growth of the index gives the count: from 1000 to 1120 games is 120 imported.
    gameIndex->EndOperation(kOpImport, gameIndex->nGames - first);
    RERAISE;
  }
  ENDTRY
  gameIndex->EndOperation(kOpImport, gameIndex->nGames - first);
  UpdateView(first, false, kOpImport);
  UpdateDatabaseList();
}

void CDatabase::ImportOne(const FSSpec& spec, OSType typeCode) {
  if (gameIndex->cancelRequested || typeCode == kFolderType) return;
  if (typeCode == kGameFileType) {
    auto* file = new CDataFile;
    Handle data = nullptr;
    TRY {
      file->IDataFile(&spec);
      file->Open(fsRdPerm);
      data = file->ReadAll();
      file->Dispose();
      file = nullptr;
      GameInfo header = HeaderFromData();
      AddGameFromData(data, header, kTextType);
    }
    CATCH(code) {
      // file is set to null once disposed of, so an error from AddGameFromData doesn't dispose of
      // it twice.
      if (file) file->Dispose();
      RERAISE;
    }
    ENDTRY
    return;
  }
  bool wasOpen = false;
  CDatabase* source = OpenImportSource(spec, &wasOpen);
  if (!source) return;
  CGameIndex* from = source->gameIndex;
  pstrcpy(otherDBName, spec.name);
  // The source is searched with this database's own search texts and position filter, so an import
  // takes in just the matching games. Without a window the texts are empty and no filter is
  // passed.
  TRY {
    from->LoadIndex();
    char texts[5][256];
    if (dbWindow)
      dbWindow->GetSearchTexts(texts);
    else
      for (auto& t : texts) t[0] = 0;
    const char* const pointers[5] = {texts[0], texts[1], texts[2], texts[3], texts[4]};
    source->DoSearch(pointers, dbWindow ? dbWindow->GetPosFilter() : nullptr, 1, nullptr);
    const int32_t m = source->nMatches, games = from->nGames;
    if (progressTotal == 0) progressTotal = games;
    from->BeginOperation(kOpReadOut, games);
    for (int32_t i = 0; i < m && !gameIndex->cancelRequested; ++i) {
      // The matches are spread over the source's full game count: with 1000 games, 50 matches and
      // a base of 200, match 25 shows 700. The double keeps games * i from overflowing, and with
      // no matches the division isn't reached.
      gameIndex->ShowProgress(kOpImport, progressBase + int32_t(double(games) * i / m), progressTotal);
      const int32_t n = source->MatchingGame(i);
      if (!source->IsDeleted(n)) AddGame(source, n);
    }
    progressBase += games;
    from->EndOperation(kOpReadOut, m);
  }
  CATCH(code) {
    // The operation is ended before the source is closed, because from belongs to the source.
    if (from->opRunning) from->EndOperation(kOpReadOut, 0);
    if (!wasOpen) source->Close(false);
    DoSave();
    RERAISE;
  }
  ENDTRY
  if (!wasOpen) source->Close(false);
  DoSave();
}
