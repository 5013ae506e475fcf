// A scripted UCI engine for the engine tests. The script file named by
// $FAKE_ENGINE_SCRIPT holds one rule a line: "command: output | output ...".
// Each line read that begins with a rule's command writes that rule's
// outputs, one a line, in order. Special outputs: "!crash" kills the program
// at once, "!exit" ends it normally, "!hang" answers
// nothing more (lines are still read, so "quit" and the end of input still
// end it), "!long N" writes a line of N letters. "quit" always ends it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  const size_t last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

std::vector<std::pair<std::string, std::vector<std::string>>> ReadScript(const char* path) {
  std::vector<std::pair<std::string, std::vector<std::string>>> rules;
  std::ifstream in(path ? path : "");
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::vector<std::string> outputs;
    std::string rest = line.substr(colon + 1);
    for (size_t bar; (bar = rest.find('|')) != std::string::npos; rest.erase(0, bar + 1))
      outputs.push_back(Trim(rest.substr(0, bar)));
    outputs.push_back(Trim(rest));
    rules.emplace_back(line.substr(0, colon), outputs);
  }
  return rules;
}

}  // namespace

int main() {
  const auto rules = ReadScript(std::getenv("FAKE_ENGINE_SCRIPT"));
  bool hung = false;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "quit") return 0;
    for (const auto& [command, outputs] : rules) {
      if (hung || line.compare(0, command.size(), command) != 0) continue;
      for (const std::string& out : outputs) {
        if (out == "!crash") kill(getpid(), SIGKILL);
        if (out == "!exit") return 0;
        if (out == "!hang") hung = true;
        if (hung) break;
        if (out.compare(0, 6, "!long ") == 0)
          std::cout << std::string(std::strtoul(out.c_str() + 6, nullptr, 10), 'x') << "\n";
        else
          std::cout << out << "\n";
        std::cout.flush();
      }
      break;
    }
  }
  return 0;
}
