/*
 * Turns the text of a time control into whole seconds per move, and into the milliseconds given to
 * a UCI engine. Both readings take the game form and the plain number apart, and the millisecond
 * one relies on the seconds one for "N/M".
 */
#include "chess/TimeControl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kDefaultSeconds = 5;

bool PerGame(const char* tc) { return !std::isdigit(static_cast<unsigned char>(tc[0])) && std::strchr(tc, '/'); }

int32_t Increment(const char* tc) {
  const char* plus = std::strchr(tc, '+');
  return plus ? std::atoi(plus + 1) : 0;
}

int32_t GameMinutes(const char* tc) { return std::atoi(std::strchr(tc, '/') + 1); }

// A plain "N" may be a fraction of a second ("0.05"); 0 when it is none.
double PlainSeconds(const char* tc) { return std::strchr(tc, '/') ? 0 : std::strtod(tc, nullptr); }

}  // namespace

int32_t TimeControlSeconds(const char* tc) {
  if (PerGame(tc)) return GameMinutes(tc) + Increment(tc);
  if (const double seconds = PlainSeconds(tc); seconds > 0) return int32_t(std::ceil(seconds));
  const int32_t moves = std::atoi(tc);
  if (moves <= 0) return kDefaultSeconds;
  const char* slash = std::strchr(tc, '/');
  if (!slash) return moves;
  return std::atoi(slash + 1) * 60 / moves + Increment(tc);
}

int32_t UCIMoveTimeMs(const char* tc, int16_t ply) {
  // The lower bound matters for tiny fractions: "0.0004" would otherwise round to 0.
  if (const double seconds = PlainSeconds(tc); seconds > 0) return std::max(1, int32_t(std::lround(seconds * 1000)));
  if (!PerGame(tc)) return TimeControlSeconds(tc) * 1000;
  // "G/60" at ply 20: 3600000 / (10 + 40) = 72000 ms.
  const int32_t ms = GameMinutes(tc) * 60000 / (ply / 2 + 40) + Increment(tc) * 1000;
  return ms > 0 ? ms : kDefaultSeconds * 1000;  // an engine takes a move time of 0 as no limit
}
