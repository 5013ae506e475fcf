// Developer tool: reads every game of a PGN file with the game text parser
// and writes it back as PGN with our formatter, so that any file can be
// checked by hand.
//
//   pgn-roundtrip IN OUT
// Prints the number of games read and the number with a parse error (and
// where each error stands). OUT is written as UTF-8 with LF line ends.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "chess/CChessObj.h"
#include "chess/OutFormat.h"
#include "toolbox/memory/MacMemory.h"
#include "tools/pgn/PgnGames.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = PgnFileAsMacRoman(bytes.str());

  CChessObj* game = new CChessObj;
  Handle data = NewHandle(0);
  std::string written;
  long games = 0, damaged = 0;
  for (std::string_view one : SplitPgnGames(text)) {
    ++games;
    SetHandleSize(data, Size(one.size()));
    std::memcpy(*data, one.data(), one.size());
    game->Reset();
    game->letterSet = -1;
    game->ParseGame(data, 2);
    if (game->info.flags & kInfoParseError) {
      ++damaged;
      const ParseError& e = game->parseError;
      std::printf("game %ld: %s '%s' at move %d%s\n", games, e.code == kAmbiguousMove ? "ambiguous" : "no legal move",
                  e.text, (e.ply + game->moveNumOffset) / 2 + 1, (e.ply + game->moveNumOffset) % 2 ? "..." : "");
    }
    Handle pgn = game->FormatGame(kFmtPGN | kFmtWrap);
    written.append(*pgn, size_t(GetHandleSize(pgn)));
    DisposeHandle(pgn);
    while (written.size() < 2 || written.compare(written.size() - 2, 2, "\r\r") != 0) written += '\r';
  }
  DisposeHandle(data);
  game->Dispose();

  // Written beside OUT first, then renamed over it.
  const std::string out = argv[2], temporary = out + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << PgnTextForFile(written);
    if (!file.flush()) {
      std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
      std::remove(temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  std::printf("games read %ld, with a parse error %ld\n", games, damaged);
  return 0;
}
