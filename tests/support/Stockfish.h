// Debian's stockfish as an outside oracle for perft counts: started with an
// explicit path and argument vector (no shell), spoken to over pipes.
// Header-only, so that bench programs can use it without the test main.
#pragma once

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "toolbox/processes/Process.h"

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

// Longest wait for the next line of the engine's answer.
constexpr int kStockfishTimeoutMs = 60000;

// One running stockfish, kept for many perft questions. A test that needs
// it skips when the program is missing() and fails when it is not ready().
class Stockfish {
 public:
  // chess960 switches UCI_Chess960 on: castling is then written as the king
  // taking its own rook. `path` names the engine program.
  explicit Stockfish(bool chess960 = false, const std::string& path = StockfishPath(),
                     int timeoutMs = kStockfishTimeoutMs)
      : timeoutMs_(timeoutMs) {
    if (path.empty() || access(path.c_str(), X_OK) != 0) return;
    missing_ = false;
    failure_ = "cannot start " + path;
    signal(SIGPIPE, SIG_IGN);  // an engine that ends early must not end us
    if (!child_.Start(path, {}, {.pipeInput = true, .pipeOutput = true})) return;
    failure_.clear();
    std::string line;
    ready_ = Send("uci") && WaitFor("uciok", &line, nullptr) &&
             (!chess960 || Send("setoption name UCI_Chess960 value true")) && Send("isready") &&
             WaitFor("readyok", &line, nullptr);
  }
  ~Stockfish() {  // an engine that does not quit within a second is killed
    if (child_.Input() >= 0) Send("quit");
    child_.CloseInput();
    child_.Wait(1000);
  }
  Stockfish(const Stockfish&) = delete;
  Stockfish& operator=(const Stockfish&) = delete;

  // No engine program to start.
  bool missing() const { return missing_; }
  bool ready() const { return ready_; }
  // Why the engine stopped answering; empty while it answers.
  const std::string& failure() const { return failure_; }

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
    std::string line;
    while (ReadLine(&line)) {
      if (line.compare(0, 8, "bestmove") == 0) return true;
      const size_t score = line.find(" score ");
      if (score != std::string::npos)
        *mate = line.compare(score, 12, " score mate ") == 0 ? std::atoi(line.c_str() + score + 12) : 0;
    }
    return false;
  }

 private:
  bool Send(const std::string& command) {
    const std::string text = command + "\n";
    lastCommand_ = command;
    if (child_.Input() >= 0 && write(child_.Input(), text.data(), text.size()) == ssize_t(text.size())) return true;
    return Fail("the engine ended before taking \"" + command + "\"");
  }

  // The next line of the engine's output, without its line end. False,
  // with the reason in failure(), when none comes within the time limit or
  // the engine has ended.
  bool ReadLine(std::string* line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    size_t end;
    while ((end = pending_.find('\n')) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      pollfd p{child_.Output(), POLLIN, 0};
      const int polled = left > 0 ? poll(&p, 1, int(left)) : 0;
      if (polled < 0 && errno == EINTR) continue;
      if (polled == 0)
        return Fail("timed out: no answer to \"" + lastCommand_ + "\" within " + std::to_string(timeoutMs_) + " ms");
      char buf[4096];
      const ssize_t n = read(child_.Output(), buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Fail("the engine ended while answering \"" + lastCommand_ + "\"");
      pending_.append(buf, size_t(n));
    }
    line->assign(pending_, 0, end);
    pending_.erase(0, end + 1);
    return true;
  }

  bool Fail(const std::string& why) {
    failure_ = why;
    ready_ = false;
    return false;
  }

  // Reads up to a line starting with prefix; collects "e2e4: 20" lines.
  bool WaitFor(const char* prefix, std::string* line, std::map<std::string, uint64_t>* divide) {
    while (ReadLine(line)) {
      if (line->compare(0, std::strlen(prefix), prefix) == 0) return true;
      const size_t colon = line->find(": ");
      if (divide && colon != std::string::npos && colon >= 4 && colon <= 5)
        (*divide)[line->substr(0, colon)] = std::strtoull(line->c_str() + colon + 2, nullptr, 10);
    }
    return false;
  }

  int timeoutMs_;
  bool missing_ = true;
  bool ready_ = false;
  std::string failure_;
  std::string lastCommand_;
  std::string pending_;  // output read but not yet returned as a line
  ChildProcess child_;
};
