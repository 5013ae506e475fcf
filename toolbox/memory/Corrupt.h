// Refusals of damaged input. A reader that refuses a file or record writes
//   if (count > kMaxCount) return VYX_CORRUPT(mapReadErr);
// which notes the source file and line on standard error and yields the
// code unchanged (of the code's own type: an error number or false).
#pragma once

// Writes one line naming the place and returns `code`. Never inlined: a
// breakpoint here stops at every refusal of damaged data.
[[gnu::noinline]] int NoteCorrupt(int code, const char* file, int line);

#define VYX_CORRUPT(code) static_cast<decltype(code)>(NoteCorrupt(int(code), __FILE__, __LINE__))
