// Opening classification throughput: every game of a large PGN file is read
// with the game parser (not timed), then classified against the opening
// book the build made (timed). Prints games per second and a fingerprint
// of the codes found.
//
//   classify [PGN file [Tools folder]]
// Without arguments it reads the shared corpus's benchmark file (see
// BenchCorpus.h), unpacked into a scratch folder, and the build's Tools folder.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "BenchCorpus.h"
#include "chess/CChessObj.h"
#include "chess/COpeningBook.h"
#include "chess/ChessPrefs.h"
#include "foundation/AppFolders.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"
#include "tools/pgn/PgnGames.h"

namespace {
namespace fs = std::filesystem;

int16_t BenchPrefs(int32_t offset) { return offset == kPrefBookWindow ? 10 : 0; }

bool UseTools(const std::string& folder) {
  FSSpec spec;
  OSErr err = FSPathMakeFSSpec((folder + "/x").c_str(), &spec);  // a name in the folder
  if (err && err != fnfErr) return false;
  gToolsFolder = {spec.vRefNum, spec.parID, {0}};
  if (FSPathMakeFSSpec((fs::path(folder).parent_path() / "Vyxboard.rsrc").c_str(), &spec)) return false;
  return FSpOpenResFile(&spec, fsRdPerm) > 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::string pgn = argc > 1 ? fs::absolute(argv[1]).string() : UnpackedBenchMain();
  std::string tools = argc > 2 ? fs::absolute(argv[2]).string() : (fs::absolute(argv[0]).parent_path().parent_path() / "Tools").string();
  if (!UseTools(tools)) {
    std::fprintf(stderr, "usage: classify [PGN file [Tools folder]]\n");
    return 1;
  }
  gPrefsShortHook = BenchPrefs;
  gOpeningBook = new COpeningBook;
  gOpeningBook->IOpeningBook();
  gOpeningBook->Load();

  std::ifstream in(pgn, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CChessObj* game = new CChessObj;
  long games = 0, classified = 0;
  uint64_t print = 0;
  double seconds = 0;
  for (std::string_view text : SplitPgnGames(file)) {
    Handle h = NewHandle(SizeOfLength(text.size()));
    std::memcpy(*h, text.data(), text.size());
    game->Reset();
    game->ParseGame(h, 2);
    DisposeHandle(h);
    auto t0 = std::chrono::steady_clock::now();
    game->ClassifyOpening();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++games;
    if (game->info.eco > 0) ++classified;
    print = print * 31 + uint64_t(game->info.eco) * 128 + uint64_t(game->info.openingVar);
  }
  std::printf("classify: %ld games (%ld classified) in %.3f s: %.0f games/s, fingerprint %016llx\n", games,
              classified, seconds, games / seconds, (unsigned long long)print);
  game->Dispose();
  gOpeningBook->Dispose();
  return 0;
}
