/*
 * Drives a game index through its life on temporary files: built from a data file's records,
 * stored, reopened, damaged, renamed and moved between two layouts. In the single-file layout the
 * index lives in resources of the data file; in the other it is a set of files in a package folder
 * that takes in the data file too. A typical test lets Loaded() build the index, closes the
 * database before changing stored bytes, and opens it again. Whether the stored index was accepted
 * then shows in questions, the dialogs asked for, and in Rebuilds(), which starts from zero again
 * when reports is cleared.
 */
#include <cstring>
#include <filesystem>
#include <functional>

#include "DatabaseTestSupport.h"
#include "TestSupport.h"
#include "VyxTestSupport.h"
#include "database/CSQLFile.h"
#include "database/DBInfo.h"
#include "database/IndexChecks.h"
#include "foundation/AppFolders.h"
#include "foundation/CHashFile.h"
#include "foundation/CIndexFile.h"
#include "foundation/CStringFile.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/Endian.h"

namespace {

// Results by game number: 1, 2, 3, 0, 1, 2, ...
int ResultOf(int i) { return (i + 1) % 4; }

// Makes the records of games from to from + count - 1. A record depends on its game's number
// alone, so Games(2, 3) is the tail of Games(5), and tests take the lengths of such texts as the
// offsets they expect.
std::string Games(int count, int from = 0) {
  std::string text;
  for (int i = from; i < from + count; ++i) {
    text += TestGameLine("White" + std::to_string(i), "Black" + std::to_string(i % 7), 1900 + i, ResultOf(i));
  }
  return text;
}

// Holds one temporary folder and one open database; name picks the data file and may be changed
// between databases. Tests that alter stored bytes close the database first, so that the next
// Open() and LoadIndex() meet the altered state.
class Index : public HookedTest {
 public:
  TempFolder dir;
  TestGameFormat db;
  const char* name = "games.pgn";

  void TearDown() override {
    // The database closes before the base class takes its hooks down.
    db.Close();
    HookedTest::TearDown();
  }
  // Writes the data file and opens it; the index is made on first use.
  CGameIndex* Create(const std::string& data) {
    WriteFileBytes(dir.Path(name), data);
    return Open();
  }
  CGameIndex* Open(bool readOnly = false) {
    db.Open(dir.Spec(name), readOnly);
    return db.index;
  }
  // Closing and opening drops the index object, so pointers from before the call are stale; the
  // new index still needs LoadIndex().
  CGameIndex* Reopen() {
    db.Close();
    return Open();
  }
  // On a new data file LoadIndex() builds the index, so a test starting here already has one
  // question and one rebuild on record unless it clears them.
  CGameIndex* Loaded(const std::string& data) {
    CGameIndex* x = Create(data);
    x->LoadIndex();
    return x;
  }
  // The stored index resource, as bytes.
  std::string Resource(ResType type) {
    FSSpec spec = dir.Spec(name);
    int16_t ref = FSpOpenResFile(&spec, fsRdPerm);
    EXPECT_GT(ref, 0);
    Handle h = Get1Resource(type, 0);
    // The handle belongs to the open resource file, so the bytes are copied out before it closes.
    // A missing resource gives an empty string, which the test of dropped parts relies on.
    std::string bytes = h ? std::string(*h, size_t(GetHandleSize(h))) : std::string();
    CloseResFile(ref);
    return bytes;
  }
  void PutResource(ResType type, const std::string& bytes) {
    FSSpec spec = dir.Spec(name);
    int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    // An old resource of the same type and id goes first, so that exactly one is left for
    // Get1Resource to find.
    Handle old = Get1Resource(type, 0);
    if (old) {
      RemoveResource(old);
      DisposeHandle(old);  // no longer a resource: ours
    }
    Handle h = NewHandle(Size(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    // From here the resource file owns the handle; it is written out and released by CloseResFile,
    // so it is not disposed here.
    AddResource(h, type, 0, nullptr);
    CloseResFile(ref);
  }
  // The stored summary changed, with its own check made anew.
  void PutSummary(const std::function<void(DBSummary&)>& change) {
    // Only the summary's own check is renewed. A change that concerns another part has to set that
    // part's entry in partChecks itself, or the load takes the part for damaged.
    DBSummary summary;
    ReadSummary(reinterpret_cast<const uint8_t*>(Resource('DBAS').data()), summary);
    change(summary);
    uint8_t bytes[kSummarySize];
    WriteSummary(summary, bytes);
    PutResource('DBAS', std::string(reinterpret_cast<char*>(bytes), kSummarySize));
  }
  // `length` bytes of the stored resource from `start` made zero.
  void ZeroRun(ResType type, size_t start, size_t length) {
    std::string bytes = Resource(type);
    // The run must lie inside the resource, since the replacement would otherwise lengthen it and
    // test a wrong size instead of wrong bytes.
    ASSERT_LE(start + length, bytes.size());
    bytes.replace(start, length, length, '\0');
    PutResource(type, bytes);
  }
  std::string NameOf(CGameIndex* x, int32_t n) {
    GameInfo header;
    x->GetIndexInfo(n, header, false);
    return header.white;
  }
};

TEST_F(Index, BuiltThenReopenedReadyWithoutRebuild) {
  CGameIndex* x = Loaded(Games(30));
  EXPECT_EQ(questions, std::vector<int32_t>{kAsked});  // a data file without index asks first
  EXPECT_EQ(Rebuilds(), 1);
  ASSERT_EQ(x->indexState, kIndexReady);
  EXPECT_EQ(x->nGames, 30);
  EXPECT_EQ(x->resultCounts[0] + x->resultCounts[1] + x->resultCounts[2] + x->resultCounts[3], 30);
  EXPECT_EQ(x->resultCounts[0], 8);  // results 1 at 0, 4, 8, ...

  x = Reopen();
  x->LoadIndex();
  EXPECT_EQ(Rebuilds(), 1);
  EXPECT_EQ(x->indexState, kIndexReady);
  EXPECT_EQ(x->nGames, 30);
  GameInfo header;
  x->GetIndexInfo(29, header, false);
  EXPECT_STREQ(header.white, "White29");
  EXPECT_STREQ(header.black, "Black1");
  EXPECT_EQ(header.year, 1929);
  EXPECT_EQ(header.result, ResultOf(29));
  EXPECT_EQ(header.resultPly, 40);
  int32_t offset, length;
  // The records stand back to back, so game 29 starts where the text of games 0 to 28 ends; the
  // value returned is the length of its own record.
  EXPECT_EQ(x->GetOffset(29, &offset, &length), int32_t(Games(1, 29).size()));
  EXPECT_EQ(offset, int32_t(Games(29).size()));
  EXPECT_EQ(Resource('DBAS').size(), 80u);
  // An entry without a position index takes 40 bytes, so 30 games make 1200.
  EXPECT_EQ(Resource('GMiX').size(), 30u * 40);
}

// Each case damages the stored index of 12 games while it is closed and expects one rebuild at the
// next load. Some faults ask the user first, others are repaired without a dialog, and asked tells
// which.
TEST_F(Index, FaultsOfTheStoredIndexLeadToARebuild) {
  struct Case {
    const char* what;
    std::function<void(Index&)> damage;
    std::vector<int32_t> asked;  // dialogs shown
  };
  // An entry starts with a four-byte offset, followed by White's name id, both big-endian. 0x7F in
  // byte 4 of entry 3 makes the id at least 0x7F000000, far past the pool; 0x40 in byte 2 of entry
  // 5 adds 16384 to an offset in a file of 12 short records. Cutting 41 bytes from 480 leaves 439,
  // which is not a whole number of entries. Zeroing from 40 clears entry 1, from 44 all of it but
  // the offset.
  const std::vector<Case> cases = {
      {"data grew by a byte",
       [](Index& t) { WriteFileBytes(t.dir.Path(t.name), ReadFileBytes(t.dir.Path(t.name)) + "x"); }, {kAsked}},
      {"version", [](Index& t) { std::string s = t.Resource('DBAS'); s[3] = 2; t.PutResource('DBAS', s); }, {kAsked}},
      {"truncated summary",
       [](Index& t) { t.PutResource('DBAS', t.Resource('DBAS').substr(0, 40)); }, {kAsked}},
      {"truncated entries",
       [](Index& t) { std::string s = t.Resource('GMiX'); t.PutResource('GMiX', s.substr(0, s.size() - 41)); }, {}},
      {"name id past the pool",
       [](Index& t) { std::string s = t.Resource('GMiX'); s[4 + 40 * 3] = 0x7F; t.PutResource('GMiX', s); }, {}},
      {"offsets not ascending",
       [](Index& t) { std::string s = t.Resource('GMiX'); s[40 * 5 + 2] = 0x40; t.PutResource('GMiX', s); }, {}},
      // Damage that leaves every value in range: only the checks see it.
      {"an entry zeroed", [](Index& t) { t.ZeroRun('GMiX', 40, 40); }, {}},
      {"an entry zeroed after its offset", [](Index& t) { t.ZeroRun('GMiX', 44, 36); }, {}},
      {"a name zeroed", [](Index& t) { t.ZeroRun('NMiX', 3, 4); }, {}},
      {"the summary's sort type", [](Index& t) { t.ZeroRun('DBAS', 48, 2); }, {}},
      {"a part's check", [](Index& t) { t.ZeroRun('DBAS', 60, 4); }, {}},
      {"names pool missing", [](Index& t) {
         // The resource is taken out with nothing put in its place, which PutResource() cannot do:
         // even an empty string would leave a resource there.
         FSSpec spec = t.dir.Spec(t.name);
         int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
         Handle names = Get1Resource('NMiX', 0);
         RemoveResource(names);
         DisposeHandle(names);
         CloseResFile(ref);
       }, {kAsked}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left its database open, and Loaded() is about to write the data file anew.
    db.Close();
    Loaded(Games(12));
    db.Close();
    c.damage(*this);
    // Setting up the sound index may itself have asked and rebuilt, so both records are emptied
    // before the damaged one is opened.
    questions.clear();
    reports.clear();
    CGameIndex* x = Open();
    x->LoadIndex();
    EXPECT_EQ(questions, c.asked);
    EXPECT_EQ(Rebuilds(), 1);
    EXPECT_EQ(x->indexState, kIndexReady);
    ASSERT_EQ(x->nGames, 12);
    // The names show that the entries were made again from the data file and not taken over from
    // the damaged parts.
    for (int32_t n = 0; n < 12; ++n) EXPECT_EQ(NameOf(x, n), "White" + std::to_string(n));
  }
}

// The validation goes on past the first fault and logs each one.
TEST_F(Index, ValidationReportsEveryFault) {
  Loaded(Games(12));
  db.Close();
  // Clears entry 1 except for its offset, so the offsets still ascend and only the part's check
  // can tell.
  ZeroRun('GMiX', 44, 36);
  ZeroRun('NMiX', 3, 4);
  std::string entries = Resource('GMiX');
  entries[4 + 40 * 3] = 0x7F;  // game 3's White past the pool
  PutResource('GMiX', entries);
  // The extra byte gives the size mismatch. It is added last, on top of the damage to entries and
  // names, to show that no fault hides the others.
  WriteFileBytes(dir.Path(name), ReadFileBytes(dir.Path(name)) + "x");
  ConsoleCapture console;
  questions.clear();
  CGameIndex* x = Open();
  x->LoadIndex();
  const std::string& log = ConsoleCapture::Text();
  for (const char* fault : {"Mismatched dataSize", "Invalid check of 'GMiX'", "Invalid check of 'NMiX'",
                            "Corrupt entry no. 3\n", "Corrupt index"}) {
    EXPECT_NE(log.find(fault), std::string::npos) << fault << " in " << log;
  }
  // The summary was not touched, so its own check must still hold; a validation that blamed every
  // part would fail here.
  EXPECT_EQ(log.find("Invalid check of the summary"), std::string::npos);
  EXPECT_EQ(questions, std::vector<int32_t>{kAsked});  // the mismatch asks first
  EXPECT_EQ(x->nGames, 12);
}

// Counts that contradict the parts, saved so (their checks hold).
TEST_F(Index, CountingFaultsAreRepairedInPlace) {
  Loaded(Games(20));
  db.Close();
  // The set has one bit per game, lowest bit first: 7 is binary 111, games 0, 1 and 2. The length
  // is passed because the set is bytes, not text.
  const std::string deletedSet("\x07", 1);
  PutSummary([&](DBSummary& s) {
    s.delGames = 2;  // the set holds 3
    s.resultCounts[0] = 99;
    // The check has to match the new set, or the load would see a damaged part and rebuild instead
    // of correcting the counts.
    s.partChecks[kPartDeletedSet] = Crc32(deletedSet.data(), deletedSet.size());
  });
  PutResource('DelG', deletedSet);
  reports.clear();
  CGameIndex* x = Open();
  x->LoadIndex();
  EXPECT_EQ(Rebuilds(), 0);
  // The bits in the set win over the stored count of 2. Result 1 stood at games 0, 4, 8, 12 and
  // 16; with game 0 deleted, four of the false 99 are left.
  EXPECT_EQ(x->delGames, 3);
  // Games 0..2 deleted: results 1, 2, 3 leave the counts; 17 games remain.
  EXPECT_EQ(x->resultCounts[0], 4);
  EXPECT_EQ(x->resultCounts[0] + x->resultCounts[1] + x->resultCounts[2] + x->resultCounts[3], 17);
}

TEST_F(Index, DeletedGamesAndMarksSurviveARebuild) {
  CGameIndex* x = Loaded(Games(25));
  x->DeleteGame(3);
  x->DeleteGame(20);
  x->MarkGame(7);
  x->MarkGame(24);
  questions.clear();
  // The index is ready, so this counts as the user's own request and brings the other dialog than
  // a missing or faulty index does.
  x->DoRebuildIndex();
  EXPECT_EQ(questions, std::vector<int32_t>{kAskedByUser});
  EXPECT_EQ(x->nGames, 25);
  EXPECT_EQ(x->delGames, 2);
  // A rebuild makes the entries from the data file, which knows nothing of deletions or marks, so
  // these have to be carried over by game number.
  for (int32_t n = 0; n < 25; ++n) {
    EXPECT_EQ(x->IsDeleted(n), n == 3 || n == 20) << n;
    EXPECT_EQ(x->IsMarked(n), n == 7 || n == 24) << n;
  }
  // Deleted games leave the result counts: 25 less 2.
  EXPECT_EQ(x->resultCounts[0] + x->resultCounts[1] + x->resultCounts[2] + x->resultCounts[3], 23);
  x = Reopen();
  x->LoadIndex();
  EXPECT_TRUE(x->IsDeleted(20));
  EXPECT_TRUE(x->IsMarked(24));
}

// A rebuild cut short leaves a usable index of the games read so far, but it must not pass for
// complete at the next open.
TEST_F(Index, StoppedRebuildIsRebuiltAtTheNextOpen) {
  tickStep = 10;
  cancelAfterSteps = 5;
  CGameIndex* x = Loaded(Games(40));
  EXPECT_LT(x->nGames, 40);
  EXPECT_GT(x->nGames, 0);
  // Without this the second rebuild would be stopped at the same point as the first.
  cancelAfterSteps = -1;
  reports.clear();
  x = Reopen();
  x->LoadIndex();
  EXPECT_EQ(Rebuilds(), 1);
  EXPECT_EQ(x->nGames, 40);
}

// Text that is no game gets no entry and no number, yet it counts in the offsets of the games
// behind it.
TEST_F(Index, UnreadableRecordsAreSkippedByteByByte) {
  std::string data = "junk" + Games(3) + "\n\n" + Games(2, 3);
  CGameIndex* x = Loaded(data);
  ASSERT_EQ(x->nGames, 5);
  int32_t offset, length;
  x->GetOffset(0, &offset, &length);
  EXPECT_EQ(offset, 4);
  x->GetOffset(3, &offset, &length);
  // Four bytes of junk, three records and the two line ends stand before game 3.
  EXPECT_EQ(offset, int32_t(4 + Games(3).size() + 2));
  EXPECT_EQ(NameOf(x, 4), "White4");
  // The size kept is that of the whole file, junk included, because the next open compares it with
  // the file's size to notice changes.
  EXPECT_EQ(x->dataSize, int32_t(data.size()));
}

TEST_F(Index, RebuildEstimatesAndDropsOldIndexParts) {
  std::string data = Games(50);
  Loaded(data);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().done, -1);
  // The opening report carries done = -1 and, as total, a guess at the number of games. The guess
  // takes records at four fifths of the average size, in whole-number division.
  EXPECT_EQ(reports.front().total, int32_t(data.size()) / (kTestAvgGameSize * 4 / 5));
  db.Close();
  // Two parts the rebuild has to throw out; their contents do not matter, since they are only
  // checked for being gone.
  PutResource('VYiX', "old");
  PutResource('OFST', "old");
  CGameIndex* x = Open();
  x->LoadIndex();
  x->DoRebuildIndex();
  db.Close();
  EXPECT_EQ(Resource('VYiX'), "");
  EXPECT_EQ(Resource('OFST'), "");
  EXPECT_EQ(Resource('DBAS').size(), 80u);
}

// The damaged stretch is passed over in the index but stays in the file: a rebuild reads the data
// file and writes only the index.
TEST_F(Index, RebuildLeavesTheDataFileAlone) {
  std::string data = Games(10) + "#damaged\n" + Games(2, 10);
  Loaded(data);
  db.index->DoRebuildIndex();
  db.Close();
  EXPECT_EQ(ReadFileBytes(dir.Path(name)), data);
}

TEST_F(Index, EntryFieldsThroughTheHeader) {
  CGameIndex* x = Loaded(Games(2));
  GameInfo header{};
  // White's name is longer than either the pool or the header takes: 70 characters go in, 64 are
  // stored and 63 come back.
  std::strcpy(header.white, std::string(70, 'w').c_str());
  std::strcpy(header.black, "Low");
  header.whiteElo = 2200;
  header.blackElo = 1000;
  header.month = 12;
  header.day = 31;
  header.result = 2;
  header.resultPly = 61;
  header.eco = 377;
  header.openingVar = 5;
  header.flags = kInfoEcoDiffers;
  header.headerEco = 12;
  x->namesAsGiven = true;
  std::string line = TestGameLine("x", "y", 2000, 2);
  Handle data = NewHandle(Size(line.size()));
  std::memcpy(*data, line.data(), line.size());
  // The game is appended and its number returned, here 2 after games 0 and 1. The handle stays the
  // caller's to dispose.
  int32_t n = x->PutGameData(data, header, true);
  DisposeHandle(data);
  ASSERT_EQ(n, 2);
  GameInfo back;
  x->GetIndexInfo(n, back, true);
  EXPECT_EQ(std::string(back.white), std::string(63, 'w'));
  EXPECT_EQ(back.whiteElo, 2200);
  EXPECT_EQ(back.blackElo, 0);  // 1000 or less reads as none
  EXPECT_EQ(back.month, 12);
  EXPECT_EQ(back.day, 31);
  EXPECT_EQ(back.resultPly, 61);
  EXPECT_EQ(back.eco, 377);
  EXPECT_EQ(back.openingVar, 5);
  EXPECT_EQ(back.headerEco, 12);
  EXPECT_EQ(back.posIndexValid, 0);  // 40-byte entries hold no position index
  PosIndex pos;
  EXPECT_FALSE(x->GetPosIndex(n, pos));
  // Bytes 4 to 7 of an entry hold White's name id in the pool; the first byte of a Pascal string
  // is its length.
  const unsigned char* stored = x->namesPool->GetPString(GetBE32(x->GetEntry(n) + 4));
  EXPECT_EQ(stored[0], 64);
  int32_t offset, length;
  x->GetOffset(n, &offset, &length);
  EXPECT_EQ(offset, int32_t(Games(2).size()));
  EXPECT_EQ(length, int32_t(line.size()));
  x = Reopen();
  x->LoadIndex();
  EXPECT_EQ(x->nGames, 3);
  // Adding a game updates the index together with the data file, so the sizes agree at the next
  // open and the one rebuild is still the first.
  EXPECT_EQ(Rebuilds(), 1);
}

TEST_F(Index, PositionIndexesInTheEntries) {
  // The preference only matters while an index is made; afterwards the stored summary tells which
  // entry size is in use.
  gDatabasePrefs.buildPosIndex = true;
  Loaded(Games(6));
  gDatabasePrefs.buildPosIndex = false;  // the stored summary decides from here on
  CGameIndex* x = Reopen();
  x->LoadIndex();
  EXPECT_EQ(Rebuilds(), 1);
  ASSERT_TRUE(x->hasPosIndex);
  EXPECT_EQ(x->mainIndex->sizeUnit, kEntryPosSize);
  EXPECT_EQ(Resource('GMiX').size(), 6u * kEntryPosSize);
  GameInfo header;
  x->GetIndexInfo(4, header, true);
  EXPECT_EQ(header.posIndexValid, 1);
  // The test format fills the position index with values made from the game. Game 4 has result 5 %
  // 4 = 1 and year 1904, whose low byte is 112.
  EXPECT_EQ(header.posIndex.whiteFlags, ResultOf(4));
  EXPECT_EQ(header.posIndex.visited[5], 0x10u | 40u << 8);
  EXPECT_EQ(header.posIndex.capture[11], uint8_t(1904));
  // With false as last argument the position index is left out and marked invalid, even though the
  // entry holds one.
  x->GetIndexInfo(4, header, false);
  EXPECT_EQ(header.posIndexValid, 0);
}

TEST_F(Index, MarksChangeOnlyWhatDiffers) {
  CGameIndex* x = Loaded(Games(5));
  // Saving first clears the dirty flag, so that what the flag shows next comes from the mark
  // alone.
  x->SaveIndex();
  x->UnmarkGame(2);
  EXPECT_FALSE(x->mainIndex->dirty);
  x->MarkGame(2);
  EXPECT_TRUE(x->mainIndex->dirty);
  x->SaveIndex();
  x->MarkGame(2);
  EXPECT_FALSE(x->mainIndex->dirty);
  EXPECT_TRUE(x->IsMarked(2));
  // Setting the same summary twice must leave nothing waiting to be written.
  x->SetSummary(2);
  x->SetSummary(2);
  EXPECT_FALSE(x->summaryFile->dirty);
}

TEST_F(Index, DeletedSetGrowsAndCountsFollow) {
  CGameIndex* x = Loaded(Games(12));
  EXPECT_EQ(x->deletedSet->GetSize(), 0);
  x->DeleteGame(8);
  // The set is only as long as its highest game needs: bit 8 is the first of the second byte, so
  // it grows from 0 to 2 bytes.
  EXPECT_EQ(x->deletedSet->GetSize(), 2);
  // Deleting a deleted game must not count it twice or take its result off again.
  x->DeleteGame(8);
  EXPECT_EQ(x->delGames, 1);
  EXPECT_TRUE(x->statsChanged);  // game 8 was a White win
  // Games 0, 4 and 8 were White wins; without game 8 two are left, and undeleting brings the third
  // back.
  EXPECT_EQ(x->resultCounts[0], 2);
  x->UndeleteGame(8);
  EXPECT_EQ(x->delGames, 0);
  EXPECT_EQ(x->resultCounts[0], 3);
  EXPECT_FALSE(x->IsDeleted(11));
}

TEST_F(Index, ReplacedGamesChainAndUndelete) {
  CGameIndex* x = Loaded(Games(6));
  // Game 1 replaced by 3, 3 by 5; game 4 points backwards.
  auto replace = [x](int32_t n, uint32_t by) {
    uint8_t entry[kEntrySize];
    std::memcpy(entry, x->GetEntry(n), kEntrySize);
    // Marks the entry as replaced and writes the new game's number into bytes 36 to 39, where an
    // entry not replaced keeps its signature hash.
    PutBE16(entry + 32, GetBE16(entry + 32) | kEntryReplaced);
    PutBE32(entry + 36, by);
    x->mainIndex->SetElement(n, entry);
    // Deleting comes after SetElement(), since the copy in entry was taken before the deletion and
    // would overwrite whatever that changes there.
    x->DeleteGame(n);
  };
  replace(1, 3);
  replace(3, 5);
  replace(4, 2);
  // The chain is followed to its end: 1 leads to 3, 3 to 5, and 5 is not replaced.
  EXPECT_EQ(x->ReplacedGameNo(1), 5);
  // A link to a lower number is not followed, so game 4 stands for itself; links that only go up
  // cannot run in a circle.
  EXPECT_EQ(x->ReplacedGameNo(4), 4);
  EXPECT_EQ(x->ReplacedGameNo(0), 0);
  int32_t before = x->resultCounts[ResultSlot(ResultOf(1))];
  x->UndeleteGame(1);
  EXPECT_EQ(x->resultCounts[ResultSlot(ResultOf(1))], before + 1);
  GameInfo header;
  x->GetIndexInfo(1, header, false);
  EXPECT_EQ(header.flags & kEntryReplaced, 0);
  // Undeleting ends the replacement, so the field must hold a hash again and not the number 3 of
  // the replacing game.
  EXPECT_NE(header.hash76, 3u);
  int32_t sum = x->resultCounts[0] + x->resultCounts[1] + x->resultCounts[2] + x->resultCounts[3];
  // Games 3 and 4 are still deleted, so the sum is 4 of 6.
  EXPECT_EQ(sum, x->nGames - x->delGames);
}

TEST_F(Index, SignatureHashOfAGameWithoutPlies) {
  CGameIndex* x = Loaded(TestGameLine("a", "b", 2001, 1, 0) + Games(1));
  // The last argument gives the first game no plies. Zero stands for no signature, and such games
  // stay out of the signature table.
  EXPECT_EQ(x->GetSigHash(0), 0u);
  EXPECT_NE(x->GetSigHash(1), 0u);
}

// Changes to a read-only database may show in memory, but neither marking, saving nor closing may
// alter the stored summary.
TEST_F(Index, ReadOnlyDataWritesNothing) {
  Loaded(Games(4));
  db.Close();
  std::string summary = Resource('DBAS');
  CGameIndex* x = Open(true);
  x->LoadIndex();
  EXPECT_EQ(NameOf(x, 2), "White2");
  x->MarkGame(2);
  x->SaveIndex();
  Handle data = NewHandle(4);
  GameInfo header{};
  // The game is refused with -1 in place of a number, so the four unset bytes of the handle do not
  // matter.
  EXPECT_EQ(x->PutGameData(data, header, true), -1);
  DisposeHandle(data);
  db.Close();
  EXPECT_EQ(Resource('DBAS'), summary);
}

TEST_F(Index, EmptyReadIsAFailureNotAGame) {
  CGameIndex* x = Loaded(Games(3));
  std::fclose(db.stream);
  // The file keeps its length, so game 1's offset and length still lie inside it, but only spaces
  // are there to read.
  WriteFileBytes(dir.Path(name), std::string(Games(3).size(), ' '));
  db.stream = fopen_spec(&x->dataSpec, "r+b");
  GameInfo header;
  // The failure has to come out as an error with this code, not as a header with empty fields.
  EXPECT_EQ(CaughtCode([&] { x->GetGameHeader(1, header); }), 13);
}

TEST_F(Index, QuickOpenFromTheSummary) {
  Loaded(Games(9));
  db.index->DeleteGame(2);
  db.Close();
  struct Case {
    bool quickOpen;
    bool damaged;
    bool read;
  };
  // The damaged case comes last because the short summary stays in the file. A quick open needs
  // both the preference and a sound summary; if either is missing, LoadSummary() returns false.
  for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    if (c.damaged) PutResource('DBAS', "short");
    gDatabasePrefs.quickOpen = c.quickOpen;
    CGameIndex* x = Open();
    EXPECT_EQ(x->LoadSummary(), c.read);
    // Reading the summary gives the counts without loading the index itself.
    EXPECT_FALSE(x->loaded);
    if (c.read) {
      EXPECT_EQ(x->nGames, 9);
      EXPECT_EQ(x->delGames, 1);
    }
    db.Close();
  }
}

TEST_F(Index, LargeSummariesLoadInFileOrder) {
  Loaded(Games(3));
  db.Close();
  gDatabasePrefs.quickOpen = true;
  // The summary stores the sort type plus one, so 3 reads as 2. Up to and including 100000 games
  // it is kept; one more and the type becomes 4, file order.
  const int32_t cases[][2] = {{3, 2}, {100000, 2}, {100001, 4}};  // games, sort type read
  for (auto [games, sortType] : cases) {
    // The false count does no harm here, since LoadSummary() does not go on to compare it with the
    // three entries.
    PutSummary([games](DBSummary& s) {
      s.nGames = games;
      s.sortTypePlus1 = 3;
    });
    CGameIndex* x = Open();
    ASSERT_TRUE(x->LoadSummary());
    EXPECT_EQ(x->sortType, sortType) << games;
    db.Close();
  }
}

TEST_F(Index, CachingSwitchedOffReadsThroughAWindow) {
  CGameIndex* x = Loaded(Games(700));
  x->MarkGame(650);
  // The mark is only in memory at this point, so switching has to keep it: entries are now read
  // from storage as needed.
  x->SetIndexCaching(false);
  EXPECT_FALSE(x->mainIndex->fullyCached);
  EXPECT_EQ(x->indexState, kIndexReady);
  EXPECT_TRUE(x->IsMarked(650));
  EXPECT_EQ(NameOf(x, 3), "White3");
  EXPECT_EQ(NameOf(x, 699), "White699");
  x->UnmarkGame(650);
  // Back in the other direction, the change made while reading through the window must be in the
  // cached entries.
  x->SetIndexCaching(true);
  EXPECT_FALSE(x->IsMarked(650));
  EXPECT_EQ(Rebuilds(), 1);
}

// A package is named after the whole file name, extension included. Named after "x" alone, the two
// databases would share a folder and overwrite each other's files.
TEST_F(Index, PackagesOfAlikeNamesStayApart) {
  gDatabasePrefs.separateIndexFiles = true;
  name = "x.pgn";
  Loaded(Games(3));  // saved after the rebuild: moves into its package
  db.Close();
  name = "x.g30";
  Loaded(Games(2));
  db.Close();
  for (const char* file : {"x.pgn.vdb/x.pgn", "x.pgn.vdb/x.pgn.idd", "x.pgn.vdb/x.pgn.idm", "x.pgn.vdb/x.pgn.idn",
                           "x.g30.vdb/x.g30", "x.g30.vdb/x.g30.idm"}) {
    EXPECT_TRUE(PathExists(dir.Path(file))) << file;
  }
  // The data file is moved, not copied.
  EXPECT_FALSE(PathExists(dir.Path("x.pgn")));
  db.Open(PathSpec(dir.Path("x.pgn.vdb/x.pgn")));
  db.index->LoadIndex();
  EXPECT_TRUE(db.index->isBundled && db.index->isMultifile);
  EXPECT_EQ(db.index->nGames, 3);
  // One rebuild for each database; opening the first again inside its package adds none.
  EXPECT_EQ(Rebuilds(), 2);
  db.index->NewIndex();  // clears only its own files
  db.Close();
  EXPECT_TRUE(PathExists(dir.Path("x.g30.vdb/x.g30.idm")));
}

// Sized for more games than the single-file layout takes (as a copy of a
// large database is before its games are added), the index moves to its
// package once and keeps the size asked for.
TEST_F(Index, SizedPastTheLayoutLimitStaysMoved) {
  name = "grow.pgn";
  CGameIndex* x = Loaded(Games(3));
  // Only the size asked for is beyond the limit; the index still holds three games, so the size
  // and not the count causes the move.
  x->SetIndexSize(90000);
  EXPECT_TRUE(x->isMultifile && x->isBundled);
  EXPECT_EQ(x->indexSize, 90000);
  EXPECT_EQ(x->nGames, 3);
  EXPECT_TRUE(PathExists(dir.Path("grow.pgn.vdb/grow.pgn.idm")));
}

// Past the resource fork's 16 MB at about 160,000 games: the first rebuild
// leaves the single-file layout before the fork fills. The data file stays
// where the user put it until the index is complete (a rebuild cut short
// leaves it there), then moves into its package with the index files.
TEST_F(Index, LargeFirstRebuildFitsItsLayout) {
  // 170000 entries of 104 bytes make 17,680,000 bytes, more than the 16,777,216 of a resource
  // fork, which ends after 161,319 entries.
  constexpr int kGames = 170000;
  name = "big.pgn";
  gDatabasePrefs.buildPosIndex = true;  // 104-byte entries
  int reportsInPackage = 0, reportsPastTheLimit = 0;
  // This replaces the fixture's own hook, so it has to go on filling reports, or Rebuilds() would
  // count nothing.
  gDatabaseHooks.showProgress = [&](CGameIndex* x, int16_t kind, int32_t done, int32_t total) {
    reports.push_back({kind, done, total});
    // A negative done is the report of the estimate, before any game is read.
    if (done < 0) return;
    reportsInPackage += x->isBundled || PathExists(dir.Path("big.pgn.vdb"));
    // Together with the count above this catches the state in between: index files already
    // separate, data file not yet moved.
    reportsPastTheLimit += done > 80000 && x->isMultifile;
  };
  tickStep = 5;  // a report every other read of the clock
  CGameIndex* x = Loaded(Games(kGames));
  EXPECT_EQ(reportsInPackage, 0);
  EXPECT_GT(reportsPastTheLimit, 0);
  ASSERT_EQ(x->indexState, kIndexReady);
  EXPECT_EQ(x->nGames, kGames);
  EXPECT_TRUE(x->isMultifile && x->isBundled);
  EXPECT_TRUE(PathExists(dir.Path("big.pgn.vdb/big.pgn.idm")));
  db.Close();
  // The data file now lies in the package, so Open(), which looks for name in the folder itself,
  // would not find it.
  db.Open(PathSpec(dir.Path("big.pgn.vdb/big.pgn")));
  x = db.index;
  x->LoadIndex();
  EXPECT_EQ(Rebuilds(), 1);
  EXPECT_EQ(x->nGames, kGames);
  GameInfo header;
  x->GetIndexInfo(kGames - 1, header, false);
  EXPECT_EQ(std::string(header.white), "White" + std::to_string(kGames - 1));
}

// A packaged database whose rebuild starts from an estimate below the
// layout's limit (short records) and ends above it stays in its package
// throughout, beside another file the package holds.
TEST_F(Index, RebuildOfAPackagedDatabaseStaysInIt) {
  constexpr int kGames = 90000;
  name = "short.pgn";
  std::string data;
  for (int i = 0; i < kGames; ++i) data += TestGameLine("W", "B", 2000, 1);
  // The test depends on this: the estimate must be under 80000 while the real count is 90000, so
  // that the limit is passed in the middle of a rebuild.
  ASSERT_LT(int(data.size()) / (kTestAvgGameSize * 4 / 5), 80000);
  Loaded(data);
  db.Close();
  const std::string packaged = dir.Path("short.pgn.vdb/short.pgn");
  ASSERT_TRUE(PathExists(packaged));
  WriteFileBytes(dir.Path("short.pgn.vdb/notes.txt"), "mine");
  // One more record changes the file's size, so the stored index no longer matches and the load
  // has to rebuild.
  WriteFileBytes(packaged, data + TestGameLine("Last", "B", 2001, 3));
  int reportsOutside = 0;
  gDatabaseHooks.showProgress = [&](CGameIndex*, int16_t kind, int32_t done, int32_t total) {
    reports.push_back({kind, done, total});
    // Looks during the rebuild, not just after it: a data file moved out and back again would
    // leave no trace at the end.
    reportsOutside += !PathExists(packaged);
  };
  reports.clear();
  db.Open(PathSpec(packaged));
  EXPECT_EQ(CaughtCode([&] { db.index->LoadIndex(); }), 0);
  EXPECT_EQ(Rebuilds(), 1);
  EXPECT_EQ(reportsOutside, 0);
  EXPECT_EQ(db.index->nGames, kGames + 1);
  EXPECT_EQ(NameOf(db.index, kGames), "Last");
  db.Close();
  EXPECT_TRUE(PathExists(packaged));
  EXPECT_FALSE(PathExists(dir.Path("short.pgn")));
  // The "._" name is where a file's resource fork is kept on volumes without forks; one left here
  // would come from a move out of the package.
  EXPECT_FALSE(PathExists(dir.Path("._short.pgn")));
  EXPECT_EQ(ReadFileBytes(dir.Path("short.pgn.vdb/notes.txt")), "mine");
}

// A folder of the package's name that is there already: the database moves
// in beside what it holds, replacing stale index files of its own names.
// When it cannot (its data file's name is taken there, the package's name
// is a file's, or a move fails), what had moved goes back and it stays
// where it is, with its index files beside it, and opens without a rebuild.
TEST_F(Index, PackageFolderThatIsThereAlready) {
  struct Case {
    std::vector<const char*> files;  // made before the database moves
    bool movesIn;
  };
  // In the fourth case the name has no slash, so a plain file takes the package's name. In the
  // last the ".idq" file beside the data file would have to follow into a folder that already has
  // one, so the whole move is undone.
  const Case cases[] = {
      {{"games.pgn.vdb/notes.txt"}, true},
      {{"games.pgn.vdb/games.pgn.idm"}, true},
      {{"games.pgn.vdb/games.pgn"}, false},
      {{"games.pgn.vdb"}, false},
      {{"games.pgn.idq", "games.pgn.vdb/games.pgn.idq"}, false},  // the ".idq" file cannot follow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.back());
    TempFolder folder;
    dir = folder;
    reports.clear();
    for (const char* file : c.files) {
      if (std::strchr(file, '/')) std::filesystem::create_directory(dir.Path("games.pgn.vdb"));
      WriteFileBytes(dir.Path(file), "mine");
    }
    WriteFileBytes(dir.Path(name), Games(6));
    gDatabasePrefs.separateIndexFiles = true;
    Open()->LoadIndex();
    db.Close();
    const std::string data = c.movesIn ? "games.pgn.vdb/games.pgn" : "games.pgn";
    // Moved or not, the index files stand beside the data file.
    EXPECT_TRUE(PathExists(dir.Path((data + ".idm").c_str())));
    EXPECT_EQ(PathExists(dir.Path("games.pgn")), !c.movesIn);
    for (const char* file : c.files) {
      // Only an old ".idm" file may be overwritten, since that name belongs to the index; the
      // other files must keep their contents.
      const bool stale = std::string(file).ends_with(".idm");
      EXPECT_EQ(ReadFileBytes(dir.Path(file)) == "mine", !stale) << file;
    }
    // Opened twice, to show that the first open and close leave the layout as they found it.
    for (int open = 0; open < 2; ++open) {
      db.Open(PathSpec(dir.Path(data.c_str())));
      db.index->LoadIndex();
      EXPECT_EQ(Rebuilds(), 1);
      ASSERT_EQ(db.index->nGames, 6);
      EXPECT_EQ(NameOf(db.index, 5), "White5");
      db.Close();
    }
    EXPECT_EQ(ReadFileBytes(dir.Path(data.c_str())), Games(6));
  }
}

// After the data file is renamed, the index follows it in either layout
// (with the ".idq" file beside it) and opens again under the new name
// without a rebuild.
TEST_F(Index, RenamedIndexFollowsItsDataFile) {
  for (bool separate : {false, true}) {
    TempFolder folder;
    gDatabasePrefs.separateIndexFiles = separate;
    WriteFileBytes(folder.Path("old.pgn"), Games(5));
    db.Open(folder.Spec("old.pgn"));
    db.index->LoadIndex();
    db.index->MarkGame(2);
    db.index->SaveIndex();
    if (separate) WriteFileBytes(folder.Path("old.pgn.vdb/old.pgn.idq"), "theirs");
    FSSpec data = PathSpec(folder.Path(separate ? "old.pgn.vdb/old.pgn" : "old.pgn"));
    // The data file gets its new name first; RenameIndex() then brings the index, and in the
    // separate layout the package folder, into line.
    ASSERT_EQ(FSpRename(&data, PStr("new.pgn")), noErr);
    db.index->RenameIndex(PStr("new.pgn"));
    db.Close();
    db.Open(PathSpec(folder.Path(separate ? "new.pgn.vdb/new.pgn" : "new.pgn")));
    db.index->LoadIndex();
    // The one rebuild is the first build; a second would mean that the index was not found under
    // the new name.
    EXPECT_EQ(Rebuilds(), 1) << separate;
    reports.clear();
    EXPECT_EQ(db.index->nGames, 5);
    EXPECT_TRUE(db.index->IsMarked(2));
    EXPECT_EQ(PathExists(folder.Path("new.pgn.vdb/new.pgn.idm")), separate);
    // The index did not make this file, yet it moves along because it belongs to the same data
    // file.
    EXPECT_EQ(PathExists(folder.Path("new.pgn.vdb/new.pgn.idq")), separate);
    EXPECT_FALSE(PathExists(folder.Path("old.pgn.vdb")));
    db.index->RemoveIndex();  // the ".idq" file goes with the index
    EXPECT_FALSE(PathExists(folder.Path("new.pgn.vdb/new.pgn.idq")));
    db.Close();
  }
}

TEST_F(Index, PackageWithOtherFilesStays) {
  name = "y.pgn";
  gDatabasePrefs.separateIndexFiles = true;
  Loaded(Games(4));
  std::string data = ReadFileBytes(dir.Path("y.pgn.vdb/y.pgn"));
  db.index->MarkGame(1);
  gDatabasePrefs.separateIndexFiles = false;
  db.index->SaveIndex();  // back to the single-file layout, out of the package
  EXPECT_FALSE(db.index->isMultifile || db.index->isBundled);
  EXPECT_TRUE(PathExists(dir.Path("y.pgn")));
  // With nothing else in it, the package folder goes once the data file has moved out.
  EXPECT_FALSE(PathExists(dir.Path("y.pgn.vdb")));
  EXPECT_FALSE(PathExists(dir.Path("y.pgn.idd")));
  EXPECT_FALSE(PathExists(dir.Path("y.pgn.idm")));
  EXPECT_TRUE(db.index->IsMarked(1));

  gDatabasePrefs.separateIndexFiles = true;
  db.index->SaveIndex();
  // The second way back differs by this file alone: the folder now holds something that is not the
  // index's.
  WriteFileBytes(dir.Path("y.pgn.vdb/notes.txt"), "mine");
  gDatabasePrefs.separateIndexFiles = false;
  db.index->SaveIndex();
  EXPECT_EQ(ReadFileBytes(dir.Path("y.pgn.vdb/notes.txt")), "mine");  // left in place, not trashed
  EXPECT_EQ(ReadFileBytes(dir.Path("y.pgn")), data);
  db.Close();
  reports.clear();
  // The data file is in the plain folder again, so it opens by name, and the index must have come
  // along in its resources with the mark.
  CGameIndex* x = Open();
  x->LoadIndex();
  EXPECT_EQ(Rebuilds(), 0);
  EXPECT_EQ(x->nGames, 4);
  EXPECT_TRUE(x->IsMarked(1));
}

// The ".idq" hook's calls, as words.
class RecordingSQLFile : public CSQLFile {
  DECLARE_CLASS(RecordingSQLFile)

 public:
  // Not owned. It has to be set before the index makes its first call, since the overrides write
  // through it without a test.
  std::vector<std::string>* log = nullptr;
  void BeginUpdate() override { log->push_back("begin"); }
  void EndUpdate() override { log->push_back("end"); }
  void AddEntry(int32_t n, const GameInfo&) override { log->push_back("add " + std::to_string(n)); }
};
REGISTER_CLASS(RecordingSQLFile, CSQLFile);

// An ".idq" file beside a multifile index is followed: the index updates
// are announced to it. One beside a single-file index is not.
TEST_F(Index, IdqFileHearsTheIndexUpdates) {
  struct Case {
    bool separate;
    const char* idq;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {true, "games.pgn.vdb/games.pgn.idq", {"begin", "add 6", "end"}},
      {true, nullptr, {}},
      {false, "games.pgn.idq", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idq ? c.idq : "none");
    TempFolder folder;
    dir = folder;
    gDatabasePrefs.separateIndexFiles = c.separate;
    reports.clear();
    Loaded(Games(6));
    if (c.idq) WriteFileBytes(dir.Path(c.idq), "theirs");
    // The file was put there after the index was loaded; it is looked for on opening, so the
    // database is closed and opened again.
    db.Close();
    db.Open(c.separate ? PathSpec(dir.Path("games.pgn.vdb/games.pgn")) : dir.Spec(name));
    CGameIndex* x = db.index;
    x->LoadIndex();
    EXPECT_EQ(Rebuilds(), 1);
    EXPECT_EQ(bool(x->hasSQL), c.log.size() > 0);
    std::vector<std::string> log;
    auto* recorder = new RecordingSQLFile;
    recorder->ISQLFile(nullptr);
    recorder->log = &log;
    // The index has an object here even without an ".idq" file. The recorder takes its place and
    // from then on belongs to the index.
    x->sqlFile->Dispose();
    x->sqlFile = recorder;
    x->BeginOperation(kOpAdd, 1);
    GameInfo header{};
    // Game 6 is the seventh, so the count is raised before its entry is written; no record is
    // added to the data file.
    x->nGames += 1;
    x->PutIndexInfo(6, header);
    x->EndOperation(kOpAdd, 1);
    EXPECT_EQ(log, c.log);
    // Closing inside the loop keeps log alive for as long as the recorder may write to it.
    db.Close();
  }
}

// Index files left beside a new, empty data file by an earlier namesake go
// when its index is started; those of a data file with games stay.
TEST_F(Index, EmptyDataFileStartsWithoutOldIndexFiles) {
  const char* const old[] = {".cbi", ".i30", ".idx", ".idm", ".idn", ".idp", ".ido", ".idq"};
  for (bool empty : {true, false}) {
    SCOPED_TRACE(empty);
    TempFolder folder;
    dir = folder;
    for (const char* suffix : old) WriteFileBytes(dir.Path((std::string(name) + suffix).c_str()), "old");
    // Begins like an index file's name but has none of the suffixes, so it must survive in both
    // cases.
    WriteFileBytes(dir.Path("games.pgn.txt"), "mine");
    Loaded(empty ? "" : Games(3));
    EXPECT_EQ(db.index->indexState, kIndexReady);
    for (const char* suffix : old) {
      // With games in the data file the old files stay; the index is then built in the data file's
      // resources beside them.
      EXPECT_EQ(PathExists(dir.Path((std::string(name) + suffix).c_str())), !empty) << suffix;
    }
    EXPECT_TRUE(PathExists(dir.Path("games.pgn.txt")));
    db.Close();
  }
}

TEST_F(Index, SignatureHashesOfUndeletedGames) {
  CGameIndex* x = Loaded(Games(10));
  x->DeleteGame(3);
  x->MakeSigHashTable();
  ASSERT_NE(x->sigHashTable, nullptr);
  // Finds the k-th game, counted from 0, among those with this hash, or -1 if there are not so
  // many. The key is two words, the second zero.
  auto gameOf = [&](uint32_t hash, int32_t k) {
    uint32_t key[2] = {hash, 0};
    int32_t n = -1;
    return x->sigHashTable->Lookup(key, &n, k) ? n : -1;
  };
  // Game 3 was deleted before the table was made, so its hash leads nowhere.
  for (int32_t n = 0; n < 10; ++n) EXPECT_EQ(gameOf(x->GetSigHash(n), 0), n == 3 ? -1 : n) << n;
  // Entries written afterwards join the table, after those of equal hash;
  // a game without plies has none.
  GameInfo copy;
  x->GetIndexInfo(2, copy, false);
  GameInfo empty{};
  // A hash alone is not enough: the header has no plies, so game 11 must stay out of the table.
  empty.hash76 = 12345;
  // The count is raised first, since entries 10 and 11 lie beyond the ten games indexed.
  x->nGames = 12;
  x->PutIndexInfo(10, copy);
  x->PutIndexInfo(11, empty);
  EXPECT_EQ(gameOf(copy.hash76, 0), 2);
  // Game 10 is a copy of game 2 with the same hash and comes second, so lookups still meet the
  // older game first.
  EXPECT_EQ(gameOf(copy.hash76, 1), 10);
  EXPECT_EQ(gameOf(12345, 0), -1);
  x->ForgetIndex();
  EXPECT_EQ(x->sigHashTable, nullptr);
}

// A view keeps one DBInfo per member database in its index; members are
// read back on the games folder's volume.
TEST_F(Index, ViewKeepsItsMemberList) {
  const FSSpec savedGamesFolder = gGamesFolder;
  // Differs from the 77 written into the members below, so the test can tell which volume number
  // is read back.
  gGamesFolder.vRefNum = 3;
  FSSpec spec = dir.Spec("v.view");
  WriteFileBytes(dir.Path("v.view"), "");
  auto open = [&](FILE*& stream) {
    // The stream goes back to the caller, who closes it after disposing the index that uses it.
    stream = fopen_spec(&spec, "r+b");
    auto* x = new CGameIndex;
    x->IGameIndex(&db, spec, stream, 10, 100, false);
    x->MakeIndex();
    x->LoadIndex();
    return x;
  };
  FILE* stream;
  CGameIndex* x = open(stream);
  ASSERT_EQ(x->indexState, kIndexReady);
  EXPECT_FALSE(x->hasMainIndex || x->hasNames);
  ASSERT_NE(x->memberRefs, nullptr);
  EXPECT_EQ(x->memberRefs->GetSize(), 0);
  x->nGames = 7;  // a view's count comes from its members
  x->SetSummary(0);
  // An ordinary index corrects its count from its entries; a view has none, so the 7 has to be
  // left alone.
  EXPECT_EQ(x->nGames, 7);
  uint8_t bytes[kDBInfoSize];
  for (int i = 0; i < 3; ++i) {
    DBInfo member{};
    member.spec.vRefNum = 77;
    member.spec.parID = 40 + i;
    // Six bytes are the length byte and the five characters of either name.
    std::memcpy(member.spec.name, PStr(i == 0 ? "a.pgn" : "b.cbf"), 6);
    member.type = i == 0 ? '.PGN' : '.CBF';
    member.nGames = 100 * i;
    WriteDBInfo(member, bytes);
    // Two bytes of volume number and four of folder id come first, so byte 6 is the name's length;
    // 70 is more than the 63 an FSSpec name holds.
    if (i == 2) bytes[6] = 70;  // a damaged name length
    x->memberRefs->SetElement(i, bytes);
  }
  x->SaveIndex();
  x->Dispose();
  std::fclose(stream);

  x = open(stream);
  EXPECT_EQ(x->indexState, kIndexReady);
  EXPECT_EQ(Rebuilds(), 0);
  EXPECT_EQ(x->nGames, 7);
  DBInfo info;
  ASSERT_TRUE(x->GetDBInfo(1, info));
  EXPECT_EQ(PText(info.spec.name), "b.cbf");
  EXPECT_EQ(info.spec.vRefNum, 3);
  EXPECT_EQ(info.spec.parID, 41);
  EXPECT_EQ(info.type, OSType('.CBF'));
  EXPECT_EQ(info.nGames, 100);
  // Below the list, the member with the damaged name, and past the end: each is refused, not
  // returned half read.
  for (int32_t i : {-1, 2, 3}) EXPECT_FALSE(x->GetDBInfo(i, info)) << i;
  x->Dispose();
  std::fclose(stream);
  gGamesFolder = savedGamesFolder;
}

class RebuildAlert : public HookedTest {};

// The answer 100 goes ahead with the rebuild and 101 declines it. Without asking, the result is
// 100 at once, which the first case shows by having 101 ready as an answer nobody asks for.
TEST_F(RebuildAlert, AsksUnlessToldNotToAndKeepsTheChoice) {
  int saves = 0;
  gDatabaseHooks.savePrefs = [&] { ++saves; };
  struct Case {
    bool ask;
    int16_t state;
    int16_t answer;
    int16_t result;
    std::vector<int32_t> shown;
    bool posIndexAfter;  // the user ticks the box
    int savesAfter;
  };
  const Case cases[] = {
      {false, kIndexMismatched, 101, 100, {}, false, 0},
      {true, kIndexMismatched, 100, 100, {kAsked}, true, 1},
      {true, kIndexReady, 100, 100, {kAskedByUser}, true, 1},
      {true, kIndexLoading, 101, 101, {kAsked}, false, 0},
  };
  for (const Case& c : cases) {
    gDatabasePrefs.askBeforeRebuild = c.ask;
    gDatabasePrefs.buildPosIndex = false;
    gDatabasePrefs.buildOpeningFile = true;
    saves = 0;
    questions.clear();
    bool shownOpening = false;
    // The dialog gets the options by reference and ticks the position index whatever the answer,
    // so the declined case shows that a change is dropped unless the user goes ahead.
    gDatabaseHooks.rebuildDialog = [&](int32_t message, bool& posIndex, bool& openingFile) {
      questions.push_back(message);
      shownOpening = openingFile;
      posIndex = true;
      return c.answer;
    };
    EXPECT_EQ(DoRebuildAlert(c.state), c.result) << c.state;
    EXPECT_EQ(questions, c.shown);
    // The opening-file preference is on, so the dialog must be given true; when it is not shown,
    // the variable keeps its false.
    EXPECT_EQ(shownOpening, c.ask);
    EXPECT_EQ(gDatabasePrefs.buildPosIndex, c.posIndexAfter);
    EXPECT_TRUE(gDatabasePrefs.buildOpeningFile);
    // Preferences are saved once for an accepted dialog and not at all otherwise.
    EXPECT_EQ(saves, c.savesAfter);
  }
}

}  // namespace
