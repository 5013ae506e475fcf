// Debian's stockfish as an outside oracle for perft counts: started with an
// explicit path and argument vector (no shell), spoken to over pipes.
// Header-only, so that bench programs can use it without the test main.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

// Path of the stockfish program, empty when it is not installed.
inline std::string StockfishPath() {
  for (const char* path : {"/usr/games/stockfish", "/usr/bin/stockfish", "/usr/local/bin/stockfish"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

struct StockfishPerft {
  bool ok = false;
  uint64_t nodes = 0;
  double seconds = 0;                       // from "go perft" to the total
  std::map<std::string, uint64_t> divide;   // root move (UCI text) -> nodes
};

// Runs "go perft depth" on a position given as "fen <FEN> [moves ...]" or
// "startpos [moves ...]". Chess960 switches UCI_Chess960 on (castling is
// then written king-takes-rook).
inline StockfishPerft RunStockfishPerft(const std::string& position, int depth, bool chess960 = false) {
  StockfishPerft result;
  const std::string path = StockfishPath();
  if (path.empty()) return result;
  signal(SIGPIPE, SIG_IGN);  // an engine that ends early must not end us
  int toChild[2], fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0) return result;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]), close(toChild[1]);
    return result;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    execv(path.c_str(), argv);
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  FILE* in = fdopen(fromChild[0], "r");
  auto send = [&](const std::string& line) {
    const std::string text = line + "\n";
    return write(toChild[1], text.data(), text.size()) == ssize_t(text.size());
  };
  auto waitFor = [&](const char* prefix, std::string* line) {
    char buf[512];
    while (in && fgets(buf, sizeof buf, in)) {
      if (std::strncmp(buf, prefix, std::strlen(prefix)) == 0) {
        *line = buf;
        return true;
      }
      // Root move lines of the perft output: "e2e4: 20".
      const char* colon = std::strstr(buf, ": ");
      if (colon && colon - buf <= 5 && colon - buf >= 4)
        result.divide[std::string(buf, colon - buf)] = std::strtoull(colon + 2, nullptr, 10);
    }
    return false;
  };
  std::string line;
  if (pid > 0 && in && send("uci") && waitFor("uciok", &line) &&
      (!chess960 || send("setoption name UCI_Chess960 value true")) && send("isready") &&
      waitFor("readyok", &line) && send("position " + position)) {
    result.divide.clear();
    const auto start = std::chrono::steady_clock::now();
    if (send("go perft " + std::to_string(depth)) && waitFor("Nodes searched:", &line)) {
      result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      result.nodes = std::strtoull(line.c_str() + std::strlen("Nodes searched:"), nullptr, 10);
      result.ok = true;
    }
    send("quit");
  }
  close(toChild[1]);
  if (in) fclose(in);
  else close(fromChild[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return result;
}
