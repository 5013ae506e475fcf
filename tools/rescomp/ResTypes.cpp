/*
 * Compiles parsed definitions into resource bytes and packs them into one resource-fork image.
 * CompileSources parses all files into one list, refuses a type and ID that occur twice in it, and
 * has CompileResource choose an encoder by type, with hex as the fallback. A type listed with a
 * companion is encoded a second time into another resource. The records given to BuildForkImage
 * point into the encoded bytes, so these stay in place until the image is built.
 */
#include "tools/rescomp/ResTypes.h"

#include "toolbox/memory/MacTypes.h"
#include "toolbox/files/ResourceFork.h"
#include "tools/rescomp/ResEncoders.h"

namespace {

std::string Where(const ResDefinition& def, int line) { return def.file + ":" + std::to_string(line) + ": "; }

struct TypeEncoder {
  uint32_t type;
  ResEncoder encode;
};

// Every other type takes its bytes in hex.
const TypeEncoder kTypes[] = {
    {FourCC("STR#"), EncodeStringList}, {FourCC("STR "), EncodeString},   {FourCC("MENU"), EncodeMenu},
    {FourCC("MBAR"), EncodeMenuBar},    {FourCC("WIND"), EncodeWindow},   {FourCC("DLOG"), EncodeDialog},
    {FourCC("CNTL"), EncodeControl},    {FourCC("ALRT"), EncodeAlert},    {FourCC("DITL"), EncodeItemList},
    {FourCC("DIFM"), EncodeItemFormats}, {FourCC("PREF"), EncodeFieldRecord},
    {FourCC("cicn"), EncodeColorIcon},   {FourCC("crsr"), EncodeColorCursor},
    {FourCC("ics#"), EncodeSmallIcon},
};

// Types whose definition also makes a resource of another type, same id.
struct Companion {
  uint32_t type;
  uint32_t companion;
  ResEncoder encode;
};
// The same 'ics#' body is read by two encoders, one for each resource.
const Companion kCompanions[] = {{FourCC("ics#"), FourCC("ics8"), EncodeSmallColorIcon}};

std::string CodeText(uint32_t code) {
  std::string s;
  // High byte first, the reverse of how the parser packs a code: 0x53545223 gives STR#.
  for (int shift = 24; shift >= 0; shift -= 8) s += char(code >> shift);
  return s;
}

}  // namespace

bool CompileResource(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  // Encoders may append to data, so bytes left from an earlier call would end up in front of the
  // new ones.
  data->clear();
  error->clear();
  for (const TypeEncoder& t : kTypes)
    if (t.type == def.type) return t.encode(def, data, error);
  return EncodeHex(def, data, error);
}

bool CompileSources(const std::vector<std::pair<std::string, std::string>>& files, std::vector<uint8_t>* image,
                    std::string* error) {
  std::vector<ResDefinition> defs;
  for (const auto& [name, text] : files)
    if (!ParseResourceSource(text, name, &defs, error)) return false;
  // Both vectors get their full size before the loop, since growing them later could invalidate
  // the references and data pointers taken from their elements.
  std::vector<std::vector<uint8_t>> data(defs.size());
  std::vector<std::vector<uint8_t>> companions(defs.size());
  std::vector<ForkResourceData> resources;
  for (size_t i = 0; i < defs.size(); ++i) {
    const ResDefinition& def = defs[i];
    // Earlier definitions from all files are compared, and the message names both places.
    for (size_t j = 0; j < i; ++j)
      if (defs[j].type == def.type && defs[j].id == def.id) {
        *error = Where(def, def.line) + "'" + CodeText(def.type) + "' " + std::to_string(def.id) +
                 " is defined twice (first at " + defs[j].file + ":" + std::to_string(defs[j].line) + ")";
        return false;
      }
    if (!CompileResource(def, &data[i], error)) return false;
    resources.push_back(ForkResourceData{def.type, def.id, 0, def.hasName, def.name, data[i].data(),
                                         uint32_t(data[i].size())});
    for (const Companion& c : kCompanions) {
      if (c.type != def.type) continue;
      if (!c.encode(def, &companions[i], error)) return false;
      resources.push_back(ForkResourceData{c.companion, def.id, 0, def.hasName, def.name, companions[i].data(),
                                           uint32_t(companions[i].size())});
    }
  }
  std::vector<uint32_t> offsets;
  if (BuildForkImage(0, resources, image, &offsets) != noErr) {
    *error = "the resources do not fit in one resource file";
    return false;
  }
  return true;
}
