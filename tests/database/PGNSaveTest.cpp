#include <filesystem>
#include <set>

#include "FormatTestSupport.h"
#include "TextDatabaseSupport.h"
#include "chess/LineEndings.h"
#include "database/SaveHooks.h"

namespace {

class PGNSaving : public TextDatabaseTest {
 protected:
  AppResources resources;  // the temporary name of a database being saved

  void SetUp() override {
    TextDatabaseTest::SetUp();
    gDatabaseSaveHooks.openDatabase = [this](const FSSpec& spec, bool* wasOpen) {
      *wasOpen = false;
      CDatabase* db = NewDatabaseObject('.PGN', owner);
      FSSpec copy = spec;
      db->OpenFile(&copy);
      return db;
    };
  }
  void TearDown() override {
    TBFailWrites(-1, 0);
    gDatabaseSaveHooks = DatabaseSaveHooks{};
    TextDatabaseTest::TearDown();
  }
  // Each game's White and the counts, as the index lists them.
  static std::vector<std::string> Listing(CDatabase* db) {
    std::vector<std::string> rows;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      GameInfo h;
      db->gameIndex->GetIndexInfo(n, h, false);
      rows.push_back(std::string(h.white) + (db->gameIndex->IsDeleted(n) ? " deleted" : ""));
    }
    rows.push_back(std::to_string(db->gameIndex->nGames) + " games");
    return rows;
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.insert(e.path().filename().string());
    return names;
  }
  // The file without the bytes of game n (up to the next game).
  static std::string Without(CDatabase* db, const std::string& bytes, int32_t n) {
    int32_t offset, length;
    db->gameIndex->GetOffset(n, &offset, &length);
    return bytes.substr(0, size_t(offset)) + bytes.substr(size_t(offset + length));
  }
};

// Games copied into a database with the same line ends keep their text
// byte for byte.
TEST_F(PGNSaving, CopiedGamesKeepTheirBytes) {
  for (const char* fixture : {"crlf.pgn", "cr.pgn", "long-engine-comments.pgn"}) {
    SCOPED_TRACE(fixture);
    CopyFixture(fixture, "from.pgn");
    CDatabase* from = Open('.PGN', "from.pgn");
    gDatabasePrefs.newLineEnding = int16_t(from->gameIndex->lineEnding - 1);
    const int32_t games = from->gameIndex->nGames;
    gDatabaseSaveHooks.selectedGames = [games](CDatabase*) {
      std::vector<int32_t> all;
      for (int32_t n = 0; n < games; ++n) all.push_back(n);
      return all;
    };
    FSSpec to = dir.Spec("to.pgn");
    from->DoSaveIn(to);
    EXPECT_EQ(ReadFileBytes(dir.Path("to.pgn")), ReadFileBytes(dir.Path("from.pgn")));
    EXPECT_TRUE(from->Close(false));
    FSpDelete(&to);
  }
}

// Compacting a PGN file drops the deleted game's text and keeps the rest
// as it was; a disk that fills up at any write leaves the file whole.
TEST_F(PGNSaving, CompactionKeepsTheOtherGamesText) {
  CopyFixture("crlf.pgn", "games.pgn");
  CDatabase* db = Open('.PGN', "games.pgn");
  db->gameIndex->DeleteGame(1);
  db->DoSave();
  const std::string bytes = ReadFileBytes(dir.Path("games.pgn"));
  const std::string compacted = Without(db, bytes, 1);
  const std::vector<std::string> before = Listing(db);
  const std::set<std::string> files = Files();
  int n = 0;
  for (;; ++n) {
    ASSERT_LT(n, 1000);
    TBFailWrites(n, 1);
    int16_t code = CaughtCode([&] { db->CompactDatabase(); });
    TBFailWrites(-1, 0);
    if (code == 0) break;
    EXPECT_EQ(ReadFileBytes(dir.Path("games.pgn")), bytes) << n;
    EXPECT_EQ(Listing(db), before) << n;
    EXPECT_EQ(Files(), files) << n;
  }
  EXPECT_GT(n, 2);
  EXPECT_EQ(ReadFileBytes(dir.Path("games.pgn")), compacted);
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(db->gameIndex->nGames, 2);
  EXPECT_EQ(db->gameIndex->lineEnding, kLineEndsCRLF);
  EXPECT_EQ(Listing(db), (std::vector<std::string>{before[0], before[2], "2 games"}));
  EXPECT_TRUE(db->Close(false));
  const int rebuilds = Rebuilds();  // the first opening made the index
  db = Open('.PGN', "games.pgn");
  EXPECT_EQ(Rebuilds(), rebuilds);
  EXPECT_EQ(db->gameIndex->nGames, 2);
  EXPECT_TRUE(db->Close(false));
}

// A file compacted, or saved onto itself, keeps its encoding and every
// letter, also those system text lacks: the games kept are written as they
// were, byte for byte.
TEST_F(PGNSaving, RewrittenFileKeepsItsEncoding) {
  struct Case {
    const char* fixture;
    const char* kept;  // a name in a game that stays
  };
  const Case cases[] = {{"cp1252.pgn", "\x8Aimon"}, {"utf8.pgn", "Dvo\xC5\x99\xC3\xA1k"}};
  for (const Case& c : cases) {
    for (bool compact : {true, false}) {
      SCOPED_TRACE(std::string(c.fixture) + (compact ? " compacted" : " saved onto itself"));
      CopyFixture(c.fixture, "games.pgn");
      CDatabase* db = Open('.PGN', "games.pgn");
      db->gameIndex->DeleteGame(2);
      db->DoSave();
      const std::string kept = Without(db, ReadFileBytes(dir.Path("games.pgn")), 2);
      ASSERT_NE(kept.find(c.kept), std::string::npos);
      if (compact) {
        db->CompactDatabase();
      } else {
        FSSpec own = db->dbSpec;
        EXPECT_TRUE(db->DoSaveAs(&own));
      }
      EXPECT_EQ(ReadFileBytes(dir.Path("games.pgn")), kept);
      EXPECT_EQ(db->gameIndex->nGames, 2);
      EXPECT_TRUE(db->Close(false));
    }
  }
}

// An edited game is appended as text; a write that fails is raised, leaves
// the file as it was and keeps the old game.
TEST_F(PGNSaving, ReplacedGameIsAppendedAsText) {
  CopyFixture("crlf.pgn", "games.pgn");
  CDatabase* db = Open('.PGN', "games.pgn");
  const std::string bytes = ReadFileBytes(dir.Path("games.pgn"));
  auto* game = new CChessObj;
  db->GetGameObj(1, game);
  const std::string white = game->info.white;
  TBFailWrites(0, 1);
  EXPECT_NE(CaughtCode([&] { db->ReplaceGame(1, game, true); }), 0);
  TBFailWrites(-1, 0);
  EXPECT_EQ(ReadFileBytes(dir.Path("games.pgn")), bytes);
  EXPECT_FALSE(db->gameIndex->IsDeleted(1));
  EXPECT_FALSE(db->gameIndex->doingUpdate);
  EXPECT_EQ(db->gameIndex->nGames, 3);

  EXPECT_EQ(db->ReplaceGame(1, game, true), 3);
  game->Dispose();
  EXPECT_TRUE(db->gameIndex->IsDeleted(1));
  EXPECT_EQ(db->gameIndex->ReplacedGameNo(1), 3);
  const std::string grown = ReadFileBytes(dir.Path("games.pgn"));
  EXPECT_EQ(grown.compare(0, bytes.size(), bytes), 0);
  EXPECT_NE(grown.find("\r\n", bytes.size()), std::string::npos);  // the file's own line ends
  game = new CChessObj;
  db->GetGameObj(3, game);
  EXPECT_EQ(game->info.white, white);
  game->Dispose();
  EXPECT_TRUE(db->Close(false));
}

}  // namespace
