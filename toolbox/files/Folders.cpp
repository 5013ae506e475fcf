/*
 * Maps a volume or domain and a folder type to a path, then to the number by which callers address
 * that folder. FolderPath chooses the path from environment variables, user-dirs.dirs or fixed
 * defaults. FindFolder then checks that a directory stands there, creates it if asked, and
 * resolves links before it asks FolderID for the number. No path is kept between calls, so a
 * changed environment takes effect at the next one.
 */
#include "toolbox/files/Folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "toolbox/files/FileSystem.h"
#include "toolbox/files/PosixIO.h"

namespace {

// Unset, empty and relative values all come back as an empty string, which callers take as the
// sign to use their default.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && v[0] == '/' ? std::string(v) : std::string();
}

std::string Home() {
  std::string home = Env("HOME");
  return home.empty() ? "/" : home;
}

std::string ConfigHome() {
  std::string config = Env("XDG_CONFIG_HOME");
  return config.empty() ? Home() + "/.config" : config;
}

// A user folder named in user-dirs.dirs (XDG_DESKTOP_DIR="$HOME/Desktop"),
// else $HOME/<fallback>.
std::string UserDir(const char* key, const char* fallback) {
  std::string fromEnv = Env(key);
  if (!fromEnv.empty()) return fromEnv;
  std::ifstream in(ConfigHome() + "/user-dirs.dirs");
  std::string line, prefix = std::string(key) + "=\"";
  while (std::getline(in, line)) {
    // The prefix test comes first: an empty line fails it, so back() is not reached on an empty
    // string.
    if (line.compare(0, prefix.size(), prefix) != 0 || line.back() != '"') continue;
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // With HOME=/home/u, the value $HOME/Desk becomes /home/u/Desk.
    if (value.compare(0, 5, "$HOME") == 0) value = Home() + value.substr(5);
    // A value that is still not absolute is passed over, and the search goes on with the next
    // line.
    if (!value.empty() && value[0] == '/') return value;
  }
  return Home() + "/" + fallback;
}

bool IsLocalDomain(int16_t vRefNum) { return vRefNum == kLocalDomain || vRefNum == kSystemDomain; }

std::string FolderPath(int16_t vRefNum, OSType type) {
  bool local = IsLocalDomain(vRefNum);
  switch (type) {
    case kApplicationSupportFolderType: {
      if (local) return "/usr/local/share";
      std::string data = Env("XDG_DATA_HOME");
      return data.empty() ? Home() + "/.local/share" : data;
    }
    case kPreferencesFolderType: return local ? "/etc/xdg" : ConfigHome();
    case kDesktopFolderType: return UserDir("XDG_DESKTOP_DIR", "Desktop");
    case kDocumentsFolderType: return UserDir("XDG_DOCUMENTS_DIR", "Documents");
    case kTemporaryFolderType: {
      std::string tmp = Env("TMPDIR");
      return tmp.empty() ? "/tmp" : tmp;
    }
    default: return "";
  }
}

OSErr MakeFolders(const std::string& path) {
  // For /a/b this makes /a, then /a/b: the search starts at 1 to skip the leading slash, and npos
  // as length takes the whole path.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    // Parents that exist are fine. A plain file in the way shows up one level further down, where
    // mkdir fails with ENOTDIR.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return OSErrFromErrno(errno);
    if (slash == std::string::npos) return noErr;
  }
}

}  // namespace

OSErr FindFolder(int16_t vRefNum, OSType folderType, Boolean createFolder, int16_t* foundVRefNum,
                 int32_t* foundDirID) {
  *foundVRefNum = 0;
  *foundDirID = 0;
  if (vRefNum == kNetworkDomain) return fnfErr;
  if (vRefNum > kUserDomain + 1 && CheckVolume(vRefNum) != noErr) return nsvErr;  // a volume, not a domain
  std::string path = FolderPath(vRefNum, folderType);
  if (path.empty()) return fnfErr;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    // Only a missing path is created, and only outside the local and system domains.
    if (errno != ENOENT || !createFolder || IsLocalDomain(vRefNum)) return fnfErr;
    if (OSErr err = MakeFolders(path)) return err;
  } else if (!S_ISDIR(st.st_mode)) {
    return fnfErr;
  }
  char real[4096];
  // Links are resolved first, so two spellings of one folder ask FolderID for the same path.
  if (!realpath(path.c_str(), real)) return OSErrFromErrno(errno);
  int32_t id = FolderID(real);
  if (id == 0) return ioErr;
  *foundVRefNum = kTBVolumeRefNum;
  *foundDirID = id;
  return noErr;
}
