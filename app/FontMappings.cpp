/*
 * Looks up a font's character map by name in a table held in memory. Lookups go through Find,
 * which loads the table first, so the hook set by InstallFontMappings needs no table until a map
 * is asked for. The text comes from the file or the 'TEXT' resource and is split into pairs.
 * Forgetting the table clears the loaded flag too, and a later lookup reads it again.
 */
#include "app/FontMappings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "chess/ChessFontMap.h"
#include "chess/FormatPrefs.h"
#include "foundation/AppFolders.h"
#include "foundation/FileUtils.h"
#include "foundation/Strings.h"
#include "toolbox/files/Resources.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr int32_t kMappingFileName = 30009;
constexpr int16_t kMappingTextID = 200;
// One less than the buffer size leaves room for the closing zero that MappingOfTable copies along.
constexpr size_t kMaxMapLength = kPrefFontMappingBytes - 1;

struct FontMapping {
  std::string font;
  std::string map;
};
std::vector<FontMapping> gFontMappings;
bool gLoaded = false;

std::string FileText(const FSSpec& folder) {
  Str255 name;
  if ((folder.vRefNum == 0 && folder.parID == 0) || PStrX(name, kMappingFileName)[0] == 0) return {};
  FILE* file = fopen_spec(FSpec(name, folder.vRefNum, folder.parID), "rb");
  if (!file) return {};
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

std::string ResourceText() {
  Handle h = GetResource('TEXT', kMappingTextID);
  if (!h) return {};
  std::string text(*h, size_t(GetHandleSize(h)));
  ReleaseResource(h);
  return text;
}

// Lines in pairs: a font's name, then its map.
void ReadPairs(const std::string& text) {
  std::vector<std::string> lines;
  // Text ending in a return yields a last empty line, and empty text yields one; the pairing below
  // drops a line that has no partner.
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  for (size_t i = 0; i + 1 < lines.size(); i += 2)
    gFontMappings.push_back({lines[i], lines[i + 1].substr(0, kMaxMapLength)});
}

const FontMapping* Find(ConstStr255Param fontName) {
  LoadFontMappings();
  const std::string name(reinterpret_cast<const char*>(fontName + 1), fontName[0]);
  // The first of two equal names wins. The pointer is good only until ForgetFontMappings clears
  // the vector.
  for (const FontMapping& m : gFontMappings)
    if (m.font == name) return &m;
  return nullptr;
}

Boolean MappingOfTable(char* map, const unsigned char* fontName) {
  const FontMapping* m = Find(fontName);
  if (!m) return false;
  std::memcpy(map, m->map.c_str(), m->map.size() + 1);
  return true;
}

}  // namespace

void LoadFontMappings() {
  if (gLoaded) return;
  // Set before reading, so a source that yields nothing is not tried again on each lookup.
  gLoaded = true;
  std::string text = FileText(gToolsFolder);
  if (text.empty()) text = ResourceText();
  ReadPairs(text);
}

void InstallFontMappings() { gFontMappingHook = MappingOfTable; }

bool HasFontMapping(ConstStr255Param fontName) { return Find(fontName) != nullptr; }

void ForgetFontMappings() {
  gFontMappings.clear();
  gLoaded = false;
  // A hook that something else has put in since is left alone.
  if (gFontMappingHook == MappingOfTable) gFontMappingHook = nullptr;
}
