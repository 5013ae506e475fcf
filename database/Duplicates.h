// Confirming a duplicate by its moves: two games whose signature hashes
// agree may still differ (the hash has 32 bits), so the main lines are
// compared before two games are called duplicates. Both games are parsed
// into objects made on first use and kept across calls; the left game is
// parsed again only when it changes.
#pragma once

#include <cstdint>
#include <vector>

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
  CChessObj* leftGame = nullptr;
  CChessObj* rightGame = nullptr;
  // The left game parsed: its database and number, or its stored data.
  CDatabase* leftSource = nullptr;
  int32_t leftNo = -1;
  Handle leftData = nullptr;
  bool leftRead = false;

  void MakeGames();
  bool Compare() const;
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
