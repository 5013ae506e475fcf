// Builds the opening book from the ECO classification file:
//   bookbuild ECO-FILE APP-RESOURCES TOOLS-FOLDER
// The named lines become the book's key text (its data fork); the book is
// then compiled by the book's own rebuild, with the lines as its names
// source, and every line's final position is checked to be in the book.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EcoFile.h"
#include "KeyText.h"
#include "chess/CBookObj.h"
#include "chess/COpeningBook.h"
#include "chess/HeaderFields.h"
#include "foundation/AppFolders.h"
#include "foundation/CDataFile.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/MemoryUtils.h"
#include "foundation/Strings.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

namespace {
std::vector<EcoLine> gLines;

Handle TextHandle(const std::string& text) {
  Handle h = NewHandleOrFail(SizeOfLength(text.size()));
  std::memcpy(*h, text.data(), text.size());
  return h;
}

// Parses a line's moves into the game; false when a move does not read.
bool ParseLine(CChessObj* game, const EcoLine& line) {
  Handle text = TextHandle(line.moves);
  game->SetMoveStyle(game->stylePreset, 0);
  game->ParseGame(text, 2);
  DisposeHandle(text);
  return !(game->info.flags & kInfoParseError);
}

// The names source: every line in file order, read into a book game.
void NameEcoLines(COpeningBook* book) {
  for (const EcoLine& line : gLines) {
    CBookObj* game = new CBookObj(book);
    ParseLine(game, line);
    book->AddNamedLine(game, ParseECOString(line.eco.c_str()), line.name.c_str());
    game->Dispose();
  }
}

FSSpec FolderRef(const std::string& path) {
  FSSpec spec;
  FSPathMakeFSSpec((path + "/x").c_str(), &spec);
  spec.name[0] = 0;
  return spec;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "bookbuild: %s\n", message.c_str());
  return 1;
}

int Build(const char* ecoPath, const char* resources, const char* toolsPath) {
  std::string error;
  if (!ReadEcoFile(ecoPath, &gLines, &error)) return Fail(error);

  std::vector<KeyLine> keyLines;
  CChessObj* game = new CChessObj;
  for (const EcoLine& line : gLines) {
    if (!ParseECOString(line.eco.c_str())) return Fail("bad ECO code " + line.eco);
    game->Reset();
    if (!ParseLine(game, line)) return Fail("unreadable line " + line.eco + " " + line.moves);
    KeyLine key{{}, line.eco};
    game->SetGameState(nullptr);
    for (Move m; (m = game->NextMove()) != 0; game->RedoMove()) key.moves.push_back(m);
    keyLines.push_back(key);
  }
  std::string keyText = MakeKeyText(keyLines);

  FSSpec spec;
  const int16_t resourceFile = FSPathMakeFSSpec(resources, &spec) ? -1 : FSpOpenResFile(&spec, fsRdPerm);
  if (resourceFile <= 0) return Fail(std::string("cannot open ") + resources);
  std::filesystem::create_directories(toolsPath);
  gToolsFolder = FolderRef(toolsPath);

  FSSpec book = BookToolsFile(kBookFileName);
  if (!book.name[0]) return Fail("the book has no name in the resources");
  FSpDelete(&book);
  CDataFile* file = new CDataFile;
  file->IDataFile(&book);
  file->CreateNew(gSignature, 'TEXT');
  file->Open(fsRdWrPerm);
  Handle text = TextHandle(keyText);
  file->WriteAll(text);
  DisposeHandle(text);
  file->Dispose();

  gBookNamesSource = NameEcoLines;
  gOpeningBook = new COpeningBook;
  gOpeningBook->IOpeningBook();
  gOpeningBook->Rebuild();
  gOpeningBook->Dispose();

  // A fresh book object loads what was written.
  gOpeningBook = new COpeningBook;
  gOpeningBook->IOpeningBook();
  size_t missing = 0;
  for (const KeyLine& line : keyLines) {
    game->SetBoard(nullptr);
    for (Move m : line.moves) game->MakeMove(m);
    if (!gOpeningBook->Lookup(BookHash(game), nullptr, nullptr)) ++missing;
  }
  if (missing) return Fail(std::to_string(missing) + " lines are missing from the book");
  std::printf("bookbuild: %zu lines, %zu bytes of key text\n", keyLines.size(), keyText.size());
  gOpeningBook->Dispose();
  game->Dispose();
  CloseResFile(resourceFile);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: bookbuild ECO-FILE APP-RESOURCES TOOLS-FOLDER");
  int status = 1;
  TRY { status = Build(argv[1], argv[2], argv[3]); }
  CATCH(code) { status = Fail("failed with error " + std::to_string(code)); }
  ENDTRY
  return status;
}
