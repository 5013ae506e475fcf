/*
 * Writes small EPD files to the scratch folder, opens them as databases and checks what comes back
 * as games. Each non-empty line becomes one game: its position is the start, its best moves are
 * the variations there, and its name and number go to the header fields. The tests read games
 * through Game(), whose result they dispose of before closing the database. The database is
 * read-only, so saving is refused and the index is built anew at each open.
 */
#include <cstring>
#include <string>

#include "FormatTestSupport.h"
#include "TextDatabaseSupport.h"
#include "chess/CChessObj.h"
#include "chess/ParseEval.h"
#include "database/formats/CPosBase.h"
#include "database/formats/CTextBase.h"
#include "toolbox/files/Resources.h"

namespace {

using PosBase = TextDatabaseTest;

// The record marks the move with "+", yet the tests expect "Qxf7#": the ending comes from the
// position reached, not from the record's text.
const std::string kMate = "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7+!!; id \"mate.001\";";
const std::string kLongName =
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8; id \"" + std::string(60, 'n') + "\";";
const std::string kTwoMoves = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4 d4;";
// The older layout has no side to move, castling field or "bm": a comma-separated move list
// follows the board, then a name in parentheses, a number after "#" and free text.
const std::string kOlder = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR e4!,d4 (Opening Book) #12 first moves";

// Runs the marks through ParseEval and keeps only the mark bits, so a test can compare them with a
// game's evaluation masked the same way.
EvalCode MarkOf(const char* marks) {
  int32_t pos = 0;
  return ParseEval(marks, int32_t(std::strlen(marks)), &pos) & kEvalMarkMask;
}

// The game is left at its first ply because GetVar lists the moves from the current position. The
// caller must Dispose of it.
CChessObj* Game(CDatabase* db, int32_t n) {
  auto* game = new CChessObj;
  db->GetGameObj(n, game);
  game->GotoPly(game->firstPly);
  return game;
}

TEST_F(PosBase, RecordsGivePositionsWithTheirBestMoves) {
  WriteFileBytes(dir.Path("tests.epd"), kMate + "\n" + kLongName + "\n\n" + kTwoMoves + "\n" + kOlder + "\n");
  CDatabase* db = Open('.EPD', "tests.epd");
  EXPECT_TRUE(db->readOnly);
  ASSERT_EQ(db->gameIndex->nGames, 4);

  CChessObj* game = Game(db, 0);
  EXPECT_STREQ(game->info.white, "mate.001");
  EXPECT_FALSE(game->standardStart);
  EXPECT_STREQ(game->PutChMove(game->GetVar(0)), "Qxf7#");
  // The mark belongs to the move, so the move has to be played before GetEval can return it.
  game->RedoMove();
  EXPECT_EQ(game->GetEval() & kEvalMarkMask, MarkOf("!!"));
  game->Dispose();

  game = Game(db, 1);
  // The 60 letters of the id are cut to 49.
  EXPECT_EQ(std::string(game->info.white), std::string(49, 'n'));
  game->Dispose();

  game = Game(db, 2);
  EXPECT_STREQ(game->info.white, "");
  EXPECT_STREQ(game->PutChMove(game->GetVar(0)), "e4");
  EXPECT_STREQ(game->PutChMove(game->GetVar(1)), "d4");
  // Zero marks the end of the variations: this record has two, at 0 and 1.
  EXPECT_EQ(game->GetVar(2), 0);
  game->Dispose();

  game = Game(db, 3);
  EXPECT_STREQ(game->info.white, "Opening Book");
  // The number is padded to three digits, so "#12" gives "No. 012".
  EXPECT_STREQ(game->info.event, "No. 012");
  Handle note = game->GetNote();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(std::string(*note, size_t(GetHandleSize(note))), "first moves");
  DisposeHandle(note);
  EXPECT_STREQ(game->PutChMove(game->GetVar(0)), "e4");
  game->Dispose();

  // Game() is called inside the argument so that the object can still be disposed of after the
  // refused save.
  EXPECT_EQ(db->PutGameObj(game = Game(db, 2), true), -1);
  game->Dispose();
  EXPECT_TRUE(db->Close(false));
}

// A read-only database: its index is made in memory at every open and
// never stored. An empty summary that earlier versions left beside the file
// is damage like any other.
TEST_F(PosBase, ReopenedWithItsIndexInMemory) {
  WriteFileBytes(dir.Path("tests.epd"), kMate + "\n" + kTwoMoves + "\n");
  for (bool leftEmptySummary : {false, true}) {
    SCOPED_TRACE(leftEmptySummary);
    if (leftEmptySummary) {
      FSSpec spec = dir.Spec("tests.epd");
      const int16_t ref = CreateAndOpenResFile(spec);
      AddResource(NewHandle(0), 'DBAS', 0, PStr(""));
      CloseResFile(ref);
    }
    // Taken after the empty summary is added, so the comparison at the end shows that neither open
    // changed the sidecar.
    const std::string sidecar = ReadFileBytes(dir.Path("._tests.epd"));
    reports.clear();
    for (int open = 0; open < 2; ++open) {
      CDatabase* db = Open('.EPD', "tests.epd");
      ASSERT_EQ(db->gameIndex->nGames, 2);
      CChessObj* game = Game(db, 1);
      EXPECT_STREQ(game->PutChMove(game->GetVar(1)), "d4");
      game->Dispose();
      EXPECT_TRUE(db->Close(false));
    }
    // Two opens, each rebuilding the index, give two; the reports were cleared at the start of the
    // pass.
    EXPECT_EQ(Rebuilds(), 2);
    EXPECT_TRUE(ScriptedAlerts::log.empty());  // no assertion failed
    EXPECT_EQ(ReadFileBytes(dir.Path("._tests.epd")), sidecar);
  }
}

TEST_F(PosBase, EveryRecordOfCrAndLongLinesIsRead) {
  const std::string comment = " c0 \"" + std::string(1500, 'x') + "\";";
  struct Case {
    const char* name;
    std::string lineEnd;
  };
  for (const Case& c : {Case{"cr", "\r"}, Case{"lf", "\n"}, Case{"crlf", "\r\n"}}) {
    SCOPED_TRACE(c.name);
    const std::string lines[] = {kTwoMoves + comment, kMate, kTwoMoves};
    std::string text;
    std::vector<int32_t> offsets;
    for (const std::string& line : lines) {
      // Offsets count the line ends already written. The first line has 62 + 1507 = 1569
      // characters, so the second record starts at 1570 after CR or LF and at 1571 after CRLF.
      offsets.push_back(int32_t(text.size()));
      text += line + c.lineEnd;
    }
    WriteFileBytes(dir.Path("tests.epd"), text);
    CDatabase* db = Open('.EPD', "tests.epd");
    ASSERT_EQ(db->gameIndex->nGames, 3);
    for (int32_t n = 0; n < 3; ++n) {
      int32_t offset, length;
      db->gameIndex->GetOffset(n, &offset, &length);
      EXPECT_EQ(offset, offsets[size_t(n)]) << n;
      CChessObj* game = Game(db, n);
      EXPECT_STREQ(game->PutChMove(game->GetVar(0)), n == 1 ? "Qxf7#" : "e4") << n;
      game->Dispose();
    }
    EXPECT_TRUE(db->Close(false));
    // The next line ending reuses the same file name with other offsets, so nothing of this round
    // may stay behind.
    std::remove(dir.Path("tests.epd").c_str());
    std::remove(dir.Path("tests.epd.idd").c_str());
  }
}

// The standard array as a record's position is the standard game, not
// a Chess960 one; any other array is Chess960, also written as PGN.
TEST_F(PosBase, OnlyArraysOtherThanTheStandardOneAreChess960) {
  WriteFileBytes(dir.Path("starts.epd"), kTwoMoves + "\nbnrqkbrn/pppppppp/8/8/8/8/PPPPPPPP/BNRQKBRN w KQkq - bm e4;\n");
  CDatabase* db = Open('.EPD', "starts.epd");
  ASSERT_EQ(db->gameIndex->nGames, 2);
  for (int32_t n = 0; n < 2; ++n) {
    CChessObj* game = Game(db, n);
    const std::string pgn = HandleText(FormatPGNGame(game));
    // Three signs must agree for each game: the PGN Variant tag, a chess960 number of zero or
    // more, and the flag. Only the second record, n == 1, has them.
    EXPECT_EQ(pgn.find("[Variant \"chess960\"]") != std::string::npos, n == 1) << pgn;
    EXPECT_EQ(game->info.chess960 >= 0, n == 1);
    EXPECT_EQ((game->info.flags & kInfoChess960) != 0, n == 1);
    game->Dispose();
  }
  EXPECT_TRUE(db->Close(false));
}

}  // namespace
