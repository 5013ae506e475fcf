// Move text and game replay throughput on the real engine games of the
// corpus that start from the standard position (fixed input): reading every move (getmove), writing every move in
// the PGN preset (putmove), and building each game in a game object from its
// move texts and stepping through it (what every database read does).
// Prints moves per second and a fingerprint of the results.
//
//   move_text [path of engine-games.pgn]
// Without a path it reads the shared corpus's file (see BenchCorpus.h).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchCorpus.h"
#include "chess/CChessObj.h"
#include "chess/MoveInput.h"
#include "chess/MoveOutput.h"
#include "chess/Position.h"

namespace {

struct Game {
  std::vector<std::string> texts;
  std::vector<Move> moves;  // filled by the reading pass
};

// The games from the standard position, as move texts.
std::vector<Game> LoadGames(const char* path) {
  std::vector<Game> games;
  std::ifstream in(path);
  std::string line;
  bool inMoves = false, setUp = false;
  while (std::getline(in, line)) {
    if (line.rfind("[", 0) == 0) {
      if (inMoves) inMoves = setUp = false;
      if (line.rfind("[FEN ", 0) == 0) setUp = true;
      continue;
    }
    std::istringstream words(line);
    std::string token;
    while (words >> token) {
      if (!inMoves) {
        inMoves = true;
        if (!setUp) games.emplace_back();
      }
      bool numberOrResult = token.find('.') != std::string::npos || token == "1-0" || token == "0-1" ||
                            token == "1/2-1/2" || token == "*";
      if (!setUp && !numberOrResult) games.back().texts.push_back(token);
    }
  }
  return games;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : BenchCorpusFile("engine-games.pgn");
  std::vector<Game> games = LoadGames(path.c_str());
  if (games.empty()) {
    std::fprintf(stderr, "no games in %s\n", path.c_str());
    return 1;
  }
  const int rounds = 5;
  uint64_t moves = 0, readPrint = 0, writePrint = 0, replayPrint = 0;

  auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r)
    for (Game& g : games) {
      setposition(nullptr);
      g.moves.clear();
      for (const std::string& text : g.texts) {
        Move m = getmove(text.c_str(), nullptr);
        readPrint = readPrint * 31 + m;
        g.moves.push_back(m);
        mkmove(m);
        ++moves;
      }
    }
  double readSecs = Seconds(t0);

  moveStyle = gMoveStyle[7];
  t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r)
    for (const Game& g : games) {
      setposition(nullptr);
      for (Move m : g.moves) {
        for (const char* p = putmove(m); *p; ++p) writePrint = writePrint * 31 + uint8_t(*p);
        mkmove(m);
      }
    }
  double writeSecs = Seconds(t0);

  t0 = std::chrono::steady_clock::now();
  CChessObj* game = new CChessObj;
  for (int r = 0; r < rounds; ++r)
    for (const Game& g : games) {
      game->Reset();
      for (const std::string& text : g.texts) game->MakeMove(game->GetChMove(text.c_str(), nullptr));
      for (int16_t p = game->lineEnd; p >= game->firstPly; p -= 7) {
        game->GotoPly(p);
        replayPrint = replayPrint * 31 + uint64_t(game->GetStatus()) + game->GetHash();
      }
    }
  double replaySecs = Seconds(t0);
  game->Dispose();

  std::printf("games %zu, moves %llu (%d rounds)\n", games.size(), (unsigned long long)moves, rounds);
  std::printf("read   %.2f M moves/s   fingerprint %016llx\n", moves / readSecs / 1e6,
              (unsigned long long)readPrint);
  std::printf("write  %.2f M moves/s   fingerprint %016llx\n", moves / writeSecs / 1e6,
              (unsigned long long)writePrint);
  std::printf("game   %.2f M moves/s   fingerprint %016llx\n", moves / replaySecs / 1e6,
              (unsigned long long)replayPrint);
  return 0;
}
