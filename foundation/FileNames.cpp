/*
 * Reads, replaces and splits the suffixes of length-prefixed names, where byte 0 holds the length
 * and the characters count from 1. Each search runs back from the end to the last dot, but the
 * limits differ: FileSuffix and SetSuffix allow four characters after it, SplitName seven.
 * RenameStem builds both complete names before it renames anything.
 */
#include "foundation/FileNames.h"

#include <cctype>
#include <cstring>
#include <string>

#include "toolbox/files/Files.h"

OSType FileSuffix(ConstStr255Param name) {
  int n = name[0];
  int dot = 0;  // 1-based position of the dot
  for (int i = n; i >= 1 && i > n - 4; --i) {
    if (name[i] == ' ') return 0;
    if (name[i] == '.') {
      dot = i;
      break;
    }
  }
  // The loop finds a dot with up to three characters after it. The four-character case needs n >=
  // 5, so that name[n - 4] is a character and not the length byte.
  if (!dot) {
    if (n < 5 || name[n - 4] != '.') return 0;
    dot = n - 4;
  }
  OSType code = FourCC("    ");
  for (int i = dot; i <= n; ++i) code = (code << 8) + uint8_t(std::toupper(name[i]));
  return code;
}

Boolean SetSuffix(unsigned char* name, const char* suffix) {
  std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  size_t dot = text.rfind('.');
  size_t cut = dot != std::string::npos && text.size() - dot - 1 <= 4 ? dot : text.size();
  if (text.compare(cut, std::string::npos, suffix) == 0) return false;
  std::string tail = std::string(suffix).substr(0, 255);
  // With ".pgn" at most 251 characters of the stem survive.
  text.resize(std::min(cut, 255 - tail.size()));
  text += tail;
  name[0] = uint8_t(text.size());
  std::memcpy(name + 1, text.data(), text.size());
  return true;
}

void SplitName(ConstStr255Param name, char* stem, char* suffix) {
  int n = name[0];
  int dot = 0;
  for (int i = n; i >= 1 && n - i <= 7; --i)
    if (name[i] == '.') {
      dot = i;
      break;
    }
  // "game.pgn" has its dot at 5 of 8, which gives a stem of 4 characters and a suffix of 8 - 5 + 1
  // = 4.
  int stemLength = dot ? dot - 1 : n;
  std::memcpy(stem, name + 1, size_t(stemLength));
  stem[stemLength] = 0;
  int suffixLength = dot ? n - dot + 1 : 0;
  if (suffixLength) std::memcpy(suffix, name + dot, size_t(suffixLength));
  suffix[suffixLength] = 0;
}

// A length-prefixed stem + suffix; false when it would pass 255 characters.
static bool Join(const char* stem, const char* suffix, Str255 out) {
  size_t a = std::strlen(stem), b = std::strlen(suffix);
  if (a + b > 255) return false;
  out[0] = uint8_t(a + b);
  std::memcpy(out + 1, stem, a);
  std::memcpy(out + 1 + a, suffix, b);
  return true;
}

OSErr RenameStem(int16_t volume, int32_t dirID, const char* oldStem, const char* suffix, const char* newStem) {
  Str255 oldName, newName;
  if (!Join(oldStem, suffix, oldName) || !Join(newStem, suffix, newName)) return bdNamErr;
  return HRename(volume, dirID, oldName, newName);
}
