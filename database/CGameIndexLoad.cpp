// Loading and checking the index against its data file, and the sequential
// rebuild from the data file.
#include <algorithm>
#include <cstring>
#include <exception>

#include "database/CGameIndex.h"
#include "database/COpeningFile.h"
#include "database/CSQLFile.h"
#include "database/ParseWorkers.h"
#include "database/DatabaseHooks.h"
#include "foundation/CIndexFile.h"
#include "foundation/CResFile.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/Corrupt.h"
#include "toolbox/memory/Endian.h"

namespace {
constexpr int32_t kMaxEstimate = 4000000;
constexpr int16_t kRebuildButton = 100;
constexpr int16_t kCancelButton = 101;
constexpr int32_t kRebuildMessage = 60007;
constexpr int kOwnFormat = 1;
constexpr int kChessBaseFormat = 2;
constexpr int32_t kShowListAt = 100;

// Games parsed together by the rebuild, in file order.
constexpr size_t kParseBatch = 256;

struct BatchGame {
  Handle data;
  int32_t offset;
  int32_t length;
  bool afterGap;  // found byte by byte after bytes that did not read as a record
  GameInfo header{};
  int16_t failure = 0;
  std::exception_ptr error;
};

struct GameBatch {
  std::vector<BatchGame> games;

  ~GameBatch() { Clear(); }
  void Clear() {
    for (BatchGame& game : games) DisposeHandle(game.data);
    games.clear();
  }
  // The header of game k; a failure is kept for the thread that indexes.
  void Parse(GameSource* source, int32_t k, int16_t mode) {
    BatchGame& game = games[size_t(k)];
    try {
      TRY {
        source->ParseHeader(game.data, game.header, mode);
        if (mode == 0 && (game.header.eco == 0 || game.header.resultPly == 0))
          source->ParseHeader(game.data, game.header, 1);
      }
      CATCH(code) { game.failure = code; }
      ENDTRY
    } catch (...) {
      game.error = std::current_exception();
    }
  }
  static void RaiseFailure(const BatchGame& game) {
    if (game.error) std::rethrow_exception(game.error);
    if (game.failure) Failure(game.failure);
  }
};
}  // namespace

int16_t DoRebuildAlert(int16_t state) {
  if (!gDatabasePrefs.askBeforeRebuild || !gDatabaseHooks.rebuildDialog) return kRebuildButton;
  bool posIndex = gDatabasePrefs.buildPosIndex;
  bool openingFile = gDatabasePrefs.buildOpeningFile;
  int32_t message = state == kIndexReady ? 0 : kRebuildMessage;
  int16_t answer = gDatabaseHooks.rebuildDialog(message, posIndex, openingFile);
  if (answer != kCancelButton) {
    gDatabasePrefs.buildPosIndex = posIndex;
    gDatabasePrefs.buildOpeningFile = openingFile;
    if (gDatabaseHooks.savePrefs) gDatabaseHooks.savePrefs();
  }
  return answer;
}

void CGameIndex::LoadIndex() {
  if (loaded) return;
  if (dataSize == 0 && !indexResFile->HasResFork()) {
    if (readOnly) RemakeIndexObjects();
    NewIndex();
    indexState = kIndexReady;
    source->IndexLoaded();
    source->UpdateDatabaseList();
    return;
  }
  int16_t current = CurResFile();
  indexState = kIndexLoading;
  TRY {
    if (gDatabaseHooks.optionKeyDown && gDatabaseHooks.optionKeyDown()) Failure(resNotFound);
    LoadParts();
    indexState = kIndexLoaded;
  }
  CATCH(code) {
    if (code == memFullErr) RERAISE;
  }
  ENDTRY
  ValidateIndex();
  UseResFile(current);
  if (indexState == kIndexReady) {
    source->IndexLoaded();
    if (source->HasWindow()) source->UpdateDatabaseInfo();
    return;
  }
  // A view's index is all it has: there is nothing to rebuild it from.
  if (isView) Failure(VYX_CORRUPT(OSErr(mapReadErr)));
  if (indexResFile->IsOpen()) indexResFile->Close();
  RemakeIndexObjects();
  DoRebuildIndex();
}

// A read-only database cannot write an index: it builds one in memory.
void CGameIndex::RemakeIndexObjects() {
  ForgetIndex();
  inMemory = readOnly;
  MakeIndex();
}

void CGameIndex::LoadParts() {
  if (!indexResFile->HasResFork()) Failure(resNotFound);
  if (!indexResFile->IsOpen()) indexResFile->Open(fsCurPerm);
  hasMainIndex = hasNames = !isView;
  hasSQL = sqlFile->Exists();
  summaryFile->Load();
  if (summaryFile->GetSize() != 1) Failure(VYX_CORRUPT(OSErr(mapReadErr)));
  SetSummary(1);
  deletedSet->Load();
  if (hasMainIndex) {
    mainIndex->SetSizeUnit(hasPosIndex ? kEntryPosSize : kEntrySize);
    mainIndex->Load();
  }
  if (hasNames) namesPool->Load();
  hasOpeningFile = !isView && openingFile->Exists();
  if (hasOpeningFile) openingFile->Load();
  if (hasSQL) sqlFile->Open();
  if (memberRefs) memberRefs->Load();
  if (indexCaching) indexResFile->Close();
}

// Data offsets of the marked games, to mark them again after a rebuild.
std::vector<int32_t> CGameIndex::MarkedOffsets() {
  std::vector<int32_t> marked;
  if (!loaded || !hasMainIndex) return marked;
  for (int32_t n = 0; n < std::min(nGames, mainIndex->GetSize()); ++n) {
    const uint8_t* entry = GetEntry(n);
    if (GetBE16(entry + 32) & kEntryMarked) marked.push_back(int32_t(GetBE32(entry)));
  }
  std::sort(marked.begin(), marked.end());
  return marked;
}

void CGameIndex::DoRebuildIndex() {
  if (indexState == kIndexReady && DoRebuildAlert(kIndexReady) != kRebuildButton) return;
  opRunning = true;
  TRY {
    opKind = kOpRebuild;
    std::vector<int32_t> marked = MarkedOffsets();
    if (loaded) SaveIndex();
    RemakeIndexObjects();
    bool wasVisible = source->ShowRebuildWindow();
    bool asks = indexState != kIndexCorrupt && indexState != kIndexRebuildRequested && indexState != kIndexReady;
    if (asks && dataSize > 0 && DoRebuildAlert(indexState) != kRebuildButton) Failure(kFailCancelled);
    source->ClearGameList();
    RebuildLoop(marked);
    source->EndRebuildDisplay(wasVisible);
    opRunning = false;
  }
  CATCH(code) {
    opRunning = false;
    opKind = 0;
    RERAISE;
  }
  ENDTRY
}

void CGameIndex::RebuildIndex() { RebuildLoop({}); }

void CGameIndex::RebuildLoop(const std::vector<int32_t>& marked) {
  indexState = kIndexRebuilding;
  rebuildStopped = false;
  NewIndex();
  nGames = std::min(dataSize / (avgGameSize * 4 / 5), kMaxEstimate);
  SetIndexSize(nGames);
  const int threads = rebuildThreads > 0 ? rebuildThreads : ParseWorkers::DefaultThreads();
  const bool parallel = threads > 1 && source->ParsesConcurrently();
  if (parallel) ParseWorkers::PrepareParsers();
  const size_t batchSize = parallel ? kParseBatch : 1;
  const int16_t mode = hasPosIndex || source->HeaderLacksPlies() ? 1 : 0;
  // The games are read in order, parsed together and indexed in order; in
  // parallel, the next batch is read while this one is parsed. The pool
  // goes before the batches its helpers may still be parsing.
  GameBatch parsing, reading;
  ParseWorkers workers(parallel ? threads : 1);
  int32_t i = 0;
  bool gap = false;  // the next record is sought byte by byte
  auto readBatch = [&](int32_t first, GameBatch& batch) {
    while (batch.games.size() < batchSize && lastOffset + lastLength < dataSize && !cancelRequested) {
      const int32_t n = first + int32_t(batch.games.size());
      nGames = n + 1;
      ShowProgress(kOpRebuild, n, n + (dataSize - lastOffset) / avgGameSize);
      Handle data = source->ReadGame(n);
      if (!data) {
        lastLength = 1;  // on one byte; game n - 1 keeps its place
        gap = true;
        continue;
      }
      batch.games.push_back({data, lastOffset, lastLength, gap, {}, 0, nullptr});
      gap = false;
    }
  };
  TRY {
    BeginOperation(kOpRebuild, nGames);
    lastOffset = lastLength = 0;
    readBatch(i, parsing);
    while (!parsing.games.empty()) {
      workers.Start(int32_t(parsing.games.size()), [&](int32_t k) { parsing.Parse(source, k, mode); });
      if (parallel) readBatch(i + int32_t(parsing.games.size()), reading);
      workers.Finish();
      const int32_t readOffset = lastOffset, readLength = lastLength;
      bool garbage = false;
      for (BatchGame& game : parsing.games) {
        GameBatch::RaiseFailure(game);
        lastOffset = game.offset;
        lastLength = game.length;
        // Where the last record ended the next one begins, and a damaged one
        // is listed; sought byte by byte, one that is damaged before its
        // first move or runs past the end of the data is taken for bytes
        // that only look like a record.
        const bool movesUnread = (game.header.flags & kInfoParseError) && game.header.resultPly == 0;
        garbage = game.afterGap && (movesUnread || game.offset + game.length > dataSize) &&
                  (formatNo == kOwnFormat || formatNo == kChessBaseFormat);
        if (garbage) break;
        PutIndexInfo(i, game.header);
        if (std::binary_search(marked.begin(), marked.end(), lastOffset)) MarkGame(i);
        source->SetOffset(i, lastOffset, lastLength);
        i += 1;
        if (i == kShowListAt) ShowIndexedGames(i);
      }
      if (garbage) {
        // Read on one byte further; the games read after it go.
        lastLength = 1;
        gap = true;
        reading.Clear();
      } else {
        lastOffset = readOffset;
        lastLength = readLength;
      }
      parsing.Clear();
      std::swap(parsing.games, reading.games);
      if (parsing.games.empty()) readBatch(i, parsing);
    }
    nGames = i;
    rebuildStopped = lastOffset + lastLength < dataSize;
    // Done: the index is saved as ready, in the layout and the place its
    // size asks for.
    indexState = kIndexReady;
    EndOperation(kOpRebuild, nGames);
  }
  CATCH(code) {
    nGames = i;
    rebuildStopped = true;
    EndOperation(kOpRebuild, nGames);
    RERAISE;
  }
  ENDTRY
  source->UpdateDatabaseInfo();
}

// The list shows the games indexed so far; the rebuild's cursor is kept.
void CGameIndex::ShowIndexedGames(int32_t count) {
  int32_t offset = lastOffset, length = lastLength;
  source->ShowRebuiltGames(count);
  lastOffset = offset;
  lastLength = length;
}
