/*
 * Builds the default PDF path from the Documents folder and the front window's title, and derives
 * the numbered paths to try after it.
 */
#include "toolbox/printing/Destination.h"

#include <algorithm>

#include "toolbox/files/FileSystem.h"
#include "toolbox/files/Folders.h"
#include "toolbox/text/TextEncoding.h"
#include "toolbox/windows/Windows.h"

namespace {

// The front window's title as a file name: UTF-8, with '/' (which no file
// name holds) shown as ':'.
std::string TitleAsFileName() {
  WindowRef front = FrontWindow();
  if (!front) return "Untitled";
  Str255 title;
  GetWTitle(front, title);
  std::string name = MacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(title + 1), title[0]));
  // Replacing after the conversion is sound, since no multi-byte UTF-8 character contains the '/'
  // byte.
  std::replace(name.begin(), name.end(), '/', ':');
  return name.empty() ? "Untitled" : name;
}

}  // namespace

OSErr DefaultDestination(std::string* path) {
  int16_t vRefNum;
  int32_t dirID;
  OSErr err = FindFolder(kUserDomain, kDocumentsFolderType, kCreateFolder, &vRefNum, &dirID);
  std::string folder;
  if (!err) err = FolderPathForID(vRefNum, dirID, &folder);
  if (err) return err;
  *path = folder + "/" + TitleAsFileName() + ".pdf";
  return noErr;
}

std::string NumberedName(const std::string& path, int n) {
  if (n <= 1) return path;
  size_t nameStart = path.rfind('/') + 1;  // 0 without a folder
  size_t dot = path.rfind('.');
  // Only a dot past the name's first character starts an extension. For "/a.b/report" the dot is
  // at 2 and the name at 5, so try 2 is "/a.b/report 2"; "/a/x.pdf" gives "/a/x 2.pdf".
  if (dot == std::string::npos || dot <= nameStart) dot = path.size();
  return path.substr(0, dot) + " " + std::to_string(n) + path.substr(dot);
}
