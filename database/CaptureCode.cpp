/*
 * Packs a game's captures and promotions into a short bit code and reads them back, and marks the
 * squares pieces have visited. A writer goes through Begin, one PutCapPiece per capture or
 * promotion, then Finish, which alone stores the count and flags in byte 0. A reader takes these
 * in Init and then returns values in the order written. Both sides keep a bit position and a
 * limit, and must agree on the groups, so a change to one needs the same change in the other.
 */
#include "database/CaptureCode.h"

namespace {
constexpr int kWhitePawn = 1, kWhiteQueen = 5, kBlackPawn = 7, kBlackQueen = 11;
constexpr int16_t kStandardBits = 96;
constexpr int16_t kSetUpBits = 64;
constexpr int kMaterialByte = 8;
constexpr int kNoGroup = -1;

constexpr int kStartRank[8] = {2, 3, 4, 5, 6, 4, 3, 2};

int StartPiece(int square) {
  int rank = square / 8, file = square % 8;
  if (rank == 0) return kStartRank[file];
  if (rank == 1) return kWhitePawn;
  if (rank == 6) return kBlackPawn;
  if (rank == 7) return kStartRank[file] + 6;
  return 0;
}

// Pawns and other pieces divide the ranks differently: square 43 (file 3, rank 5) is bit 27 for a
// pawn but bit 19 for a rook.
uint32_t SquareBit(int piece, int square) {
  int rank = square / 8, file = square % 8;
  if (piece == kWhitePawn || piece == kBlackPawn) {
    int r = rank <= 2 ? 0 : rank == 3 ? 1 : rank == 4 ? 2 : 3;
    return 1u << (file + 8 * r);
  }
  return 1u << (file + 8 * (rank / 2));
}
}  // namespace

void AddPieceToMap(PosIndex& pos, int piece, int square, bool skipStart) {
  if (piece < 1 || piece > 12 || square < 0 || square > 63) return;
  if (skipStart && StartPiece(square) == piece) return;
  pos.visited[piece - 1] |= SquareBit(piece, square);
}

uint32_t MaterialWeight(int piece) {
  static constexpr uint32_t kWhite[6] = {0x1, 0x10, 0x80, 0x400, 0x2000, 0};
  if (piece >= 1 && piece <= 6) return kWhite[piece - 1];
  if (piece >= 7 && piece <= 12) return kWhite[piece - 7] * 0x10000;
  return 0;
}

void CaptureWriter::Begin(PosIndex& pos, bool standardStart, uint32_t material) {
  pos_ = &pos;
  standard_ = standardStart;
  bit_ = 8;
  limit_ = standardStart ? kStandardBits : kSetUpBits;
  count_ = 0;
  for (unsigned char& b : pos.capture) b = 0;
  if (standardStart) return;
  // These bytes start at bit 64, exactly where the room of a set-up game ends, so codes cannot
  // overwrite them.
  for (int i = 0; i < 4; ++i) pos.capture[kMaterialByte + i] = uint8_t(material >> (8 * i));
}

void CaptureWriter::Put2Bits(int v) {
  if (bit_ + 2 > limit_) {
    // One past the limit marks the overflow for Finish and makes every later group fail as well.
    // Filling the room exactly is no overflow.
    bit_ = int16_t(limit_ + 1);
    return;
  }
  unsigned char& byte = pos_->capture[bit_ / 8];
  int shift = 6 - bit_ % 8;
  // The first group of a byte replaces its content; the other three are merged below it.
  byte = shift == 6 ? uint8_t(v << 6) : uint8_t(byte | (v << shift));
  bit_ = int16_t(bit_ + 2);
}

void CaptureWriter::PutCapPiece(int value) {
  count_ = int16_t(count_ + 1);
  int p = value / 16, c = value % 16;
  auto groups = [this](std::initializer_list<int> list) {
    for (int g : list) Put2Bits(g);
  };
  if (p == 0) {
    if (c == kWhitePawn) groups({0});
    else if (c == kBlackPawn) groups({1});
    else if (c >= 2 && c <= 4) groups({2, c - 2});
    else if (c == kWhiteQueen) groups({2, 3, 0});
    else if (c >= 8 && c <= 10) groups({3, c - 8});
    else if (c == kBlackQueen) groups({3, 3, 0});
    return;
  }
  // A promoting piece cannot capture a pawn, as no pawn stands on the last rank, so such values
  // get no code.
  bool blackPromotes = p >= 8 && p <= kBlackQueen && (c == 0 || (c >= 2 && c <= 5));
  bool whitePromotes = p >= 2 && p <= kWhiteQueen && (c == 0 || (c >= 8 && c <= 11));
  if (blackPromotes) {
    // For p from 8 to 10, 11 - p is 1 to 3, which leaves 0 in that group to mean a promotion
    // without capture.
    if (p == kBlackQueen) c == 0 ? groups({2, 3, 1}) : groups({2, 3, 2, c - 2});
    else c == 0 ? groups({2, 3, 3, 0, 11 - p}) : groups({2, 3, 3, 11 - p, c - 2});
  } else if (whitePromotes) {
    if (p == kWhiteQueen) c == 0 ? groups({3, 3, 1}) : groups({3, 3, 2, c - 8});
    else c == 0 ? groups({3, 3, 3, 0, 5 - p}) : groups({3, 3, 3, 5 - p, c - 8});
  }
}

void CaptureWriter::Finish() {
  bool overflow = bit_ > limit_;
  // Three captures from the standard start give 12; with overflow and a set-up start they give 15.
  pos_->capture[0] = uint8_t((count_ % 64) * 4 + (overflow ? 2 : 0) + (standard_ ? 0 : 1));
}

void CaptureReader::Init(const PosIndex& pos, bool* overflow, bool* standardStart, uint32_t* material) {
  pos_ = &pos;
  uint8_t head = pos.capture[0];
  count_ = int16_t(head >> 2);
  bit_ = 8;
  bool standard = FromStandardStart(head);
  limit_ = standard ? kStandardBits : kSetUpBits;
  *overflow = (head & 2) != 0;
  *standardStart = standard;
  *material = kStandardMaterial;
  if (standard) return;
  *material = 0;
  for (int i = 0; i < 4; ++i) *material |= uint32_t(pos.capture[kMaterialByte + i]) << (8 * i);
}

int CaptureReader::Get2Bits() {
  // The position stays put on failure, so later reads fail too and never run into the material
  // bytes of a set-up game.
  if (bit_ + 2 > limit_) return kNoGroup;
  int v = (pos_->capture[bit_ / 8] >> (6 - bit_ % 8)) & 3;
  bit_ = int16_t(bit_ + 2);
  return v;
}

// Groups are read only as far as the earlier ones demand, since the code has no length field.
int CaptureReader::GetCapPiece() {
  if (count_ <= 0) return 0;
  count_ = int16_t(count_ - 1);
  // Each step reads one more group; a code cut off by the room ends here.
  int g[5];
  auto next = [this, &g](int i) { return (g[i] = Get2Bits()) != kNoGroup; };
  if (!next(0)) return 0;
  if (g[0] == 0) return kWhitePawn;
  if (g[0] == 1) return kBlackPawn;
  // 10: a White piece is taken, or Black promotes; 11: the mirror.
  bool tenPrefix = g[0] == 2;
  int takenBase = tenPrefix ? 2 : 8;  // first piece code of the side whose piece is taken
  int queen = tenPrefix ? kWhiteQueen : kBlackQueen;
  int promotedQueen = tenPrefix ? kBlackQueen : kWhiteQueen;
  int underBase = tenPrefix ? 11 : 5;  // 11 - p for Black, 5 - p for White
  if (!next(1)) return 0;
  if (g[1] < 3) return takenBase + g[1];
  if (!next(2)) return 0;
  if (g[2] == 0) return queen;
  if (g[2] == 1) return promotedQueen * 16;
  if (!next(3)) return 0;
  if (g[2] == 2) return promotedQueen * 16 + takenBase + g[3];
  if (!next(4)) return 0;
  if (g[3] == 0) return (underBase - g[4]) * 16;
  // Groups 3, 3, 3, 2, 0 give p = 5 - 2 = 3 and c = 8 + 0, so the value is 56.
  return (underBase - g[3]) * 16 + takenBase + g[4];
}
