#include "tools/dbtool/PgnExport.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "chess/CChessObj.h"
#include "chess/LineEndings.h"
#include "database/CDatabase.h"
#include "database/ParseWorkers.h"
#include "database/formats/CTextBase.h"
#include "database/formats/FileText.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// Games read, parsed and formatted together, written in file order.
constexpr int32_t kExportBatch = 256;

// The game as PGN text for the file.
std::string PgnText(CChessObj* game) {
  Handle text = FormatPGNGame(game);
  const std::string bytes = TextForFile(std::string_view(*text, size_t(GetHandleSize(text))), kLineEndsLF, true);
  DisposeHandle(text);
  return bytes;
}

struct ExportGame {
  Handle data = nullptr;  // read ahead in file order; null: the job reads it
  std::string text;
  int16_t failure = 0;
  std::exception_ptr error;
};

// A run of games: on a database whose games parse on several threads at
// once, their data is read in order on the calling thread and each game is
// parsed and formatted on any thread; otherwise each job reads its game.
class ExportBatch {
 public:
  ExportBatch(CDatabase* db, bool readAhead) : db_(db), readAhead_(readAhead) {}
  ~ExportBatch() { Clear(); }
  ExportBatch(const ExportBatch&) = delete;
  ExportBatch& operator=(const ExportBatch&) = delete;

  void Read(int32_t first, int32_t count) {
    first_ = first;
    games_.resize(size_t(count));
    if (!readAhead_) return;
    for (ExportGame& game : games_) {
      TRY { game.data = db_->ReadGameData(first + int32_t(&game - games_.data())); }
      CATCH(code) { game.failure = code; }
      ENDTRY
    }
  }

  int32_t Size() const { return int32_t(games_.size()); }

  // Game k as text; a failure is kept for the thread that writes.
  void Format(int32_t k) {
    ExportGame& game = games_[size_t(k)];
    if (game.failure) return;
    CChessObj* obj = nullptr;
    try {
      TRY {
        obj = new CChessObj;
        if (game.data) db_->ParseGame(game.data, obj, 2);
        else db_->GetGameObj(first_ + k, obj);
        game.text = PgnText(obj);
      }
      CATCH(code) { game.failure = code; }
      ENDTRY
    } catch (...) {
      game.error = std::current_exception();
    }
    if (obj) obj->Dispose();
  }

  // The games' texts written at *at on, a blank line between games; a
  // damaged record is logged and counted in `skipped`, any other failure
  // raised.
  void Write(int fd, off_t* at, int32_t* skipped) {
    for (ExportGame& game : games_) {
      if (game.error) std::rethrow_exception(game.error);
      if (game.failure == kFailBadChessBaseRecord) {
        printd("Game %ld: not exported\n", long(first_ + (&game - games_.data())));
        ++*skipped;
        continue;
      }
      if (game.failure) Failure(game.failure);
      if (*at > 0) game.text.insert(game.text.begin(), '\n');
      FailOSErr(TBWriteAt(fd, game.text.data(), game.text.size(), *at));
      *at += off_t(game.text.size());
    }
    Clear();
  }

  void Clear() {
    for (ExportGame& game : games_) DisposeHandle(game.data);
    games_.clear();
  }

 private:
  CDatabase* db_;
  bool readAhead_;
  int32_t first_ = 0;
  std::vector<ExportGame> games_;
};

// The games into the open file; the number passed over. While one batch is
// formatted, the one before is written and the next one read.
int32_t WriteGames(CDatabase* db, int fd) {
  const int threads = ParseWorkers::DefaultThreads();
  const bool parallel = threads > 1 && db->gameIndex->source->ParsesConcurrently();
  const int32_t nGames = db->gameIndex->nGames;
  int32_t first = 0, skipped = 0;
  off_t at = 0;
  ExportBatch batches[3] = {{db, parallel}, {db, parallel}, {db, parallel}};
  ExportBatch *formatting = &batches[0], *written = &batches[1], *reading = &batches[2];
  auto read = [&](ExportBatch* batch) {
    const int32_t count = std::min(kExportBatch, nGames - first);
    batch->Read(first, count);
    first += count;
  };
  // The pool goes before the batches its helpers may still be formatting.
  ParseWorkers workers(parallel ? threads : 1);
  if (parallel) ParseWorkers::PrepareParsers();
  read(formatting);
  while (formatting->Size() > 0) {
    workers.Start(formatting->Size(), [formatting](int32_t k) { formatting->Format(k); });
    written->Write(fd, &at, &skipped);
    read(reading);
    workers.Finish();
    std::swap(written, formatting);
    std::swap(formatting, reading);
  }
  written->Write(fd, &at, &skipped);
  return skipped;
}

}  // namespace

int32_t ExportPgn(CDatabase* db, const std::string& path) {
  int fd;
  std::string temp;
  FailOSErr(TBCreateTempBeside(path, &fd, &temp));
  int32_t skipped = 0;
  // The games are written, not indexed: parsed without the index's records.
  IndexingOff indexingOff;
  TRY { skipped = WriteGames(db, fd); }
  CATCH(code) {
    TBAbandonTemp(fd, temp);
    RERAISE;
  }
  ENDTRY
  FailOSErr(TBCommitTemp(fd, temp, path));
  return skipped;
}
