// Opening-book tests: a scratch Tools folder with the application's
// messages open, chosen preference settings, the console captured, and a
// fresh gOpeningBook; or the book the build made from the ECO file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "chess/COpeningBook.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "GameTestSupport.h"
#include "toolbox/files/Resources.h"

// Four lines of key text: the comment names the position it follows, and
// the moves after it pass that code on to positions new to the book.
inline const char* const kKeyText =
    "1. e4 (B00) 1... c5 (B20) 2. Nf3\n"
    "1... e5 (C20) 2. Nf3 (C40) 2... Nc6 3. Bb5 (C60)\n"
    "1. d4 1... d5 (D00)\n";

struct BookPrefs {
  static std::map<int32_t, int16_t> values;
  static int16_t Get(int32_t offset) {
    auto it = values.find(offset);
    return it == values.end() ? 0 : it->second;
  }
};
inline std::map<int32_t, int16_t> BookPrefs::values;

struct ConsoleText {
  static std::string text;
  static void Append(CDisplayText*, const char* t, int32_t length) { text.append(t, size_t(length)); }
};
inline std::string ConsoleText::text;

class BookTest : public testing::Test {
 protected:
  void SetUp() override {
    FSSpec spec;
    ASSERT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &spec), noErr);
    appRes_ = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_GT(appRes_, 0) << ResError();
    savedTools_ = gToolsFolder;
    gToolsFolder = tools_.ref;
    BookPrefs::values = {{kPrefBookWindow, 10}};
    gPrefsShortHook = BookPrefs::Get;
    ConsoleText::text.clear();
    gTextWindowHooks = {ConsoleText::Append, nullptr};
    gConsole = reinterpret_cast<CDisplayText*>(&ConsoleText::text);
    gEnablePrintf = true;
    NewBook();
  }

  void TearDown() override {
    __ForgetObject(gOpeningBook);
    gBookNamesSource = nullptr;
    gConsole = nullptr;
    gEnablePrintf = false;
    gTextWindowHooks = {};
    gPrefsShortHook = nullptr;
    gToolsFolder = savedTools_;
    CloseResFile(appRes_);
  }

  // A fresh book object in gOpeningBook, not loaded yet.
  void NewBook() {
    __ForgetObject(gOpeningBook);
    gOpeningBook = new COpeningBook;
    gOpeningBook->IOpeningBook();
  }

  // Uses the Tools folder of the build, with the book made from the ECO file.
  void UseBuiltBook() {
    std::string folder = std::filesystem::path(AppResourcePath()).parent_path() / "Tools";
    ASSERT_TRUE(PathExists(folder + "/Opening Book")) << folder;
    FSSpec spec;
    ASSERT_EQ(FSPathMakeFSSpec((folder + "/Opening Book").c_str(), &spec), noErr);
    gToolsFolder = {spec.vRefNum, spec.parID, {0}};
    NewBook();
  }

  std::string BookPath() const { return tools_.Path("Opening Book"); }
  std::string SidecarPath() const { return tools_.Path("._Opening Book"); }

  // Makes the book file with this key text and compiles it.
  void BuildBook(const std::string& keyText) {
    WriteFileBytes(BookPath(), keyText);
    gOpeningBook->Rebuild();
  }

  TempFolder tools_;
  FSSpec savedTools_{};
  int16_t appRes_ = 0;
};

// The book key of the position after the moves ("e4 c5").
inline PosHash HashAfter(const char* moves) {
  CChessObj* game = new CChessObj;
  if (*moves) PlayMoves(game, moves);
  PosHash h = BookHash(game);
  game->Dispose();
  return h;
}

struct BookEntry {
  bool found;
  int16_t eco, variation;
};

inline BookEntry LookupAfter(const char* moves) {
  BookEntry e{false, -1, -1};
  e.found = gOpeningBook->Lookup(HashAfter(moves), &e.eco, &e.variation);
  return e;
}
