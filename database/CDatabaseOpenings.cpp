// The database's opening statistics: the tree of its opening positions and
// the games whose continuation is added after an operation.
#include <algorithm>
#include <vector>

#include "chess/CChessObj.h"
#include "database/CDatabase.h"
#include "database/COpeningFile.h"
#include "database/IndexRecords.h"
#include "foundation/CIndexFile.h"

namespace {
constexpr int16_t kOpOpeningTable = 15;
constexpr int kMaxPasses = 20;
}  // namespace

void CDatabase::GetMoveStats(CChessObj* game, MoveStatsSet* set) {
  ASSERT_OR_FAIL(gameIndex && gameIndex->hasOpeningFile);
  gameIndex->openingFile->GetMoveStats(game, this, set);
}

void CDatabase::UpdateOpeningTable(COpeningFile* file) {
  CGameIndex* index = gameIndex;
  if (!file->fullyCached || (file == index->openingFile && !index->hasOpeningFile) || file->redo.empty()) return;
  const int32_t games = index->nGames;
  int32_t total = 2 * int32_t(file->redo.size()), done = 0;
  const int16_t kind = index->opKind;
  index->opKind = kOpOpeningTable;
  index->ShowProgress(kOpOpeningTable, games * 4 / 5, games);
  // The statistics take a game's first positions and its result: the game
  // is read no further than them, its result is its entry's.
  auto* game = new CChessObj;
  game->parsePlyLimit = kGameInfoHashes;
  TRY {
    for (int pass = 0; pass < kMaxPasses && !file->redo.empty() && !index->cancelRequested; ++pass) {
      file->SortRedoList();
      std::vector<RedoRecord> records;
      records.swap(file->redo);
      total = std::min(total, done + 2 * int32_t(records.size()));
      for (const RedoRecord& record : records) {
        index->ShowProgress(kOpOpeningTable, int32_t(games * (0.2 * done / total + 0.8)), games);
        ++done;
        if (index->IsDeleted(record.game)) continue;
        // A game that no longer reads is not continued.
        bool read = false;
        TRY {
          GetGameObj(record.game, game);
          read = true;
        }
        CATCH(code) {
          if (code == memFullErr) RERAISE;
        }
        ENDTRY
        if (!read) continue;
        IndexEntry entry;
        ReadEntry(GetEntry(record.game), entry);
        game->info.result = EntryResult(entry.pliesResult);
        file->AddGame(record.game, record.startPly, game->info);
      }
    }
  }
  CATCH(code) {
    game->Dispose();
    index->opKind = kind;
    RERAISE;
  }
  ENDTRY
  game->Dispose();
  index->opKind = kind;
}
