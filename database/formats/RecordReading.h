// What the readers of the binary formats (own, old ChessBase, NicBase)
// share: the report of a damaged record, and the small text steps that take
// fields out of the header's texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct GameInfo;

// The problems met while one record is read. Each marks the game damaged
// (header flag 0x08); only the first is logged with printd, as a line that
// begins "Game %ld: ". Made `quiet`, it logs nothing (a game whose problem
// was logged before).
class RecordProblems {
 public:
  explicit RecordProblems(GameInfo& header, bool quiet = false) : header_(header), logged_(quiet) {}
  // Always false, so that a reader returns what it reports.
  bool Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  GameInfo& header_;
  bool logged_;
};

// The length of `text` without the characters of `set` at its end.
size_t TrimmedLength(std::string_view text, const char* set);

// At most size - 1 characters of `text` into `out`, NUL-terminated.
void CopyText(char* out, size_t size, std::string_view text);

// Where the text's closing bracket (one of `closers`, its last character)
// opens: the last of `openers` before it; npos when the text ends otherwise
// or holds no opener.
size_t BracketStart(std::string_view text, const char* closers, const char* openers);

// The year that the text's last four characters give: digits not after a
// digit, 1601 to 2099; else 0.
int16_t YearAtEnd(std::string_view text);
