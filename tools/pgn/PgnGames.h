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
#include "chess/GameBreaks.h"
#include "chess/LineEndings.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/TextEncoding.h"

// Finds where games begin in PGN text, line by line, by the rules the text
// databases split by (GameBreaks). Lines end in CR, LF or CR LF. The text
// may grow between calls.
struct PgnGameScan {
  size_t scanned = 0;  // offset of the first line not yet scanned
  GameBreaks breaks;

  // Offset where the next game begins at or after `scanned`, npos when
  // the lines scanned hold none. A last line without its line end is left
  // for a later call unless the text is complete (`atEnd`).
  size_t NextGameStart(std::string_view text, bool atEnd) {
    while (scanned < text.size()) {
      const size_t start = scanned;
      size_t end = start;
      while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
      // A CR at the end of the text so far may have its LF still to come.
      if (!atEnd && (end + 1 >= text.size())) return std::string_view::npos;
      if (end < text.size()) end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
      scanned = end;
      const size_t at = breaks.GameStartIn(text.substr(start, end - start));
      if (at != GameBreaks::kNone) return start + at;
    }
    return std::string_view::npos;
  }
};

// The games of a whole PGN file.
inline std::vector<std::string_view> SplitPgnGames(std::string_view file) {
  std::vector<std::string_view> games;
  PgnGameScan scan;
  size_t start = 0;
  for (size_t next; (next = scan.NextGameStart(file, true)) != std::string_view::npos; start = next)
    games.push_back(file.substr(start, next - start));
  if (start < file.size() && file.find_first_not_of(" \t\r\n", start) != std::string_view::npos)
    games.push_back(file.substr(start));
  return games;
}

// A file's (or one game's) bytes as system text: Mac Roman with CR line
// ends (ConvertLineEndings). Raises the memory failure when the text does
// not fit in a handle.
inline std::string PgnFileAsMacRoman(std::string_view bytes) {
  Handle h = NewHandleOrFail(SizeOfLength(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  TRY {
    ConvertLineEndings(h, kLineEndsDetect, kLineEndsCR);
  }
  CATCH(code) {
    DisposeHandle(h);
    RERAISE;
  }
  ENDTRY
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
  std::string s{char('a' + FileOf(MoveFrom(m))), char('1' + RankOf(MoveFrom(m))), char('a' + FileOf(MoveTo(m))),
                char('1' + RankOf(MoveTo(m)))};
  if (IsSpecial(m) && (RankOf(MoveTo(m)) == 0 || RankOf(MoveTo(m)) == 7) &&
      (RankOf(MoveFrom(m)) == 1 || RankOf(MoveFrom(m)) == 6))
    s += "qbnr"[MovePromo(m)];
  return s;
}
