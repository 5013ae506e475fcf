// The game document: its single-game files with their stored place and
// view, its three homes and the save paths between them, closing, the name
// proposed for saving and the neighbouring games of its list.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "GameSession.h"
#include "ScriptedNav.h"
#include "app/CBoardPane.h"
#include "app/CGameDoc.h"
#include "app/CGameWindow.h"
#include "app/GameCommands.h"
#include "app/GamePrefs.h"
#include "app/Prefs.h"
#include "chess/CChessObj.h"
#include "chess/GameState.h"
#include "database/CDatabase.h"
#include "database/formats/CViewBase.h"
#include "foundation/CList.h"
#include "framework/Commands.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacMemory.h"

namespace fs = std::filesystem;

namespace {


// The specification of a file, which may not exist yet.
FSSpec Spec(const std::string& path) {
  // fnfErr is accepted as well as noErr because a save target need not exist yet. The call still
  // fills in the specification then, and the save tests use it to create the file.
  FSSpec spec{};
  const OSErr err = FSPathMakeFSSpec(path.c_str(), &spec);
  EXPECT_TRUE(err == noErr || err == fnfErr) << path;
  return spec;
}

// The bytes of resource (type, 0) of a file; empty when it has none.
std::vector<uint8_t> ResourceBytes(const std::string& path, ResType type) {
  // A file without a resource fork and a fork without the resource both come back as an empty
  // vector, so callers test only for emptiness. The bytes are copied out before CloseResFile,
  // which disposes of the handle along with the fork.
  FSSpec spec = Spec(path);
  // Opening a fork makes it the current resource file. The previous one is remembered here and put
  // back at the end, so that the application's own resource lookups are not disturbed.
  const int16_t saved = CurResFile();
  const int16_t fork = FSpOpenResFile(&spec, fsRdPerm);
  std::vector<uint8_t> bytes;
  if (fork > 0) {
    UseResFile(fork);
    if (Handle h = Get1Resource(type, 0)) bytes.assign(*h, *h + GetHandleSize(h));
    CloseResFile(fork);
  }
  UseResFile(saved);
  return bytes;
}

// Read in binary mode so that line ends arrive unchanged, which the check for '\r' relies on. A
// file that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameDocTest : public testing::Test {
 protected:
  GameSession g;
  // Preferences are global state, so these three start from 0 in each test. The session is a
  // member and therefore already exists when SetPref runs here.
  void SetUp() override {
    SetPref(kPrefOwnNameAtBottom, 0);
    SetPref(kPrefBoardFlipped, 0);
    SetPref(kPrefAskToSave, 0);
  }
};

TEST_F(GameDocTest, ASingleGameFileKeepsItsPlaceAndItsViewLittleEndian) {
  const std::string path = g.CopySampleGame("Annotated Game.pgn");
  EXPECT_TRUE(ResourceBytes(path, 'GPOS').empty());
  CGameDoc* doc = g.OpenGameFile(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->itsGame->curPly, 0) << "no stored place: the first ply";
  EXPECT_FALSE(doc->GameWindow()->boardPane->flipped);
  // Both ply 7 and the flipped board differ from what the file opened with, so finding them after
  // reopening proves that they came from the resources.
  doc->GotoPly(7);
  doc->GameWindow()->FlipBoard(false);
  doc->SetDirty(true);
  SetPref(kPrefSaveAsPGN, 1);
  doc->DoCommand(cmdSave);
  EXPECT_FALSE(doc->dirty);

  const std::vector<uint8_t> gpos = ResourceBytes(path, 'GPOS'), gvew = ResourceBytes(path, 'GVEW');
  // 404 bytes are two 16-bit words, the ply and the number of departures, followed by room for 100
  // pairs of 16-bit ply and move: 4 + 100 * 4. The size does not depend on how many pairs are
  // used.
  ASSERT_EQ(gpos.size(), 404u);
  // The bytes are checked one by one because this fixes the order: ply 7 is stored as 7, 0, where
  // big-endian would give 0, 7.
  EXPECT_EQ(gpos[0], 7);
  EXPECT_EQ(gpos[1], 0);
  EXPECT_EQ(GetLE16(gpos.data() + 2), 0) << "the main line: no pairs";
  ASSERT_EQ(gvew.size(), 16u);
  EXPECT_EQ(GetLE16(gvew.data()), 1);
  EXPECT_EQ(GetLE16(gvew.data() + 10), uint16_t(doc->itsGame->stylePreset));
  EXPECT_EQ(GetLE16(gvew.data() + 12), 0);
  EXPECT_EQ(GetLE16(gvew.data() + 14), 1);
  // Only the height is compared with the window's interior, as bottom minus top, so the test does
  // not depend on where the window stands on the screen.
  const int16_t top = int16_t(GetLE16(gvew.data() + 2)), bottom = int16_t(GetLE16(gvew.data() + 6));
  LongRect interior;
  doc->GameWindow()->GetInterior(&interior);
  EXPECT_EQ(bottom - top, interior.bottom - interior.top);
  const std::string text = FileText(path);
  EXPECT_NE(text.find("[White \"4ku 4.0\"]"), std::string::npos) << "saved as PGN: " << text.substr(0, 200);
  EXPECT_EQ(text.find('\r'), std::string::npos) << "LF line ends";

  ASSERT_TRUE(doc->Close(false));
  CGameDoc* again = g.OpenGameFile(path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->itsGame->curPly, 7);
  EXPECT_TRUE(again->GameWindow()->boardPane->flipped) << "the view says flipped";
  EXPECT_EQ(GetPref(kPrefBoardFlipped), 0) << "the stored preference keeps its value";
  // Written again unchanged, the resources are the same bytes.
  again->SetDirty(true);
  again->DoCommand(cmdSave);
  EXPECT_EQ(ResourceBytes(path, 'GPOS'), gpos);
}

TEST_F(GameDocTest, AVariationPathIsStoredAndFollowedAgain) {
  const std::string path = g.CopySampleGame("Annotated Game.pgn");
  CGameDoc* doc = g.OpenGameFile(path);
  CChessObj* game = doc->itsGame;
  doc->GotoPly(6);
  // The main line's move from ply 6 is read before anything is played, so that a different one can
  // be picked. If moves[0] happens to be the main move, moves[1] is taken.
  const Move main = game->NextMove();
  Move moves[256];
  const int16_t n = game->GenMoveList(nullptr, moves);
  const Move other = moves[0] != main ? moves[0] : moves[1];
  doc->MakeUserMove(other);
  EXPECT_TRUE(doc->dirty);
  doc->DoCommand(cmdSave);
  const std::vector<uint8_t> gpos = ResourceBytes(path, 'GPOS');
  ASSERT_EQ(gpos.size(), 404u);
  // One departure is recorded: the place is ply 7, the count is 1, and the pair says that at ply 6
  // the path takes the other move. Without the pair, ply 7 would lead back along the main line.
  EXPECT_EQ(GetLE16(gpos.data()), 7);
  EXPECT_EQ(GetLE16(gpos.data() + 2), 1);
  EXPECT_EQ(GetLE16(gpos.data() + 4), 6);
  EXPECT_EQ(GetLE16(gpos.data() + 6), other);
  ASSERT_TRUE(doc->Close(false));
  CGameDoc* again = g.OpenGameFile(path);
  EXPECT_EQ(again->itsGame->curPly, 7);
  EXPECT_EQ(again->itsGame->LineMoveAt(6), other);
  EXPECT_GT(n, 1);
}

// 'GPOS' holds 100 departures: a path with more is cut at the 101st, the
// place moving there, and the record stays 404 bytes.
TEST_F(GameDocTest, APathOfMoreThanAHundredDeparturesIsCut) {
  CGameDoc* doc = g.NewGame();
  ASSERT_NE(doc, nullptr);
  CChessObj* game = doc->itsGame;
  std::vector<std::pair<int16_t, Move>> departures;
  // Each round plays moves[0], takes it back and plays moves[1] from the same position. The first
  // move stays as the main continuation, so the second is a departure, and the path gains one
  // departure per ply. A position with fewer than two legal moves ends the loop early.
  for (int i = 0; i < 130; ++i) {
    Move moves[256];
    if (game->GenMoveList(nullptr, moves) < 2) break;
    game->MakeMove(moves[0]);
    game->UndoMove();
    departures.emplace_back(game->curPly, moves[1]);
    game->MakeMove(moves[1]);
  }
  // At least 102 departures are needed, so that the cut leaves out more than a single pair and
  // index 100, the 101st, certainly exists.
  ASSERT_GT(departures.size(), 101u);
  // The moves were made on the game object directly, not through the document, so the window is
  // brought up to date before saving.
  doc->GameWindow()->ShowPosition();
  const std::string path = g.home.root + "/long path.pgn";
  FSSpec spec = Spec(path);
  ASSERT_TRUE(doc->DoSaveAs(&spec));
  const std::vector<uint8_t> gpos = ResourceBytes(path, 'GPOS');
  ASSERT_EQ(gpos.size(), 404u);
  EXPECT_EQ(GetLE16(gpos.data() + 2), 100);
  EXPECT_EQ(int16_t(GetLE16(gpos.data())), departures[100].first) << "the place moves to the first departure left out";
  // The record leads the game to the cut place along the first 100.
  auto* copy = new CChessObj;
  copy->Copy(game);
  copy->SetGameState(nullptr);
  Handle state = NewHandle(Size(gpos.size()));
  // The saved bytes are handed over in a new handle of the same size, which lets the record be
  // followed on a copy without reopening the file.
  std::memcpy(*state, gpos.data(), gpos.size());
  copy->SetGameState(state);
  EXPECT_EQ(copy->curPly, departures[100].first);
  for (size_t i = 0; i < 100; ++i) EXPECT_EQ(copy->LineMoveAt(departures[i].first), departures[i].second) << i;
  copy->Dispose();
}

TEST_F(GameDocTest, TheOwnNameTurnsTheBoardWithoutChangingThePreference) {
  SetPref(kPrefOwnNameAtBottom, 1);
  // The name is 17 characters long and is copied without its terminator. Clearing the 32 bytes
  // first is what ends the string.
  std::memset(gPrefsPtr + kPrefOwnName, 0, 32);
  std::memcpy(gPrefsPtr + kPrefOwnName, "moonfish d7b5af5c", 17);
  CGameDoc* doc = g.OpenGameFile(g.CopySampleGame("Annotated Game.pgn"));
  EXPECT_TRUE(doc->GameWindow()->boardPane->flipped) << "the own name plays Black";
  EXPECT_EQ(GetPref(kPrefBoardFlipped), 0);
  // The zeros after the shorter name overwrite the rest of the previous one. Seven characters and
  // ten zeros make the same 17 bytes; copying only the seven would leave its tail behind.
  std::memcpy(gPrefsPtr + kPrefOwnName, "4ku 4.0\0\0\0\0\0\0\0\0\0\0", 17);
  ASSERT_TRUE(doc->Close(false));
  CGameDoc* white = g.OpenGameFile(g.CopySampleGame("Annotated Game.pgn"));
  ASSERT_NE(white, nullptr);
  EXPECT_FALSE(white->GameWindow()->boardPane->flipped) << "the own name plays White";
}

TEST_F(GameDocTest, TheNameProposedForSaving) {
  CGameDoc* doc = g.NewGame();
  CChessObj* game = doc->itsGame;
  // The expected names carry no extension, since the loop checks each case twice: as it stands
  // with the PGN preference off, and with ".pgn" appended when it is on.
  struct Case {
    const char *white, *black, *event;
    const char* name;
  } cases[] = {
      {"Short", "Nunn", "", "Short - Nunn"},
      {"Abcd", "", "Hastings Christmas Congress", "Abcd"},  // 37 characters, the first comma sixth
      {"Kasparov", "Karpov", "World Championship", "Kasparov - Karpov"},
  };
  for (const Case& c : cases) {
    std::strcpy(game->info.white, c.white);
    std::strcpy(game->info.black, c.black);
    std::strcpy(game->info.event, c.event);
    Str255 name;
    SetPref(kPrefSaveAsPGN, 0);
    doc->GetName(name);
    // GetName fills a Pascal string: name[0] is the length and the text starts at name + 1,
    // without a terminating zero to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), c.name);
    SetPref(kPrefSaveAsPGN, 1);
    doc->GetName(name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), std::string(c.name) + ".pgn");
  }
}

TEST_F(GameDocTest, ClosingAsksWhenChangesWouldBeLost) {
  ScriptedNav nav;
  CGameDoc* fresh = g.NewGame();
  EXPECT_TRUE(fresh->Close(false)) << "a new game without moves closes at once";
  EXPECT_TRUE(nav.saveChangesAsked.empty());

  // A changed game of a database, with the preference to ask off, is
  // asked about all the same.
  CDatabase* db = g.OpenDatabase(g.CopyFixture("pgn/real-tags.pgn", "games.pgn"));
  const int32_t games = db->gameIndex->nGames;
  CGameDoc* doc = g.OpenGame(db, 2);
  doc->SetDirty(true);
  // Answers are queued just before the close that uses them. After Cancel, Close returns false and
  // the document stays open, so the same pointer can be closed again with Don't Save.
  nav.saveChangesAnswers.push_back(kNavAskSaveChangesCancel);
  EXPECT_FALSE(doc->Close(false));
  ASSERT_EQ(nav.saveChangesAsked.size(), 1u);
  nav.saveChangesAnswers.push_back(kNavAskSaveChangesDontSave);
  EXPECT_TRUE(doc->Close(false));
  EXPECT_EQ(db->gameIndex->nGames, games) << "nothing was saved";

  // An unchanged one closes without a question.
  CGameDoc* clean = g.OpenGame(db, 3);
  EXPECT_TRUE(clean->Close(false));
  // The count runs over the whole test: two questions for the changed game, and still two after
  // the unchanged one.
  EXPECT_EQ(nav.saveChangesAsked.size(), 2u);
}

TEST_F(GameDocTest, TheHomesAndTheSavePathsBetweenThem) {
  const std::string dbPath = g.CopyFixture("pgn/real-tags.pgn", "games.pgn");
  CDatabase* db = g.OpenDatabase(dbPath);
  const int32_t games = db->gameIndex->nGames;
  CGameDoc* doc = g.NewGame();
  doc->MakeUserMove(CoordinateMove(doc->itsGame, "e2e4"));
  ASSERT_TRUE(doc->dirty);
  EXPECT_EQ(doc->itsDatabase, nullptr);
  EXPECT_EQ(doc->itsFile, nullptr);

  // None -> file.
  const std::string file = g.home.root + "/new game.pgn";
  FSSpec spec = Spec(file);
  ASSERT_TRUE(doc->DoSaveAs(&spec));
  EXPECT_NE(doc->itsFile, nullptr);
  EXPECT_FALSE(ResourceBytes(file, 'GPOS').empty());

  // File -> database: the game is added, the file dropped.
  ASSERT_TRUE(doc->DoSaveIn(db->dbSpec));
  EXPECT_EQ(doc->itsDatabase, db);
  EXPECT_EQ(doc->itsFile, nullptr);
  // Games are numbered from 0, so the game appended to a database of `games` entries gets the
  // number `games`.
  EXPECT_EQ(doc->gameNo, games);
  EXPECT_EQ(db->gameIndex->nGames, games + 1);
  EXPECT_TRUE(db->gameDocs->Includes(doc));

  // The link survives a save: the game is replaced.
  doc->MakeUserMove(CoordinateMove(doc->itsGame, "e7e5"));
  ASSERT_TRUE(doc->DoSave());
  // Replacing appends the new version and marks the old entry as deleted, so the document moves on
  // from number `games` to games + 1 and must not keep the old number.
  EXPECT_EQ(doc->gameNo, games + 1);
  EXPECT_TRUE(db->gameIndex->IsDeleted(games));

  // Database -> file: the link is dropped.
  const std::string second = g.home.root + "/second.pgn";
  FSSpec secondSpec = Spec(second);
  ASSERT_TRUE(doc->DoSaveAs(&secondSpec));
  EXPECT_EQ(doc->itsDatabase, nullptr);
  EXPECT_EQ(doc->gameNo, -1);
  EXPECT_FALSE(db->gameDocs->Includes(doc));
  // The reply e7e5 was played after the first file was written, so finding it shows that the
  // second file holds the current game.
  EXPECT_NE(FileText(second).find("e5"), std::string::npos);
}

// Save As onto a file another document keeps open: when that document
// refuses to close, its file is neither deleted nor written.
TEST_F(GameDocTest, SaveAsLeavesAFileAnotherDocumentKeeps) {
  ScriptedNav nav;
  const std::string path = g.CopySampleGame("Annotated Game.pgn");
  const std::string before = FileText(path);
  CGameDoc* owner = g.OpenGameFile(path);
  owner->SetDirty(true);
  CGameDoc* doc = g.NewGame();
  doc->MakeUserMove(CoordinateMove(doc->itsGame, "d2d4"));
  nav.saveChangesAnswers.push_back(kNavAskSaveChangesCancel);
  FSSpec spec = Spec(path);
  // The refusal has to stop the save before the target is touched; hence the comparison of the
  // whole text as well as the check that the file exists.
  EXPECT_FALSE(doc->DoSaveAs(&spec));
  EXPECT_EQ(FileText(path), before);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(nav.saveChangesAsked.size(), 1u);
  // When it agrees, the file is replaced.
  nav.saveChangesAnswers.push_back(kNavAskSaveChangesDontSave);
  EXPECT_TRUE(doc->DoSaveAs(&spec));
  EXPECT_NE(FileText(path).find("d4"), std::string::npos);
}

TEST_F(GameDocTest, PreviousAndNextGameStopAtBothEndsOfTheList) {
  CDatabase* db = g.OpenDatabase(g.CopyFixture("pgn/real-tags.pgn", "games.pgn"));
  db->ListAllGames();  // the list the database window shows
  const int32_t last = db->nMatches - 1;
  ASSERT_GT(last, 2);
  // Row 0 has only a following neighbour. Previous leaves the document on game 0; the next
  // commands then go 0, 1, 2 and back to 1.
  CGameDoc* doc = g.OpenGame(db, 0);
  EXPECT_FALSE(doc->HasListNeighbour(false));
  EXPECT_TRUE(doc->HasListNeighbour(true));
  doc->DoCommand(cmdPreviousGame);
  EXPECT_EQ(doc->gameNo, 0);
  doc->DoCommand(cmdNextGame);
  EXPECT_EQ(doc->gameNo, 1);
  EXPECT_EQ(doc->listGameNo, 1);
  EXPECT_EQ(doc->itsDatabase, db);
  doc->DoCommand(cmdNextGame);
  doc->DoCommand(cmdPreviousGame);
  EXPECT_EQ(doc->gameNo, 1);
  CGameDoc* end = g.OpenGame(db, last);
  EXPECT_FALSE(end->HasListNeighbour(true));
  end->DoCommand(cmdNextGame);
  EXPECT_EQ(end->gameNo, last);
  EXPECT_EQ(end->itsGame->curPly, 0);
}

}  // namespace

namespace {

// Stepping through a view crosses into another member: the document then
// belongs to that member and its game there, and saving replaces that game.
TEST_F(GameDocTest, NavigationThroughAViewSavesToTheRightMember) {
  CDatabase* a = g.OpenDatabase(g.CopyFixture("pgn/real-tags.pgn", "a.pgn"));
  CDatabase* b = g.OpenDatabase(g.CopySampleGame("Engine Games.pgn"));
  const int32_t aGames = a->gameIndex->nGames, bGames = b->gameIndex->nGames;
  auto* view = static_cast<CViewBase*>(NewDatabaseObject('VIEW', g.session.app));
  FSSpec spec = Spec(g.home.root + "/both.view");
  view->OpenFile(&spec);
  view->LoadIndex();
  view->AddAllGames(a);
  view->AddAllGames(b);
  view->ShowDatabase();
  view->ListAllGames();
  ASSERT_EQ(view->nMatches, aGames + bGames);
  // Row aGames - 1 is the last game of the first member, so one step forward crosses the border.
  // With 5 games in the first, row 4 is its game 4 and row 5 is game 0 of the second.
  CGameDoc* doc = dynamic_cast<CGameDoc*>(view->OpenGame(aGames - 1));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->itsViewDatabase, view);
  EXPECT_EQ(doc->itsDatabase, a);
  EXPECT_EQ(doc->gameNo, aGames - 1);
  doc->DoCommand(cmdNextGame);
  EXPECT_EQ(doc->listGameNo, aGames) << "the view's numbering";
  EXPECT_EQ(doc->itsDatabase, b);
  EXPECT_EQ(doc->gameNo, 0) << "the member's own number";
  EXPECT_TRUE(b->gameDocs->Includes(doc));
  EXPECT_FALSE(a->gameDocs->Includes(doc));
  // Follows the first continuation already in the game, or plays e2e4 if there is none. The
  // document is then marked dirty explicitly, so the save does not depend on whether that move
  // changed anything.
  doc->MakeUserMove(doc->itsGame->GetVar(0) ? doc->itsGame->GetVar(0) : CoordinateMove(doc->itsGame, "e2e4"));
  doc->SetDirty(true);
  ASSERT_TRUE(doc->DoSave());
  EXPECT_EQ(a->gameIndex->nGames, aGames) << "the first member is untouched";
  EXPECT_EQ(b->gameIndex->nGames, bGames + 1);
  EXPECT_TRUE(b->gameIndex->IsDeleted(0));
  EXPECT_EQ(doc->gameNo, bGames);
  EXPECT_EQ(doc->listGameNo, aGames) << "the view's row stays";
}

}  // namespace
