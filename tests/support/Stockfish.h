// Debian's stockfish as an outside oracle for perft counts: started with an
// explicit path and argument vector (no shell), spoken to over pipes.
// Header-only, so that bench programs can use it without the test main.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "toolbox/Process.h"

// Path of the stockfish program, empty when it is not installed.
inline std::string StockfishPath() {
  for (const char* path : {"/usr/games/stockfish", "/usr/bin/stockfish", "/usr/local/bin/stockfish"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

struct StockfishPerft {
  bool ok = false;
  uint64_t nodes = 0;
  double seconds = 0;                      // from "go perft" to the total
  std::map<std::string, uint64_t> divide;  // root move (UCI text) -> nodes
};

// One running stockfish, kept for many perft questions.
class Stockfish {
 public:
  // chess960 switches UCI_Chess960 on: castling is then written as the king
  // taking its own rook.
  explicit Stockfish(bool chess960 = false) {
    const std::string path = StockfishPath();
    if (path.empty()) return;
    signal(SIGPIPE, SIG_IGN);  // an engine that ends early must not end us
    if (!child_.Start(path, {}, {.pipeInput = true, .pipeOutput = true})) return;
    fromChild_ = fdopen(child_.TakeOutput(), "r");
    if (!fromChild_) return;
    std::string line;
    ready_ = Send("uci") && WaitFor("uciok", &line, nullptr) &&
             (!chess960 || Send("setoption name UCI_Chess960 value true")) && Send("isready") &&
             WaitFor("readyok", &line, nullptr);
  }
  ~Stockfish() {  // an engine that does not quit in time is killed
    Send("quit");
    child_.CloseInput();
    if (fromChild_) fclose(fromChild_);
  }
  Stockfish(const Stockfish&) = delete;
  Stockfish& operator=(const Stockfish&) = delete;

  bool ready() const { return ready_; }

  // "go perft depth" on a position given as "fen <FEN> [moves ...]" or
  // "startpos [moves ...]".
  StockfishPerft Perft(const std::string& position, int depth) {
    StockfishPerft result;
    std::string line;
    if (!ready_ || !Send("position " + position)) return result;
    const auto start = std::chrono::steady_clock::now();
    if (Send("go perft " + std::to_string(depth)) && WaitFor("Nodes searched:", &line, &result.divide)) {
      result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      result.nodes = std::strtoull(line.c_str() + std::strlen("Nodes searched:"), nullptr, 10);
      result.ok = true;
    }
    return result;
  }

  // Searches a position ("fen <FEN>") to `depth`. *mate is the last
  // reported mate distance in moves from the side to move's view (negative:
  // it is mated), 0 when no mate was reported. False when the engine did
  // not answer.
  bool MateScore(const std::string& position, int depth, int* mate) {
    *mate = 0;
    if (!ready_ || !Send("position " + position) || !Send("go depth " + std::to_string(depth))) return false;
    char buf[4096];
    while (fromChild_ && fgets(buf, sizeof buf, fromChild_)) {
      if (std::strncmp(buf, "bestmove", 8) == 0) return true;
      const char* score = std::strstr(buf, " score ");
      if (score) *mate = std::strncmp(score, " score mate ", 12) == 0 ? std::atoi(score + 12) : 0;
    }
    ready_ = false;
    return false;
  }

 private:
  bool Send(const std::string& command) {
    const std::string text = command + "\n";
    return child_.Input() >= 0 && write(child_.Input(), text.data(), text.size()) == ssize_t(text.size());
  }
  // Reads up to a line starting with prefix; collects "e2e4: 20" lines.
  bool WaitFor(const char* prefix, std::string* line, std::map<std::string, uint64_t>* divide) {
    char buf[512];
    while (fromChild_ && fgets(buf, sizeof buf, fromChild_)) {
      if (std::strncmp(buf, prefix, std::strlen(prefix)) == 0) {
        *line = buf;
        return true;
      }
      const char* colon = std::strstr(buf, ": ");
      if (divide && colon && colon - buf >= 4 && colon - buf <= 5)
        (*divide)[std::string(buf, colon - buf)] = std::strtoull(colon + 2, nullptr, 10);
    }
    ready_ = false;
    return false;
  }

  ChildProcess child_;
  FILE* fromChild_ = nullptr;
  bool ready_ = false;
};
