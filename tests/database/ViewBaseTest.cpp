// View databases over PGN member databases in the test's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DatabaseFixture.h"
#include "TextDatabaseSupport.h"
#include "chess/CChessObj.h"
#include "chess/FenBoard.h"
#include "database/DBInfo.h"
#include "database/MoveStats.h"
#include "database/PosFilter.h"
#include "database/SaveHooks.h"
#include "database/SortKeys.h"
#include "database/formats/CViewBase.h"
#include "foundation/AppFolders.h"
#include "foundation/CIndexFile.h"
#include "foundation/CList.h"
#include "foundation/CStringFile.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/Endian.h"

namespace {
const char* const kResults[] = {"1-0", "0-1", "1/2-1/2"};

// PGN games whose White is `prefix` and the game's number.
std::string Games(const char* prefix, int count) {
  // Results cycle with i % 3: of 10 games, 0, 3, 6 and 9 are White wins, three are Black wins and
  // three draws. Counts and search results in the tests below follow from this cycle.
  std::string text;
  for (int i = 0; i < count; ++i) {
    const char* result = kResults[i % 3];
    text += std::string("[Event \"E\"]\n[White \"") + prefix + std::to_string(i) + "\"]\n[Black \"X\"]\n[Result \"" +
            result + "\"]\n\n1. e4 e5 " + result + "\n\n";
  }
  return text;
}

std::string Name(const unsigned char* pstr) { return std::string(reinterpret_cast<const char*>(pstr + 1), pstr[0]); }

// The scratch folder holds a.pgn, b.pgn and c.pgn with 10, 20 and 5 games. A view over them in
// that order numbers its games through: 0 to 9 are a's, 10 to 29 b's and 30 to 34 c's, so view
// game 12 is B2. Views reach their members through the openDatabase hook, which opens them from
// this folder by name.
class ViewBase : public TextDatabaseTest {
 protected:
  // Taken when the fixture is constructed, before SetUp redirects the global, and put back in
  // TearDown.
  FSSpec savedGamesFolder = gGamesFolder;

  void SetUp() override {
    TextDatabaseTest::SetUp();
    gGamesFolder = dir.ref;
    gDatabasePrefs.askBeforeRebuild = false;
    WriteFileBytes(dir.Path("a.pgn"), Games("A", 10));
    ResetMember("b.pgn", "B", 20);
    WriteFileBytes(dir.Path("c.pgn"), Games("C", 5));
    // The hook captures this fixture, so TearDown has to clear it. The file extension decides
    // whether a view or a PGN database is opened.
    gDatabaseSaveHooks.openDatabase = [this](const FSSpec& spec, bool* wasOpen) -> CDatabase* {
      *wasOpen = false;
      const std::string name = Name(spec.name);
      if (name.ends_with(".view")) return OpenView(name.c_str());
      return Open('.PGN', name.c_str());
    };
  }
  void TearDown() override {
    gDatabaseSaveHooks = DatabaseSaveHooks{};
    gGamesFolder = savedGamesFolder;
    TextDatabaseTest::TearDown();
  }
  // A member database written anew, without the index of an earlier one.
  void ResetMember(const char* name, const char* prefix, int games) {
    // The index goes with the games it described, so an earlier case's deletion or added game
    // cannot show through.
    std::remove(dir.Path((std::string("._") + name).c_str()).c_str());
    WriteFileBytes(dir.Path(name), Games(prefix, games));
  }
  // Game n of a member database added to the view.
  void AddFrom(CViewBase* view, const char* name, int32_t n) {
    CDatabase* db = Open('.PGN', name);
    EXPECT_TRUE(view->AddGame(db, n));
    EXPECT_TRUE(db->Close(false));
  }
  // The member is opened on its own, apart from the view, so the answer is what was saved in the
  // member's index.
  bool DeletedInMember(const char* name, int32_t n) {
    CDatabase* db = Open('.PGN', name);
    bool deleted = db->gameIndex->IsDeleted(n);
    EXPECT_TRUE(db->Close(false));
    return deleted;
  }
  CViewBase* OpenView(const char* name) {
    auto* view = static_cast<CViewBase*>(NewDatabaseObject('VIEW', owner));
    FSSpec spec = dir.Spec(name);
    view->OpenFile(&spec);
    view->LoadIndex();
    return view;
  }
  // A view file over the three members, not enumerated.
  CViewBase* ThreeMemberView(const char* name = "v.view") {
    CViewBase* view = OpenView(name);
    for (const char* member : {"a.pgn", "b.pgn", "c.pgn"}) {
      CDatabase* db = Open('.PGN', member);
      view->AddAllGames(db);
      EXPECT_TRUE(db->Close(false));
    }
    return view;
  }
  CViewBase* Reopen(CViewBase* view) {
    // The name is copied before Close, after which the old pointer is not used; callers must go on
    // with the returned view.
    std::string name = Name(view->dbSpec.name);
    EXPECT_TRUE(view->Close(false));
    return OpenView(name.c_str());
  }
  static std::string WhiteOf(CViewBase* view, int32_t n) {
    GameInfo header;
    view->GetIndexInfo(n, header, false);
    return header.white;
  }
  // The first three result counts are White wins, draws and Black wins. For the three members they
  // are 4 + 7 + 2 = 13, 3 + 6 + 1 = 10 and 3 + 7 + 2 = 12.
  static std::string Counts(CViewBase* view) {
    CGameIndex* x = view->gameIndex;
    return std::to_string(x->nGames) + " del " + std::to_string(x->delGames) + " res " +
           std::to_string(x->resultCounts[0]) + " " + std::to_string(x->resultCounts[1]) + " " +
           std::to_string(x->resultCounts[2]) + " " + std::to_string(x->resultCounts[3]);
  }
};

// A row of the games-folder list for a database file.
DBInfo Row(const FSSpec& spec, int16_t parentRow, int32_t games, int16_t flags) {
  DBInfo row{};
  row.spec = spec;
  row.type = '.PGN';
  row.parentRow = parentRow;
  row.flags = flags;
  row.nGames = games;
  return row;
}

TEST_F(ViewBase, ListViewsNameAndCountTheirMembers) {
  FSSpec folder;
  ASSERT_EQ(FSPathMakeFSSpec(dir.path.c_str(), &folder), noErr);
  const std::string folderName = Name(folder.name);
  struct Case {
    bool ofFolder;
    int16_t selected[3];  // list flags of the three rows beyond 0x40
    std::string name;
    int32_t games;
    const char* white12;  // White of view game 12
  };
  // View game 12 depends on which databases come first: over all three it is game 12 - 10 = 2 of
  // b, B2, but over b and c alone it is B12. The view of ten games has no game 12, so its White is
  // left empty and goes unchecked.
  const Case cases[] = {
      {true, {0, 0, 0}, "View: " + folderName.substr(0, 60) + " (3 databases)", 35, "B2"},
      {false, {0x20, 0, 0}, "View: a.pgn (1 database)", 10, ""},
      {false, {0, 0x20, 0x20}, "View: b.pgn + ... (2 databases)", 25, "B12"},
      {false, {0, 0, 0}, "View: a.pgn + ... (3 databases)", 35, "B2"},  // nothing selected: all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gDatabaseHooks.databaseListRows = [&] {
      DBInfo folderRow{};
      folderRow.spec = folder;
      folderRow.type = 'FOLD';
      folderRow.parentRow = -1;
      return std::vector<DBInfo>{folderRow, Row(dir.Spec("a.pgn"), 0, 10, int16_t(0x40 | c.selected[0])),
                                 Row(dir.Spec("b.pgn"), 0, 20, int16_t(0x40 | c.selected[1])),
                                 Row(dir.Spec("c.pgn"), 0, 5, int16_t(0x40 | c.selected[2]))};
    };
    auto* view = static_cast<CViewBase*>(NewDatabaseObject('VIEW', owner));
    FSSpec spec = c.ofFolder ? folder : FSSpec{dir.ref.vRefNum, 0, {0}};
    auto files = [this] {
      return std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator());
    };
    const auto filesBefore = files();
    view->OpenFile(&spec);  // in memory: no file is made
    EXPECT_EQ(files(), filesBefore);
    EXPECT_EQ(Name(view->dbName), c.name);
    EXPECT_EQ(view->gameIndex->nGames, c.games);
    if (c.games > 12) {
      // The index's own look-ups read the member's entry; a view keeps no marks.
      GameInfo header;
      view->gameIndex->GetIndexInfo(12, header, true);
      EXPECT_STREQ(header.white, c.white12);
      EXPECT_FALSE(header.posIndexValid);
      view->gameIndex->MarkGame(12);
      EXPECT_FALSE(view->gameIndex->IsMarked(12));
    }
    EXPECT_TRUE(view->Close(false));
  }
}

TEST_F(ViewBase, GamesMapToTheirMembers) {
  CViewBase* view = ThreeMemberView();
  // Not enumerated, the view still has to map numbers as if the members' games lay end to end: 12
  // - 10 is game 2 of member 1.
  EXPECT_FALSE(view->enumerated);
  EXPECT_EQ(view->memberCount, 3);
  EXPECT_EQ(Counts(view), "35 del 0 res 13 10 12 0");
  struct Case {
    int32_t n;
    int16_t member;
    int32_t real;
    const char* white;
  };
  // Several numbers sit at the ends of the members' ranges. The last, 11, goes back to member 1
  // after member 2, so a member left before has to open again.
  const Case cases[] = {{0, 0, 0, "A0"}, {9, 0, 9, "A9"}, {10, 1, 0, "B0"}, {12, 1, 2, "B2"},
                        {29, 1, 19, "B19"}, {30, 2, 0, "C0"}, {34, 2, 4, "C4"}, {11, 1, 1, "B1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(view->DatabaseNo(c.n), c.member);
    EXPECT_EQ(view->RealGameNo(c.n), c.real);
    EXPECT_EQ(WhiteOf(view, c.n), c.white);
    Handle text = view->ReadGame(c.n);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(HandleBytes(text).find(std::string("[White \"") + c.white + "\"]"), std::string::npos);
    DisposeHandle(text);
    EXPECT_EQ(view->openMemberNo, c.member);
  }
  auto* game = new CChessObj;
  view->GetGameObj(12, game);
  EXPECT_STREQ(game->info.white, "B2");
  game->Dispose();
  // Only the last member stays open through the view.
  EXPECT_EQ(view->openMember->viewUsers->GetNumItems(), 1);
  // Another database takes a view game with its member's header.
  CDatabase* out = Open('.PGN', "out.pgn");
  ASSERT_TRUE(out->AddGame(view, 12));
  GameInfo added;
  out->gameIndex->GetIndexInfo(0, added, false);
  EXPECT_STREQ(added.white, "B2");
  // B2 is a draw, so 3 is the code of a draw in GameInfo.
  EXPECT_EQ(added.result, 3);
  EXPECT_TRUE(out->Close(false));
  EXPECT_TRUE(view->Close(false));
}

TEST_F(ViewBase, AddingAGameEnumeratesTheView) {
  CViewBase* view = ThreeMemberView();
  // One game of a.pgn cannot be expressed as a whole member, so the view changes to a list of
  // references. A4 becomes game 35 at the end, and as 4 % 3 = 1 it adds a Black win, 12 to 13.
  AddFrom(view, "a.pgn", 4);
  EXPECT_TRUE(view->enumerated);
  EXPECT_EQ(view->memberCount, 3);  // the same file adds no second member
  EXPECT_EQ(Counts(view), "36 del 0 res 13 10 13 0");
  auto check = [](CViewBase* v) {
    ASSERT_TRUE(v->enumerated);
    ASSERT_EQ(v->references->GetSize(), 36);
    EXPECT_EQ(v->DatabaseNo(12), 1);
    EXPECT_EQ(v->RealGameNo(12), 2);
    EXPECT_EQ(v->DatabaseNo(35), 0);
    EXPECT_EQ(v->RealGameNo(35), 4);
    EXPECT_EQ(WhiteOf(v, 35), "A4");
  };
  check(view);
  view = Reopen(view);
  check(view);
  EXPECT_EQ(Counts(view), "36 del 0 res 13 10 13 0");
  // A game of another view brings its member along.
  CViewBase* other = OpenView("w.view");
  ASSERT_TRUE(other->AddGame(view, 31));
  EXPECT_EQ(other->memberCount, 1);
  EXPECT_EQ(WhiteOf(other, 0), "C1");
  EXPECT_TRUE(other->Close(false));
  EXPECT_TRUE(view->Close(false));
}

TEST_F(ViewBase, DeletesReachTheMemberOnlyWhenAsked) {
  struct Case {
    bool viewOnly;
    bool enumerated;
  };
  for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
    SCOPED_TRACE(std::to_string(c.viewOnly) + std::to_string(c.enumerated));
    ResetMember("b.pgn", "B", 20);
    CViewBase* view = ThreeMemberView(c.enumerated ? "e.view" : "n.view");
    if (c.enumerated) view->Enumerate();
    view->deleteInViewOnly = c.viewOnly;
    view->DeleteGame(12);  // B2, a draw
    view->deleteInViewOnly = true;
    EXPECT_TRUE(view->IsDeleted(12));
    EXPECT_FALSE(view->IsDeleted(13));
    // The total stays 35 because a deleted game keeps its number; only the draws fall, 10 to 9.
    EXPECT_EQ(Counts(view), "35 del 1 res 13 9 12 0");
    // UndeletedGameNo turns a place among the undeleted games into a game number: places 0 to 11
    // come before the deleted game, so place 12 is game 13.
    EXPECT_EQ(view->UndeletedGameNo(11), 11);
    EXPECT_EQ(view->UndeletedGameNo(12), 13);
    EXPECT_TRUE(view->Close(false));
    // The delete is looked up by the member's own number, 12 - 10 = 2, and after the view has
    // closed.
    EXPECT_EQ(DeletedInMember("b.pgn", 2), !c.viewOnly);
    view = OpenView(c.enumerated ? "e.view" : "n.view");
    view->UndeleteGame(12);
    EXPECT_FALSE(view->IsDeleted(12));
    EXPECT_TRUE(view->Close(false));
  }
}

// The view game shows the new version, also after a save, whether or not
// the view was enumerated before.
TEST_F(ViewBase, ReplacedGameShowsItsNewVersion) {
  for (bool enumerateFirst : {false, true}) {
    SCOPED_TRACE(enumerateFirst);
    ResetMember("b.pgn", "B", 20);
    CViewBase* view = ThreeMemberView(enumerateFirst ? "e.view" : "n.view");
    if (enumerateFirst) view->Enumerate();
    auto* game = new CChessObj;
    view->GetGameObj(12, game);
    std::strcpy(game->info.white, "Replaced");
    game->info.result = 1;
    // The view keeps the number 12, while in the member the new version is appended: b.pgn had
    // games 0 to 19, so it becomes game 20, as the check after the reopening shows.
    EXPECT_EQ(view->ReplaceGame(12, game, true), 12);
    game->Dispose();
    EXPECT_EQ(WhiteOf(view, 12), "Replaced");
    // Replacing a draw by a result of 1, a White win, moves one game from the draws, 10 to 9, to
    // the White wins, 13 to 14.
    EXPECT_EQ(Counts(view), "35 del 0 res 14 9 12 0");
    view = Reopen(view);
    EXPECT_EQ(WhiteOf(view, 12), "Replaced");
    EXPECT_EQ(view->RealGameNo(12), 20);
    EXPECT_EQ(WhiteOf(view, 13), "B3");
    EXPECT_EQ(Counts(view), "35 del 0 res 14 9 12 0");
    EXPECT_TRUE(view->Close(false));
  }
}

TEST_F(ViewBase, ReferencesRefuseWhatDoesNotFit) {
  CViewBase* view = OpenView("v.view");
  struct Case {
    int32_t member, game;
    bool fits;
  };
  // A reference is 32 bits, the member number in the upper 8 and the game number in the lower 24.
  // 255 with 0xFFFFFF fills them; 256 and 1 << 24 are the first values that do not fit, and
  // negative ones are refused as well.
  const Case cases[] = {{0, 0, true},        {255, 0xFFFFFF, true}, {256, 0, false},
                        {-1, 0, false},      {0, 1 << 24, false},   {0, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.member) + " " + std::to_string(c.game));
    int16_t caught = 0;
    TRY { view->PutGameReference(0, c.game, c.member); }
    CATCH(code) { caught = code; }
    ENDTRY
    EXPECT_EQ(caught, c.fits ? 0 : paramErr);
    if (c.fits) {
      // The reference is stored big-endian, so member 1, game 2 would lie there as the bytes 01 00
      // 00 02.
      const uint32_t stored = GetBE32(static_cast<uint8_t*>(view->references->GetElement(0)));
      EXPECT_EQ(stored, uint32_t(c.member) << 24 | uint32_t(c.game));
    }
  }
  EXPECT_TRUE(view->Close(false));
}

TEST_F(ViewBase, AMemberThatDoesNotOpenGivesNothing) {
  CViewBase* view = ThreeMemberView();
  ASSERT_EQ(std::remove(dir.Path("b.pgn").c_str()), 0);
  EXPECT_EQ(view->ReadGame(12), nullptr);
  EXPECT_EQ(WhiteOf(view, 12), "");
  EXPECT_FALSE(view->IsDeleted(12));
  // Member b has lost its file but keeps its place in the numbering: 31 is still 30 + 1, C1.
  EXPECT_EQ(WhiteOf(view, 31), "C1");
  EXPECT_FALSE(PathExists(dir.Path("b.pgn")));
  EXPECT_TRUE(view->Close(false));
}
}  // namespace

namespace {
// Byte changes all over of a view's index and reference file, and every
// cut of them, opens as a view or fails with a code; the games that open
// read or give nothing.
TEST_F(ViewBase, DamagedViewFilesFailCleanly) {
  CViewBase* view = ThreeMemberView();
  // Adding a single game enumerates the view, so v.view now holds a reference of four bytes for
  // each of its 36 games.
  AddFrom(view, "c.pgn", 2);
  EXPECT_TRUE(view->Close(false));
  const std::string refs = ReadFileBytes(dir.Path("v.view"));
  const std::string index = ReadFileBytes(dir.Path("._v.view"));
  ASSERT_EQ(refs.size(), 36u * 4);
  struct Damage {
    const char* file;
    std::string bytes;
  };
  std::vector<Damage> damages = {{"v.view", refs.substr(0, 37)}, {"._v.view", ""}};
  std::string badMember = refs;
  // The first byte of reference 7, at offset 28, is its member number, as references are
  // big-endian.
  badMember[4 * 7] = 9;  // member 9 of 3
  damages.push_back({"v.view", badMember});
  // At most 40 offsets are tried: for 1000 bytes the step is 26, which gives 39. Each offset
  // yields a flipped byte and a cut, the cut at 0 being an empty index.
  const size_t step = index.size() / 40 + 1;
  for (size_t i = 0; i < index.size(); i += step) {
    std::string flipped = index;
    flipped[i] = char(flipped[i] ^ 0xA5);
    damages.push_back({"._v.view", flipped});
    damages.push_back({"._v.view", index.substr(0, i)});
  }
  int refused = 0;
  for (const Damage& d : damages) {
    WriteFileBytes(dir.Path("v.view"), refs);
    WriteFileBytes(dir.Path("._v.view"), index);
    WriteFileBytes(dir.Path(d.file), d.bytes);
    auto* damaged = static_cast<CViewBase*>(NewDatabaseObject('VIEW', owner));
    FSSpec spec = dir.Spec("v.view");
    TRY {
      damaged->OpenFile(&spec);
      damaged->LoadIndex();
      for (int32_t n = 0; n < damaged->gameIndex->nGames; ++n) {
        GameInfo header;
        damaged->GetIndexInfo(n, header, false);
      }
    }
    CATCH(code) {
      EXPECT_NE(code, 0);
      ++refused;
    }
    ENDTRY
    damaged->Dispose();
  }
  EXPECT_GE(refused, 3);
}
}  // namespace

namespace {
// MatchingGame turns a row of the shown list into a game number, so the result keeps the order of
// the list.
std::vector<int32_t> Listed(CDatabase* db) {
  std::vector<int32_t> games;
  for (int32_t row = 0; row < db->nMatches; ++row) games.push_back(db->MatchingGame(row));
  return games;
}

// A header search, a sort and the players list read the members' entries
// with their names, and leave out a game deleted in the view.
TEST_F(ViewBase, SearchSortAndPlayersOverMembers) {
  CViewBase* view = ThreeMemberView();
  view->DeleteGame(13);  // B3, 1-0
  struct Case {
    const char* players;
    const char* result;
    std::vector<int32_t> games;
  };
  // The White wins would be thirteen, but game 13 is deleted and missing here. C1 is 30 + 1 = 31.
  const Case cases[] = {
      {"C1", "", {31}},
      {"", "1-0", {0, 3, 6, 9, 10, 16, 19, 22, 25, 28, 30, 33}},
      {"X", "0-1", {1, 4, 7, 11, 14, 17, 20, 23, 26, 29, 31, 34}},
      {"Nobody", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.players) + " / " + c.result);
    const char* const texts[5] = {c.players, "", c.result, "", ""};
    view->DoSearch(texts, nullptr, 1, nullptr);
    EXPECT_EQ(Listed(view), c.games);
  }
  const char* const all[5] = {"", "", "", "", ""};
  // Empty texts match every undeleted game, which restores the full list for the sort after a
  // search that found nothing.
  view->DoSearch(all, nullptr, 1, nullptr);
  view->Sort(0);  // White, then Black
  // Names sort as text, so B10 to B19 come between B1 and B2. The game number beside the name
  // would only break ties, and the Whites all differ.
  std::vector<std::pair<std::string, int32_t>> byWhite;
  for (int32_t n = 0; n < 35; ++n) {
    if (n != 13) byWhite.emplace_back(WhiteOf(view, n), n);
  }
  std::sort(byWhite.begin(), byWhite.end());
  std::vector<int32_t> expected;
  for (const auto& [white, n] : byWhite) expected.push_back(n);
  EXPECT_EQ(Listed(view), expected);

  view->ShowNames(1);
  view->Sort(kSortNameCounts);
  // There are 34 Whites, each in one undeleted game, and X, who is Black in all 34 of them; sorted
  // by count, X comes first.
  ASSERT_EQ(view->nPlayers, 35);
  const auto* records = reinterpret_cast<const NameRecord*>(*view->playersList);
  EXPECT_EQ(Name(view->gameIndex->namesPool->GetPString(records[0].name)), "X");
  EXPECT_EQ(records[0].count, 34);
  for (int32_t i = 1; i < view->nPlayers; ++i) {
    EXPECT_EQ(records[i].count, 1);
    EXPECT_NE(Name(view->gameIndex->namesPool->GetPString(records[i].name)), "B3");
  }
  EXPECT_TRUE(view->Close(false));
}
}  // namespace

namespace {
// The member's game document keeps the view, and through it the member,
// open until it closes.
TEST_F(ViewBase, AGameDocumentKeepsTheViewOpen) {
  FakeGameDoc* doc = nullptr;
  std::vector<std::string> links;
  gDatabaseHooks.newGameDoc = [&](CDatabase*) { return doc = new FakeGameDoc; };
  gDatabaseHooks.showDocGame = [](CObject* d, CChessObj* game, CDatabase* db, int32_t n) {
    auto* fake = static_cast<FakeGameDoc*>(d);
    fake->game = game;
    fake->database = db;
    fake->gameNo = n;
  };
  // Gets the view's own number, 31, while the document above is given the member's, 31 - 30 = 1.
  gDatabaseHooks.linkViewGameDoc = [&](CObject*, CDatabase* view, int32_t n) {
    links.push_back(Name(view->dbSpec.name) + " " + std::to_string(n));
  };
  CViewBase* view = ThreeMemberView();
  // OpenGame sets doc through the newGameDoc hook. ASSERT_EQ takes it by reference, so the
  // comparison sees the new value.
  ASSERT_EQ(view->OpenGame(31), doc);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->gameNo, 1);
  EXPECT_STREQ(doc->game->info.white, "C1");
  EXPECT_EQ(links, std::vector<std::string>{"v.view 31"});
  CDatabase* member = doc->database;
  EXPECT_TRUE(view->Close(false));  // stays: the document uses it
  EXPECT_EQ(view->gameDocs->GetNumItems(), 1);
  Handle other = view->ReadGame(3);  // another member: the document's member stays open for it
  __ForgetHandle(&other);
  EXPECT_EQ(member->gameDocs->GetNumItems(), 1);
  // The view lets go of the document first, then the member, and only then is the document
  // disposed, since both calls are handed it.
  EXPECT_TRUE(view->CloseGame(doc));  // the view closes and leaves its member
  EXPECT_TRUE(member->CloseGame(doc));
  doc->Dispose();
}
}  // namespace

namespace {
TEST_F(ViewBase, MoveStatisticsAddUpOverTheMembers) {
  // Set before the members open, whose index build makes the opening files.
  gDatabasePrefs.buildOpeningFile = true;
  CViewBase* view = ThreeMemberView();
  ASSERT_TRUE(view->gameIndex->hasOpeningFile);
  auto* game = new CChessObj;
  game->SetGameState(nullptr);
  MoveStatsSet set{};
  view->GetMoveStats(game, &set);
  game->Dispose();
  // All 35 games begin with 1. e4, so the start position has one move and its counts are the
  // view's own results.
  ASSERT_EQ(set.afterCount, 1);
  EXPECT_STREQ(set.after[0].text, "e4");
  // White wins, draws and Black wins of the 35 games.
  EXPECT_EQ(std::vector<int32_t>(set.after[0].counts, set.after[0].counts + 3), (std::vector<int32_t>{13, 10, 12}));
  EXPECT_TRUE(view->Close(false));
}
}  // namespace

namespace {
// An exact position search reads each member's position index and replays
// its games.
TEST_F(ViewBase, PositionSearchOverMembers) {
  gDatabasePrefs.buildPosIndex = true;
  // Four C games and this one keep the view at 35 games, so D is game 34, the only one with 1. d4
  // d5.
  WriteFileBytes(dir.Path("c.pgn"), Games("C", 4) + "[Event \"E\"]\n[White \"D\"]\n[Black \"X\"]\n[Result \"1-0\"]\n\n1. d4 d5 1-0\n");
  CViewBase* view = ThreeMemberView();
  ASSERT_TRUE(view->gameIndex->hasPosIndex);
  view->DeleteGame(5);
  ASSERT_EQ(WhiteOf(view, 34), "D");
  PosFilter filter{};
  filter.valid = filter.exact = 1;
  filter.whiteMode = filter.blackMode = 4;
  ASSERT_TRUE(FenToBoard("rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6 0 2", &filter.board));
  const char* const none[5] = {"", "", "", "", ""};
  view->DoSearch(none, &filter, 1, nullptr);
  EXPECT_EQ(Listed(view), std::vector<int32_t>{34});
  // The filter is reused with the position after 1. e4 e5, which games 0 to 33 reach; game 5 is
  // left out because it is deleted in the view.
  ASSERT_TRUE(FenToBoard("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", &filter.board));
  view->DoSearch(none, &filter, 1, nullptr);
  std::vector<int32_t> expected;
  for (int32_t n = 0; n < 34; ++n) {
    if (n != 5) expected.push_back(n);
  }
  EXPECT_EQ(Listed(view), expected);
  EXPECT_TRUE(view->Close(false));
}
}  // namespace

namespace {
// The games of a member and of its copy are duplicates of each other.
TEST_F(ViewBase, DuplicatesAcrossMembers) {
  WriteFileBytes(dir.Path("a2.pgn"), Games("A", 10));
  CViewBase* view = OpenView("v.view");
  // c.pgn lies between the two copies, so a's games are 0 to 9, c's 10 to 14 and a2's 15 to 24:
  // the twin of game i is 15 + i.
  for (const char* member : {"a.pgn", "c.pgn", "a2.pgn"}) {
    CDatabase* db = Open('.PGN', member);
    view->AddAllGames(db);
    EXPECT_TRUE(db->Close(false));
  }
  const char* const all[5] = {"", "", "", "", ""};
  view->DoSearch(all, nullptr, 1, nullptr);
  view->ShowDuplicates();
  std::vector<int32_t> expected;
  for (int32_t i = 0; i < 10; ++i) expected.insert(expected.end(), {i, 15 + i});
  EXPECT_EQ(Listed(view), expected);
  // Twenty rows are listed, yet dupCount is 10, one for each pair.
  EXPECT_EQ(view->dupCount, 10);
  EXPECT_TRUE(view->Close(false));
}
}  // namespace

namespace {
// Saving all of a database into a view adds it as a member; selected games
// of it become game references.
TEST_F(ViewBase, SaveInAViewAddsMembersOrReferences) {
  struct Case {
    bool allRows;
    std::vector<int32_t> selected;
    const char* counts;
    int16_t members;
    bool enumerated;
  };
  // A2 and A5 are draws and A3 a White win, hence "1 2 0 0". The games keep the order of
  // selection, so view game 1 is A5.
  const Case cases[] = {
      {true, {}, "10 del 0 res 4 3 3 0", 1, false},
      {false, {2, 5, 3}, "3 del 0 res 1 2 0 0", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allRows);
    std::remove(dir.Path("s.view").c_str());
    std::remove(dir.Path("._s.view").c_str());
    gDatabaseSaveHooks.allRowsSelected = [&](CDatabase*) { return c.allRows; };
    gDatabaseSaveHooks.selectedGames = [&](CDatabase*) { return c.selected; };
    CDatabase* a = Open('.PGN', "a.pgn");
    a->DoSaveIn(dir.Spec("s.view"));
    EXPECT_TRUE(a->Close(false));
    CViewBase* view = OpenView("s.view");
    EXPECT_EQ(Counts(view), c.counts);
    EXPECT_EQ(view->memberCount, c.members);
    EXPECT_EQ(view->enumerated, c.enumerated);
    if (c.enumerated) {
      EXPECT_EQ(WhiteOf(view, 1), "A5");
    }
    EXPECT_TRUE(view->Close(false));
  }
}
}  // namespace
