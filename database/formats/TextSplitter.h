// Finds where the games of a text database begin while the index is
// rebuilt: the data file is read in one pass, line by line, and a game ends
// where the next one opens (GameBreaks), mostly at a line start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "chess/GameBreaks.h"

class TextSplitter {
 public:
  // The text of the game that begins at file offset `offset`, raw bytes
  // with their line ends, into `game`; returns its length in the file.
  // A call for the offset where the last call stopped continues the pass;
  // any other offset starts a new one there. The first line end seen sets
  // *lineEnd when it is 0 (1 CR, 2 LF, 3 CR LF). A read error fails with
  // the C library's error number.
  int32_t NextGame(std::FILE* stream, int32_t offset, int16_t* lineEnd, std::string* game);
  // Drops the buffers; the next call starts afresh.
  void Release();

 private:
  bool ReadLine(int16_t* kind);
  bool Refill();
  void Restart(std::FILE* stream, int32_t offset);

  std::FILE* stream_ = nullptr;
  std::vector<char> buffer_;
  int32_t bufferStart_ = 0;  // file position of buffer_[0]
  size_t bufferLength_ = 0;
  size_t readPos_ = 0;       // index of the next byte to take
  bool atEnd_ = false;
  std::string line_;         // the last line read; after a game, the next game's first
  bool pending_ = false;
  int32_t pendingStart_ = -1;  // file position of the pending line, -1 with none
  GameBreaks breaks_;
};
