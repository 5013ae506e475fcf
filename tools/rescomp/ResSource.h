// The resource source language: readable text that the resource compiler
// turns into the application's resource file.
//
//   # a comment runs to the end of the line
//   resource 'STR#' 135 "optional name" {
//     "first string"
//     "second string"
//   }
//
// A definition is the word `resource`, a four-character type in single
// quotes, an ID (-32768..32767), an optional name in double quotes, and a
// body in braces. The body is a sequence of values, which each resource
// type reads in its own way: "strings", numbers (decimal or 0x hex, with an
// optional sign), 'four' character codes, words (named constants such as
// documentProc or button) and nested { lists }. A comma may follow any
// value inside braces: {40, 40, 240, 440}.
// Source files are UTF-8; strings and codes become Mac Roman, and a
// character Mac Roman lacks is an error. Escapes in strings and codes:
// \" \' \\ \r \n \t and \xHH (a Mac Roman byte).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ResValue {
  enum Kind { kString, kNumber, kCode, kWord, kList } kind = kNumber;
  std::string text;  // strings: Mac Roman bytes; words: the word
  int64_t number = 0;
  uint32_t code = 0;
  std::vector<ResValue> items;  // lists
  int line = 0;
};

struct ResDefinition {
  uint32_t type = 0;
  int16_t id = 0;
  bool hasName = false;
  std::string name;  // Mac Roman
  std::vector<ResValue> body;
  std::string file;
  int line = 0;
};

// Parses one source file; false with "file:line: message" in *error.
bool ParseResourceSource(std::string_view text, const std::string& fileName, std::vector<ResDefinition>* out,
                         std::string* error);
