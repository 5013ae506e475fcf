// Files for tests: a scratch folder as a folder reference, FSSpecs of items
// in it, whole-file reads and writes by path, and stored strings and handles
// read back as text.
#pragma once

#include <string>

#include "toolbox/files/Files.h"

struct TempFolder {
  std::string path;
  FSSpec ref;  // {volume, the folder's own ID, empty name}

  TempFolder();  // the running test's scratch folder
  FSSpec Spec(const char* macName) const;  // a Mac Roman name in the folder
  std::string Path(const char* diskName) const { return path + "/" + diskName; }
};

// Creates a resource file (without type and creator) and opens it for
// writing; returns its reference number.
int16_t CreateAndOpenResFile(const FSSpec& spec);

// A length-prefixed copy of a C string (Mac Roman), in a rotating buffer.
const unsigned char* PStr(const char* text);
// The characters of a length-prefixed string.
std::string PText(const unsigned char* p);
// The bytes of a handle.
std::string HandleBytes(Handle h);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
