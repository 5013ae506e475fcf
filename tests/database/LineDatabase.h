// The line format of TestGameFormat.h as a database class, for the tests of
// adding, replacing and saving games. Its games are encoded from the header
// alone (white, black, year, result; 40 plies, Elo 2400).
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "TestGameFormat.h"
#include "chess/CChessObj.h"
#include "database/CDatabase.h"

class LineDatabase : public CDatabase {
  DECLARE_CLASS(LineDatabase)

 public:
  TestGameFormat lines;

  // A compacted database is opened again on its new file.
  void OpenFile(FSSpec* spec) override {
    CDatabase::OpenFile(spec);
    lines.Reopened();
  }
  Handle ReadGame(int32_t n) override {
    Attach();
    return lines.ReadGame(n);
  }
  // Games come as system text (CR line ends) and are stored with LF.
  int32_t WriteGame(Handle data) override {
    Attach();
    std::replace(*data, *data + GetHandleSize(data), '\r', '\n');
    return lines.WriteGame(data);
  }
  void ParseHeader(Handle data, GameInfo& header, int16_t mode) override { lines.ParseHeader(data, header, mode); }
  Handle FormatGame(CChessObj* game) override {
    const GameInfo& h = game->info;
    std::string line = TestGameLine(h.white, h.black, h.year, h.result);
    Handle data = NewHandle(Size(line.size()));
    std::memcpy(*data, line.data(), line.size());
    return data;
  }

 private:
  void Attach() {
    lines.index = gameIndex;
    lines.stream = dataStream;
  }
};
