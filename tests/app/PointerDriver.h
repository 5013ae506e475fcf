// The X server's pointer driven as a person would (through the XTEST
// extension), for the tests that run the program under a virtual X server.
// Kept apart because the X11 headers clash with the toolbox's names.
#pragma once

struct _XDisplay;

// The pointer over the top-level window of a name; points are in the
// window's coordinates.
class PointerDriver {
 public:
  PointerDriver() = default;
  ~PointerDriver();
  PointerDriver(const PointerDriver&) = delete;
  PointerDriver& operator=(const PointerDriver&) = delete;

  // False when there is no such window or no XTEST. Keys do not repeat
  // on that display from then on.
  bool Open(const char* window);
  void MoveTo(int x, int y);
  void Press();
  void Release();
  // Keys typed into the window, which takes the input focus: the key of an
  // X keysym `times` times, waiting stepMs after each; the keys of a text
  // (letters, digits, blanks and punctuation of the US keyboard); a key by
  // its X name ("Return").
  void TypeKey(unsigned long keysym, int times, int stepMs);
  void Type(const char* text);
  void Key(const char* name);
  // A key typed with the program's Command key (Control) held: "m".
  void CommandKey(const char* name);

 private:
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  int originX_ = 0, originY_ = 0;
};
