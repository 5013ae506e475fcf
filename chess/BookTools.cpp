// Developer tools of the opening book: extension lines, the book moves of a
// position, and the sorted extension file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chess/CChessObj.h"
#include "chess/COpeningBook.h"
#include "chess/ChessPrefs.h"
#include "chess/HeaderFields.h"
#include "chess/HeaderFormat.h"
#include "chess/NameMatch.h"
#include "foundation/FileUtils.h"
#include "foundation/Logging.h"
#include "foundation/QSort.h"
#include "toolbox/memory/MacMemory.h"

namespace {
// Lines read past this limit are neither sorted nor written to the sorted file.
constexpr int32_t kMaxExtnLines = 10000;
constexpr const char* kSortedName = "Opening Extn.sorted";
constexpr int16_t kSynthesisPlies = 40;

// Appends to an extension line; what does not fit before its line end is
// cut.
void Append(std::string* line, const char* text) {
  // One character stays reserved for the '\r' that FormatExtension adds. Since earlier calls cut
  // at the same limit, the subtraction cannot wrap; a full line has room 0 and takes nothing more.
  size_t room = size_t(COpeningBook::cMaxExtension - 1) - line->size();
  line->append(text, std::min(std::strlen(text), room));
}

// The ECO code after a line's first '(', 0 when none.
int16_t LineEco(const char* line) {
  const char* open = std::strchr(line, '(');
  return open ? ParseECOString(open + 1) : 0;
}

// The first moves of the game's main line, at most kSynthesisPlies.
std::vector<Move> MainLine(CChessObj* game) {
  // Leaves the game after the last move collected, so a caller that needs the old position must
  // save it first.
  game->SetGameState(nullptr);
  std::vector<Move> moves;
  for (Move m; moves.size() < size_t(kSynthesisPlies) && (m = game->NextMove()) != 0; game->RedoMove())
    moves.push_back(m);
  return moves;
}
}  // namespace

// Replays the game from its first ply to the current one and restores the position at the end.
// `out` must hold cMaxExtension + 1 bytes: the cut text, '\r' and the closing zero.
void COpeningBook::FormatExtension(CChessObj* game, char* out) {
  Handle path = game->GetGameState();
  const int16_t end = game->curPly;
  std::string line;
  bool marked = false, afterMark = false;
  char text[64];
  for (int16_t ply = game->firstPly; ply <= end; ++ply) {
    game->GotoPly(ply);
    int16_t eco;
    // Only the first position whose book code equals the game's own gets the mark. The end
    // position is tested too, before the loop stops without writing a move from it.
    if (!marked && Lookup(BookHash(game), &eco, nullptr) && eco == game->info.eco) {
      std::snprintf(text, sizeof text, "\t(%s)\t", FormatECOString(eco));
      Append(&line, text);
      marked = afterMark = true;
    }
    if (ply == end) break;
    // Black's move gets a number only straight after the mark: ply 4 gives "3 ", while ply 3 after
    // the mark gives "2... ".
    if (ply % 2 == 0 || afterMark) {
      std::snprintf(text, sizeof text, ply % 2 == 0 ? "%d " : "%d... ", ply / 2 + 1);
      Append(&line, text);
    }
    afterMark = false;
    Append(&line, game->PutLineMove(ply));
    Append(&line, " ");
  }
  line += '\r';
  std::memcpy(out, line.c_str(), line.size() + 1);
  game->SetGameState(path);
}

// Tries to bring the candidate to a position of the game by adding up to `extraPlies` of the
// game's moves in another order. On success the added moves stay in the candidate. The game gets
// its old position back; the candidate does not.
Boolean COpeningBook::SynthesizeGame(CChessObj* candidate, CChessObj* game, int16_t extraPlies) {
  Handle gamePath = game->GetGameState();
  const int16_t window = PrefsShort(kPrefBookWindow);
  int16_t lastHit = 0;
  game->SetGameState(nullptr);
  // RedoMove stops matching `ply` when the game runs out of moves, which ends the scan early.
  for (int16_t ply = 1; ply < window && game->RedoMove() == ply; ++ply)
    if (Lookup(BookHash(game), nullptr, nullptr)) lastHit = ply;
  std::vector<Move> gameMoves = MainLine(game);
  std::vector<Move> own = MainLine(candidate);
  std::vector<bool> used(gameMoves.size());
  // Being strictly shorter also keeps the candidate below kSynthesisPlies, so `own` is then its
  // whole main line and new moves go on its end.
  bool ok = own.size() < gameMoves.size();
  // Order is ignored, but each game move can be used once: a move the candidate plays twice must
  // occur twice in the game.
  for (size_t i = 0; ok && i < own.size(); ++i) {
    size_t j = 0;
    while (j < gameMoves.size() && (used[j] || gameMoves[j] != own[i])) ++j;
    ok = j < gameMoves.size();
    if (ok) used[j] = true;
  }
  const int16_t start = int16_t(own.size());
  Boolean found = false;
  int16_t added = 0;
  // With candidate d4 Nf6 and game Nf3 Nf6 d4, ply 2 differs, so the unused Nf3 is added, and at
  // ply 3 the positions are compared again. A match before `lastHit` does not count.
  for (; ok && !found; ++added) {
    int16_t ply = int16_t(start + added);
    candidate->GotoPly(ply);
    game->GotoPly(ply);
    found = game->curPly == ply && ply >= lastHit && EqualHash(BookHash(candidate), BookHash(game));
    if (found || added == extraPlies || ply >= int16_t(gameMoves.size())) break;
    size_t j = 0;
    while (j < gameMoves.size() && (used[j] || !candidate->LegalMove(gameMoves[j]))) ++j;
    ok = j < gameMoves.size();
    if (ok) {
      used[j] = true;
      candidate->MakeMove(gameMoves[j]);
    }
  }
  if (!found) {
    candidate->GotoPly(start);
    if (candidate->NextMove()) candidate->DeleteVar(candidate->GetVarNo(candidate->NextMove()));
  }
  game->SetGameState(gamePath);
  return found;
}

void COpeningBook::ShowBookMoves(CChessObj* game) {
  printd("--------------\n");
  Handle path = game->GetGameState();
  MoveList list;
  list.count = game->GenMoveList(nullptr, list.move);
  for (Move m : list) {
    // The move is entered in the game only to reach its position. `isNew` makes sure that
    // variations already there survive, and the deletion waits for UndoMove because the variation
    // belongs to the position before the move.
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

// The array holds pointers to the texts, hence the double indirection. Among lines of one code,
// byte order puts a line directly before those it begins, which SortOpeningExtn relies on.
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
    // Either character ends a line, so "\r\n" yields an extra empty line. A last line without an
    // ending is still taken.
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
  // These pointers lead into `texts`, which must stay unchanged until the file is written.
  for (size_t i = 0; i < texts.size() && i < size_t(kMaxExtnLines); ++i) lines.push_back(texts[i].c_str());
  qsort_(lines.data(), lines.size(), sizeof(const char*), extnsort);
  FILE* out = std::fopen(kSortedName, "w");
  if (!out) return;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Drops a line that the next one repeats or continues, so of "1 e4 " and "1 e4 c5 " only the
    // longer is kept. Empty lines begin whatever follows and vanish too, unless last.
    bool beginsNext = i + 1 < lines.size() && std::strncmp(lines[i + 1], lines[i], std::strlen(lines[i])) == 0;
    if (!beginsNext) std::fprintf(out, "%s\n", lines[i]);
  }
  std::fclose(out);
}
