// Compiling definitions into resources: each type with an encoder of its
// own (ResEncoders.h: 'STR#', 'STR ', 'MENU', 'MBAR', 'WIND', 'DLOG',
// 'CNTL', 'ALRT', 'DITL', 'DIFM', 'PREF', 'cicn', 'crsr') turns a body into
// the resource's bytes; every other type takes its bytes in hex. A new type is one more entry in the
// table of ResTypes.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rescomp/ResSource.h"

// False with "file:line: message" in *error for a body the type does not
// accept.
bool CompileResource(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);

// Compiles source files into a resource-fork image; false with a message
// for the first error.
bool CompileSources(const std::vector<std::pair<std::string, std::string>>& files,  // name, text
                    std::vector<uint8_t>* image, std::string* error);
