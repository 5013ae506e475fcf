// Developer tool: opens a database file of any registered format, rebuilding
// its index when needed, and tells what it holds or writes its games out.
//
//   dbtool info DB            three lines: games, deleted, parse errors
//   dbtool export DB OUT.pgn  every game as PGN (UTF-8, LF), through the formatter
//   dbtool convert DB OUT     the undeleted games saved as a new database of
//                             the own format, OUT (in OUT.vdb/ when large)
//
// Export and convert pass over games whose records are damaged or that the
// own format cannot hold, print their number ("games skipped N") and name
// them on standard error, where the developer console's lines go.
//   dbtool search DB [--white W] [--black B] [--event E] [--years Y]
//                 [--result R] [--eco E] [--fen FEN]
//                             the matching game numbers, and the moves
//                             played from an exact position
//   dbtool sort DB KEY        the undeleted games' numbers (from 1) sorted by
//                             sort type KEY (0..11 or its name); types 9 and
//                             10 print the players list, "name<TAB>count"
//   dbtool dups DB            each group of duplicates (default options) as
//                             a line of 1-based game numbers
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/AppLaunch.h"
#include "app/Classify.h"
#include "app/Prefs.h"
#include "chess/COpeningBook.h"
#include "foundation/AppFolders.h"
#include "database/CDatabase.h"
#include "database/DatabaseHooks.h"
#include "database/SortKeys.h"
#include "database/DatabaseFormats.h"
#include "database/Duplicates.h"
#include "database/formats/CChessBase.h"
#include "database/formats/CNicBase.h"
#include "database/formats/TextDatabases.h"
#include "foundation/CStringFile.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "framework/CDirectorOwner.h"
#include "toolbox/files/Files.h"
#include "toolbox/files/Resources.h"
#include "tools/dbtool/OwnFormatCopy.h"
#include "tools/dbtool/PgnExport.h"
#include "tools/dbtool/SearchCommand.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: dbtool info DB\n       dbtool export DB OUT.pgn\n       dbtool convert DB OUT\n");
  std::fprintf(stderr, "       dbtool search DB [--white W] [--black B] [--event E] [--years Y] [--result R]"
                       " [--eco E] [--fen FEN]\n");
  std::fprintf(stderr, "       dbtool sort DB KEY\n       dbtool dups DB\n");
  return 2;
}

SearchOptions searchOptions;

// The developer console is standard error.
void AppendToStandardError(CDisplayText*, const char* text, int32_t length) {
  std::fwrite(text, 1, size_t(length), stderr);
}
void SetUpConsole() {
  static char console;
  gConsole = reinterpret_cast<CDisplayText*>(&console);
  gTextWindowHooks.appendStyleText = AppendToStandardError;
  gEnablePrintf = 1;
}

void PrintSkipped(int32_t skipped) {
  if (skipped > 0) std::printf("games skipped %d\n", skipped);
}

// Every format of the table; the own format comes with OwnFormatCopy.
void RegisterFormats() {
  RegisterTextDatabases();
  RegisterChessBase();
  RegisterNicBase();
}

// The preferences and the opening book as the program starts with them:
// the default preferences record of its resource file (indexes with
// position indexes and opening statistics, Event and Site kept) and the
// book of its Tools folder (without which openings stay unclassified).
void SetUpPreferences() {
  const std::string folder = ExecutableFolder() + "/../app";
  FSSpec spec;
  if (FSPathMakeFSSpec((folder + "/Vyxboard.rsrc").c_str(), &spec) == noErr)
    gAppRefNum = FSpOpenDataForkResFile(&spec, fsRdPerm);
  if (gAppRefNum <= 0 || !UseDefaultPrefs(gAppRefNum)) {
    std::fprintf(stderr, "dbtool: the program's default preferences are missing in %s\n", folder.c_str());
    return;
  }
  FSSpec tools;
  if (FSPathMakeFSSpec((folder + "/Tools").c_str(), &tools) != noErr) return;
  const FSSpec appFolder{tools.vRefNum, tools.parID, {0}};
  if (GetFolderRef(tools.name, &appFolder, true, false, &gToolsFolder) != noErr) return;
  gOpeningBook = new COpeningBook;
  TRY {
    gOpeningBook->IOpeningBook();
    gOpeningBook->Load();
  }
  CATCH(code) { __ForgetObject(gOpeningBook); }
  ENDTRY
}

void ForgetPreferences() {
  __ForgetObject(gOpeningBook);
  DisposePrefs();
  if (gAppRefNum > 0) CloseResFile(gAppRefNum);
}

// The type code of the format whose data-file suffix ends the path, else of
// the format without a suffix whose Finder file type the file has; 0 when
// there is none.
OSType FormatOfFile(const std::string& path, const FSSpec& spec) {
  for (const DatabaseFormat& format : kDatabaseFormatTable) {
    const std::string suffix = format.suffix;
    if (!suffix.empty() && path.size() > suffix.size() && path.ends_with(suffix)) return format.type;
  }
  FInfo info;
  if (FSpGetFInfo(&spec, &info) != noErr) return 0;
  for (const DatabaseFormat& format : kDatabaseFormatTable) {
    if (format.suffix[0] == 0 && format.type != kNoFormatType && format.finderType == info.fdType) return format.type;
  }
  return 0;
}

void PrintInfo(CGameIndex* index) {
  int32_t parseErrors = 0;
  for (int32_t n = 0; n < index->nGames; ++n) {
    GameInfo header;
    index->GetIndexInfo(n, header, false);
    if (header.flags & kInfoParseError) ++parseErrors;
  }
  std::printf("games %d\ndeleted %d\nparse errors %d\n", index->nGames, index->delGames, parseErrors);
}

// The duplicates among all undeleted games, a group to a line.
void PrintDuplicates(CDatabase* db) {
  CGameIndex* index = db->gameIndex;
  db->ListAllGames();
  DuplicateGroups groups(index->nGames);
  CollectDuplicates(db, groups);
  for (size_t i = 0; i < groups.games.size(); ++i) {
    if (i > 0) std::putchar(groups.isCopy[i] ? ' ' : '\n');
    std::printf("%d", groups.games[i] + 1);
  }
  if (!groups.games.empty()) std::putchar('\n');
}

// Sort type names, by number.
const char* const kSortTypeNames[kSortTypes] = {
    "white-black", "year", "result", "eco", "file", "black-white", "date", "plies", "event", "players",
    "player-counts", "white"};

// The sort type a KEY names, -1 for none.
int SortTypeOf(const std::string& key) {
  for (int type = 0; type < kSortTypes; ++type) {
    if (key == std::to_string(type) || key == kSortTypeNames[type]) return type;
  }
  return -1;
}

// Sorts every undeleted game by the type and prints the order; types 9 and
// 10 print the players list.
void PrintSorted(CDatabase* db, int16_t sortType) {
  CGameIndex* index = db->gameIndex;
  db->ListAllGames();
  if (sortType == kSortNames || sortType == kSortNameCounts) {
    db->ShowNames(1);
    db->Sort(sortType);
    const auto* records = reinterpret_cast<const NameRecord*>(*db->playersList);
    for (int32_t i = 0; i < db->nPlayers; ++i) {
      const unsigned char* name = index->namesPool->GetPString(records[i].name);
      std::printf("%.*s\t%d\n", int(name[0]), reinterpret_cast<const char*>(name + 1), records[i].count);
    }
    return;
  }
  db->Sort(sortType);
  if (db->matchList) {
    const auto* list = reinterpret_cast<const int32_t*>(*db->matchList);
    for (int32_t row = 0; row < db->nMatches; ++row) std::printf("%d\n", list[row] + 1);
    return;
  }
  for (int32_t n = 0; n < index->nGames; ++n) {
    if (!index->IsDeleted(n)) std::printf("%d\n", n + 1);
  }
}

// The data file that `path` names: a package folder's main file, also when
// `path` names a data file that has moved into its package; else `path`.
std::string DataFilePath(const std::string& path) {
  for (const std::string& candidate : {path, path + ".vdb"}) {
    FSSpec spec, mainSpec;
    FSRef ref;
    uint8_t mainPath[PATH_MAX];
    if (FSPathMakeFSSpec(candidate.c_str(), &spec) == noErr && IsBundle(&spec, &mainSpec) &&
        FSpMakeFSRef(&mainSpec, &ref) == noErr && FSRefMakePath(&ref, mainPath, sizeof mainPath) == noErr)
      return reinterpret_cast<const char*>(mainPath);
  }
  return path;
}

// The database at `named` opened and its index loaded, then the command run;
// the exit status.
int Run(const std::string& command, const std::string& named, const char* outPath, int16_t sortType) {
  const std::string path = DataFilePath(named);
  FSSpec spec, outSpec;
  const bool exists = FSPathMakeFSSpec(path.c_str(), &spec) == noErr && FileExists(&spec);
  const OSType type = exists ? FormatOfFile(path, spec) : 0;
  if (type == 0) {
    std::fprintf(stderr, "dbtool: %s is no database file that can be read\n", named.c_str());
    return 1;
  }
  const OSErr outErr = command == "convert" ? FSPathMakeFSSpec(outPath, &outSpec) : OSErr(noErr);
  if (outErr != noErr && outErr != fnfErr) {
    std::fprintf(stderr, "dbtool: cannot write %s\n", outPath);
    return 1;
  }
  auto* owner = new CDirectorOwner;
  owner->IDirectorOwner(nullptr);
  CDatabase* db = NewDatabaseObject(type, owner);
  int status = 0;
  TRY {
    db->OpenFile(&spec);
    db->gameIndex->LoadIndex();
    if (command == "info") {
      PrintInfo(db->gameIndex);
    } else if (command == "search") {
      PrintSearch(db, searchOptions);
    } else if (command == "sort") {
      PrintSorted(db, sortType);
    } else if (command == "dups") {
      PrintDuplicates(db);
    } else if (command == "convert") {
      int32_t skipped = 0;
      std::printf("games written %d\n", SaveAsOwnFormat(db, outSpec, owner, &skipped));
      PrintSkipped(skipped);
    } else {
      PrintSkipped(ExportPgn(db, outPath));
    }
    db->Close(false);
  }
  CATCH(code) {
    std::fprintf(stderr, "dbtool: %s failed with error %d\n", path.c_str(), code);
    db->CloseAfterFailure();
    status = 1;
  }
  ENDTRY
  owner->Dispose();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "search") {
    if (!ReadSearchOptions(argc - 3, argv + 3, &searchOptions)) return Usage();
    RegisterFormats();
    SetUpPreferences();
    SetUpConsole();
    const int status = Run(command, argv[2], nullptr, -1);
    ForgetPreferences();
    return status;
  }
  const bool withOut = command == "export" || command == "convert";
  const int sortType = command == "sort" && argc == 4 ? SortTypeOf(argv[3]) : -1;
  const bool alone = command == "info" || command == "dups";
  if (!((alone && argc == 3) || (withOut && argc == 4) || sortType >= 0)) return Usage();
  RegisterFormats();
  SetUpPreferences();
  SetUpConsole();
  const int status = Run(command, argv[2], withOut ? argv[3] : nullptr, int16_t(sortType));
  ForgetPreferences();
  return status;
}
