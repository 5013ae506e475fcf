// The names-with-Elo list: ratings of masters of the past, read once from a
// text file of the Tools folder, for old games whose entry holds none.
//
// Each line of the file is "Name<sep>1234" or "1234<sep>Name": a 4-digit
// Elo and one separator character; lines of any other form are skipped.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "chess/LineEndings.h"
#include "chess/StrMatch.h"
#include "database/SearchFilter.h"
#include "foundation/AppFolders.h"
#include "foundation/Failure.h"
#include "foundation/FileUtils.h"
#include "foundation/QSort.h"
#include "foundation/Strings.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/TextEncoding.h"

namespace {
constexpr int32_t kListFileMessage = 30010;
constexpr int32_t kNameBlockSize = 400000;
constexpr int32_t kNameBlockLimit = 399000;  // a name ending past this is not kept
constexpr int32_t kMaxRecords = 20000;
constexpr int32_t kLastRecordRead = 19997;  // reading stops once more names are stored
constexpr size_t kMaxLine = 99;

struct EloRecord {
  int32_t name;  // offset in the name block
  int16_t elo;
  int16_t spare;
};
static_assert(sizeof(EloRecord) == 8);

struct EloList {
  // Set as soon as a build begins, so a missing or unreadable file is not opened again at each
  // look-up; ForgetEloList clears it and the next look-up reads anew.
  bool attempted = false;
  char* names = nullptr;
  EloRecord* records = nullptr;
  int32_t count = 0;
  int32_t used = 0;  // bytes of the name block in use
};
EloList gList;

const char* NameOf(const EloRecord& r) { return gList.names + r.name; }

FSSpec ToolsFile(const char* name) {
  Str255 pname;
  CopyCToPString(name, pname);
  FSSpec spec{};
  FSMakeFSSpec(gToolsFolder.vRefNum, gToolsFolder.parID, pname, &spec);
  return spec;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool FourDigits(const char* at) { return IsDigit(at[0]) && IsDigit(at[1]) && IsDigit(at[2]) && IsDigit(at[3]); }
int16_t FourDigitValue(const char* at) {
  return int16_t((at[0] - '0') * 1000 + (at[1] - '0') * 100 + (at[2] - '0') * 10 + (at[3] - '0'));
}

// Stores the name and Elo of one line; false when the list is full.
bool AddLine(const char* line, size_t length) {
  const char* name;
  size_t nameLength;
  int16_t elo;
  // Four digits, a separator and one character of name make 6 the shortest usable line. Skipped
  // lines return true, so reading goes on with the next.
  if (length < 6 || length > kMaxLine) return true;
  // The first character alone decides the form: a line that starts with a digit is never tried as
  // name first. In "2600;Smith" the name starts at offset 5 and is 10 - 5 = 5 long; in
  // "Smith;2600" the digits start at 10 - 4 = 6.
  if (IsDigit(line[0])) {
    if (!FourDigits(line)) return true;
    elo = FourDigitValue(line);
    name = line + 5;
    nameLength = length - 5;
  } else {
    if (!FourDigits(line + length - 4)) return true;
    elo = FourDigitValue(line + length - 4);
    name = line;
    nameLength = length - 5;
  }
  // The 1 is for the closing zero. A name that does not fit ends the reading with nothing stored,
  // while the line that reaches the record limit below is stored before false is returned.
  if (gList.used + int32_t(nameLength) + 1 > kNameBlockLimit) return false;
  std::memcpy(gList.names + gList.used, name, nameLength);
  gList.names[gList.used + int32_t(nameLength)] = 0;
  gList.records[gList.count++] = {gList.used, elo, 0};
  gList.used += int32_t(nameLength) + 1;
  return gList.count <= kLastRecordRead;
}

// The file's text in system text with CR line ends; null without a file.
Handle ReadListText() {
  Str255 name;
  PStrX(name, kListFileMessage);
  FSSpec spec{};
  if (!name[0] || FSMakeFSSpec(gToolsFolder.vRefNum, gToolsFolder.parID, name, &spec) != noErr) return nullptr;
  std::FILE* file = fopen_spec(&spec, "rb");
  if (!file) return nullptr;
  std::string bytes;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
  std::fclose(file);
  Handle text = NewHandle(Size(bytes.size()));
  if (!text) return nullptr;
  std::memcpy(*text, bytes.data(), bytes.size());
  TRY { TextFromOutside(text); }
  CATCH(code) {
    DisposeHandle(text);
    return nullptr;
  }
  ENDTRY
  return text;
}

// The lines stored; true when the names came in ascending order.
bool ReadList(Handle text) {
  const char* at = *text;
  const char* end = at + GetHandleSize(text);
  while (at < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\r', size_t(end - at)));
    if (!lineEnd) lineEnd = end;
    if (!AddLine(at, size_t(lineEnd - at))) break;
    at = lineEnd + 1;
  }
  for (int32_t i = 1; i < gList.count; ++i) {
    if (std::strcmp(NameOf(gList.records[i - 1]), NameOf(gList.records[i])) > 0) return false;
  }
  return true;
}

void SortList(int (*order)(const void*, const void*)) {
  qsort_(gList.records, size_t(gList.count), sizeof(EloRecord), order);
}

// One line per entry, in UTF-8.
void WriteList(const char* fileName, bool eloFirst) {
  const FSSpec spec = ToolsFile(fileName);
  FSpCreate(&spec, 'ttxt', 'TEXT', 0);
  std::FILE* out = fopen_spec(&spec, "wb");
  if (!out) return;
  for (int32_t i = 0; i < gList.count; ++i) {
    const std::string name = MacRomanToUTF8(NameOf(gList.records[i]));
    if (eloFirst) std::fprintf(out, "%d\t%s\n", gList.records[i].elo, name.c_str());
    else std::fprintf(out, "%s\t%d\n", name.c_str(), gList.records[i].elo);
  }
  std::fclose(out);
}

// Fills gList and leaves the records in name order, which the binary search of GetEloByName needs.
// On a missing file or refused memory the list stays empty, and look-ups answer 0.
void BuildList() {
  gList.attempted = true;
  Handle text = ReadListText();
  if (!text) return;
  gList.names = static_cast<char*>(NewPtr(kNameBlockSize));
  gList.records = reinterpret_cast<EloRecord*>(NewPtr(kMaxRecords * Size(sizeof(EloRecord))));
  if (!gList.names || !gList.records) {
    DisposeHandle(text);
    ForgetEloList();
    // ForgetEloList has just cleared the flag; without setting it again every look-up would repeat
    // the failed build.
    gList.attempted = true;
    return;
  }
  const bool inOrder = ReadList(text);
  DisposeHandle(text);
  if (!inOrder) SortList(sort_by_name);
  const FSSpec byName = ToolsFile("Sort by name"), byElo = ToolsFile("Sort by elo");
  if (FileExists(&byName)) WriteList("Masters by name", false);
  if (FileExists(&byElo)) {
    SortList(sort_by_elo);
    WriteList("Masters by elo", true);
    // Back to name order, since look-ups search these same records.
    SortList(sort_by_name);
  }
}

// Case-blind comparison of at most n characters, like strncmp.
int FoldCompare(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int ca = FoldCase(static_cast<unsigned char>(a[i])), cb = FoldCase(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
  return 0;
}

size_t SurnameLength(const char* name) { return std::strcspn(name, ","); }
}  // namespace

int sort_by_name(const void* a, const void* b) {
  return std::strcmp(NameOf(*static_cast<const EloRecord*>(a)), NameOf(*static_cast<const EloRecord*>(b)));
}

int sort_by_elo(const void* a, const void* b) {
  const auto& x = *static_cast<const EloRecord*>(a);
  const auto& y = *static_cast<const EloRecord*>(b);
  if (x.elo != y.elo) return y.elo - x.elo;
  return std::strcmp(NameOf(x), NameOf(y));
}

// Places text against the entry at index as strcmp would: below 0 before it, 0 a match, above 0
// after it. Indexes outside the list act as end posts, -1 lying before every text and count after
// it, so GetEloByName can probe middle - 1 and run past the last match without bounds checks.
int EloNameMatch(const char* text, int32_t index) {
  if (index < 0) return 1;
  if (index >= gList.count) return -1;
  const char* entry = NameOf(gList.records[index]);
  const size_t entrySurname = SurnameLength(entry);
  const char* entryGiven = entry[entrySurname] ? entry + std::min(entrySurname + 2, std::strlen(entry)) : "";
  const size_t surname = SurnameLength(text);
  const bool comma = text[surname] != 0;
  // Taking the longer surname keeps a mere beginning from matching: "Smit" against "Smith, John"
  // compares 5 characters and differs at the fifth.
  const int first = FoldCompare(text, entry, std::max(surname, entrySurname));
  if (first == 0) {
    // A surname alone matches each entry that bears it. After a comma only the characters given
    // count: "Smith,J" matches "Smith, John".
    if (!comma) return 0;
    const char* given = text + surname + 1;
    return FoldCompare(given, entryGiven, std::strlen(given));
  }
  // Text without a comma is tried again with its first blank as the divider: "Smith John" splits
  // into "Smith" and "John".
  const char* blank = comma ? nullptr : std::strchr(text, ' ');
  if (!blank) return first;
  const int second = FoldCompare(text, entry, std::max(size_t(blank - text), entrySurname));
  if (second != 0) return second;
  return FoldCompare(blank + 1, entryGiven, std::strlen(blank + 1));
}

int16_t GetEloByName(ConstStr255Param name) {
  if (!gList.attempted) BuildList();
  if (gList.count == 0) return 0;
  char text[256];
  std::memcpy(text, name + 1, name[0]);
  text[name[0]] = 0;
  int32_t low = 0, high = gList.count;
  bool matched = false;
  // Looks for the first of a run of matches. With 5 records matching at 1 to 3, middle 2 matches
  // and so does 1, so high becomes 2; middle 0 is too low, so low becomes 1; middle 1 then matches
  // with no match before it.
  while (low < high) {
    const int32_t middle = (low + high - 1) / 2;
    const int c = EloNameMatch(text, middle);
    if (c < 0) {
      high = middle;
    } else if (c > 0) {
      low = middle + 1;
    } else if (EloNameMatch(text, middle - 1) != 0) {
      low = middle;
      matched = true;
      break;
    } else {
      high = middle;
      matched = true;
    }
  }
  if (!matched) return 0;
  ASSERT(EloNameMatch(text, low - 1) > 0 && EloNameMatch(text, low) <= 0);
  int16_t elo = 0;
  // Several entries may fit, as when only a surname is given; the highest Elo wins. The loop ends
  // at count at the latest, where EloNameMatch gives -1.
  for (int32_t i = low; EloNameMatch(text, i) == 0; ++i) elo = std::max(elo, gList.records[i].elo);
  return elo;
}

void ForgetEloList() {
  if (gList.names) DisposePtr(gList.names);
  if (gList.records) DisposePtr(reinterpret_cast<Ptr>(gList.records));
  gList = EloList{};
}
