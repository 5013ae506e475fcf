#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BookTestSupport.h"
#include "database/CIndexChessObj.h"
#include "toolbox/memory/MacMemory.h"

namespace {

constexpr uint32_t Bit(int file, int rank) { return 1u << (file + 8 * (rank / 2)); }

// The position index of a game text, parsed as the index parses it.
PosIndex Indexed(const char* text, int16_t* status = nullptr) {
  auto* game = new CIndexChessObj;
  Handle h = NewHandle(Size(std::strlen(text)));
  std::memcpy(*h, text, std::strlen(text));
  game->ParseGame(h, 2);
  DisposeHandle(h);
  game->EndParse();
  EXPECT_EQ(game->info.posIndexValid, 1);
  PosIndex pos = game->info.posIndex;
  if (status) *status = game->info.eco;
  game->Dispose();
  return pos;
}

TEST(IndexChessObj, CastlingFlagsAndMaps) {
  PosIndex pos = Indexed("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O *");
  EXPECT_EQ(pos.whiteFlags & 0x03, 0x01);
  EXPECT_EQ(pos.blackFlags & 0x03, 0);
  EXPECT_TRUE(pos.visited[1] & Bit(5, 0));              // White rook on f1
  EXPECT_EQ(pos.visited[5], Bit(6, 0) | Bit(4, 0));     // White king: g1 and e1
  EXPECT_EQ(pos.capture[0], 0);                         // no captures, standard start
}

TEST(IndexChessObj, MateCapturesAndNoMoves) {
  PosIndex mate = Indexed("1. f3 e5 2. g4 Qh4# 0-1");
  EXPECT_EQ(mate.whiteFlags & 0x0C, 0x04);
  PosIndex takes = Indexed("1. e4 d5 2. exd5 Qxd5 3. Nc3 Qxg2 *");
  EXPECT_EQ(takes.capture[0] >> 2, 3);
  CaptureReader reader;
  bool overflow, standard;
  uint32_t material;
  reader.Init(takes, &overflow, &standard, &material);
  EXPECT_EQ(reader.GetCapPiece(), 7);  // Black pawn
  EXPECT_EQ(reader.GetCapPiece(), 1);  // White pawn
  EXPECT_EQ(reader.GetCapPiece(), 1);
  EXPECT_EQ(reader.GetCapPiece(), 0);
  int16_t eco = -1;
  PosIndex none = Indexed("*", &eco);
  EXPECT_EQ(eco, 0);
  EXPECT_EQ(none.visited[5], Bit(4, 0));  // only e1
}

TEST(IndexChessObj, MaterialLeadAndMarks) {
  // White wins a knight, then moves quietly: Black is behind by 3.
  PosIndex pos = Indexed("1. e4 Nf6 2. d3 Ng4 3. Qxg4 d6 4. Qd1!! *");
  EXPECT_EQ(pos.blackFlags & 0x300, 0x100);
  EXPECT_EQ(pos.whiteFlags & 0x300, 0);
  EXPECT_EQ((pos.whiteFlags | pos.blackFlags) & 0x30, 0x10);
}

// The index of a game whose ECO tag names a code its opening passes on the
// way to another: the entry flags both, for the header search's "*".
class IndexedOpening : public BookTest {};

TEST_F(IndexedOpening, HeaderCodePassedOnTheWay) {
  BuildBook(kKeyText);
  for (const char* eco : {"C20", "C60"}) {
    SCOPED_TRACE(eco);
    auto* game = new CIndexChessObj;
    const std::string text = std::string("[ECO \"") + eco + "\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *\n";
    Handle h = NewHandle(Size(text.size()));
    std::memcpy(*h, text.data(), text.size());
    game->ParseGame(h, 2);
    DisposeHandle(h);
    game->EndParse();
    const bool passed = std::strcmp(eco, "C20") == 0;
    EXPECT_EQ((game->info.flags & kInfoEcoPassed) != 0, passed);
    EXPECT_EQ((game->info.flags & kInfoEcoDiffers) != 0, passed);
    game->Dispose();
  }
}

}  // namespace
