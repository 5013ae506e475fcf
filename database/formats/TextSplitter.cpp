/*
 * Reads a file through one buffer, gathers whole lines and cuts them into games where the break
 * finder reports a start. The line that opens the next game is held back and begins the text of
 * the following call. Positions are the buffer's file position plus the read index, so the two
 * must move together.
 */
#include "database/formats/TextSplitter.h"

#include <algorithm>
#include <cerrno>

#include "foundation/Failure.h"

namespace {
constexpr size_t kReadBuffer = 32768;
}  // namespace

void TextSplitter::Release() {
  // Swapping with an empty vector gives the memory back; clear would keep the capacity.
  std::vector<char>().swap(buffer_);
  std::string().swap(line_);
  stream_ = nullptr;
  pending_ = false;
  pendingStart_ = -1;
}

void TextSplitter::Restart(std::FILE* stream, int32_t offset) {
  Release();
  stream_ = stream;
  buffer_.resize(kReadBuffer);
  errno = 0;
  // errno was zeroed first, so an old value is not reported; ioErr serves when the library sets
  // none.
  if (std::fseek(stream, offset, SEEK_SET) != 0) Failure(int16_t(errno ? errno : ioErr));
  bufferStart_ = offset;
  bufferLength_ = readPos_ = 0;
  atEnd_ = false;
  breaks_.Restart();
}

bool TextSplitter::Refill() {
  if (atEnd_) return false;
  // Advances by the old length, so this must come before the length is zeroed.
  bufferStart_ += int32_t(bufferLength_);
  readPos_ = bufferLength_ = 0;
  errno = 0;
  size_t got = std::fread(buffer_.data(), 1, buffer_.size(), stream_);
  if (got == 0) {
    if (std::ferror(stream_)) Failure(int16_t(errno ? errno : ioErr));
    atEnd_ = true;
    return false;
  }
  bufferLength_ = got;
  return true;
}

// The next line, whole, with its line end, into line_; *kind is its line
// end's kind, 0 for a last line without one. False at the end of the file.
bool TextSplitter::ReadLine(int16_t* kind) {
  line_.clear();
  *kind = 0;
  for (;;) {
    if (readPos_ == bufferLength_ && !Refill()) break;
    const char* start = buffer_.data() + readPos_;
    const char* stop = buffer_.data() + bufferLength_;
    const char* p = start;
    while (p < stop && *p != '\n' && *p != '\r') ++p;
    if (p == stop) {
      // A line that runs past the buffer is gathered piece by piece.
      line_.append(start, p);
      readPos_ = bufferLength_;
      continue;
    }
    const char closer = *p++;
    line_.append(start, p);
    readPos_ = size_t(p - buffer_.data());
    if (closer == '\n') {
      *kind = 2;
      break;
    }
    // A CR closing the buffer: the file's next byte decides.
    if (readPos_ == bufferLength_) Refill();
    // At the end of the file the refill leaves both at 0, and the CR stands alone.
    if (readPos_ < bufferLength_ && buffer_[readPos_] == '\n') {
      line_ += '\n';
      ++readPos_;
      *kind = 3;
    } else {
      *kind = 1;
    }
    break;
  }
  // One space for each NUL keeps the line's length, on which the file offsets rest.
  std::replace(line_.begin(), line_.end(), '\0', ' ');
  return !line_.empty();
}

int32_t TextSplitter::NextGame(std::FILE* stream, int32_t offset, int16_t* lineEnd, std::string* game) {
  if (stream != stream_ || buffer_.empty() || offset != pendingStart_) Restart(stream, offset);
  game->clear();
  if (pending_) game->append(line_);
  pending_ = false;
  pendingStart_ = -1;
  int32_t end;
  for (;;) {
    // Taken before the line is read, which moves the read index past it.
    const int32_t lineStart = bufferStart_ + int32_t(readPos_);
    int16_t kind;
    if (!ReadLine(&kind)) {
      end = lineStart;
      break;
    }
    if (*lineEnd == 0) *lineEnd = kind;
    const size_t start = breaks_.GameStartIn(line_);
    if (start != GameBreaks::kNone) {
      // For a line at 1000 with a start at 12, twelve bytes close this game and the rest waits as
      // the pending line at 1012.
      game->append(line_, 0, start);
      line_.erase(0, start);
      pending_ = true;
      pendingStart_ = end = lineStart + int32_t(start);
      break;
    }
    game->append(line_);
  }
  // Nothing pending means that the file has ended.
  if (!pending_) Release();
  return end - offset;
}
