// Games, as PGN text, that a database format cannot hold.
#pragma once

#include <string>

// One game whose comments of digits (13 bits each there) do not fit the own
// format's 64 KB record.
inline std::string GameTooLongForTheOwnFormat() {
  std::string text = "[Event \"Long\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]\n\n";
  const std::string comment = " {" + std::string(300, '7') + "} ";
  const char* const knights[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
  for (int ply = 0; ply < 200; ++ply) {
    if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
    text += knights[ply % 4] + comment;
  }
  return text + "*\n";
}
