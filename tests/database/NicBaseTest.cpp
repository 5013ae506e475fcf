// A NicBase database: made, filled through PutGameObj, closed, reopened, its
// index rebuilt from the offsets file, its games read back; damaged offsets
// files cost the games they misplace and no others.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "TextDatabaseSupport.h"
#include "FormatTestSupport.h"
#include "NicTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "database/CDatabase.h"
#include "database/formats/CNicBase.h"
#include "framework/CDirectorOwner.h"
#include "tools/pgn/PgnGames.h"
#include "toolbox/memory/Endian.h"

namespace {

// Takes a database in a test folder through making, filling, closing, reopening and rebuilding,
// and compares what it reads back with what went in. Games turns the contents into one string per
// game, so that the states before and after a step compare as vectors; OffsetsFile and
// WriteOffsetsFile treat the offsets file as a plain list of integers. Apart from the folder
// listing, the files are read or altered only while no database is open on them, so a test closes
// first and opens again afterwards.
class NicBase : public FormatDatabaseTest {
 protected:

  CDatabase* Open() { return FormatDatabaseTest::Open('.G30', "Games.g30"); }


  // Each game read back as its header and main line; "error n" for a game
  // that fails.
  static std::vector<std::string> Games(CDatabase* db) {
    std::vector<std::string> games;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      CChessObj* game = new CChessObj;
      const int16_t code = CaughtCode([&] { db->GetGameObj(n, game); });
      const GameInfo& h = game->info;
      char line[512];
      // A drawn game of Tal and Petrosian with nothing else known gives
      // "Tal|Petrosian||0|0/0|0|3|0 " before its moves. The mask keeps other flags, such as
      // deletion, out of the text; a header past 511 characters is cut.
      std::snprintf(line, sizeof line, "%s|%s|%s|%d|%d/%d|%d|%d|%x ", h.white, h.black, h.event, h.year, h.whiteElo,
                    h.blackElo, h.round, h.result, h.flags & kInfoParseError);
      games.push_back(code ? "error " + std::to_string(code) : line + MainLine(game));
      game->Dispose();
    }
    return games;
  }

  std::set<std::string> FolderFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) names.insert(entry.path().filename());
    return names;
  }
  std::vector<int32_t> OffsetsFile() const {
    const std::string bytes = ReadFileBytes(dir.Path("Games.i30"));
    std::vector<int32_t> elements;
    // Element k lies at byte 4k, high byte first; one to three bytes left over at the end are
    // dropped.
    for (size_t k = 0; k + 4 <= bytes.size(); k += 4) elements.push_back(int32_t(GetBE32(bytes.data() + k)));
    return elements;
  }
  void WriteOffsetsFile(const std::vector<int32_t>& elements) const {
    std::string bytes(elements.size() * 4, '\0');
    for (size_t k = 0; k < elements.size(); ++k) PutBE32(&bytes[k * 4], uint32_t(elements[k]));
    WriteFileBytes(dir.Path("Games.i30"), bytes);
  }
};

TEST_F(NicBase, MadeFromItsTypeCode) {
  CDatabase* db = NewDatabaseObject('.G30', owner);
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(member(db, CNicBase));
  EXPECT_EQ(db->formatNo, 3);
  EXPECT_EQ(db->gameDataType, 3);
  EXPECT_EQ(db->macFileType, OSType('BOOK'));
  EXPECT_STREQ(db->dataSuffix, ".g30");
  EXPECT_EQ(db->offsetsKind, OSType('.I30'));
  EXPECT_EQ(db->avgGameSize, 100);
  EXPECT_TRUE(db->hasOffsetsFile);
  db->Dispose();
}

TEST_F(NicBase, FilledReopenedAndRebuiltGamesReadBack) {
  CDatabase* db = Open();
  ASSERT_EQ(db->gameIndex->indexState, kIndexReady);
  const int refused = Fill(db, "engine-games.pgn", 40);
  EXPECT_LE(refused, 4);  // lines of more than 255 plies
  const int32_t stored = db->gameIndex->nGames;
  ASSERT_EQ(stored, 40 - refused);
  std::vector<int32_t> offsets;
  for (int32_t n = 0; n < stored; ++n) {
    int32_t offset, length;
    db->gameIndex->GetOffset(n, &offset, &length);
    offsets.push_back(offset);
  }
  const int32_t dataSize = db->gameIndex->dataSize;
  // The file holds one element more than there are games, the end of the data, so that game n runs
  // from element n to element n + 1.
  offsets.push_back(dataSize);
  const std::vector<std::string> written = Games(db);
  EXPECT_TRUE(db->Close(false));
  EXPECT_EQ(int32_t(ReadFileBytes(dir.Path("Games.g30")).size()), dataSize);
  EXPECT_EQ(OffsetsFile(), offsets);
  // The comparisons below would also hold if every read failed in the same way; this makes sure
  // that at least game 0 was read.
  EXPECT_EQ(written[0].find("error"), std::string::npos) << written[0];

  db = Open();
  EXPECT_EQ(Rebuilds(), 0);
  ASSERT_EQ(db->gameIndex->nGames, stored);
  EXPECT_EQ(Games(db), written);
  db->gameIndex->DoRebuildIndex();
  EXPECT_EQ(Rebuilds(), 1);
  ASSERT_EQ(db->gameIndex->nGames, stored);
  EXPECT_EQ(Games(db), written);
  Fill(db, "engine-games.pgn", 1);  // appended after a rebuild
  EXPECT_TRUE(db->Close(false));
  // The old end of the data is already the last element and becomes the start of the added game,
  // so only the new end is pushed.
  offsets.push_back(int32_t(ReadFileBytes(dir.Path("Games.g30")).size()));
  EXPECT_EQ(OffsetsFile(), offsets);
}

// Files made elsewhere: records one after another and big-endian offsets,
// read through a rebuild of the missing index.
TEST_F(NicBase, HandMadeFilesOpenThroughARebuild) {
  NicRecordBuilder plain, marked, setUp;
  // After the first byte, 0x01 and 0x02 announce the two names and 0x08 the result; the fourth
  // byte counts 2 plies. Result code 2 is a draw, which Games prints as 3.
  plain.Byte(128).Byte(0x01 | 0x02).Byte(0x08).Byte(2).Text("Tal").Text("Petrosian").Field(2, 4).Pad();
  plain.Move(12, 4, 1, 1).Move(12, 4, 1, 1).Pad();
  // The leading zero is a marker byte ahead of the flags; 0x01 beside the 128 marks the game as
  // deleted. The year is stored as 148, counted from 1800.
  marked.Byte(0).Byte(128 | 0x01).Byte(0x01).Byte(0x10).Byte(1).Text("Keres").Field(1948 - 1800, 8).Pad();
  marked.Move(11, 4, 1, 1).Pad();  // 1.d4
  setUp.Byte(128 | 0x02).Byte(0x01).Byte(0).Byte(0).Field(0, 24);
  for (int k = 0; k < 8; ++k) setUp.Field(0, 24);
  setUp.Text("Study").Pad();
  std::string data;
  std::vector<int32_t> offsets;
  for (const NicRecordBuilder* record : {&plain, &marked, &setUp}) {
    // Each start is taken before its record is appended; with the end pushed after the loop, three
    // records give four elements.
    offsets.push_back(int32_t(data.size()));
    const std::vector<uint8_t> bytes = record->Bytes();
    data.append(bytes.begin(), bytes.end());
  }
  offsets.push_back(int32_t(data.size()));
  WriteFileBytes(dir.Path("Games.g30"), data);
  WriteOffsetsFile(offsets);

  CDatabase* db = Open();
  EXPECT_EQ(Rebuilds(), 1);
  ASSERT_EQ(db->gameIndex->nGames, 3);
  EXPECT_EQ(Games(db), (std::vector<std::string>{"Tal|Petrosian||0|0/0|0|3|0 e2e4 e7e5",
                                                 "Keres|||1948|0/0|0|0|0 d2d4", "Study|||0|0/0|0|0|0 "}));
  EXPECT_TRUE(db->gameIndex->IsDeleted(1));
  EXPECT_TRUE(db->Close(false));
  EXPECT_EQ(OffsetsFile(), offsets);
}

// Compacting writes the data anew; the offsets file follows it, and the
// copy leaves no file behind.
TEST_F(NicBase, CompactingKeepsTheOffsetsFileInStep) {
  AppResources resources;  // the copy's temporary name
  CDatabase* db = Open();
  Fill(db, "engine-games.pgn", 10);
  std::vector<std::string> kept = Games(db);
  db->gameIndex->DeleteGame(2);
  db->gameIndex->DeleteGame(5);
  // The later game goes first: erasing element 2 before it would move game 5 down to element 4.
  kept.erase(kept.begin() + 5);
  kept.erase(kept.begin() + 2);
  // Saved before the listing, so that files made by saving are not taken for leftovers of the
  // copy.
  db->DoSave();
  const std::set<std::string> files = FolderFiles();
  db->CompactDatabase();
  ASSERT_EQ(db->gameIndex->nGames, int32_t(kept.size()));
  EXPECT_EQ(Games(db), kept);
  EXPECT_TRUE(db->Close(false));
  EXPECT_EQ(FolderFiles(), files);
  const std::vector<int32_t> offsets = OffsetsFile();
  ASSERT_EQ(offsets.size(), kept.size() + 1);
  EXPECT_EQ(offsets.back(), int32_t(ReadFileBytes(dir.Path("Games.g30")).size()));

  db = Open();
  db->gameIndex->DoRebuildIndex();
  EXPECT_EQ(Games(db), kept);
  EXPECT_TRUE(db->Close(false));
}

// Game 5's element points past the data: games 4 and 5 cannot be placed,
// the others read as before, and the offsets of the games before them stay.
TEST_F(NicBase, RebuildPassesOverDamagedOffsets) {
  CDatabase* db = Open();
  Fill(db, "engine-games.pgn", 12);
  const std::vector<std::string> written = Games(db);
  EXPECT_TRUE(db->Close(false));
  std::vector<int32_t> offsets = OffsetsFile();
  ASSERT_EQ(offsets.size(), written.size() + 1);
  ASSERT_GT(written.size(), 8u);
  std::vector<int32_t> damaged = offsets;
  // Element 5 is both the end of game 4 and the start of game 5, so this one value costs two
  // games.
  damaged[5] = 0x7FFFFFF0;
  WriteOffsetsFile(damaged);

  db = Open();
  ConsoleCapture console;
  db->gameIndex->DoRebuildIndex();
  std::vector<std::string> expected = written;
  expected.erase(expected.begin() + 4, expected.begin() + 6);
  EXPECT_EQ(Games(db), expected);
  EXPECT_NE(console.Text().find("Game 4: corrupted offsets"), std::string::npos) << console.Text();
  EXPECT_TRUE(db->Close(false));
  // Elements 4 and 5 go with their games: the list keeps 0 to 3 and continues with 6, the start of
  // the game that now follows game 3.
  offsets.erase(offsets.begin() + 4, offsets.begin() + 6);
  EXPECT_EQ(OffsetsFile(), offsets);
}

// Offsets files cut short, with flipped bits or with elements replaced:
// the rebuild finishes, and every game either reads or fails with 13.
TEST_F(NicBase, MutatedOffsetsFilesNeverHarm) {
  CDatabase* db = Open();
  Fill(db, "engine-games.pgn", 10);
  const std::vector<std::string> written = Games(db);
  EXPECT_TRUE(db->Close(false));
  const std::string original = ReadFileBytes(dir.Path("Games.i30"));
  std::mt19937 random(30);
  ConsoleCapture console;
  for (int round = 0; round < 60; ++round) {
    std::string bytes = original;
    switch (round % 3) {
      case 0: bytes.resize(random() % bytes.size()); break;
      case 1: bytes[random() % bytes.size()] ^= char(1 << random() % 8); break;
      default: PutBE32(&bytes[(random() % (bytes.size() / 4)) * 4], uint32_t(random())); break;
    }
    WriteFileBytes(dir.Path("Games.i30"), bytes);
    db = Open();
    db->gameIndex->DoRebuildIndex();
    EXPECT_LE(db->gameIndex->nGames, 10);
    for (const std::string& game : Games(db)) {
      // rfind with position 0 asks whether the text starts with "error"; if it does, only code 13
      // is accepted.
      EXPECT_TRUE(game.rfind("error", 0) != 0 || game == "error 13") << game;
    }
    EXPECT_TRUE(db->Close(false));
  }
  // With the original offsets back, the games must read as at first, so none of the sixty rounds
  // may have changed the game data.
  WriteFileBytes(dir.Path("Games.i30"), original);
  db = Open();
  db->gameIndex->DoRebuildIndex();
  EXPECT_EQ(Games(db), written);
  EXPECT_TRUE(db->Close(false));
}

}  // namespace
