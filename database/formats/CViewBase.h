// A view database (format 10, type 'VIEW', ".view"): no games of its own,
// a list of member databases (one DBInfo each, 'DBRF' 0 in its index) shown
// as one database. A view that is not enumerated shows every game of its
// members, member after member; an enumerated one holds one game reference
// per game. Every game operation goes to the member holding the game, which
// the view opens, one member at a time.
//
// Game reference, 4 bytes big-endian, the whole data fork of a ".view" file
// holding one per view game:
//   bits 24-31  member number (row of the member list), 0..255
//   bits  0-23  game number within the member, 0..2^24-1
#pragma once

#include "database/CDatabase.h"

class CIndexFile;
struct DBInfo;

class CViewBase : public CDatabase {
  DECLARE_CLASS(CViewBase)

 public:
  static constexpr int32_t kMaxMembers = 256;
  static constexpr int32_t kMaxMemberGames = 1 << 24;

  int16_t memberCount;
  Boolean enumerated;
  CDatabase* openMember;
  int16_t openMemberNo;
  Boolean deleteInViewOnly;  // a delete leaves the member's game alone
  CIndexFile* references;    // the game references, enumerated views only

  void IViewBase(CDirectorOwner* application);
  void Dispose() override;
  // A view with a file; a new file starts as an empty view. A folder or an
  // empty name makes a view without a file (SpecifyDatabases).
  void OpenFile(FSSpec* spec) override;
  // A view without a file of the games-folder list's databases: those of
  // the folder `spec` names, or with an empty name those of the rows
  // selected in list (parID & 0xFFFF), or all of them (parID -1, or no
  // row selected). Its name tells the title and the member count.
  void SpecifyDatabases(const FSSpec& spec);
  // Loads the index; then (IndexLoaded) the references, the members'
  // counts (or an enumerated view's own) and the names cache made anew. A
  // damaged index, member list or reference file fails with mapReadErr.
  void LoadIndex();
  void IndexLoaded() override;

  // Adds a member, an open database with its index loaded or a `DBInfo`;
  // its number, that of the existing member with the same file when there
  // is one. A 257th member fails with paramErr.
  int16_t PutDatabaseReference(CDatabase* database, const DBInfo* info);
  // Reference n := (member, game); refuses a member from 256 and a game
  // from 2^24 with paramErr instead of wrapping.
  void PutGameReference(int32_t n, int32_t game, int32_t member);
  int16_t DatabaseNo(int32_t n);
  int32_t RealGameNo(int32_t n);
  // Makes a view that is not enumerated hold a reference per game.
  void Enumerate();
  // A view's members, or any other database as one member.
  void AddAllGames(CDatabase* database);
  // Member k (or that of view game n) open as openMember; false when it
  // does not open.
  bool OpenRealDB(int16_t member);
  bool OpenDB(int32_t n);

  // Game operations forwarded to the member of view game n; without an
  // open member they give nothing, false, or change nothing (GetGameObj
  // fails with fnfErr).
  Handle ReadGame(int32_t n) override;
  void GetGameObj(int32_t n, CChessObj* game) override;
  // The member's entry with its names taken into the view's names pool.
  const uint8_t* GetEntry(int32_t n) override;
  void GetIndexInfo(int32_t n, GameInfo& header, bool withPosIndex) override;
  bool IsDeleted(int32_t n) override;
  bool GetPosIndex(int32_t n, PosIndex& posIndex, OpeningRecord* opening = nullptr) override;
  // Deleted in the view, and in the member too unless deleteInViewOnly.
  // A view that is not enumerated is enumerated first: its counts come
  // from its members' rows and would not keep the change.
  void DeleteGame(int32_t n) override;
  void UndeleteGame(int32_t n) override;
  // The member's new version of game n; the view enumerated first so that
  // game n shows it. Returns n, -1 when nothing was written.
  int32_t ReplaceGame(int32_t n, CChessObj* game, Boolean update) override;
  // Game n of `source` becomes a view game referring to it (no data copied).
  Boolean AddGame(CDatabase* source, int32_t n) override;
  int32_t UndeletedGameNo(int32_t row) override;
  // Every member that opens with its opening file adds its statistics.
  void GetMoveStats(CChessObj* game, MoveStatsSet* set) override;
  // The member's game document of view game n, which the view keeps among
  // its users; null when the member or its game does not open.
  CObject* OpenGame(int32_t n) override;
  Boolean DoSave() override;

  // The view's own commands, which do nothing while an operation runs:
  // cut, clear and delete (18, 21, 313) reach the members too while Option
  // is down; 314 undeletes the selected games; a view takes no paste (20);
  // 511 shows the first selected game in its member's window; 523 rebuilds
  // and 525 removes the members' indexes. Others are the database's.
  void DoCommand(int32_t command) override;
  // The database's menu update, then 511 while a row is selected.
  void UpdateMenus() override;

 private:
  struct MemberCache {
    int16_t member = -1;
    int32_t firstGame = 0;
    int32_t firstRow = 0;
    int32_t games = 0;
  };
  MemberCache cache_;
  uint8_t entry_[kEntrySize];

  // The entry's White, Black and Event, numbers of openMember's pool, made
  // numbers of the view's.
  void CacheNames(uint8_t* entry);
  [[noreturn]] void Damaged(int line);
  void ReleaseMember();
  void SumMemberCounts();
  bool FindMember(int32_t n);
  void CheckReferences();
  // Game n's real number in the open member, or -1 when n's member is not open.
  int32_t OpenGameNo(int32_t n);
  // Member k opened through the application, without a window and not
  // created; null when it does not open.
  CDatabase* OpenMemberDB(int16_t k, bool* wasOpen);

  // The commands (ViewCommands.cpp).
  void DeleteCommand(int32_t command);
  void UndeleteSelected();
  void ShowInMember();
  void RebuildMembers();
  void RemoveMemberIndexes();
};
