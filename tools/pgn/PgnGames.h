// PGN files for the developer tools, the parse benchmark and the tests:
// splitting a file into game texts, Mac Roman text at the file edge, and
// moves as coordinate text. Header-only.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "chess/ChessTypes.h"
#include "toolbox/TextEncoding.h"

// The games of a PGN file: a game begins at a tag line ('[' at a line
// start, outside a comment) that follows move text.
inline std::vector<std::string_view> SplitPgnGames(std::string_view file) {
  std::vector<std::string_view> games;
  size_t start = 0, pos = 0;
  bool movesSeen = false;
  int braces = 0;
  while (pos < file.size()) {
    size_t end = file.find('\n', pos);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(pos, end - pos);
    if (braces == 0 && !line.empty() && line[0] == '[') {
      if (movesSeen) {
        games.push_back(file.substr(start, pos - start));
        start = pos;
        movesSeen = false;
      }
    } else {
      for (char c : line) {
        if (c == '{') ++braces;
        if (c == '}' && braces > 0) --braces;
        if (c != ' ' && c != '\t' && c != '\r') movesSeen = true;
      }
    }
    pos = end + 1;
  }
  if (start < file.size() && file.find_first_not_of(" \t\r\n", start) != std::string_view::npos)
    games.push_back(file.substr(start));
  return games;
}

// A file's text as Mac Roman: UTF-8 decoded where valid (characters Mac
// Roman lacks become '?'), other bytes read as Latin-1.
inline std::string ToMacRoman(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii &= uint8_t(c) < 0x80;
  if (ascii) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char c = uint8_t(text[i]);
    char32_t u = c;
    if (c < 0x80 || !DecodeUTF8(text, &i, &u)) ++i;
    uint8_t mac;
    out += u < 0x80 ? char(u) : UnicodeToMacRoman(u, &mac) ? char(mac) : '?';
  }
  return out;
}

// A move word as coordinate text ("e2e4", "e7e8q").
inline std::string MoveCoordinates(Move m) {
  char text[6];
  std::snprintf(text, sizeof text, "%c%d%c%d", 'a' + FileOf(MoveFrom(m)), 1 + RankOf(MoveFrom(m)),
                'a' + FileOf(MoveTo(m)), 1 + RankOf(MoveTo(m)));
  std::string s = text;
  if (IsSpecial(m) && (RankOf(MoveTo(m)) == 0 || RankOf(MoveTo(m)) == 7) &&
      (RankOf(MoveFrom(m)) == 1 || RankOf(MoveFrom(m)) == 6))
    s += "qbnr"[MovePromo(m)];
  return s;
}
