// The export of a text database, parsed and formatted on several threads,
// holds what formatting each game in turn gives, in file order.
#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "chess/CChessObj.h"
#include "chess/LineEndings.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/formats/CTextBase.h"
#include "database/formats/FileText.h"
#include "database/formats/TextDatabases.h"
#include "framework/CDirectorOwner.h"
#include "toolbox/memory/MacMemory.h"
#include "tools/dbtool/PgnExport.h"

namespace {

// Each game formatted in turn on this thread, as the file's PGN.
std::string GamesOneByOne(CDatabase* db) {
  std::string all;
  for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
    auto* game = new CChessObj;
    db->GetGameObj(n, game);
    Handle text = FormatPGNGame(game);
    if (n > 0) all += '\n';
    all += TextForFile(std::string_view(*text, size_t(GetHandleSize(text))), kLineEndsLF, true);
    DisposeHandle(text);
    game->Dispose();
  }
  return all;
}

TEST(PgnExport, SeveralThreadsWriteWhatOneGameAtATimeGives) {
  RegisterTextDatabases();
  TempFolder dir;
  // 1023 games: several batches, Chess960 games and parse errors among them.
  WriteFileBytes(dir.Path("games.pgn"), ReadFileBytes(FixturePath("engine-games.pgn")));
  auto* owner = new CDirectorOwner;
  owner->IDirectorOwner(nullptr);
  CDatabase* db = NewDatabaseObject('.PGN', owner);
  FSSpec spec = dir.Spec("games.pgn");
  db->OpenFile(&spec);
  db->gameIndex->LoadIndex();
  ASSERT_GT(db->gameIndex->nGames, 1000);
  EXPECT_EQ(ExportPgn(db, dir.Path("out.pgn")), 0);
  EXPECT_EQ(ReadFileBytes(dir.Path("out.pgn")), GamesOneByOne(db));
  db->Close(false);
  owner->Dispose();
  UnregisterTextDatabases();
}

}  // namespace
