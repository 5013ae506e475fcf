/*
 * Keeps small integers by name in a text file in the user's preferences folder, one key and value
 * per line. Writes collect in a map in memory, which reads consult before the file. Synchronising
 * merges that map into the file's current contents and then empties it.
 */
#include "app/SystemKeys.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "foundation/FileUtils.h"
#include "toolbox/files/Folders.h"

namespace {

using Keys = std::map<std::string, int16_t>;

// Values written without synchronising, until the next write-out.
Keys& Pending() {
  static Keys pending;
  return pending;
}

std::string KeysPath() {
  int16_t volume;
  int32_t folder;
  // An error gives an empty path, on which reads yield 0 and synchronising leaves the pending
  // values waiting.
  if (FindFolder(kUserDomain, kPreferencesFolderType, kCreateFolder, &volume, &folder)) return {};
  char path[1024];
  static const unsigned char kName[] = "\x0DVyxboard Keys";
  if (GetPosixPath(FSpec(kName, volume, folder), path, sizeof path)) return {};
  return path;
}

Keys ReadKeys(const std::string& path) {
  Keys keys;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    int value;
    // Fields are split at white space, so a key must contain none. Lines that do not parse or
    // exceed 16 bits are skipped; of duplicate keys the last wins.
    if (fields >> key >> value && value >= INT16_MIN && value <= INT16_MAX) keys[key] = int16_t(value);
  }
  return keys;
}

// Written to a temporary file that replaces the old one.
void WriteKeys(const std::string& path, const Keys& keys) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& [key, value] : keys) out << key << ' ' << value << '\n';
    // A failed write returns before the rename, so the old file stays in place.
    if (!out.flush()) return;
  }
  std::rename(temporary.c_str(), path.c_str());
}

}  // namespace

void ReadPrefsShortInt(const char* key, int16_t* out) {
  *out = 0;
  auto pending = Pending().find(key);
  if (pending != Pending().end()) {
    *out = pending->second;
    return;
  }
  const std::string path = KeysPath();
  if (path.empty()) return;
  Keys keys = ReadKeys(path);
  if (auto stored = keys.find(key); stored != keys.end()) *out = stored->second;
}

void WritePrefsShortInt(const char* key, int16_t value, Boolean synchronise) {
  Pending()[key] = value;
  if (synchronise) SynchronisePrefsKeys();
}

void SynchronisePrefsKeys() {
  if (Pending().empty()) return;
  const std::string path = KeysPath();
  if (path.empty()) return;
  // Read anew so that stored keys with no pending value survive the rewrite.
  Keys keys = ReadKeys(path);
  for (const auto& [key, value] : Pending()) keys[key] = value;
  WriteKeys(path, keys);
  Pending().clear();
}
