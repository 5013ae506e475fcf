// Plain-text (".db") and PGN (".pgn") files as databases: the file itself is
// the data file and each game a run of its lines, kept byte for byte in the
// file's own encoding and line ends. The games are handed out and taken in
// as system text (Mac Roman, CR).
#pragma once

#include <string>

#include "database/CDatabase.h"
#include "database/formats/TextSplitter.h"

class CTextBase : public CDatabase {
  DECLARE_CLASS(CTextBase)

 public:
  void ITextBase(CDirectorOwner* application);
  void Dispose() override;

  // The text of game n; while the index is rebuilt the game's end is found
  // by the splitter. Null when nothing can be read: a failed read with an
  // error number fails with it.
  Handle ReadGame(int32_t n) override;
  Handle GameFromStored(const char* bytes, int32_t length) override;
  bool ReadsConcurrently() override { return true; }
  // Appends the game's text, in the file's encoding and line ends, after a
  // blank line; the new game's number. A plain-text game whose first line
  // would not begin a game when the file is split gets "Game: " in front.
  // A failed write fails with its error number and leaves the file as it
  // was.
  int32_t WriteGame(Handle data) override;
  Handle FormatGame(CChessObj* game) override;
  // The copy writes in the original's encoding (its line end comes with the
  // index settings).
  void TakeFileForm(CDatabase* original) override;
  // A game of a text database in the same encoding and line ends is copied
  // as its bytes stand, so no letter outside system text is lost.
  Boolean AddGame(CDatabase* source, int32_t n) override;
  void Convert(Handle* data, int16_t sourceType, GameInfo& header) override;
  bool HeaderLacksPlies() override { return true; }
  bool ParsesConcurrently() override { return true; }

 private:
  Handle ReadKnownGame(int32_t offset, int32_t length);
  Handle SplitGame(int32_t n, int32_t offset);
  bool FileIsUTF8();
  bool SameFileForm(CDatabase* source);

  TextSplitter splitter_;
  std::string splitText_;
  int8_t fileEncoding_ = 0;  // 0 not yet known, 1 UTF-8, 2 Windows-1252
  bool copyingBytes_ = false;  // the game being added is file text already
};

class CPGNBase : public CTextBase {
  DECLARE_CLASS(CPGNBase)

 public:
  void IPGNBase(CDirectorOwner* application);
};

// Game text of formats 4 and 5 into a game object (the game object's parse
// dispatch): the letter set is detected; always 1.
int16_t ParseTextGame(Handle text, CChessObj* game, int16_t mode);
// The game as plain text (format 4) and as PGN (format 5), system text.
Handle FormatTextGame(CChessObj* game);
Handle FormatPGNGame(CChessObj* game);
