// Helpers for the formatter tests: a preferences record kept in the test,
// and the text of a formatted game.
#pragma once

#include <cstring>
#include <map>
#include <string>

#include "FileTestSupport.h"
#include "GameTestSupport.h"
#include "ParserTestSupport.h"
#include "TestSupport.h"
#include "chess/ChessPrefs.h"
#include "chess/FormatPrefs.h"
#include "chess/OutBuf.h"
#include "chess/OutFormat.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

// Installs the settings for the scope of a test; unset ones read as 0.
class TestPrefs {
 public:
  explicit TestPrefs(std::map<int32_t, int16_t> shorts) {
    shorts_ = std::move(shorts);
    gPrefsShortHook = [](int32_t offset) -> int16_t {
      auto it = shorts_.find(offset);
      return it == shorts_.end() ? 0 : it->second;
    };
    gPrefsBytesHook = [](int32_t offset, void* out, size_t size) {
      auto it = bytes_.find(offset);
      if (it != bytes_.end()) std::memcpy(out, it->second.data(), std::min(size, it->second.size()));
    };
  }
  ~TestPrefs() {
    gPrefsShortHook = nullptr;
    gPrefsBytesHook = nullptr;
    shorts_.clear();
    bytes_.clear();
  }
  void Set(int32_t offset, int16_t value) { shorts_[offset] = value; }
  void SetBytes(int32_t offset, std::string bytes) { bytes_[offset] = std::move(bytes); }

 private:
  static inline std::map<int32_t, int16_t> shorts_;
  static inline std::map<int32_t, std::string> bytes_;
};

// The application's resource file, open for the scope of a test (the
// header texts are numbered messages).
class AppResources {
 public:
  AppResources() {
    FSSpec spec;
    EXPECT_EQ(FSPathMakeFSSpec(AppResourcePath().c_str(), &spec), noErr);
    ref_ = FSpOpenResFile(&spec, fsRdPerm);
    EXPECT_GT(ref_, 0);
  }
  ~AppResources() {
    if (ref_ > 0) CloseResFile(ref_);
  }

 private:
  int16_t ref_ = 0;
};

// The handle's bytes; the handle is disposed of.
inline std::string HandleText(Handle h) {
  std::string s = HandleBytes(h);
  DisposeHandle(h);
  return s;
}

// The game formatted with `flags`, as text.
inline std::string Formatted(CChessObj* game, int32_t flags) { return HandleText(game->FormatGame(flags)); }

// The OutBuf of a styled run; the caller disposes it with DisposeOutBuf.
inline OutBuf FormattedBuf(CChessObj* game, int32_t flags) {
  Handle h = game->FormatGame(flags | kFmtReturnOutBuf);
  OutBuf out;
  std::memcpy(&out, *h, sizeof out);
  DisposeHandle(h);
  return out;
}

inline std::string BufText(const OutBuf& out) { return std::string(*out.text, size_t(out.length)); }

// True when the RTF groups of `rtf` balance, none closing before it opens.
inline bool BalancedRTF(const std::string& rtf) {
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') ++i;
    else if (rtf[i] == '{') ++depth;
    else if (rtf[i] == '}' && --depth < 0) return false;
  }
  return depth == 0;
}

// Text as the PGN writer leaves comments: braces turned into parentheses
// (a '}' would end a PGN comment early).
inline std::string BracesAsParentheses(std::string text) {
  for (char& c : text) c = c == '{' ? '(' : c == '}' ? ')' : c;
  return text;
}

// `text` read into `game` (letter set detected) and, when it reads without
// a parse error, written as PGN into *pgn and read back into `again`.
// False when `game` has a parse error.
inline bool WriteAndReadBack(CChessObj* game, CChessObj* again, const std::string& text, std::string* pgn) {
  game->Reset();
  game->letterSet = -1;
  ParseText(game, text);
  if (game->info.flags & kInfoParseError) return false;
  *pgn = Formatted(game, kFmtPGN | kFmtWrap);
  again->Reset();
  again->letterSet = -1;
  ParseText(again, *pgn);
  return true;
}

// Two texts from `back` characters before their first difference on.
inline std::string FirstDifference(const std::string& first, const std::string& second, size_t back) {
  size_t at = 0;
  while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
  const size_t from = at > back ? at - back : 0;
  return "\nfirst:  " + first.substr(from, 240) + "\nsecond: " + second.substr(from, 240);
}
