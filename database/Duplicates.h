// Confirming a duplicate by its moves: two games whose signature hashes
// agree may still differ (the hash has 32 bits, and transpositions share
// it), so the main lines are compared before two games are called
// duplicates. The main lines read are kept for later comparisons, so that
// each game of a crowd sharing one hash is parsed once.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "chess/ChessTypes.h"
#include "toolbox/memory/MacTypes.h"

class CChessObj;
class CDatabase;

class MoveComparer {
 public:
  MoveComparer() = default;
  ~MoveComparer();
  MoveComparer(const MoveComparer&) = delete;
  MoveComparer& operator=(const MoveComparer&) = delete;

  // True when the main lines start alike and one is the beginning of the
  // other (a truncated copy); an unreadable game matches nothing.
  bool SameMoves(CDatabase* leftDB, int32_t left, CDatabase* rightDB, int32_t right);
  // The same with the left game given as stored data of leftDB's type.
  bool SameMoves(CDatabase* leftDB, Handle data, CDatabase* rightDB, int32_t right);

 private:
  struct MainLine {
    bool read = false;  // false: the game could not be read
    bool standardStart = true;
    int16_t firstPly = 0;
    Board start{};
    std::vector<Move> moves;
  };
  CChessObj* game = nullptr;  // made on first use, parsed into again and again
  std::map<std::pair<CDatabase*, int32_t>, MainLine> lines;
  Handle givenData = nullptr;
  MainLine given;

  const MainLine& LineOf(CDatabase* db, int32_t n);
  void Take(CDatabase* db, Handle data, MainLine& line);
  static bool Compare(const MainLine& a, const MainLine& b);
};

// Groups of duplicates in list order: each game that has later copies,
// followed by them; at most as many entries as the database has games.
struct DuplicateGroups {
  std::vector<int32_t> games;
  std::vector<uint8_t> isCopy;  // per entry: a later copy, not a group's first game
  std::vector<uint8_t> listed;  // per game number
  int32_t limit;

  explicit DuplicateGroups(int32_t nGames) : listed(size_t(nGames)), limit(nGames) {}
  bool Full() const { return int32_t(games.size()) >= limit; }
  void Add(int32_t game, bool copy);
};

// Walks the rows of the database's list with progress reports (kind 13)
// until a cancel, collecting the groups of its undeleted games.
void CollectDuplicates(CDatabase* db, DuplicateGroups& groups);
