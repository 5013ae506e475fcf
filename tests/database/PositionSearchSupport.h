// A PGN database with position indexes in the test's scratch folder, and
// position filters searched over every game through the position test.
#pragma once

#include <map>
#include <set>
#include <string>

#include "TextDatabaseSupport.h"
#include "chess/FenBoard.h"
#include "database/PosFilter.h"
#include "database/SearchFilter.h"

class PositionSearchTest : public TextDatabaseTest {
 protected:
  CDatabase* db = nullptr;

  void TearDown() override {
    if (db) {
      EXPECT_TRUE(db->Close(false));
    }
    TextDatabaseTest::TearDown();
  }
  void OpenGames(const std::string& pgn) {
    WriteFileBytes(dir.Path("games.pgn"), pgn);
    gDatabasePrefs.buildPosIndex = true;  // HookedTest puts the preferences back
    db = Open('.PGN', "games.pgn");
    ASSERT_EQ(db->gameIndex->indexState, kIndexReady);
    ASSERT_TRUE(db->gameIndex->hasPosIndex);
  }
  // Both colours compared by squares and material.
  static PosFilter Exact(const char* fen) {
    PosFilter f{};
    f.valid = f.exact = 1;
    f.whiteMode = f.blackMode = 4;
    EXPECT_TRUE(FenToBoard(fen, &f.board)) << fen;
    return f;
  }
  static PosFilter Modes(const char* fen, int16_t whiteMode, int16_t blackMode) {
    PosFilter f = Exact(fen);
    f.exact = 0;
    f.whiteMode = whiteMode;
    f.blackMode = blackMode;
    return f;
  }
  // A search of every game for the filter on `threads` threads, as the
  // database window runs it; the caller disposes of its lists and
  // statistics.
  SearchResult SearchAll(PosFilter filter, int16_t threads) {
    db->gameIndex->searchThreads = threads;
    const char* const texts[5] = {"", "", "", "", ""};
    SearchResult result{};
    result.matches = NewHandle(0);
    result.plies = filter.exact ? NewHandle(0) : nullptr;
    db->SearchGames(texts, &filter, 1, &result, 0);
    return result;
  }
  // Every game the filter (and, when it allows either colour, its reversed
  // form) matches; `result` collects the statistics and `plies` each
  // match's matching ply << 16 | next move.
  std::set<int32_t> Matches(const PosFilter& posFilter, SearchResult* result = nullptr,
                            std::map<int32_t, int32_t>* plies = nullptr) {
    SearchFilter filter{}, reversedFilter{};
    MakePosSearchPart(&posFilter, &filter);
    if (posFilter.eitherColour) {
      PosFilter reversed = posFilter;
      ReversePosFilter(&reversed);
      MakePosSearchPart(&reversed, &reversedFilter);
      filter.next = &reversedFilter;
    }
    std::set<int32_t> found;
    for (int32_t n = 0; n < db->gameIndex->nGames; ++n) {
      PosIndex posIndex;
      if (!db->gameIndex->GetPosIndex(n, posIndex)) continue;
      if (result) result->matchPly = -1;
      if (!Match_Position(db, n, posIndex, &filter, result)) continue;
      found.insert(n);
      if (plies) (*plies)[n] = result->matchPly;
    }
    return found;
  }
};
