// Adding games from stored data or from another database, and replacing an
// edited game by a new version appended to the data file.
#include <cerrno>
#include <cstring>

#include "chess/CChessObj.h"
#include "chess/LineEndings.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/formats/VyxCodec.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/files/PosixIO.h"

namespace {
bool IsTextType(int16_t gameDataType) { return gameDataType == 4 || gameDataType == 5; }

// The failure code of a write that did not happen: the C library's error,
// or a refused write when it names none.
int16_t WriteErrorCode() { return errno ? OSErrFromErrno(errno) : int16_t(wrPermErr); }

}  // namespace

// A game passed over: counted for the end of the operation and named in
// the log after what its reader or writer logged.
void CDatabase::SkipGame() {
  gameIndex->gamesSkipped += 1;
  printd("Game %ld: not copied\n", long(gCurGameNo));
}

// Data kept as it came carries only the header of its index entry: the
// opening statistics and the position index of this database want the
// positions of its moves, which a parse collects.
void CDatabase::AddPositions(Handle data, GameInfo& header) {
  const bool wantsHashes = gameIndex->hasOpeningFile && header.numHashes == 0;
  const bool wantsPosIndex = gameIndex->hasPosIndex && !header.posIndexValid;
  if (!wantsHashes && !wantsPosIndex) return;
  GameInfo parsed;
  ParseHeader(data, parsed, 1);
  header.posIndexValid = parsed.posIndexValid;
  header.posIndex = parsed.posIndex;
  header.opening = parsed.opening;
  header.numHashes = parsed.numHashes;
  std::memcpy(header.hashes, parsed.hashes, sizeof header.hashes);
}

Boolean CDatabase::AddGameFromData(Handle data, GameInfo& header, int16_t sourceType) {
  if (isView || !data) {
    __ForgetHandle(&data);
    return false;
  }
  int32_t n = -1;
  bool duplicate = false;
  TRY {
    Convert(&data, sourceType, header);
    if (data) AddPositions(data, header);
    duplicate = data && IsDuplicateGame(header, data);
    errno = 0;
    if (data && !duplicate) n = gameIndex->PutGameData(data, header, false);
  }
  CATCH(code) {
    __ForgetHandle(&data);
    RERAISE;
  }
  ENDTRY
  if (!data) {  // this format cannot hold the game
    SkipGame();
    return false;
  }
  if (duplicate) {
    gameIndex->dupSkipped += 1;
    __ForgetHandle(&data);
    return false;
  }
  if (n < 0) {
    const int16_t code = WriteErrorCode();
    __ForgetHandle(&data);
    Failure(code);
  }
  __ForgetHandle(&data);
  return true;
}

Boolean CDatabase::AddGame(CDatabase* source, int32_t n) {
  errno = 0;
  Handle data = source->ReadGame(n);
  gCurGameNo = n;  // the game the messages of this add name
  if (!data) {
    if (errno == kFailBadChessBaseRecord) SkipGame();  // a damaged record
    else if (errno) Failure(ReadFailureCode(errno));
    return false;
  }
  GameInfo header;
  source->GetIndexInfo(n, header, true);
  return AddGameFromData(data, header, source->gameDataType);
}

void CDatabase::Convert(Handle* data, int16_t sourceType, GameInfo& header) {
  if (sourceType == gameDataType && !gDatabasePrefs.reencodeAddedGames) {
    if (header.resultPly == -1) ParseHeader(*data, header, 1);
    // Game text travels as system text; the format writes it in its file's
    // own encoding and line ends.
    else if (IsTextType(gameDataType)) ConvertLineEndings(*data, kLineEndsDetect, kLineEndsCR);
    return;
  }
  auto* game = new CChessObj;
  TRY { ParseGameOfType(*data, sourceType, game, 2); }
  CATCH(code) {
    game->Dispose();
    RERAISE;
  }
  ENDTRY
  header = game->info;
  __ForgetHandle(data);
  *data = FormatGame(game);
  game->Dispose();
}

int32_t CDatabase::ReplaceGame(int32_t n, CChessObj* game, Boolean update) {
  if (update) gameIndex->BeginDBUpdate();
  errno = 0;
  int32_t m = -1;
  TRY { m = PutGameObj(game, false); }
  CATCH(code) {
    if (update) gameIndex->EndDBUpdate();
    RERAISE;
  }
  ENDTRY
  // A write that failed is raised; an index or format that takes no games
  // leaves everything as it was.
  if (m < 0) {
    if (update) gameIndex->EndDBUpdate();
    if (errno) Failure(WriteErrorCode());
    return -1;
  }
  if (n >= 0) {
    const bool wasMarked = gameIndex->IsMarked(n);
    gameIndex->DeleteGame(n);
    GameInfo header;
    gameIndex->GetIndexInfo(n, header, true);
    header.flags = int16_t((header.flags | kEntryReplaced) & ~kEntryMarked);
    header.hash76 = uint32_t(m);
    gameIndex->PutIndexInfo(n, header);
    if (wasMarked) gameIndex->MarkGame(m);
  }
  if (update) {
    gameIndex->EndDBUpdate();
    gameIndex->SaveIndex();
    UpdateView(m, false, 0);
  }
  return m;
}
