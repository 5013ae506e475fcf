// Check values of the index: the CRC-32 of zlib and Ethernet (polynomial
// 0xEDB88320 reflected, register starting at and ending xored with
// 0xFFFFFFFF; "123456789" gives 0xCBF43926). The summary keeps one for
// itself and one for each index part (IndexRecords.h), so that damage that
// leaves every value in range is found when the index is loaded.
#pragma once

#include <cstddef>
#include <cstdint>

class CIndexFile;

// The CRC-32 of `length` bytes, continuing the value `crc` of the bytes
// before them (0 to start).
uint32_t Crc32(const void* bytes, size_t length, uint32_t crc = 0);

// The CRC-32 of an element file's elements as they are stored, read
// through its window when it is not fully cached.
uint32_t PartCheck(CIndexFile* part);
