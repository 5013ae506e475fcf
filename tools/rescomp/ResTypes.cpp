#include "tools/rescomp/ResTypes.h"

#include <algorithm>

#include "toolbox/memory/Endian.h"
#include "toolbox/memory/MacTypes.h"
#include "toolbox/files/ResourceFork.h"

namespace {

std::string Where(const ResDefinition& def, int line) { return def.file + ":" + std::to_string(line) + ": "; }

// 'STR#': a list of strings: uint16 count, then length-prefixed strings.
bool StringList(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  if (def.body.size() > 32767) {
    *error = Where(def, def.line) + "a string list holds at most 32767 strings";
    return false;
  }
  data->assign(2, 0);
  PutBE16(data->data(), uint16_t(def.body.size()));
  for (const ResValue& v : def.body) {
    if (v.kind != ResValue::kString || v.text.size() > 255) {
      *error = Where(def, v.line) + "a string list holds strings of at most 255 characters";
      return false;
    }
    data->push_back(uint8_t(v.text.size()));
    data->insert(data->end(), v.text.begin(), v.text.end());
  }
  return true;
}

struct TypeCompiler {
  uint32_t type;
  bool (*compile)(const ResDefinition&, std::vector<uint8_t>*, std::string*);
};

const TypeCompiler kTypes[] = {
    {FourCC("STR#"), StringList},
};

std::string CodeText(uint32_t code) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char(code >> shift);
  return s;
}

}  // namespace

bool CompileResource(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error) {
  for (const TypeCompiler& t : kTypes)
    if (t.type == def.type) return t.compile(def, data, error);
  *error = Where(def, def.line) + "unknown resource type '" + CodeText(def.type) + "'";
  return false;
}

bool CompileSources(const std::vector<std::pair<std::string, std::string>>& files, std::vector<uint8_t>* image,
                    std::string* error) {
  std::vector<ResDefinition> defs;
  for (const auto& [name, text] : files)
    if (!ParseResourceSource(text, name, &defs, error)) return false;
  std::vector<std::vector<uint8_t>> data(defs.size());
  std::vector<ForkResourceData> resources;
  for (size_t i = 0; i < defs.size(); ++i) {
    const ResDefinition& def = defs[i];
    for (size_t j = 0; j < i; ++j)
      if (defs[j].type == def.type && defs[j].id == def.id) {
        *error = Where(def, def.line) + "'" + CodeText(def.type) + "' " + std::to_string(def.id) +
                 " is defined twice (first at " + defs[j].file + ":" + std::to_string(defs[j].line) + ")";
        return false;
      }
    if (!CompileResource(def, &data[i], error)) return false;
    resources.push_back(ForkResourceData{def.type, def.id, 0, def.hasName, def.name, data[i].data(),
                                         uint32_t(data[i].size())});
  }
  std::vector<uint32_t> offsets;
  if (BuildForkImage(0, resources, image, &offsets) != noErr) {
    *error = "the resources do not fit in one resource file";
    return false;
  }
  return true;
}
