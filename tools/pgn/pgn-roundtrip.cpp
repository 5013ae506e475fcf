// Developer tool: reads every game of a PGN file with the game text parser
// and writes it back as PGN with our formatter, so that any file can be
// checked by hand.
//
//   pgn-roundtrip IN OUT
// Prints the number of games read and the number with a parse error (and
// where each error stands). OUT is written as UTF-8 with LF line ends. The
// file is read a game at a time, so its size does not matter. Any read or
// write error ends the program with a message and exit status 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "chess/CChessObj.h"
#include "chess/OutFormat.h"
#include "foundation/Failure.h"
#include "toolbox/memory/MacMemory.h"
#include "tools/pgn/PgnGameReader.h"
#include "tools/pgn/PgnGames.h"

namespace {

// Reads the games of `in` and writes them to `out`; a message in *error
// when reading or writing fails.
void RoundTrip(std::FILE* in, std::FILE* out, std::string* error) {
  PgnGameReader reader(in);
  CChessObj* game = new CChessObj;
  Handle data = NewHandle(0);
  long games = 0, damaged = 0;
  bool written = true;
  for (std::string text; written && reader.Next(&text);) {
    ++games;
    SetHandleSize(data, SizeOfLength(text.size()));
    if (MemError() != noErr) {
      *error = "game " + std::to_string(games) + " does not fit in memory";
      break;
    }
    std::memcpy(*data, text.data(), text.size());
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
    std::string pgnText(*pgn, size_t(GetHandleSize(pgn)));
    DisposeHandle(pgn);
    while (pgnText.size() < 2 || pgnText.compare(pgnText.size() - 2, 2, "\r\r") != 0) pgnText += '\r';
    const std::string bytes = PgnTextForFile(pgnText);
    written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  }
  DisposeHandle(data);
  game->Dispose();
  if (!reader.Error().empty()) *error = reader.Error();
  if (!written) *error = std::string("write error: ") + std::strerror(errno);
  if (error->empty()) std::printf("games read %ld, with a parse error %ld\n", games, damaged);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "cannot read %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  // Written beside OUT first, then renamed over it; the temporary file is
  // made anew ("x": never through a link in its place).
  const std::string out = argv[2], temporary = out + ".tmp";
  std::remove(temporary.c_str());
  std::FILE* file = std::fopen(temporary.c_str(), "wbx");
  if (!file) {
    std::fprintf(stderr, "cannot write %s: %s\n", temporary.c_str(), std::strerror(errno));
    std::fclose(in);
    return 1;
  }
  std::string error;
  TRY {
    RoundTrip(in, file, &error);
  }
  CATCH(code) {
    error = "out of memory (error " + std::to_string(code) + ")";
  }
  ENDTRY
  std::fclose(in);
  if (std::fclose(file) != 0 && error.empty()) error = std::string("write error: ") + std::strerror(errno);
  if (error.empty() && std::rename(temporary.c_str(), out.c_str()) != 0)
    error = "cannot write " + out + ": " + std::strerror(errno);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
