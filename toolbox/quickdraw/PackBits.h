// PackBits run-length coding of one row of bytes: a count byte n followed by
// n + 1 literal bytes (0 <= n <= 127), or by one byte repeated 1 - n times
// (-127 <= n <= -1); -128 is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

void PackRow(const uint8_t* row, size_t length, std::vector<uint8_t>* out);
// Unpacks exactly `length` bytes from data[0..size); returns the number of
// bytes read, or 0 when the data ends early or overruns the row.
size_t UnpackRow(const uint8_t* data, size_t size, uint8_t* row, size_t length);
