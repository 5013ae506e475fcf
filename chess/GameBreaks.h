// Where the games of a text that holds many (a PGN file, a plain-text game
// collection) begin, decided a line at a time. A game begins at
// - a tag line (even one cut short) once the game before has moves: a
//   game's tags are one tag section, whichever tag comes first;
// - a free-text title after a blank line (players, event, year, ...);
// - a line beginning "Game:";
// - a tag pair that ends a line behind a game's text ("1-0[Event ...]").
// Nothing inside a comment begins a game: a brace comment over any number
// of lines, a ';' comment to the end of its line, a line escaped by '%' in
// its first column. A brace comment that a damaged game leaves open ends at
// an Event tag pair after a blank line, so that the games behind it stay.
#pragma once

#include <cstddef>
#include <string_view>

class GameBreaks {
 public:
  // Starts over: the next line is the first of a text.
  void Restart() { *this = GameBreaks(); }
  static constexpr size_t kNone = std::string_view::npos;

  // Takes the text's next line (its line end may come with it). Where in it
  // a new game begins (the game before ends there, mostly at 0), kNone when
  // none does.
  size_t GameStartIn(std::string_view line);
  // True when a game whose text begins with `line`, appended behind another
  // game and a blank line, is read as a game of its own.
  static bool BeginsGameBehindAnother(std::string_view line);

 private:
  struct Scanned {
    bool text = false;     // text outside comments
    size_t tagAt = kNone;  // a tag pair behind that text, ending the line
  };
  // Follows the comments and parentheses of a line that is no tag line, up
  // to a tag pair behind its text.
  Scanned Scan(std::string_view line);

  bool text_ = false;         // the game has text outside comments
  bool moves_ = false;        // ... outside its tags
  bool previousBlank_ = false;
  bool inComment_ = false;    // inside a brace comment
  int parentheses_ = 0;       // open variations: a ';' inside them parts alternatives
};
