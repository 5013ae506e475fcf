// The opening book file of a scratch Tools folder: an empty key text (so
// any compiled book is taken) and the input as its resource fork. The book
// is loaded, asked for positions and named. The first byte is the high
// byte of the opening-name settings.
#include <vector>

#include "FuzzSupport.h"
#include "chess/COpeningBook.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "foundation/AppFolders.h"
#include "toolbox/files/AppleDouble.h"

namespace {

int16_t gNameOptions = 0;

int16_t Prefs(int32_t offset) { return offset == kPrefOpeningOptions ? gNameOptions : 0; }

void AskBook(COpeningBook* book) {
  const PosHash hashes[] = {{0, 0}, {1, 1}, {0x12345678, 0x9ABCDEF0}};
  for (const PosHash& hash : hashes) book->Lookup(hash, nullptr, nullptr);
  char sicilian[] = "sicil", none[] = "";
  char* words[] = {sicilian, none};
  for (int16_t eco = 1; eco <= COpeningBook::cMaxEco; ++eco)
    for (int16_t variation = 0; variation < 3; ++variation) {
      book->FormatOpeningName(eco, variation);
      book->OpeningNameMatch(eco, variation, words);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzInit();
  OpenAppResources();
  gPrefsShortHook = Prefs;
  gNameOptions = int16_t(data[0] << 8);
  WriteFuzzFile("Opening Book", nullptr, 0);
  const std::vector<uint8_t> fork(data + 1, data + size);
  WriteSidecar(FuzzDir() + "/._Opening Book", Sidecar{}, &fork);
  const FSSpec spec = FuzzSpec("Opening Book");
  gToolsFolder = FSSpec{spec.vRefNum, spec.parID, {0}};
  auto* book = new COpeningBook;
  book->IOpeningBook();
  Refusable([&] {
    book->Load();
    AskBook(book);
  });
  book->Dispose();
  return 0;
}
