// Confirming a duplicate by its moves: two games whose signature hashes
// agree may still differ (the hash has 32 bits, and transpositions share
// it), so the main lines are compared before two games are called
// duplicates.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "chess/ChessTypes.h"
#include "toolbox/memory/MacTypes.h"

class CDatabase;
class CGameIndex;

// A game's main line as the duplicate test compares it.
struct MainLine {
  bool read = false;  // false: the game could not be read
  bool standardStart = true;
  int16_t firstPly = 0;
  Board start{};
  std::vector<Move> moves;

  // Both read and from the same start, and one line the beginning of the
  // other (a truncated copy).
  bool AlikeWith(const MainLine& other) const;
  // This line begins `other` (or equals it), from the same start.
  bool Begins(const MainLine& other) const;
  // The order of the candidate search: by start, then move by move, a line
  // before the lines it begins.
  bool Before(const MainLine& other) const;
};

// The main lines of games, each read once and kept for later comparisons,
// so that each game of a crowd sharing one hash is parsed once.
class MoveComparer {
 public:
  MoveComparer() = default;
  MoveComparer(const MoveComparer&) = delete;
  MoveComparer& operator=(const MoveComparer&) = delete;

  const MainLine& LineOf(CDatabase* db, int32_t n);
  // Reads the lines of the games ahead, on the database's search threads
  // where it allows them, parsing each text once: copies are best given
  // together. A game that cannot be read here is left for LineOf.
  void ReadAhead(CDatabase* db, std::vector<int32_t> games);
  // Whether the given game (stored data of leftDB's type) and game `right`
  // of rightDB have alike main lines; an unreadable game matches nothing.
  bool SameMoves(CDatabase* leftDB, Handle data, CDatabase* rightDB, int32_t right);

 private:
  std::map<std::pair<CDatabase*, int32_t>, MainLine> lines;
  Handle givenData = nullptr;
  MainLine given;
};

// The undeleted games of a database under each signature hash (0 left
// out), in game order: the lists of the signature table, made in one pass
// and kept sorted in one flat run.
class SignatureRuns {
 public:
  explicit SignatureRuns(CGameIndex* x);

  std::span<const int32_t> GamesOf(uint32_t hash) const;
  // The games of each hash that two games or more share.
  std::vector<std::span<const int32_t>> Shared() const;

 private:
  std::vector<uint32_t> hashes;  // ascending
  std::vector<int32_t> games;    // each beside its hash
};

// The undeleted games that a database lists under each signature hash,
// with their main lines sorted, so that the games whose lines are alike
// with a given line are found by a search instead of by a comparison with
// every game of that hash. A hash's group is made on first use and kept:
// the database must not change while the object lives.
class DuplicateCandidates {
 public:
  DuplicateCandidates(CDatabase* db, MoveComparer& lines);

  const SignatureRuns& Signatures() const { return runs; }

  // The games listed under `hash` whose main lines are alike with `line`,
  // in game order; valid until the next call.
  const std::vector<int32_t>& Alike(uint32_t hash, const MainLine& line);

 private:
  struct Member {
    int32_t game;
    int32_t order;      // place among the games listed under the hash
    const MainLine* line;
    int32_t parent;     // the nearest earlier member whose line begins this one's, or -1
  };
  typedef std::vector<Member> Group;  // in the order of MainLine::Before

  CDatabase* db;
  MoveComparer& lines;
  SignatureRuns runs;
  std::unordered_map<uint32_t, Group> groups;
  std::vector<int32_t> found;

  const Group& GroupOf(uint32_t hash);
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
