#include <gtest/gtest.h>

#include <vector>

#include "database/CaptureCode.h"

namespace {

// The groups written from bit 8 on, as a string of 2-bit digits.
std::string Groups(const PosIndex& pos, int count) {
  std::string out;
  for (int bit = 8; bit < 8 + 2 * count; bit += 2) out += char('0' + ((pos.capture[bit / 8] >> (6 - bit % 8)) & 3));
  return out;
}

TEST(CaptureCode, GroupsOfEachCapture) {
  struct Case {
    int value;
    const char* groups;  // 2-bit groups as digits 0..3
  };
  const Case cases[] = {
      {1, "0"},          {7, "1"},          {2, "20"},         {4, "22"},          {5, "230"},
      {8, "30"},         {10, "32"},        {11, "330"},       {11 * 16, "231"},   {11 * 16 + 5, "2323"},
      {9 * 16, "23302"}, {8 * 16 + 3, "23331"}, {5 * 16, "331"}, {5 * 16 + 11, "3323"},
      {3 * 16 + 8, "33320"},  // White takes a rook promoting to a knight: 11 11 11, 10, 00
      {4 * 16, "33301"},
  };
  for (const Case& c : cases) {
    PosIndex pos{};
    CaptureWriter writer;
    writer.Begin(pos, true, kStandardMaterial);
    writer.PutCapPiece(c.value);
    writer.Finish();
    std::string want = c.groups;
    EXPECT_EQ(Groups(pos, int(want.size())), want) << c.value;
    EXPECT_EQ(pos.capture[0], 4) << c.value;

    CaptureReader reader;
    bool overflow, standard;
    uint32_t material;
    reader.Init(pos, &overflow, &standard, &material);
    EXPECT_EQ(reader.GetCapPiece(), c.value);
    EXPECT_EQ(reader.GetCapPiece(), 0);
  }
}

TEST(CaptureCode, OverflowAndTheReaderStaysInside) {
  struct Case {
    bool standard;
    int fitting;  // two-group captures that fit: 88 or 56 bits
  };
  for (Case c : {Case{true, 22}, Case{false, 14}}) {
    PosIndex pos{};
    CaptureWriter writer;
    writer.Begin(pos, c.standard, 0x12345678);
    for (int i = 0; i < c.fitting; ++i) writer.PutCapPiece(3);  // White knight: 10 01
    writer.PutCapPiece(11);  // Black queen: 11 11 00, does not fit
    writer.PutCapPiece(1);   // nor does anything after it
    writer.Finish();
    bool overflow, standard;
    uint32_t material;
    CaptureReader reader;
    reader.Init(pos, &overflow, &standard, &material);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(standard, c.standard);
    EXPECT_EQ(material, c.standard ? kStandardMaterial : 0x12345678u);
    EXPECT_EQ(pos.capture[0] >> 2, c.fitting + 2);  // every capture counted
    for (int i = 0; i < c.fitting; ++i) ASSERT_EQ(reader.GetCapPiece(), 3) << i;
    EXPECT_EQ(reader.GetCapPiece(), 0);  // counted but not stored
    EXPECT_EQ(reader.GetCapPiece(), 0);
  }
}

TEST(CaptureCode, DamagedCountStaysInTheRoom) {
  PosIndex pos{};
  pos.capture[0] = 63 << 2 | 1;  // 63 captures claimed in a set-up code
  for (int i = 1; i < 8; ++i) pos.capture[i] = 0xFF;
  pos.capture[8] = 0x01;
  bool overflow, standard;
  uint32_t material;
  CaptureReader reader;
  reader.Init(pos, &overflow, &standard, &material);
  EXPECT_EQ(material, 1u);
  int read = 0;
  while (reader.GetCapPiece() != 0) ++read;
  EXPECT_LE(read, 28 / 3);  // only codes lying inside bits 8..63
}

TEST(VisitedMaps, SquareClassesAndTheStartSquares) {
  PosIndex pos{};
  AddPieceToMap(pos, 6, 6, true);    // White king g1
  AddPieceToMap(pos, 6, 4, true);    // e1, its start square: skipped
  AddPieceToMap(pos, 2, 5, true);    // White rook f1
  AddPieceToMap(pos, 1, 28, false);  // White pawn e4
  AddPieceToMap(pos, 7, 52, true);   // Black pawn e7, start: skipped
  AddPieceToMap(pos, 7, 44, true);   // e6
  AddPieceToMap(pos, 11, 63, true);  // Black queen h8
  EXPECT_EQ(pos.visited[5], 1u << 6);
  EXPECT_EQ(pos.visited[1], 1u << 5);
  EXPECT_EQ(pos.visited[0], 1u << (4 + 8));
  EXPECT_EQ(pos.visited[6], 1u << (4 + 24));
  EXPECT_EQ(pos.visited[10], 1u << 31);
  uint32_t material = 0;
  const int start[] = {2, 3, 4, 5, 4, 3, 2, 8, 9, 10, 11, 10, 9, 8};
  for (int piece : start) material += MaterialWeight(piece);
  for (int i = 0; i < 8; ++i) material += MaterialWeight(1) + MaterialWeight(7);
  EXPECT_EQ(material, kStandardMaterial);
  EXPECT_EQ(MaterialWeight(6) + MaterialWeight(12), 0u);
}

}  // namespace
