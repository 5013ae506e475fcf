// Reading the games of a PGN file one at a time in bounded memory, for the
// developer tools and the tests. Header-only.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "toolbox/text/TextEncoding.h"
#include "tools/pgn/PgnGames.h"

class PgnGameReader {
 public:
  // Far beyond any real game: a file without game breaks (binary data, say)
  // is refused instead of being read whole.
  static constexpr size_t kMaxGameBytes = size_t(64) << 20;

  // Reads `file` (not owned) `chunkSize` bytes at a time.
  explicit PgnGameReader(std::FILE* file, size_t chunkSize = size_t(1) << 20)
      : file_(file), chunkSize_(std::max<size_t>(chunkSize, 4)) {}

  // The next game as system text (PgnFileAsMacRoman); false at the end of
  // the file and on an error, which Error() then tells.
  bool Next(std::string* game) {
    while (error_.empty()) {
      const size_t next = scan_.NextGameStart(bytes_, atEnd_);
      if (next == std::string_view::npos && !atEnd_) {
        if (bytes_.size() - start_ > kMaxGameBytes)
          error_ = "a game longer than " + std::to_string(kMaxGameBytes >> 20) + " MB";
        else
          ReadChunk();
        continue;
      }
      const size_t end = next == std::string_view::npos ? bytes_.size() : next;
      *game = PgnFileAsMacRoman(std::string_view(bytes_).substr(start_, end - start_));
      start_ = end;
      if (game->find_first_not_of(" \t\r") != std::string::npos) return true;
      if (next == std::string_view::npos) return false;
    }
    return false;
  }

  const std::string& Error() const { return error_; }

 private:
  // Appends the next chunk to bytes_, decoding UTF-16 and dropping a
  // byte-order mark at the start of the file; games already read go.
  void ReadChunk() {
    bytes_.erase(0, start_);
    scan_.scanned -= start_;
    start_ = 0;
    std::string chunk(chunkSize_, '\0');
    chunk.resize(std::fread(chunk.data(), 1, chunk.size(), file_));
    if (std::ferror(file_)) {
      error_ = "read error";
      return;
    }
    atEnd_ = chunk.size() < chunkSize_;
    if (first_) {
      first_ = false;
      size_t markLength;
      bom_ = DetectBom(chunk, &markLength);
      chunk.erase(0, markLength);
    }
    if (bom_ == TextBom::utf16LE || bom_ == TextBom::utf16BE) {
      unpaired_ += chunk;
      unpaired_.erase(0, AppendUTF16AsUTF8(unpaired_, bom_ == TextBom::utf16BE, atEnd_, &bytes_));
    } else {
      bytes_ += chunk;
    }
  }

  std::FILE* file_;
  size_t chunkSize_;
  std::string bytes_;     // the file from a game's start on
  size_t start_ = 0;      // where in bytes_ the next game starts
  std::string unpaired_;  // UTF-16 bytes awaiting the rest of their character
  PgnGameScan scan_;
  TextBom bom_ = TextBom::none;
  bool first_ = true, atEnd_ = false;
  std::string error_;
};
