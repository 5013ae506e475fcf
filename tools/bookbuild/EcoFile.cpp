/*
 * Gathers tag lines and move text into one entry at a time and appends each finished entry to the
 * caller's vector. A tag line after moves closes the entry, as does the end of the file. Brace
 * comments are skipped by whole lines, including text after the closing brace.
 */
#include "EcoFile.h"

#include <fstream>
#include <sstream>

namespace {
// The value of a tag line [Name "value"], or false when the line is none.
bool TagValue(const std::string& line, std::string* name, std::string* value) {
  if (line.size() < 4 || line[0] != '[') return false;
  size_t space = line.find(' ');
  size_t open = line.find('"');
  // The last quote closes the value, so quotes inside it are kept. For [ECO "A00"] the space is at
  // 4 and the quotes at 5 and 9, giving ECO and A00.
  size_t close = line.rfind('"');
  if (space == std::string::npos || open == std::string::npos || close <= open) return false;
  *name = line.substr(1, space - 1);
  *value = line.substr(open + 1, close - open - 1);
  return true;
}
}  // namespace

bool ReadEcoFile(const char* path, std::vector<EcoLine>* lines, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = std::string("cannot read ") + path;
    return false;
  }
  EcoLine current;
  std::string variation;
  bool inComment = false;
  auto finish = [&] {
    // Drops the end marker: "1. e4 *" becomes "1. e4".
    if (current.moves.size() >= 2 && current.moves.compare(current.moves.size() - 2, 2, " *") == 0)
      current.moves.resize(current.moves.size() - 2);
    // An entry without a code or moves is dropped, but the state is still reset for the next one.
    if (!current.eco.empty() && !current.moves.empty()) {
      if (!variation.empty()) current.name += ", " + variation;
      lines->push_back(current);
    }
    current = EcoLine();
    variation.clear();
  };
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (inComment) {
      inComment = line.find('}') == std::string::npos;
      continue;
    }
    if (line.rfind("{", 0) == 0) {
      inComment = line.find('}') == std::string::npos;
      continue;
    }
    std::string tag, value;
    if (TagValue(line, &tag, &value)) {
      if (!current.moves.empty()) finish();
      if (tag == "ECO") current.eco = value;
      if (tag == "Opening") current.name = value;
      if (tag == "Variation") variation = value;
      continue;
    }
    if (line.empty()) continue;
    // Moves spread over several lines are joined with single spaces.
    if (!current.moves.empty()) current.moves += ' ';
    current.moves += line;
  }
  // No tag follows the last entry, so it is closed here.
  finish();
  if (lines->empty()) {
    *error = std::string("no opening lines in ") + path;
    return false;
  }
  return true;
}
