/*
 * Serves games straight out of a text file and appends new ones to its end. Reading goes through
 * ReadGame, which takes the bytes at a known offset and length or, during a rebuild, lets the
 * splitter find where the game ends, and then converts them to system text. Writing goes the other
 * way through WriteGame, which converts to the file's encoding and line ends. AddGame can bypass
 * both conversions: it sets copyingBytes_, which Convert and WriteGame obey until the game is
 * added.
 */
#include "database/formats/CTextBase.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "chess/CChessObj.h"
#include "chess/GameBreaks.h"
#include "chess/LineEndings.h"
#include "database/DatabaseHooks.h"
#include "database/formats/FileText.h"
#include "foundation/Failure.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/text/TextEncoding.h"

REGISTER_CLASS(CTextBase, CDatabase);
REGISTER_CLASS(CPGNBase, CTextBase);

namespace {
constexpr int16_t kTextFormat = 4;
constexpr int16_t kPGNFormat = 5;
constexpr int32_t kTextFlags = 0x10006000;
constexpr int32_t kPGNFlags = 0x10000012;
constexpr size_t kScanChunk = size_t(1) << 16;
enum : int8_t { kEncodingUnknown = 0, kEncodingUTF8 = 1, kEncoding1252 = 2 };

// What must come before appended text so that it starts a new line after
// a blank one, given the file's last bytes.
std::string SeparatorAfter(std::string_view tail, int16_t lineEnd) {
  const std::string end(LineEndText(lineEnd));
  auto endsWithLineEnd = [](std::string_view t) { return !t.empty() && (t.back() == '\r' || t.back() == '\n'); };
  if (tail.empty()) return {};
  // An unfinished last line needs one line end to close it and a second for the blank line.
  if (!endsWithLineEnd(tail)) return end + end;
  // One line end is taken off, CR LF as a pair. If another stands before it the blank line is
  // already there: "1-0" and LF needs one more, "1-0" and two LFs none.
  tail.remove_suffix(tail.ends_with("\r\n") ? 2 : 1);
  return endsWithLineEnd(tail) ? std::string() : end;
}

std::string_view FirstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }
}  // namespace

void CTextBase::ITextBase(CDirectorOwner* application) { IDatabase(application, kTextFormat); }

void CPGNBase::IPGNBase(CDirectorOwner* application) { IDatabase(application, kPGNFormat); }

void CTextBase::Dispose() {
  splitter_.Release();
  CDatabase::Dispose();
}

Handle CTextBase::ReadGame(int32_t n) {
  ASSERT(n >= 0 && n < gameIndex->nGames);
  int32_t offset, length;
  gameIndex->GetOffset(n, &offset, &length);
  Handle text = gameIndex->opKind == kOpRebuild ? SplitGame(n, offset) : ReadKnownGame(offset, length);
  if (text) TextFromOutside(text);
  return text;
}

Handle CTextBase::GameFromStored(const char* bytes, int32_t length) {
  Handle text = NewHandleOrFail(length);
  std::memcpy(*text, bytes, size_t(length));
  TextFromOutside(text);
  return text;
}

Handle CTextBase::ReadKnownGame(int32_t offset, int32_t length) {
  if (length < 1) return nullptr;
  Handle text = NewHandleOrFail(length);
  gameIndex->lastLength = length;
  // Cleared so that the test below can tell a read error, which fails with its number, from a file
  // that is merely too short, which gives null.
  errno = 0;
  if (std::fseek(dataStream, offset, SEEK_SET) != 0 ||
      std::fread(*text, 1, size_t(length), dataStream) != size_t(length)) {
    DisposeHandle(text);
    if (errno) Failure(int16_t(errno));
    return nullptr;
  }
  return text;
}

Handle CTextBase::SplitGame(int32_t n, int32_t offset) {
  // Game 0 begins a rebuild, so the earlier line ending is forgotten and the splitter receives it
  // as unknown.
  if (n == 0) gameIndex->lineEnding = 0;
  gameIndex->lastLength = splitter_.NextGame(dataStream, offset, &gameIndex->lineEnding, &splitText_);
  Handle text = NewHandleOrFail(SizeOfLength(splitText_.size()));
  std::memcpy(*text, splitText_.data(), splitText_.size());
  return text;
}

// True when the file's text is UTF-8 (so is a file of ASCII alone), false
// for Windows-1252; decided once, by reading the whole file.
bool CTextBase::FileIsUTF8() {
  if (fileEncoding_ != kEncodingUnknown) return fileEncoding_ == kEncodingUTF8;
  // UTF-8 is assumed until a piece of the file proves invalid.
  fileEncoding_ = kEncodingUTF8;
  errno = 0;
  if (std::fseek(dataStream, 0, SEEK_SET) != 0) Failure(int16_t(errno ? errno : ioErr));
  std::string carry;
  std::string chunk(kScanChunk, '\0');
  while (size_t got = std::fread(chunk.data(), 1, kScanChunk, dataStream)) {
    std::string text = carry + chunk.substr(0, got);
    // The bytes after the last ASCII one may be a character the next chunk
    // completes.
    size_t cut = text.size();
    while (cut > 0 && static_cast<unsigned char>(text[cut - 1]) >= 0x80) --cut;
    if (cut == 0) cut = text.size();
    // If a chunk ends between the bytes C3 and A9 of one letter, C3 is held back here and put in
    // front of the next chunk, so the letter is checked whole.
    carry = text.substr(cut);
    if (!IsValidUTF8(std::string_view(text).substr(0, cut))) {
      fileEncoding_ = kEncoding1252;
      break;
    }
  }
  if (std::ferror(dataStream)) Failure(int16_t(errno ? errno : ioErr));
  // Bytes still held back at the end of the file have nothing left to complete them, so they must
  // be valid by themselves.
  if (!carry.empty() && !IsValidUTF8(carry)) fileEncoding_ = kEncoding1252;
  return fileEncoding_ == kEncodingUTF8;
}

int32_t CTextBase::WriteGame(Handle data) {
  if (readOnly) return -1;
  int16_t lineEnd = gameIndex->lineEnding ? gameIndex->lineEnding : int16_t(kLineEndsLF);
  // Asked before the seeks below, because the first call reads the whole file and moves the stream
  // position.
  const bool utf8 = FileIsUTF8();
  // Four bytes are enough to recognise the longest blank-line ending, two CR LF pairs.
  char tail[4];
  size_t tailLength = 0;
  errno = 0;
  if (std::fseek(dataStream, 0, SEEK_END) != 0) Failure(int16_t(errno ? errno : ioErr));
  const long end = std::ftell(dataStream);
  if (end < 0) Failure(int16_t(errno ? errno : ioErr));
  if (end > 0) {
    tailLength = size_t(std::min<long>(end, long(sizeof tail)));
    if (std::fseek(dataStream, end - long(tailLength), SEEK_SET) != 0 ||
        std::fread(tail, 1, tailLength, dataStream) != tailLength)
      Failure(int16_t(errno ? errno : ioErr));
  }
  const std::string separator = SeparatorAfter(std::string_view(tail, tailLength), lineEnd);
  const std::string_view given(*data, size_t(GetHandleSize(data)));
  std::string text = copyingBytes_ ? std::string(given) : TextForFile(given, lineEnd, utf8);
  // Copied bytes skip TextForFile, so a missing final line end is added here.
  if (copyingBytes_ && (text.empty() || (text.back() != '\n' && text.back() != '\r'))) text += LineEndText(lineEnd);
  // A plain-text game whose first line would not begin a game when the
  // file is split again (a title without names, say) is marked as one.
  if (formatNo == kTextFormat && !GameBreaks::BeginsGameBehindAnother(FirstLine(text))) text.insert(0, "Game: ");
  errno = 0;
  // The seek is needed even if the stream already stands at the end: C requires a repositioning
  // between reading and writing on one stream.
  bool written = std::fseek(dataStream, 0, SEEK_END) == 0 &&
                 std::fwrite(separator.data(), 1, separator.size(), dataStream) == separator.size() &&
                 std::fwrite(text.data(), 1, text.size(), dataStream) == text.size() && std::fflush(dataStream) == 0;
  if (!written) {
    // The file goes back to what it was: no part of the game stays.
    const int error = errno ? errno : ioErr;
    std::clearerr(dataStream);
    if (ftruncate(fileno(dataStream), end) != 0) errno = 0;
    Failure(int16_t(error));
  }
  // The separator belongs to no game. With 100 bytes in the file, a one-byte separator and 50
  // bytes of text, the offset is 101 and the data size 151.
  gameIndex->lastOffset = int32_t(end + long(separator.size()));
  gameIndex->lastLength = int32_t(text.size());
  gameIndex->dataSize = gameIndex->lastOffset + gameIndex->lastLength;
  // A line ending chosen by default is kept, so later games are appended with the same one.
  if (gameIndex->lineEnding == 0) gameIndex->lineEnding = lineEnd;
  // Games count from 0, so the present count is the new game's number; nGames itself is not raised
  // here.
  return gameIndex->nGames;
}

void CTextBase::TakeFileForm(CDatabase* original) {
  if (!member(original, CTextBase)) return;
  // An empty file would be taken for UTF-8 by FileIsUTF8, so a copy of a Windows-1252 file must be
  // told its encoding before games are written to it.
  fileEncoding_ = static_cast<CTextBase*>(original)->FileIsUTF8() ? kEncodingUTF8 : kEncoding1252;
}

bool CTextBase::SameFileForm(CDatabase* source) {
  if (!member(source, CTextBase) || source->gameDataType != gameDataType || gDatabasePrefs.reencodeAddedGames)
    return false;
  auto* text = static_cast<CTextBase*>(source);
  // A line ending of 0 means not yet known, and two unknown ones do not count as equal.
  return gameIndex->lineEnding != 0 && text->gameIndex->lineEnding == gameIndex->lineEnding &&
         text->FileIsUTF8() == FileIsUTF8();
}

Boolean CTextBase::AddGame(CDatabase* source, int32_t n) {
  if (!SameFileForm(source)) return CDatabase::AddGame(source, n);
  int32_t offset, length;
  source->gameIndex->GetOffset(n, &offset, &length);
  // ReadKnownGame is used because ReadGame would convert the bytes to system text. The cast holds
  // since SameFileForm has checked the class.
  Handle data = static_cast<CTextBase*>(source)->ReadKnownGame(offset, length);
  if (!data) return false;
  GameInfo header;
  source->gameIndex->GetIndexInfo(n, header, true);
  copyingBytes_ = true;
  Boolean added = false;
  TRY { added = AddGameFromData(data, header, gameDataType); }
  CATCH(code) {
    // The flag must fall on failure too, or the next ordinary game would be written without
    // conversion to the file's encoding.
    copyingBytes_ = false;
    RERAISE;
  }
  ENDTRY
  copyingBytes_ = false;
  return added;
}

void CTextBase::Convert(Handle* data, int16_t sourceType, GameInfo& header) {
  if (!copyingBytes_) CDatabase::Convert(data, sourceType, header);
}

Handle CTextBase::FormatGame(CChessObj* game) {
  return gameDataType == kTextFormat ? FormatTextGame(game) : gameDataType == kPGNFormat ? FormatPGNGame(game) : nullptr;
}

int16_t ParseTextGame(Handle text, CChessObj* game, int16_t mode) {
  // The move style is set before parsing, since ParseGame reads the moves under it. The result is
  // 1 whatever the text held.
  game->SetMoveStyle(game->stylePreset, -1);
  game->ParseGame(text, mode);
  return 1;
}

Handle FormatTextGame(CChessObj* game) { return game->FormatGame(kTextFlags); }

Handle FormatPGNGame(CChessObj* game) { return game->FormatGame(kPGNFlags); }
