#include "tools/dbtool/PgnExport.h"

#include "chess/CChessObj.h"
#include "chess/LineEndings.h"
#include "database/CDatabase.h"
#include "database/formats/CTextBase.h"
#include "database/formats/FileText.h"
#include "foundation/Failure.h"
#include "foundation/Logging.h"
#include "toolbox/files/PosixIO.h"
#include "toolbox/memory/MacMemory.h"

namespace {

// Game n into `game`; false for a damaged record, which is logged.
bool ReadGameObj(CDatabase* db, int32_t n, CChessObj* game) {
  bool read = true;
  TRY { db->GetGameObj(n, game); }
  CATCH(code) {
    if (code != kFailBadChessBaseRecord) RERAISE;
    printd("Game %ld: not exported\n", long(n));
    read = false;
  }
  ENDTRY
  return read;
}

// The game as PGN text for the file.
std::string PgnText(CChessObj* game) {
  Handle text = FormatPGNGame(game);
  const std::string bytes = TextForFile(std::string_view(*text, size_t(GetHandleSize(text))), kLineEndsLF, true);
  DisposeHandle(text);
  return bytes;
}

// The games into the open file; the number passed over.
int32_t WriteGames(CDatabase* db, int fd) {
  int32_t skipped = 0;
  off_t at = 0;
  auto* game = new CChessObj;
  TRY {
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      game->Reset();
      if (!ReadGameObj(db, n, game)) {
        ++skipped;
        continue;
      }
      std::string bytes = PgnText(game);
      if (at > 0) bytes.insert(bytes.begin(), '\n');  // a blank line between games
      FailOSErr(TBWriteAt(fd, bytes.data(), bytes.size(), at));
      at += off_t(bytes.size());
    }
  }
  CATCH(code) {
    game->Dispose();
    RERAISE;
  }
  ENDTRY
  game->Dispose();
  return skipped;
}

}  // namespace

int32_t ExportPgn(CDatabase* db, const std::string& path) {
  int fd;
  std::string temp;
  FailOSErr(TBCreateTempBeside(path, &fd, &temp));
  int32_t skipped = 0;
  TRY { skipped = WriteGames(db, fd); }
  CATCH(code) {
    TBAbandonTemp(fd, temp);
    RERAISE;
  }
  ENDTRY
  FailOSErr(TBCommitTemp(fd, temp, path));
  return skipped;
}
