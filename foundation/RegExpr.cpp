/*
 * Compiles a pattern into a short byte program and runs it against zero-terminated text by
 * backtracking. The order of calls is re_comp, then re_exec, then re_subs, with the RegExpr
 * carrying the program and the group positions from one to the next. Those positions are pointers
 * into the subject, so the subject must stay alive and unchanged until the last re_subs. The dump
 * functions walk the same program and must agree with the matcher on the length of each
 * instruction.
 */
#include "foundation/RegExpr.h"

#include <cstring>
#include <iterator>

namespace {

// CHR is followed by its character, CCL by a 16-byte set, and BOT, EOT and REF by a group number.
// CLO is followed by a complete item and an END. The order matters, because kDumpFormats is
// indexed by these values.
enum Op : uint8_t { END, CHR, ANY, CCL, BOL, EOL, BOT, EOT, BOW, EOW, REF, CLO };

constexpr int kSetBytes = 16;
// Code bytes of a closure's item, its END included, by the item's opcode.
constexpr int kAnySkip = 2, kChrSkip = 3, kCclSkip = 2 + kSetBytes;

constexpr uint8_t bitarr[8] = {1, 2, 4, 8, 16, 32, 64, 128};

// One bit stands for each 7-bit code: 'A' is 65, so byte 8, bit 1. Characters above 127 share the
// bit of the code 128 below them.
bool InSet(const uint8_t* set, unsigned char c) { return set[(c & 127) >> 3] & bitarr[c & 7]; }

void AddToSet(uint8_t* set, unsigned char c) { set[(c & 127) >> 3] |= bitarr[c & 7]; }

// Word characters: digits, letters and the underscore, looked up by c & 127.
bool IsWordChar(unsigned char c) {
  c &= 127;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Writes code bytes, refusing to run past the buffer.
struct CodeWriter {
  uint8_t* code;
  int length = 0;
  bool full = false;

  // Once full is set it stays set and later writes do nothing, so Compile can test it once after
  // each item instead of after each byte.
  bool Room(int n) {
    if (length + n > kRegCodeSize) full = true;
    return !full;
  }
  void Put(uint8_t byte) {
    if (Room(1)) code[length++] = byte;
  }
  void PutChar(uint8_t c) {
    Put(CHR);
    Put(c);
  }
};

// Compiles one class after its "[": p points at the first member. Returns
// the position of the closing "]", or null when there is none.
const char* CompileClass(const char* p, CodeWriter& out) {
  uint8_t set[kSetBytes] = {};
  bool negate = *p == '^';
  if (negate) ++p;
  int last = -1;  // the member before a "-"
  // A "-" or "]" in first position is an ordinary member, so "[]a]" holds "]" and "a".
  if (*p == '-') AddToSet(set, last = (unsigned char)*p++);
  if (*p == ']') AddToSet(set, last = (unsigned char)*p++);
  while (*p && *p != ']') {
    // A "-" makes a range only between two members; just before the closing "]" it stands for
    // itself. The low end is already in the set, so a-c adds b and c. The high end becomes last,
    // and a-c-e therefore runs on to e.
    if (*p == '-' && last >= 0 && p[1] && p[1] != ']') {
      int high = (unsigned char)p[1];
      for (int c = last + 1; c <= high; ++c) AddToSet(set, (unsigned char)c);
      last = high;
      p += 2;
    } else {
      if (*p == '\\' && p[1]) ++p;
      AddToSet(set, last = (unsigned char)*p++);
    }
  }
  if (!*p) return nullptr;
  out.Put(CCL);
  // Negating also sets the bit for character 0, but Match tests for the end of the text before it
  // looks into the set.
  for (uint8_t byte : set) out.Put(negate ? uint8_t(~byte) : byte);
  return p;
}

const char* Compile(const char* pattern, CodeWriter& out) {
  if (!pattern || !*pattern) return "No previous regular expression";
  int previous = -1;  // code position of the previous item
  int groups = 1;     // next group number
  // open is a stack of the groups not yet closed, and closed marks the finished ones. Each group
  // number is pushed once, so the limit on groups also bounds the stack.
  int open[kRegGroups];
  int openCount = 0;
  bool closed[kRegGroups] = {};
  uint8_t* code = out.code;
  for (const char* p = pattern; *p; ++p) {
    // Remembered before anything is written, because a following closure has to find where its
    // item begins.
    int item = out.length;
    switch (*p) {
      case '.':
        out.Put(ANY);
        break;
      case '^':
        // Only a leading "^" and a final "$" are anchors; elsewhere they match themselves.
        if (p == pattern)
          out.Put(BOL);
        else
          out.PutChar('^');
        break;
      case '$':
        if (!p[1])
          out.Put(EOL);
        else
          out.PutChar('$');
        break;
      case '[':
        // p is left on the closing "]", and the loop's own increment steps past it.
        p = CompileClass(p + 1, out);
        if (!p) return "Missing ]";
        break;
      case '*':
      case '+': {
        if (p == pattern) return "Empty closure";
        // The closure takes over the previous item's position, so a second star finds CLO there.
        item = previous;
        uint8_t op = code[item];
        if (op == CLO) break;  // x** is x*
        // EOT is among the refused items, so a group can never be repeated. Match relies on this:
        // a closure's item is one CHR, ANY or CCL.
        if (op == BOL || op == BOT || op == EOT || op == BOW || op == EOW || op == REF)
          return "Illegal closure";
        int itemLength = out.length - item;
        // For "a+" the code CHR a is copied to give CHR a CHR a, and the closure below then wraps
        // the copy: CHR a CLO CHR a END.
        if (*p == '+') {  // x+ is x x*
          if (!out.Room(itemLength)) break;
          std::memcpy(code + out.length, code + item, size_t(itemLength));
          item = out.length;
          out.length += itemLength;
        }
        if (!out.Room(2)) break;
        // The item moves up by one byte to let CLO in front, and END goes behind it, which
        // accounts for the 2 bytes added.
        std::memmove(code + item + 1, code + item, size_t(itemLength));
        code[item] = CLO;
        code[item + 1 + itemLength] = END;
        out.length += 2;
        break;
      }
      case '\\':
        if (!p[1]) {  // a trailing backslash stands for itself
          out.PutChar('\\');
          break;
        }
        switch (*++p) {
          case '(':
            if (groups >= kRegGroups) return "Too many \\(\\) pairs";
            open[openCount++] = groups;
            out.Put(BOT);
            out.Put(uint8_t(groups++));
            break;
          case ')':
            if (previous >= 0 && code[previous] == BOT) return "Null pattern inside \\(\\)";
            if (openCount == 0) return "Unmatched \\)";
            closed[open[--openCount]] = true;
            out.Put(EOT);
            out.Put(uint8_t(open[openCount]));
            break;
          case '<':
            out.Put(BOW);
            break;
          case '>':
            if (previous >= 0 && code[previous] == BOW) return "Null pattern inside \\<\\>";
            out.Put(EOW);
            break;
          case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
            int n = *p - '0';
            if (n >= groups) return "Undetermined reference";
            // A group can be referred to only after its \), because before that its end is not yet
            // known.
            if (!closed[n]) return "Cyclical reference";
            out.Put(REF);
            out.Put(uint8_t(n));
            break;
          }
          default: {
            // The table holds pairs of a letter and its control character, so only a hit at an
            // even offset is an escape: "n" is at 4 and its line feed at 5. Other characters stand
            // for themselves, so "\." matches a dot.
            static const char escapes[] = "b\bf\fn\nr\rt\t";
            const char* e = std::strchr(escapes, *p);
            out.PutChar(e && (e - escapes) % 2 == 0 ? uint8_t(e[1]) : uint8_t(*p));
          }
        }
        break;
      default:
        out.PutChar(uint8_t(*p));
    }
    if (out.full) return "Pattern too long";
    previous = item;
  }
  if (openCount > 0) return "Unmatched \\(";
  out.Put(END);
  return out.full ? "Pattern too long" : nullptr;
}

// Matches the code at ap against the text at lp; the end of the match, or
// null.
const char* Match(RegExpr* e, const char* lp, const uint8_t* ap) {
  // Simple instructions advance lp and ap within this loop; only a closure recurses, once for each
  // length it tries.
  for (;;) {
    unsigned char c = (unsigned char)*lp;
    switch (*ap++) {
      case END:
        return lp;
      case CHR:
        if (!c || c != *ap++) return nullptr;
        ++lp;
        break;
      case ANY:
        if (!c) return nullptr;
        ++lp;
        break;
      case CCL:
        if (!c || !InSet(ap, c)) return nullptr;
        ap += kSetBytes;
        ++lp;
        break;
      case BOL:
        if (lp != e->subject) return nullptr;
        break;
      case EOL:
        if (c) return nullptr;
        break;
      case BOT:
        // Positions recorded by a failed attempt are not undone. Groups are never optional or
        // repeated, so a successful match passes each BOT and EOT and overwrites them.
        e->groupStart[*ap++] = lp;
        break;
      case EOT:
        e->groupEnd[*ap++] = lp;
        break;
      case BOW:
        if ((lp != e->subject && IsWordChar(lp[-1])) || !IsWordChar(c)) return nullptr;
        break;
      case EOW:
        // The final zero is not a word character, so a word may end at the end of the text.
        if (lp == e->subject || !IsWordChar(lp[-1]) || IsWordChar(c)) return nullptr;
        break;
      case REF: {
        int n = *ap++;
        const char* from = e->groupStart[n];
        const char* to = e->groupEnd[n];
        // The comparison cannot run past the subject: its final zero differs from every character
        // of the group's text.
        if (from && to)
          for (; from < to; ++from, ++lp)
            if (*from != *lp) return nullptr;
        break;
      }
      case CLO: {
        const char* start = lp;
        int skip;
        switch (*ap) {
          case ANY:
            lp += std::strlen(lp);
            skip = kAnySkip;
            break;
          case CHR:
            while (*lp && (unsigned char)*lp == ap[1]) ++lp;
            skip = kChrSkip;
            break;
          default:  // CCL
            while (*lp && InSet(ap + 1, (unsigned char)*lp)) ++lp;
            skip = kCclSkip;
        }
        // The skip includes the item's END, so ap now points at the rest of the pattern.
        ap += skip;
        // For "a*ab" on "aab" the run first takes both letters and the rest fails at "b". One step
        // back, the rest matches "ab". At start the run is empty, the last length to try.
        for (;; --lp) {  // longest run first
          if (const char* end = Match(e, lp, ap)) return end;
          if (lp == start) return nullptr;
        }
      }
      default:
        return nullptr;
    }
  }
}

}  // namespace

// No match recorded: re_subs has nothing to substitute from.
static void ClearMatch(RegExpr* expr, const char* subject) {
  expr->subject = subject;
  for (int i = 0; i < kRegGroups; ++i) expr->groupStart[i] = expr->groupEnd[i] = nullptr;
}

const char* re_comp(const char* pattern, RegExpr* expr) {
  ClearMatch(expr, nullptr);
  CodeWriter out{expr->code};
  const char* error = Compile(pattern, out);
  // A failed compilation leaves an empty program, for which re_exec reports no match.
  if (error) expr->code[0] = END;
  return error;
}

int re_exec(const char* subject, RegExpr* expr) {
  ClearMatch(expr, subject);
  const uint8_t* code = expr->code;
  const char* lp = subject;
  const char* end = nullptr;
  switch (code[0]) {
    case END:
      return 0;
    // An anchored pattern gets a single attempt, since no later start could pass BOL.
    case BOL:
      end = Match(expr, lp, code);
      break;
    case CHR:  // start at the first place the first character appears
      lp = std::strchr(lp, code[1]);
      if (!lp) return 0;
      [[fallthrough]];
    default:  // every start position up to the last character; an empty subject once
      while (!(end = Match(expr, lp, code)) && *lp && lp[1]) ++lp;
  }
  if (!end) return 0;
  // Group 0 is the whole match. re_subs uses it for "&" and also takes it as the sign that there
  // was a match.
  expr->groupStart[0] = lp;
  expr->groupEnd[0] = end;
  return 1;
}

// Writes only the expanded replacement, not the subject around the match. "&" and \0 insert the
// whole match, \1 to \9 a group, and a backslash before another character makes it literal. The
// result is 0 when there was nothing to do or the output was cut.
int re_subs(const char* replacement, char* destination, size_t destSize, const RegExpr* expr) {
  if (destSize == 0) return 0;
  *destination = 0;
  if (!replacement || !*replacement || !expr->groupStart[0]) return 0;
  char* out = destination;
  // The last byte is kept for the final zero, so cut output is still terminated.
  char* const last = destination + destSize - 1;
  bool fits = true;
  auto put = [&](char c) {
    if (out < last)
      *out++ = c;
    else
      fits = false;
  };
  for (const char* p = replacement; *p; ++p) {
    int group = -1;
    if (*p == '&')
      group = 0;
    else if (*p == '\\' && p[1] >= '0' && p[1] <= '9')
      group = *++p - '0';
    else if (*p == '\\' && p[1])
      put(*++p);
    else
      put(*p);
    // A group without a recorded position inserts nothing.
    if (group >= 0 && expr->groupStart[group] && expr->groupEnd[group])
      for (const char* g = expr->groupStart[group]; g < expr->groupEnd[group]; ++g) put(*g);
  }
  *out = 0;
  return fits ? 1 : 0;
}

// How nfadump writes each simple opcode: its text, and whether the text
// takes the one-byte operand. Indexed by opcode; CCL and CLO are written apart.
constexpr struct {
  const char* format;
  bool operand;
} kDumpFormats[] = {
    {nullptr, false},     {"\tCHR %c ", true}, {"\tANY . ", false}, {nullptr, false},
    {"\tBOL - ", false}, {"\tEOL - ", false}, {"BOT: %d ", true},  {"EOT: %d ", true},
    {"BOW ", false},      {"EOW ", false},      {"REF: %d ", true},
};

void nfadump(const uint8_t* ap, RegPrintFunc print) {
  while (*ap != END) {
    const uint8_t op = *ap++;
    if (op == CLO) {
      print("CLO ");
      // The closure's item carries its own END, so the recursive call prints that one item and
      // returns; the skip then steps over it.
      nfadump(ap, print);
      ap += *ap == ANY ? kAnySkip : *ap == CHR ? kChrSkip : kCclSkip;
    } else if (op == CCL) {
      print("\tCCL [");
      for (int c = 0; c < 128; ++c) {
        if (!InSet(ap, uint8_t(c))) continue;
        bool control = c < ' ' || c == 127;
        print(control ? "^%c" : "%c", control ? c + 64 : c);
      }
      print("] ");
      ap += kSetBytes;
    } else if (op < std::size(kDumpFormats) && kDumpFormats[op].format) {
      if (kDumpFormats[op].operand)
        print(kDumpFormats[op].format, *ap++);
      else
        print(kDumpFormats[op].format);
    } else {
      print("bad nfa. opcode %o\n", op);
      // The operand length of an unknown opcode is not known either, so the walk cannot go on.
      return;
    }
  }
}

void re_dump(const RegExpr* expr, RegPrintFunc print) {
  nfadump(expr->code, print);
  print("\n");
}

// Prints a small demonstration of compiling, dumping, matching and substituting. The pattern needs
// a "p" with a "v" somewhere after it and puts both into upper case. The first group takes as much
// as it can, so "popover" splits into "po", "o" and "er" and becomes "poPoVer"; "quiet" does not
// match.
void regtest(RegPrintFunc print) {
  static const char* const names[] = {
      "pave",       "upvote",      "spring valley", "deep river", "vapour",
      "pivot line", "apple vine",  "quiet",         "popover",    "private view"};
  RegExpr expr;
  const char* error = re_comp("\\(.*\\)[p]\\(.*\\)[v]\\(.*\\)", &expr);
  print("re_comp returns %s\n", error ? error : "okay");
  re_dump(&expr, print);
  for (const char* name : names) {
    char result[256] = "";
    if (re_exec(name, &expr)) {
      if (!re_subs("\\1P\\2V\\3", result, sizeof result, &expr)) print("MATCH FAILURE\n");
      print("\"%s\" %s \"%s\"\n", name, "->", result);
    } else {
      print("\"%s\" %s \"%s\"\n", name, "NO MATCH", "");
    }
  }
}
