// A small regular-expression compiler and matcher: groups \( \) (up to 9),
// back-references \1..\9, word boundaries \< \>, classes [...], closures
// * and +, anchors ^ and $. Matching is greedy with backtracking.
//
// The compiled pattern is a byte code ended by END:
//   CHR c | ANY | CCL <16-byte bit set of c & 127> | BOL | EOL
//   BOT n | EOT n (group n starts / ends) | BOW | EOW | REF n
//   CLO <item: CHR c, ANY or CCL set> END (zero or more of the item)
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kRegCodeSize = 1024;
constexpr int kRegGroups = 10;  // group 0 is the whole match

struct RegExpr {
  uint8_t code[kRegCodeSize];
  const char* subject;  // text of the last re_exec, for BOL and the word tests
  const char* groupStart[kRegGroups];  // null when unset
  const char* groupEnd[kRegGroups];    // exclusive
};

// Compiles the pattern: null on success, else the error text, and the
// compiled pattern is emptied. A pattern whose code would not fit the code
// buffer is refused with "Pattern too long".
const char* re_comp(const char* pattern, RegExpr* expr);

// 1 when the pattern matches at some start position, the first character
// to the last (an empty subject is tried once), with the groups recorded
// (they point into the subject, which must outlive their use). So "$"
// finds nothing in a subject that is not empty.
int re_exec(const char* subject, RegExpr* expr);

// Writes the replacement into destination (destSize bytes, always
// zero-terminated when destSize > 0): "&" and \0 insert the whole match,
// \1..\9 a group, a backslash before another character that character.
// 1 on success; 0 when the replacement is empty, the last re_exec did not
// match, or the result had to be cut to fit.
int re_subs(const char* replacement, char* destination, size_t destSize, const RegExpr* expr);

// Where the dumps and the self-test write, printf-style.
typedef void (*RegPrintFunc)(const char* format, ...);

void nfadump(const uint8_t* code, RegPrintFunc print);
void re_dump(const RegExpr* expr, RegPrintFunc print);
void regtest(RegPrintFunc print);
