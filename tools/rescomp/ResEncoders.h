// The encoders of the resource types, one per type: each reads a
// definition's body and writes the resource's bytes, or leaves
// "file:line: message" in *error. ResTypes.cpp holds the table of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rescomp/ResSource.h"

using ResEncoder = bool (*)(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);

bool EncodeStringList(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeString(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeHex(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
// The first two bytes come from def.id, so the same body under another ID gives different data.
bool EncodeMenu(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeMenuBar(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeWindow(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeDialog(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeControl(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeAlert(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeItemList(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeItemFormats(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
// The first value fixes the length of *data, from 1 to 65536 bytes. After a fault *data may
// already hold earlier fields, so use it only when this returns true.
bool EncodeFieldRecord(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
// Appends to *data without clearing it, so start with an empty vector. *error must start empty
// too, because a reader keeps text it finds there.
bool EncodeColorIcon(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
// Reads its body through the same helper as EncodeSmallColorIcon, so one set of colours and pixels
// serves both types.
bool EncodeSmallIcon(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeSmallColorIcon(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
bool EncodeColorCursor(const ResDefinition& def, std::vector<uint8_t>* data, std::string* error);
