// Damaged records and files of the old ChessBase format: every cut and
// flipped bit of real records is read within the record and reported, and
// a database whose files were damaged reads the games that are whole.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CBTestSupport.h"
#include "TextDatabaseSupport.h"
#include "FileTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "database/CDatabase.h"
#include "framework/CDirectorOwner.h"
#include "tools/pgn/PgnGames.h"

namespace {

// Records of the first games of each fixture file that the format holds.
std::vector<Bytes> FixtureRecords(int perFile) {
  std::vector<Bytes> records;
  CChessObj* game = new CChessObj;
  ConsoleCapture console;
  for (const char* name : {"engine-games.pgn", "puzzles.pgn", "pgn/real-tags.pgn", "pgn/open-variation.pgn"}) {
    // The views in the loop below point into this text, so it has to outlive them.
    const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath(name)));
    int taken = 0;
    for (std::string_view text : SplitPgnGames(file)) {
      if (taken == perFile) break;
      ParseText(game, std::string(text));
      records.push_back(CBRecordOf(game));
      // An empty record means the writer refused the game; it is dropped without being counted, so
      // a later game can take its place.
      if (records.back().empty()) records.pop_back();
      else ++taken;
    }
  }
  game->Dispose();
  return records;
}

// Parses into a fresh game: the result, and whether a refusal was marked.
bool ParsedOrMarked(const Bytes& bytes, int16_t mode) {
  CChessObj* game = new CChessObj;
  const int16_t result = ParseCB(bytes, game, mode);
  // Damage may leave a readable record, so success counts too; only a failure without its mark
  // gives false. The flags are read before the game is disposed.
  const bool ok = result == 1 || (game->info.flags & kInfoParseError);
  game->Dispose();
  return ok;
}

TEST(CBDamage, CutAndFlippedRecordsStayInside) {
  ConsoleCapture console;
  int cuts = 0, flips = 0;
  for (const Bytes& record : FixtureRecords(3)) {
    // Takes every length from 0 to one byte short of the whole, each in the full mode and in the
    // header-only mode.
    for (size_t size = 0; size < record.size(); ++size, ++cuts) {
      const Bytes cut(record.begin(), record.begin() + std::ptrdiff_t(size));
      EXPECT_TRUE(ParsedOrMarked(cut, 2)) << size;
      EXPECT_TRUE(ParsedOrMarked(cut, 0)) << size;
    }
    for (size_t bit = 0; bit < record.size() * 8; ++bit, ++flips) {
      Bytes flipped = record;
      // Bits count from the top of each byte: bit 10 is byte 1 with mask 0x80 >> 2 = 0x20.
      flipped[bit / 8] = uint8_t(flipped[bit / 8] ^ (0x80 >> (bit % 8)));
      EXPECT_TRUE(ParsedOrMarked(flipped, 2)) << "bit " << bit;
    }
  }
  // Guards against fixtures that give next to nothing to damage. Flips are eight times the cuts,
  // so both limits ask for more than 1000 bytes of records.
  EXPECT_GT(cuts, 1000);
  EXPECT_GT(flips, 8000);
}

// Both tests fill a database, keep its closed files in memory, then write them back damaged and
// open them round after round. Read gives one entry per game number, failed or not, so entries can
// be compared by index.
class CBDamagedFiles : public FormatDatabaseTest {
 protected:
  CDatabase* Open() { return FormatDatabaseTest::Open('.CBF', "Games.cbf"); }
  // Each game's dump, or "failed <code>".
  static std::vector<std::string> Read(CDatabase* db) {
    std::vector<std::string> games;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      CChessObj* game = new CChessObj;
      std::string dump;
      // Dump runs inside the guarded call, so a read that fails leaves the text empty and only the
      // code is used.
      const int16_t code = CaughtCode([&] {
        db->GetGameObj(n, game);
        dump = Dump(game);
      });
      games.push_back(code ? "failed " + std::to_string(code) : dump);
      game->Dispose();
    }
    return games;
  }
};

TEST_F(CBDamagedFiles, OnlyTheDamagedGameIsLost) {
  CDatabase* db = Open();
  CChessObj* game = new CChessObj;
  const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath("pgn/real-tags.pgn")));
  for (std::string_view text : SplitPgnGames(file)) {
    ParseText(game, std::string(text));
    db->PutGameObj(game, true);
  }
  game->Dispose();
  const int32_t games = db->gameIndex->nGames;
  ASSERT_GE(games, 5);
  std::vector<int32_t> starts;
  for (int32_t n = 0; n < games; ++n) {
    int32_t offset, length;
    db->gameIndex->GetOffset(n, &offset, &length);
    starts.push_back(offset);
  }
  const std::vector<std::string> whole = Read(db);
  EXPECT_TRUE(db->Close(false));
  const std::string data = ReadFileBytes(dir.Path("Games.cbf"));
  const std::string index = ReadFileBytes(dir.Path("._Games.cbf"));
  const std::string offsets = ReadFileBytes(dir.Path("Games.cbi"));
  // The file size closes the range of the last game, which has no next start.
  starts.push_back(int32_t(data.size()));

  // A fixed seed repeats the same damage in every run, so a byte named in a failure can be tried
  // again.
  std::mt19937 random(132);
  ConsoleCapture console;
  for (int round = 0; round < 60; ++round) {
    const size_t at = random() % data.size();
    std::string damaged = data;
    damaged[at] = char(damaged[at] ^ (1 << (random() % 8)));
    // All three files are written anew, so nothing an earlier round left in them mixes with this
    // one's damage.
    WriteFileBytes(dir.Path("Games.cbf"), damaged);
    WriteFileBytes(dir.Path("._Games.cbf"), index);
    WriteFileBytes(dir.Path("Games.cbi"), offsets);
    db = Open();
    const std::vector<std::string> read = Read(db);
    ASSERT_EQ(read.size(), whole.size()) << "byte " << at;
    for (int32_t n = 0; n < games; ++n) {
      // Starts are inclusive and ends exclusive: with starts 0, 120 and 300, byte 120 belongs to
      // game 1.
      const bool hit = int32_t(at) >= starts[size_t(n)] && int32_t(at) < starts[size_t(n) + 1];
      if (!hit) {
        EXPECT_EQ(read[size_t(n)], whole[size_t(n)]) << "byte " << at << " game " << n;
      } else if (read[size_t(n)].starts_with("failed")) {
        EXPECT_EQ(read[size_t(n)], "failed 13") << "byte " << at;
      }
    }
    EXPECT_TRUE(db->Close(false));
  }
}

TEST_F(CBDamagedFiles, CutAndFlippedFilesNeverHarm) {
  CDatabase* db = Open();
  CChessObj* game = new CChessObj;
  const std::string file = PgnFileAsMacRoman(ReadFileBytes(FixturePath("engine-games.pgn")));
  int added = 0;
  for (std::string_view text : SplitPgnGames(file)) {
    if (added++ == 10) break;
    ParseText(game, std::string(text));
    db->PutGameObj(game, true);
  }
  game->Dispose();
  EXPECT_TRUE(db->Close(false));
  // The offsets file is only written: damage there changes nothing read.
  const char* const names[] = {"Games.cbf", "Games.cbi"};
  std::string files[2];
  for (int i = 0; i < 2; ++i) files[i] = ReadFileBytes(dir.Path(names[i]));

  std::mt19937 random(4132);
  ConsoleCapture console;
  for (int round = 0; round < 45; ++round) {
    const int which = round % 2;
    std::string damaged = files[which];
    // Four rounds make a cycle: cut data, cut offsets, flipped data, flipped offsets.
    if (round % 4 < 2) {
      // The remainder is below the size, so the file always gets shorter and may become empty.
      damaged.resize(random() % damaged.size());
    } else {
      // Up to eight bits change; one picked twice is back to what it was.
      for (int k = 0; k < 8; ++k) damaged[random() % damaged.size()] ^= char(1 << (random() % 8));
    }
    // The index sidecar is not put back, so it stays as the last close left it and may describe
    // earlier damage. Game counts and dumps therefore have no fixed value to be compared with, and
    // only the code of a failure is checked.
    for (int i = 0; i < 2; ++i) WriteFileBytes(dir.Path(names[i]), i == which ? damaged : files[i]);
    db = Open();
    for (const std::string& read : Read(db))
      if (read.starts_with("failed")) {
        EXPECT_EQ(read, "failed 13") << names[which] << " round " << round;
      }
    EXPECT_TRUE(db->Close(false));
  }
}

}  // namespace
