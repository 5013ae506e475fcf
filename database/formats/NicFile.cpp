/*
 * Moves whole records between file and handle. The writer's returned offset has to be kept by the
 * caller, since a record holds no length to find it by.
 */
#include <cstdint>

#include "database/formats/NicCodec.h"
#include "toolbox/memory/MacMemory.h"

Handle ReadNicGame(FILE* file, int32_t offset, int32_t length) {
  if (length < 1 || length > kNicMaxRecord || offset < 0 || std::fseek(file, offset, SEEK_SET) != 0) return nullptr;
  Handle data = NewHandle(length);
  if (!data) return nullptr;
  if (std::fread(*data, 1, size_t(length), file) != size_t(length)) {
    DisposeHandle(data);
    return nullptr;
  }
  return data;
}

int32_t WriteNicGame(Handle data, FILE* file) {
  const size_t size = size_t(GetHandleSize(data));
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long offset = std::ftell(file);
  // The cap keeps the end of a record of kNicMaxRecord bytes within int32_t.
  const bool written = offset >= 0 && offset <= INT32_MAX - kNicMaxRecord && std::fwrite(*data, 1, size, file) == size;
  // Buffered write errors may show only at the flush.
  return std::fflush(file) == 0 && written ? int32_t(offset) : -1;
}
