// PGN files for the developer tools, the parse benchmark and the tests:
// system text at the file edge, splitting a file into game texts, and moves
// as coordinate text. Header-only.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "chess/ChessTypes.h"
#include "chess/LineEndings.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/TextEncoding.h"

// The games of a PGN file: a game begins at a tag line ('[' at a line
// start, outside a comment) that follows move text. Lines end in CR or LF.
inline std::vector<std::string_view> SplitPgnGames(std::string_view file) {
  std::vector<std::string_view> games;
  auto lineEnd = [&](size_t pos) { return pos >= file.size() || file[pos] == '\r' || file[pos] == '\n'; };
  size_t start = 0, pos = 0;
  bool movesSeen = false;
  int braces = 0;
  for (; pos < file.size(); ++pos) {  // one line a turn
    if (braces == 0 && file[pos] == '[') {
      if (movesSeen) {
        games.push_back(file.substr(start, pos - start));
        start = pos;
        movesSeen = false;
      }
      while (!lineEnd(pos)) ++pos;
    } else {
      for (; !lineEnd(pos); ++pos) {
        const char c = file[pos];
        braces += (c == '{') - (c == '}' && braces > 0);
        movesSeen |= c != ' ' && c != '\t';
      }
    }
  }
  if (start < file.size() && file.find_first_not_of(" \t\r\n", start) != std::string_view::npos)
    games.push_back(file.substr(start));
  return games;
}

// A file's (or one game's) bytes as system text: Mac Roman with CR line
// ends (UTF-8 when the bytes are valid UTF-8, else Windows-1252).
inline std::string PgnFileAsMacRoman(std::string_view bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  if (!h) return {};
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  ConvertLineEndings(h, kLineEndsDetect, kLineEndsCR);
  std::string text(*h, size_t(GetHandleSize(h)));
  DisposeHandle(h);
  return text;
}

// System text as a new text file holds it: UTF-8 with LF line ends.
inline std::string PgnTextForFile(std::string_view macRoman) {
  std::string text = MacRomanToUTF8(macRoman);
  for (char& c : text)
    if (c == '\r') c = '\n';
  return text;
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
