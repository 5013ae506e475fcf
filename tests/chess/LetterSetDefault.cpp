// Every chess test starts with the standard letters in force, whatever the
// test before it chose.
#include <gtest/gtest.h>

#include "chess/MoveInput.h"

namespace {

class StandardLetters : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { PieceNames = gPieceNames[0]; }
};

const bool kInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new StandardLetters);
  return true;
}();

}  // namespace
