// The opening statistics: the table's three value forms, the games that
// feed it, the tree read back from a database, and games continued after
// another game met their last position.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "TextDatabaseSupport.h"
#include "chess/CChessObj.h"
#include "chess/COpeningBook.h"
#include "database/COpeningFile.h"
#include "database/IndexRecords.h"
#include "database/MoveStats.h"
#include "database/SaveHooks.h"
#include "foundation/FileNames.h"
#include "tools/pgn/PgnGames.h"

namespace {

// A game from the standard start through the moves, given in SAN.
CChessObj* GameAfter(const std::string& moves) {
  auto* game = new CChessObj;
  game->SetBoard(nullptr);
  // Words are split at white space, so the line must be bare SAN: "e4 e5", not "1. e4 e5". An
  // empty string leaves the game at the start. The caller owns the game and must Dispose it.
  std::istringstream in(moves);
  for (std::string san; in >> san;) {
    MoveErr err;
    Move move = game->GetChMove(san.c_str(), &err);
    EXPECT_NE(move, 0) << san;
    game->MakeMove(move);
  }
  return game;
}

// The key under which the table holds the position after the whole line. Lookups and HeaderOf both
// go through BookHash, so the two agree on a position reached by the same moves.
PosHash HashAfter(const std::string& moves) {
  CChessObj* game = GameAfter(moves);
  PosHash hash = BookHash(game);
  game->Dispose();
  return hash;
}

// The position hashes of a header as the indexer records them.
GameInfo HeaderOf(const std::string& moves, int16_t result) {
  CChessObj* game = GameAfter("");
  GameInfo header{};
  std::istringstream in(moves);
  // The hash is taken after each move, so hashes[0] belongs to the position after the first ply
  // and the start position has none. For "e4 e5 Nf3" the position after e5 is hashes[1], which the
  // table reports as ply 1. Moves past the 39th hash are dropped.
  for (std::string san; in >> san && header.numHashes < 39;) {
    MoveErr err;
    game->MakeMove(game->GetChMove(san.c_str(), &err));
    header.hashes[header.numHashes++] = BookHash(game);
  }
  game->Dispose();
  header.result = result;
  return header;
}

// What one lookup returned. The defaults differ from the values the tests expect of a stored
// position: a gameNo of 0 or more names the only game there, -1 stands for several games and -2
// for the large counts, so -3 shows that nothing was written.
struct Found {
  bool found = false;
  int16_t ply = -1;
  int32_t counts[3] = {-1, -1, -1};
  int32_t gameNo = -3;
  bool leftBook = false;
};

Found Look(COpeningFile* file, PosHash hash) {
  Found f;
  f.found = file->LookupPosition(hash, &f.ply, f.counts, &f.gameNo, &f.leftBook);
  return f;
}

// A table on its own, filled by hand without a database. The global book is saved when the fixture
// is constructed, before SetUp clears it, and put back in TearDown so that later tests find it
// unchanged.
class OpeningTableTest : public testing::Test {
 protected:
  COpeningFile* file = nullptr;
  COpeningBook* savedBook = gOpeningBook;

  void SetUp() override {
    gOpeningBook = nullptr;  // every position is out of book
    file = new COpeningFile;
    file->IOpeningFile(nullptr, 'OPiX', 0, 0, 10, 6);
    file->Empty();
    file->SetMinSize(64);
  }
  void TearDown() override {
    file->Dispose();
    gOpeningBook = savedBook;
  }
};

TEST_F(OpeningTableTest, OneGameKeepsItsNumberSlotAndPly) {
  file->AddGame(7, 0, HeaderOf("e4 e5 Nf3", 1));
  Found f = Look(file, HashAfter("e4 e5"));
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.ply, 1);
  EXPECT_EQ(f.gameNo, 7);
  EXPECT_EQ(f.counts[0], 1);
  EXPECT_EQ(f.counts[1] + f.counts[2], 0);
  EXPECT_FALSE(f.leftBook);

  // A second game through the same position takes away the single game number. Result 3, a draw,
  // lands in slot 1, while result 1 went to slot 0; a loss, result 2, belongs in slot 2.
  file->AddGame(8, 0, HeaderOf("e4 e5 Nf3", 3));
  f = Look(file, HashAfter("e4 e5"));
  EXPECT_EQ(f.gameNo, -1);
  EXPECT_EQ(f.counts[0], 1);
  EXPECT_EQ(f.counts[1], 1);
}

TEST_F(OpeningTableTest, ManyWinsTakeTheLargeCountsForm) {
  const GameInfo won = HeaderOf("d4", 1), lost = HeaderOf("d4", 2);
  // 256 wins is the first count that no longer fits in eight bits. The one loss after them shows
  // that the other slots still count once the value has changed form.
  for (int32_t n = 0; n < 256; ++n) file->AddGame(n, 0, won);
  file->AddGame(256, 0, lost);
  Found f = Look(file, HashAfter("d4"));
  EXPECT_EQ(f.gameNo, -2);
  EXPECT_EQ(f.counts[0], 256);
  EXPECT_EQ(f.counts[1], 0);
  EXPECT_EQ(f.counts[2], 1);
  // The large form spreads over several entries under the same two-word key, and Lookup's last
  // argument picks one of them, counting from 0. Index 2 must exist and index 3 must not.
  const uint32_t key[2] = {HashAfter("d4").low, HashAfter("d4").high};
  uint32_t value;
  EXPECT_TRUE(file->Lookup(key, &value, 2));
  EXPECT_FALSE(file->Lookup(key, &value, 3)) << "three entries, no more";
}

TEST_F(OpeningTableTest, FarApartPliesAndUndecidedGamesAddNothing) {
  const PosHash hash = HashAfter("e4");
  const int32_t one[3] = {1, 0, 0};
  int16_t out = 0;
  file->AddPosition(hash, 10, one, 1, &out);
  // Cleared again so that the second call starts from the same state as the first.
  out = 0;
  // The same hash ten plies later is not merged: the entry keeps game 1 and ply 10. Had it been
  // counted, the game number would have become -1.
  file->AddPosition(hash, 20, one, 2, &out);
  Found f = Look(file, hash);
  EXPECT_EQ(f.gameNo, 1);
  EXPECT_EQ(f.ply, 10);

  // Only results 1 to 3 are counted. 0 and 5 lie on either side of that range, and neither may
  // even create an entry.
  file->AddGame(3, 0, HeaderOf("d4 d5", 0));
  file->AddGame(4, 0, HeaderOf("d4 d5", 5));
  EXPECT_FALSE(Look(file, HashAfter("d4")).found);
}

TEST_F(OpeningTableTest, AGameStopsSixUnknownPositionsOutOfBook) {
  // Eight plies with no book and an empty table, so each position is unknown. The first six are
  // stored, the sixth carries the leftBook mark, and the seventh, after White castles, is absent.
  file->AddGame(0, 0, HeaderOf("Nf3 Nf6 g3 g6 Bg2 Bg7 O-O O-O", 1));
  for (int plies = 1; plies <= 6; ++plies) {
    static const char* kLines[] = {"Nf3", "Nf3 Nf6", "Nf3 Nf6 g3", "Nf3 Nf6 g3 g6", "Nf3 Nf6 g3 g6 Bg2",
                                   "Nf3 Nf6 g3 g6 Bg2 Bg7"};
    Found f = Look(file, HashAfter(kLines[plies - 1]));
    EXPECT_TRUE(f.found) << plies;
    EXPECT_EQ(f.leftBook, plies == 6) << plies;
  }
  EXPECT_FALSE(Look(file, HashAfter("Nf3 Nf6 g3 g6 Bg2 Bg7 O-O")).found);
}

// ---- Through a database --------------------------------------------------------

class OpeningStatsTest : public TextDatabaseTest, public testing::WithParamInterface<bool> {
 protected:
  COpeningBook* savedBook = gOpeningBook;

  void SetUp() override {
    TextDatabaseTest::SetUp();
    gOpeningBook = nullptr;
    gDatabasePrefs.buildOpeningFile = true;
    gDatabasePrefs.separateIndexFiles = GetParam();
  }
  void TearDown() override {
    gOpeningBook = savedBook;
    TextDatabaseTest::TearDown();
  }
  CDatabase* OpenPGN(const std::string& text) {
    WriteFileBytes(dir.Path("games.pgn"), text);
    return Open('.PGN', "games.pgn");
  }
  // The result stands both in the tag and after the moves, so the two agree. The blank line at the
  // end lets several games be joined into one file.
  static std::string Game(const std::string& moves, const char* result) {
    return std::string("[Event \"t\"]\n[Result \"") + result + "\"]\n\n" + moves + " " + result + "\n\n";
  }
  // Counts by move text from the position after `moves`.
  static std::map<std::string, std::vector<int32_t>> Rows(CDatabase* db, const std::string& moves) {
    CChessObj* game = GameAfter(moves);
    MoveStatsSet set{};
    db->GetMoveStats(game, &set);
    game->Dispose();
    std::map<std::string, std::vector<int32_t>> rows;
    // Only the first afterCount rows are filled. Keying them by move text makes the comparison
    // independent of the order in which the statistics list the moves.
    for (int i = 0; i < set.afterCount; ++i)
      rows[set.after[i].text] = {set.after[i].counts[0], set.after[i].counts[1], set.after[i].counts[2]};
    return rows;
  }
};

// The tree's first moves equal a count over the games read one by one,
// also after the database is closed and opened again.
TEST_P(OpeningStatsTest, FirstMovesCountTheDecidedGames) {
  WriteFileBytes(dir.Path("games.pgn"), ReadFileBytes(FixturePath("engine-games.pgn")));
  CDatabase* db = Open('.PGN', "games.pgn");
  ASSERT_TRUE(db->gameIndex->hasOpeningFile);
  EXPECT_EQ(db->GetDBFlags() & 4, 4);
  std::map<std::string, std::vector<int32_t>> expected;
  auto* game = new CChessObj;
  for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
    db->GetGameObj(n, game);
    int16_t result = game->info.result;
    // Leaves out what the opening table leaves out: set-up positions, games without moves and
    // undecided results.
    if (!game->standardStart || game->lineEnd == 0 || result < 1 || result > 3) continue;
    game->GotoPly(0);
    std::string text = game->PutChMove(game->NextMove());
    std::vector<int32_t>& row = expected[text];
    // A move seen for the first time has an empty row, which grows to three zeros; on later games
    // this changes nothing.
    row.resize(3);
    row[size_t(ResultSlot(result))] += 1;
  }
  game->Dispose();
  // Guards against a comparison that would pass because both sides are nearly empty.
  ASSERT_GT(expected.size(), 3u);
  EXPECT_EQ(Rows(db, ""), expected);

  // The tree as a game: the moves played more than four times.
  std::set<std::string> often, converted;
  for (const auto& [move, counts] : expected)
    if (counts[0] + counts[1] + counts[2] > 4) often.insert(move);
  CChessObj* tree = GameAfter("");
  db->gameIndex->openingFile->ConvertToGame(tree, db, 2);
  // The first moves of the tree are the variations at its start position; GetVar returns 0 after
  // the last one.
  for (int16_t v = 0; Move move = tree->GetVar(v); ++v) converted.insert(tree->PutChMove(move));
  tree->Dispose();
  EXPECT_EQ(converted, often);
  EXPECT_EQ(reports.back().kind, 14);
  EXPECT_EQ(reports.back().done, -2);
  db->Close(true);

  // Separate index files move the database into its package folder.
  if (GetParam()) {
    EXPECT_TRUE(PathExists(dir.Path("games.pgn.vdb/games.pgn.ido")));
  }
  db = NewDatabaseObject('.PGN', owner);
  // Opened by hand rather than through Open, so LoadIndex has to be called here before the index
  // is used.
  FSSpec spec = PathSpec(dir.Path(GetParam() ? "games.pgn.vdb/games.pgn" : "games.pgn"));
  db->OpenFile(&spec);
  db->gameIndex->LoadIndex();
  EXPECT_EQ(Rebuilds(), 1) << "the second open reads the saved index";
  EXPECT_EQ(Rows(db, ""), expected);
  db->Close(true);
}

// A game that left known territory is continued once another game meets
// its last position: from its next position, so no position counts it twice.
TEST_P(OpeningStatsTest, AMetGameIsContinuedFromItsNextPosition) {
  const std::string shared = "1. Nf3 Nf6 2. g3 g6 3. Bg2 Bg7 4. O-O O-O";
  CDatabase* db = OpenPGN(Game(shared + " 5. d3 d6", "1-0") + Game(shared + " 5. c4 c5", "0-1"));
  COpeningFile* file = db->gameIndex->openingFile;
  EXPECT_TRUE(file->redo.empty()) << "worked off at the end of the rebuild";
  Found sixth = Look(file, HashAfter("Nf3 Nf6 g3 g6 Bg2 Bg7"));
  // Both games pass this sixth position, where the first one stopped. A count of 2 for White would
  // mean that the first game had been added again from its start instead of from the seventh
  // position.
  EXPECT_EQ(sixth.counts[0], 1);
  EXPECT_EQ(sixth.counts[2], 1);
  Found castled = Look(file, HashAfter("Nf3 Nf6 g3 g6 Bg2 Bg7 O-O O-O"));
  EXPECT_EQ(castled.counts[0], 1) << "the first game, continued";
  EXPECT_EQ(castled.counts[2], 1);
  EXPECT_EQ(Rows(db, "Nf3 Nf6 g3 g6 Bg2 Bg7 O-O O-O"),
            (std::map<std::string, std::vector<int32_t>>{{"c4", {0, 0, 1}}, {"d3", {1, 0, 0}}}));
  db->Close(true);
}

// Where the table ends, the tree shows the next move of the single game
// that got there.
TEST_P(OpeningStatsTest, TheTreeFollowsTheSingleGamePastTheTable) {
  CDatabase* db = OpenPGN(Game("1. b3 e5 2. Bb2 Nc6 3. e3 d5 4. Bb5 Bd6", "1/2-1/2"));
  std::string line;
  // Six moves, because the table holds this lone game's first six positions. Each pass asks for
  // the move after the line so far, then plays it.
  for (const char* move : {"b3", "e5", "Bb2", "Nc6", "e3", "d5"}) {
    auto rows = Rows(db, line);
    ASSERT_EQ(rows.size(), 1u) << line;
    EXPECT_EQ(rows.begin()->first, move);
    EXPECT_EQ(rows.begin()->second, (std::vector<int32_t>{0, 1, 0}));
    line += std::string(line.empty() ? "" : " ") + move;
  }
  // After 3...d5 the next position is no longer in the table, so Bb5 can come only from the game
  // itself.
  auto past = Rows(db, line);
  ASSERT_EQ(past.size(), 1u);
  EXPECT_EQ(past.begin()->first, "Bb5");
  db->Close(true);
}

// Compaction and a Save As into the same format keep the statistics: the
// moves played from each early position count the same games as before.
TEST_P(OpeningStatsTest, CopiesKeepTheStatistics) {
  AppResources resources;  // the temporary name of a compacted database
  CDatabase* copy = nullptr;
  // Save As opens its target through this hook. Keeping the pointer lets the test query the copy
  // and close it afterwards.
  gDatabaseSaveHooks.openDatabase = [&](const FSSpec& spec, bool* wasOpen) {
    *wasOpen = false;
    FSSpec at = spec;
    copy = NewDatabaseObject(FileSuffix(spec.name) == '.PGN' ? '.PGN' : '.VYX', owner);
    copy->OpenFile(&at);
    return copy;
  };
  auto reopen = [&](CDatabase* db, OSType type) {
    // The file spec is taken before Close, while the index can still be asked. The old pointer is
    // finished after that, so callers must go on with the one returned.
    FSSpec spec = db->gameIndex->dataSpec;
    EXPECT_TRUE(db->Close(false));
    db = NewDatabaseObject(type, owner);
    db->OpenFile(&spec);
    db->gameIndex->LoadIndex();
    return db;
  };
  // The games, and last an undecided one, which counts nowhere: deleting
  // it before compacting changes no count.
  const std::string games = ReadFileBytes(FixturePath("engine-games.pgn")) + "\n" + Game("1. e4 c5 2. Nf3", "*");
  WriteFileBytes(dir.Path("games.pgn"), games);
  const struct {
    OSType type;
    const char* name;
    const char* copyName;
  } formats[] = {{'.PGN', "games.pgn", "copy.pgn"}, {'.VYX', "own", "copy"}};
  // The undecided game runs through "e4 c5" and on to Nf3, so counting it by mistake would show in
  // the last of these lines.
  const char* const lines[] = {"", "e4", "d4 Nf6", "e4 c5"};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    CDatabase* db = Open(f.type, f.name);
    // The PGN file already holds the games, but this database starts empty and receives them one
    // at a time.
    if (f.type == '.VYX') {
      auto* game = new CChessObj;
      for (std::string_view text : SplitPgnGames(games)) {
        ParseText(game, std::string(text));
        db->PutGameObj(game, true);
      }
      game->Dispose();
      db->gameIndex->indexState = kIndexRebuildRequested;  // the statistics come from a rebuild
      db->gameIndex->DoRebuildIndex();
      db = reopen(db, f.type);
    }
    const int32_t undecided = db->gameIndex->nGames - 1;
    // The fixture's 1023 games have numbers 0 to 1022, so the appended one is 1023. Being last,
    // its removal renumbers no other game.
    ASSERT_EQ(undecided, 1023);
    std::vector<std::map<std::string, std::vector<int32_t>>> before;
    for (const char* line : lines) before.push_back(Rows(db, line));
    ASSERT_GT(before[1].size(), 3u);
    FSSpec copySpec = dir.Spec(f.copyName);
    ASSERT_TRUE(db->DoSaveAs(&copySpec));
    for (size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(Rows(copy, lines[i]), before[i]) << "Save As " << lines[i];
    EXPECT_TRUE(copy->Close(false));
    db->gameIndex->DeleteGame(undecided);
    db->CompactDatabase();
    EXPECT_EQ(db->gameIndex->nGames, undecided);
    for (size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(Rows(db, lines[i]), before[i]) << "compacted " << lines[i];
    // Compares once more from disk, since the check before it could be met by what is still in
    // memory.
    db = reopen(db, f.type);
    for (size_t i = 0; i < std::size(lines); ++i) EXPECT_EQ(Rows(db, lines[i]), before[i]) << "reopened " << lines[i];
    EXPECT_TRUE(db->Close(false));
  }
  // The hook holds references to this test's local variables and must not outlive them.
  gDatabaseSaveHooks = DatabaseSaveHooks{};
}

INSTANTIATE_TEST_SUITE_P(Layouts, OpeningStatsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Separate" : "Single"; });

}  // namespace
