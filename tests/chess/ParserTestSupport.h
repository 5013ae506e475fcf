// Helpers for the game text parser tests: parse a text into a game object
// and write the whole move tree back as one compact line:
//   "{root note} e4 e5 (c5 Nf3 {note}) Nf3/2 ..."
// where "/n" is a non-zero eval code.
#pragma once

#include <cstring>
#include <string>

#include "chess/CChessObj.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/MacMemory.h"

inline Handle TextHandle(const std::string& text) {
  Handle h = NewHandle(Size(text.size()));
  if (!text.empty()) std::memcpy(*h, text.data(), text.size());
  return h;
}

inline void ParseText(CChessObj* game, const std::string& text, int16_t mode = 2) {
  Handle h = TextHandle(text);
  game->ParseGame(h, mode);
  DisposeHandle(h);
}

inline std::string NoteText(CChessObj* game) {
  Handle note = game->GetNote();
  if (!note) return {};
  std::string s(*note, size_t(GetHandleSize(note)));
  DisposeHandle(note);
  return " {" + s + "}";
}

// The moves from the current ply on: each main move, then its alternatives
// in parentheses. The game is left where it was.
inline void DumpFrom(CChessObj* game, std::string* out) {
  const int16_t start = game->curPly;
  for (;;) {
    Move main = game->GetVar(0);
    if (!main) break;
    const int16_t ply = game->curPly;
    *out += ' ';
    *out += game->PutChMove(main);
    game->MakeMove(main);
    if (EvalCode e = game->GetEval()) (*out += '/') += std::to_string(e);
    *out += NoteText(game);
    game->GotoPly(ply);
    for (int16_t n = 1; Move var = game->GetVar(n); ++n) {
      *out += " (";
      *out += game->PutChMove(var);
      game->MakeMove(var);
      if (EvalCode e = game->GetEval()) (*out += '/') += std::to_string(e);
      *out += NoteText(game);
      DumpFrom(game, out);
      *out += ")";
      game->GotoPly(ply);
    }
    game->MakeMove(main);
  }
  game->GotoPly(start);
}

inline std::string Dump(CChessObj* game) {
  Handle path = game->GetGameState();
  game->SetGameState(nullptr);
  std::string out = NoteText(game);
  DumpFrom(game, &out);
  game->SetGameState(path);
  return out.empty() ? out : out.substr(1);
}

#include <fstream>
#include <sstream>
#include <vector>

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The main line as coordinate moves separated by blanks.
inline std::string MainLineCoordinates(CChessObj* game, std::string (*text)(Move)) {
  game->SetGameState(nullptr);
  std::string out;
  for (Move m; (m = game->NextMove()) != 0; game->RedoMove()) {
    if (!out.empty()) out += ' ';
    out += text(m);
  }
  game->GotoPly(game->firstPly);
  return out;
}
