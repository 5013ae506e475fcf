// Shared set-up of the fuzzing entry points: a scratch folder per process,
// inputs written to files for the readers that take a file, and the
// application's messages for those that name their files by message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Failure.h"
#include "toolbox/files/Files.h"

// Once per process: the scratch folder becomes the home and data folders;
// alerts answer quietly, but a failed assertion or an ended process aborts,
// since no outside input may cause either.
void FuzzInit();
// The scratch folder, without a trailing '/'.
const std::string& FuzzDir();
// Writes the bytes to `name` in the scratch folder; returns its path.
std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size);
FSSpec FuzzSpec(const char* name);
// Opens the build's application resource file once and leaves it open.
void OpenAppResources();
// Reads every resource of the current resource file, names and bytes.
void ReadEveryResource();

// Runs body inside a failure handler: a raised failure is a refusal of the
// input, which is allowed.
template <typename Body>
void Refusable(Body body) {
  TRY { body(); }
  CATCH(code) {}
  ENDTRY
}
