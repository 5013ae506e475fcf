// Helpers for the game text parser tests: parse a text into a game object
// and write the whole move tree back as one compact line:
//   "{root note} e4 e5 (c5 Nf3 {note}) Nf3/2 ..."
// where "/n" is a non-zero eval code.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "chess/CChessObj.h"
#include "foundation/MemoryUtils.h"
#include "toolbox/memory/MacMemory.h"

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

// How a move is shown: its text in the game's notation, or coordinates.
typedef std::string (*MoveShown)(CChessObj* game, Move move);
inline std::string MoveInNotation(CChessObj* game, Move move) { return game->PutChMove(move); }

// The move made from the current ply, its eval code and comment.
inline void DumpMove(CChessObj* game, Move move, MoveShown shown, bool notes, std::string* out) {
  *out += shown(game, move);
  game->MakeMove(move);
  if (!notes) return;
  if (EvalCode e = game->GetEval()) (*out += '/') += std::to_string(e);
  *out += NoteText(game);
}

// The moves from the current ply on: each main move, then its alternatives
// in parentheses. The game is left where it was.
inline void DumpFrom(CChessObj* game, std::string* out, MoveShown shown = MoveInNotation, bool notes = true) {
  const int16_t start = game->curPly;
  for (;;) {
    Move main = game->GetVar(0);
    if (!main) break;
    const int16_t ply = game->curPly;
    *out += ' ';
    DumpMove(game, main, shown, notes, out);
    game->GotoPly(ply);
    for (int16_t n = 1; Move var = game->GetVar(n); ++n) {
      *out += " (";
      DumpMove(game, var, shown, notes, out);
      DumpFrom(game, out, shown, notes);
      *out += ")";
      game->GotoPly(ply);
    }
    game->MakeMove(main);
  }
  game->GotoPly(start);
}

inline std::string Dump(CChessObj* game, MoveShown shown = MoveInNotation, bool notes = true) {
  Handle path = game->GetGameState();
  game->SetGameState(nullptr);
  std::string out = notes ? NoteText(game) : std::string();
  DumpFrom(game, &out, shown, notes);
  game->SetGameState(path);
  return out.empty() ? out : out.substr(1);
}
