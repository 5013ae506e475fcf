// Developer tools of the opening book: extension lines, the book moves of a
// position, and the sorted extension file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chess/COpeningBook.h"
#include "chess/CChessObj.h"
#include "chess/HeaderFields.h"
#include "chess/HeaderFormat.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "foundation/QSort.h"
#include "toolbox/MacMemory.h"

namespace {
constexpr int32_t kMaxExtnLines = 10000;
constexpr const char* kSortedName = "Opening Extn.sorted";

// Appends to a bounded line; what does not fit is cut.
void Append(std::string* line, const char* text) {
  line->append(text, std::min(std::strlen(text), size_t(COpeningBook::cMaxExtension) - line->size()));
}

// The ECO code after a line's first '(', 0 when none.
int16_t LineEco(const char* line) {
  const char* open = std::strchr(line, '(');
  return open ? ParseECOString(open + 1) : 0;
}
}  // namespace

void COpeningBook::FormatExtension(CChessObj* game, char* out) {
  Handle path = game->GetGameState();
  const int16_t end = game->curPly;
  std::string line;
  bool marked = false, afterMark = false;
  char text[64];
  for (int16_t ply = game->firstPly; ply <= end; ++ply) {
    game->GotoPly(ply);
    int16_t eco;
    if (!marked && Lookup(BookHash(game), &eco, nullptr) && eco == game->info.eco) {
      std::snprintf(text, sizeof text, "\t(%s)\t", FormatECOString(eco));
      Append(&line, text);
      marked = afterMark = true;
    }
    if (ply == end) break;
    if (ply % 2 == 0)
      std::snprintf(text, sizeof text, "%d ", ply / 2 + 1);
    else
      std::snprintf(text, sizeof text, afterMark ? "%d... " : "", ply / 2 + 1);
    Append(&line, text);
    afterMark = false;
    Append(&line, game->PutLineMove(ply));
    Append(&line, " ");
  }
  Append(&line, "\r");
  std::memcpy(out, line.c_str(), line.size() + 1);
  game->SetGameState(path);
}

void COpeningBook::ShowBookMoves(CChessObj* game) {
  printd("--------------\n");
  Handle path = game->GetGameState();
  MoveList list;
  list.count = game->GenMoveList(nullptr, list.move);
  for (Move m : list) {
    Boolean isNew = game->NewVar(m);
    std::string text = game->PutChMove(m);
    game->MakeMove(m);
    int16_t eco, variation;
    Boolean hit = Lookup(BookHash(game), &eco, &variation);
    game->UndoMove();
    if (isNew) game->DeleteVar(game->GetVarNo(m));
    if (hit) printd("%s (%s / %d)\n", text.c_str(), FormatECOString(eco), int(variation));
  }
  game->SetGameState(path);
}

int extnsort(const void* a, const void* b) {
  const char* x = *static_cast<const char* const*>(a);
  const char* y = *static_cast<const char* const*>(b);
  int16_t ex = LineEco(x), ey = LineEco(y);
  if (ex != ey) return ex < ey ? -1 : 1;
  return std::strcmp(x, y);
}

bool ReadExtensionLines(std::vector<std::string>* lines) {
  FSSpec spec = BookToolsFile(kExtensionFileName);
  FILE* in = fopen_spec(&spec, "rb");
  if (!in) return false;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
  std::fclose(in);
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines->push_back(text.substr(start, std::min<size_t>(end - start, COpeningBook::cMaxExtension)));
    start = end + 1;
  }
  return true;
}

void SortOpeningExtn() {
  printd("Sorting Opening Extn\n");
  std::vector<std::string> texts;
  if (!ReadExtensionLines(&texts)) return;
  std::vector<const char*> lines;
  for (size_t i = 0; i < texts.size() && i < size_t(kMaxExtnLines); ++i) lines.push_back(texts[i].c_str());
  qsort_(lines.data(), lines.size(), sizeof(const char*), extnsort);
  FILE* out = std::fopen(kSortedName, "w");
  if (!out) return;
  for (size_t i = 0; i < lines.size(); ++i) {
    bool beginsNext = i + 1 < lines.size() && std::strncmp(lines[i + 1], lines[i], std::strlen(lines[i])) == 0;
    if (!beginsNext) std::fprintf(out, "%s\n", lines[i]);
  }
  std::fclose(out);
}
