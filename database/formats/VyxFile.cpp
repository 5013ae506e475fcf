/*
 * Moves one record's raw bytes between file and handle without decoding them, the caller supplying
 * the offset.
 */
#include <cstring>

#include "database/formats/VyxCodec.h"
#include "toolbox/memory/MacMemory.h"

Handle ReadVyxGame(FILE* file, int32_t offset, int32_t length) {
  if (length <= 5 || std::fseek(file, offset, SEEK_SET) != 0) return nullptr;
  Handle data = NewHandle(length);
  if (!data) return nullptr;
  if (std::fread(*data, 1, size_t(length), file) != size_t(length)) {
    DisposeHandle(data);
    return nullptr;
  }
  return data;
}

bool WriteVyxGame(Handle data, FILE* file, int32_t offset) {
  const size_t size = size_t(GetHandleSize(data));
  const bool written = std::fseek(file, offset, SEEK_SET) == 0 && std::fwrite(*data, 1, size, file) == size;
  // The flush comes first so it runs even after a failed write; buffered bytes may fail only here.
  return std::fflush(file) == 0 && written;
}
