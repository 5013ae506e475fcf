// A tiny line-based game format for the database tests and benchmarks: one
// game per line, "#White|Black|Event|year|result|plies|elo\n". A record that
// does not start with '#' cannot be read; one with missing fields parses as
// damaged (header flag 0x08, no plies). Its position index is made up from
// the fields.
#pragma once

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "database/CGameIndex.h"
#include "foundation/FileUtils.h"
#include "toolbox/memory/MacMemory.h"

constexpr int16_t kTestFormatNo = 5;
constexpr int32_t kTestAvgGameSize = 50;
constexpr int32_t kTestMaxRecord = 512;

inline std::string TestGameLine(const std::string& white, const std::string& black, int year, int result,
                                int plies = 40, int elo = 2400) {
  return "#" + white + "|" + black + "|Open|" + std::to_string(year) + "|" + std::to_string(result) + "|" +
         std::to_string(plies) + "|" + std::to_string(elo) + "\n";
}

class TestGameFormat : public GameSource {
 public:
  FILE* stream = nullptr;
  CGameIndex* index = nullptr;

  // Opens the data file (created when missing) and makes its index objects.
  void Open(const FSSpec& spec, bool readOnly = false) {
    if (!FileExists(&spec)) FSpCreate(&spec, 'VyBd', 'TEXT', 0);
    stream = fopen_spec(&spec, readOnly ? "rb" : "r+b");
    index = new CGameIndex;
    index->IGameIndex(this, spec, stream, kTestFormatNo, kTestAvgGameSize, readOnly);
    index->MakeIndex();
  }
  // Saves the index and closes everything.
  void Close() {
    if (index) {
      index->SaveIndex();
      index->Dispose();
      index = nullptr;
    }
    if (stream) std::fclose(stream);
    stream = nullptr;
  }

  // The file was opened again: its read block is emptied.
  void Reopened() { blockLength = 0; }

  Handle ReadGame(int32_t n) override {
    int32_t offset, length;
    index->GetOffset(n, &offset, &length);
    int32_t want = length > 0 && length < kTestMaxRecord ? length : kTestMaxRecord;
    const char* buffer = Bytes(offset, want);
    size_t got = size_t(std::min(want, blockStart + blockLength - offset));
    if (!buffer || got == 0 || buffer[0] != '#') return nullptr;
    const char* end = static_cast<const char*>(std::memchr(buffer, '\n', got));
    int32_t size = end ? int32_t(end - buffer + 1) : int32_t(got);
    index->lastLength = size;
    Handle h = NewHandle(size);
    std::memcpy(*h, buffer, size_t(size));
    return h;
  }

  void ParseHeader(Handle data, GameInfo& header, int16_t) override {
    std::string text(*data, size_t(GetHandleSize(data)));
    char white[128] = {}, black[128] = {}, event[128] = {};
    int year = 0, result = 0, plies = 0, elo = 0;
    int fields = std::sscanf(text.c_str(), "#%127[^|]|%127[^|]|%127[^|]|%d|%d|%d|%d", white, black, event,
                             &year, &result, &plies, &elo);
    if (fields != 7) {
      header.flags |= kInfoParseError;
      return;
    }
    std::strcpy(header.white, white);
    std::strcpy(header.black, black);
    std::strcpy(header.event, event);
    header.year = int16_t(year);
    header.result = int16_t(result);
    header.resultPly = int16_t(plies);
    header.whiteElo = header.blackElo = int16_t(elo);
    header.eco = 1;
    header.hash76 = uint32_t(year * 7919 + plies);
    header.posIndex.whiteFlags = int16_t(result);
    header.posIndex.visited[5] = 0x10u | uint32_t(plies) << 8;  // e1 and the plies
    header.posIndex.capture[11] = uint8_t(year);
  }

  int32_t WriteGame(Handle data) override {
    blockLength = 0;
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    int32_t offset = int32_t(std::ftell(stream));
    size_t size = size_t(GetHandleSize(data));
    if (std::fwrite(*data, 1, size, stream) != size || std::fflush(stream) != 0) return -1;
    index->lastOffset = offset;
    index->lastLength = int32_t(size);
    index->dataSize = offset + int32_t(size);
    return index->nGames;
  }

 private:
  // The data file is read through one block, refilled when a record is
  // not wholly inside it (the rebuild reads it in sequence).
  static constexpr int32_t kBlock = 1 << 16;
  char block[kBlock];
  int32_t blockStart = 0;
  int32_t blockLength = 0;

  const char* Bytes(int32_t offset, int32_t want) {
    if (offset < blockStart || offset + want > blockStart + blockLength) {
      if (std::fseek(stream, offset, SEEK_SET) != 0) return nullptr;
      blockStart = offset;
      blockLength = int32_t(std::fread(block, 1, kBlock, stream));
    }
    return offset < blockStart + blockLength ? block + (offset - blockStart) : nullptr;
  }
};
