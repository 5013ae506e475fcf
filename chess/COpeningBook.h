// The opening book: ECO codes and variation numbers of positions, and the
// names of the openings.
//
// The book is one file in the Tools folder (message 30011). Its data fork is
// the key text: a game text whose moves walk through the openings with ECO
// codes as comments ("1. e4 (B00) 1... c5 (B20)"). Its resource fork holds
// the compiled book, every integer big-endian:
//
//   'BOOK' 0   12 bytes
//     0  4  version, 2
//     4  4  length of the data fork when the book was compiled
//     8  4  number of positions in the key table
//   'BKiX' 0   hash file of 8-byte elements with 6-byte keys
//     0  4  low word of the position's PosHash
//     4  2  high 16 bits of the PosHash high word
//     6  2  ECO code in bits 0-8, variation number in bits 9-15
//   'STR#' 0   string pool of the name parts, each stored once; a part is
//              named by its 16-bit byte offset in the pool
//   'BNiX' 0   names index, 29008 bytes = 14504 16-bit words
//     words 0-2            zero
//     word 2 + e, e 1..501 start of ECO code e's entries, in words from
//                          word 504; code e's entries end where e + 1's
//                          start (word 503 ends code 500's)
//     words 504-14503      entries: a part count n (1..10), then n pool
//                          offsets; one entry per variation, in order
//
// ECO codes are 1..500 for A00..E99; a variation number counts the named
// lines of one code from 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "chess/ChessTypes.h"
#include "foundation/CObject.h"
#include "toolbox/files/Files.h"

class CChessObj;
class CDataFile;
class CHashFile;
class CResFile;
class CStringFile;

class COpeningBook : public CObject {
  DECLARE_CLASS(COpeningBook)

 public:
  static constexpr int32_t cVersion = 2;
  static constexpr int16_t cMaxEco = 500;
  static constexpr int16_t cMaxVariation = 127;  // 7 bits
  static constexpr int16_t cMaxParts = 10;
  static constexpr int32_t cHeaderSize = 12;
  static constexpr int32_t cIndexWords = 14504;
  static constexpr int32_t cIndexSize = 2 * cIndexWords;
  static constexpr int32_t cEntryStart = 504;  // first word of the entry area
  static constexpr int32_t cMaxNameLength = 254;

  void IOpeningBook();
  void Dispose() override;

  // Loads the book on first use. True when the position is in the book;
  // its code and variation go through the pointers when they are not null.
  // Games parsed on several threads look up one at a time.
  Boolean Lookup(PosHash hash, int16_t* eco, int16_t* variation);
  // While compiling: enters a position. A lower code never replaces a
  // higher one (the clash is logged); an equal code replaces the variation.
  void Insert(PosHash hash, int16_t eco, int16_t variation);

  // The book's tables are held in memory. Load reads them from the book
  // file when they match its key text (else the book answers nothing);
  // Save writes them into the file's resource fork.
  void Load();
  void Save();
  // Compiles the book again from its key text, the names source and the
  // extension file, and saves it.
  void Rebuild();

  // The name of a code's variation in a static buffer, empty when none.
  const char* FormatOpeningName(int16_t eco, int16_t variation);
  // True when the words, a list ended by an empty text, match parts of the
  // name in order.
  Boolean OpeningNameMatch(int16_t eco, int16_t variation, char** words);

  // The names step: enters a named line's final position with its code and
  // the next variation number of that code, and its name into the index.
  void AddNamedLine(CChessObj* line, int16_t eco, const char* name);
  // Appends one entry to the names index.
  void SaveOpeningName(const char* name, int16_t eco, int16_t variation);

  // Developer tools.
  static constexpr int32_t cMaxExtension = 255;  // characters of an extension line
  // The game's line up to its current ply as an extension line, with the
  // classified code marked where the book first has it; `out` holds at
  // least cMaxExtension + 1 bytes, and a longer line is cut there.
  void FormatExtension(CChessObj* game, char* out);
  // Appends the line to the extension file and enters it into the book.
  void SaveExtension(const char* line);
  // Extends the candidate's main line with moves of the game, at most
  // extraPlies of them, until it reaches the game's position at the same
  // ply, at or after the game's last book position within the
  // classification window. On failure both games are left as they were.
  Boolean SynthesizeGame(CChessObj* candidate, CChessObj* game, int16_t extraPlies);
  // Logs every legal move of the game's position that leads into the book.
  void ShowBookMoves(CChessObj* game);

  Handle bookHeader = nullptr;
  CHashFile* keyTable = nullptr;
  CStringFile* namePool = nullptr;
  Handle nameIndex = nullptr;
  CDataFile* bookData = nullptr;
  CResFile* bookRes = nullptr;
  Boolean inserting = 0;
  int16_t curEco = 0;
  int16_t lastNameEco = 0;
  Boolean noBook = 0;
  std::recursive_mutex lookupLock;  // Load may compile, which looks up
  // The compiled book is loaded whole: lookups need no lock.
  std::atomic<bool> loaded{false};
  // The compiled book did not match its key text; no lookup loads it again.
  Boolean staleBook = 0;
  // The names step: the code of the last named line and its variation.
  int16_t lineEco = 0;
  int16_t lineVariation = -1;

 private:
  // The steps of Rebuild, in order. BeginCompile drops the loaded book,
  // opens the book file's resource fork for writing and starts empty.
  void BeginCompile();
  void CompileKeyText();
  void CompileExtensions();
  void EndCompile();
  void DropBook();
  void OpenForks(int8_t permission);
  void CloseForks();
  Boolean AcceptHeader(int32_t dataLength) const;
  void NewTables();
  void CopyTables(Boolean load);
  void LoadCompiled();
  // Word index of the entry of (eco, variation), or -1 when there is none.
  int32_t FindEntry(int16_t eco, int16_t variation) const;
  void ParseBookText(const std::string& text);
};

extern COpeningBook* gOpeningBook;

// Files of the Tools folder, named by messages.
enum : int32_t { kBookFileName = 30011, kNamesFileName = 30012, kExtensionFileName = 30013 };
FSSpec BookToolsFile(int32_t message);

// The names source of Rebuild: enters every named line through
// AddNamedLine. The databases install it; while it is null the names step
// is skipped.
extern void (*gBookNamesSource)(COpeningBook* book);

// Writes the extension file's lines, sorted by the ECO code in their
// first brackets and then by text, without lines that begin the next one,
// into "Opening Extn.sorted" in the working folder.
void SortOpeningExtn();
// The lines of the extension file (at most 255 characters each), split at
// CR or LF; false when there is no such file.
bool ReadExtensionLines(std::vector<std::string>* lines);
int extnsort(const void* a, const void* b);

// The hash key of a position in the book: PosHash of the game's current
// position.
PosHash BookHash(CChessObj* game);
