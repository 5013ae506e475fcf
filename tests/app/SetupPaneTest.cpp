// Setting up a position: Chess960 start positions by number, swapping
// colours, and the set-up pane with its palette, board clicks, Clear,
// Revert and Done.
#include <cstring>
#include <set>

#include "BoardTestSupport.h"
#include "app/CBoardPane.h"
#include "app/CPieceSelector.h"
#include "app/CSetupPane.h"
#include "app/Chess960.h"
#include "app/PositionEdits.h"
#include "chess/CChessObj.h"
#include "chess/FenBoard.h"
#include "chess/Position.h"
#include "framework/CButton.h"
#include "framework/widgets/CDialogText.h"

namespace {

// Checks position editing at two levels: first the functions that work on a plain Board or on
// text, then the set-up pane driven by commands, clicks and keys. The pane's edits go straight
// into the game's board, which the tests read back through Position(). Done or Revert ends set-up
// and leaves the window without a pane, while a refused Done keeps it. Several tests end by
// comparing the board's pixels with a fresh redraw, to catch squares left undrawn.
bool SameBoard(const Board& a, const Board& b) { return std::memcmp(&a, &b, sizeof(Board)) == 0; }

// The piece code is the index into the string: 0 is empty, 1 to 6 are White's P R N B Q K and 7 to
// 12 Black's, so code 9 gives "n". Codes above 12 have no letter.
std::string BackRank(const Board& b) {
  std::string rank;
  for (int f = 0; f < 8; ++f) rank += " PRNBQKprnbqk"[b.square[f]];
  return rank;
}

// Every number gives the array that the rules core numbers the same.
TEST(Chess960Board, TheStandardNumbering) {
  for (int16_t n = 0; n < kChess960Arrays; ++n) {
    Board b;
    Chess960Board(n, &b);
    setposition(&b);
    // setposition() leaves the number it worked out in the global frID, so it must run on this
    // board before the comparison.
    ASSERT_EQ(frID, n) << BackRank(b);
    ASSERT_TRUE(validbd);
    for (int f = 0; f < 8; ++f) {
      ASSERT_EQ(b.square[56 + f], b.square[f] + kBlackOffset);
      ASSERT_EQ(b.square[8 + f], kWPawn);
      ASSERT_EQ(b.square[48 + f], kBPawn);
    }
    EXPECT_EQ(b.side, kWhite);
    EXPECT_EQ(b.enpas, kNoSquare);
  }
  Board b;
  Chess960Board(0, &b);
  EXPECT_EQ(BackRank(b), "BBQNNRKR");
  Chess960Board(kStandardArray, &b);
  EXPECT_EQ(std::memcmp(b.square, stdBoard.square, sizeof(b.square)), 0);
}

TEST(Chess960Board, TheFieldsNumberOrARandomOne) {
  struct Case {
    const char* text;
    int16_t number;  // -1: any, drawn at random
  };
  const Case cases[] = {{"0", 0},   {"518", 518}, {"959", 959}, {"007", 7}, {"", -1},   {"960", -1},
                        {"abc", -1}, {"12x", -1},  {" 12", -1},  {"-1", -1}, {"99999999", -1}};
  for (const Case& c : cases) {
    Str255 text;
    // Str255 keeps its length in byte 0 and the characters from byte 1, with no terminator.
    text[0] = uint8_t(std::strlen(c.text));
    std::memcpy(text + 1, c.text, text[0]);
    std::set<int16_t> drawn;
    // Repeating the call tells the two outcomes apart: a valid number collapses to one element in
    // the set, while a random draw from 960 spreads over many. More than 8 different values in 64
    // draws is a bound that chance practically never misses.
    for (int i = 0; i < 64; ++i) drawn.insert(Chess960NumberFromField(text));
    if (c.number >= 0) {
      EXPECT_EQ(drawn, std::set<int16_t>{c.number}) << c.text;
    } else {
      EXPECT_GT(drawn.size(), 8u) << c.text;
      EXPECT_GE(*drawn.begin(), 0);
      EXPECT_LT(*drawn.rbegin(), kChess960Arrays);
    }
  }
}

TEST(SwapColours, MirrorsTheBoardSideCastlingAndEnPassantAndTwiceIsTheSame) {
  Board b;
  ASSERT_TRUE(FenToBoard("r3k2r/pp3ppp/8/2pPp3/8/8/PPP2PPP/R3K2R w Kq e6 0 1", &b));
  Board swapped = b;
  SwapColours(&swapped);
  Board expected;
  // The ranks come in reverse order with the letter case exchanged, while the files stay put.
  // White's K and Black's q therefore become k and Q, and the en passant square e6 goes to e3,
  // rank index 7 - 5 = 2.
  ASSERT_TRUE(FenToBoard("r3k2r/ppp2ppp/8/8/2PpP3/8/PP3PPP/R3K2R b Qk e3 0 1", &expected));
  EXPECT_EQ(std::memcmp(swapped.square, expected.square, sizeof(b.square)), 0);
  EXPECT_EQ(swapped.side, kBlack);
  EXPECT_EQ(swapped.castling, kCastleWQ | kCastleBK);
  EXPECT_EQ(swapped.enpas, Square(4, 2));
  SwapColours(&swapped);
  EXPECT_EQ(std::memcmp(&swapped, &b, sizeof(Board)), 0);
  uint8_t marks[64] = {};
  marks[Square(2, 1)] = 1;
  MirrorSquareMarks(marks);
  EXPECT_EQ(marks[Square(2, 6)], 1);
  EXPECT_EQ(marks[Square(2, 1)], 0);
}

// Opens a game window already in set-up and turns piece codes and square names into clicks on the
// palette and the board.
class SetupPaneTest : public BoardTest {
 public:
  // Null once set-up has ended, so tests ask again after each command instead of keeping the
  // pointer.
  CSetupPane* Pane() const { return window->setupPane; }
  // Returns a copy, so a position taken before a command can be compared with the one after it.
  Board Position() const {
    Board b;
    Game()->GetBoard(&b);
    return b;
  }
  void Open(const char* moves = nullptr) {
    OpenBoard(42, nullptr, moves);
    window->BeginSetup();
    Update();
  }
  // A click on the palette cell of a piece code.
  void Choose(int16_t piece) {
    const int16_t s = Square();
    // White's pieces fill the left column and Black's the right, kings on top and pawns at the
    // bottom: the black knight, code 9, is in column 1, row 12 - 9 = 3. Point takes the vertical
    // coordinate first.
    const int16_t column = piece > kWKing ? 1 : 0, row = int16_t((column ? 12 : 6) - piece);
    Pane()->itsSelector->Prepare();
    Point p{int16_t(row * s + s / 2), int16_t(column * s + s / 2)};
    Pane()->itsSelector->DoClick(p, 0, 0);
  }
  void ClickSquare(const char* sq, uint16_t modifiers = 0) { Press(Global(Sq(sq)), 1, modifiers); }
  bool DoneEnabled() { return window->FindButton(cmdSetupDone)->IsActive(); }
};

// The clicks build on each other: an empty square receives the palette's piece, and an occupied
// one gives its piece to the palette, so the queen placed on d4 is the one lifted from d1.
TEST_F(SetupPaneTest, ThePaletteAndTheBoardPlaceAndTakePieces) {
  Open();
  EXPECT_TRUE(DoneEnabled());
  EXPECT_EQ(Pane()->itsSelector->selPiece, 0);
  Choose(kBKnight);
  EXPECT_EQ(Pane()->itsSelector->selPiece, kBKnight);
  ClickSquare("e4");
  EXPECT_EQ(Position().square[Sq("e4")], kBKnight);
  ClickSquare("d1");  // the queen is taken up into the palette
  EXPECT_EQ(Position().square[Sq("d1")], kEmpty);
  EXPECT_EQ(Pane()->itsSelector->selPiece, kWQueen);
  ClickSquare("d4");
  EXPECT_EQ(Position().square[Sq("d4")], kWQueen);
  ClickSquare("e5", optionKey);  // marked, not filled
  EXPECT_EQ(Position().square[Sq("e5")], kEmpty);
  EXPECT_EQ(BoardPane()->squareMarks[Sq("e5")], 1);
  Snapshot("setup");
}

// An illegal position disables Done; Done is refused then, with the
// window's message line, and the game stays in set-up as it was.
TEST_F(SetupPaneTest, AnIllegalPositionIsRefused) {
  Open("e2e4");
  Choose(kWKing);
  ClickSquare("a4");  // a second White king
  EXPECT_FALSE(Pane()->positionValid);
  EXPECT_FALSE(DoneEnabled());
  // The position and the message count are taken before Done, so that the refusal can be shown to
  // add a message and change nothing on the board.
  const Board edited = Position();
  const int messages = window->messages;
  Pane()->DoCommand(cmdSetupDone);
  ASSERT_NE(Pane(), nullptr);
  EXPECT_GT(window->messages, messages);
  EXPECT_EQ(host.Beeps(), 1);
  EXPECT_FALSE(window->dirty);
  EXPECT_TRUE(SameBoard(Position(), edited));
}

// Done goes by the resulting position, not by whether squares were clicked: a knight lifted and
// put back leaves the window clean and all three half-moves in place.
TEST_F(SetupPaneTest, DoneWithoutAChangeKeepsTheGameAndItsMoves) {
  Open("e2e4 e7e5 g1f3");
  ClickSquare("f3");  // the knight up ...
  ClickSquare("f3");  // ... and back
  Pane()->DoCommand(cmdSetupDone);
  EXPECT_EQ(Pane(), nullptr);
  EXPECT_FALSE(window->dirty);
  EXPECT_EQ(Game()->curPly, 3);
  Game()->GotoPly(-1);
  EXPECT_EQ(Game()->lineEnd, 3);
}

TEST_F(SetupPaneTest, DoneAfterAChangeStartsTheGameThere) {
  Open("e2e4 e7e5");
  ClickSquare("a2");
  Pane()->DoCommand(cmdSetupDone);
  EXPECT_EQ(Pane(), nullptr);
  EXPECT_TRUE(window->dirty);
  // No moves are left after the first ply: the edited position is the new start, and it keeps the
  // pawn that the old moves had brought to e5.
  EXPECT_EQ(Game()->lineEnd, Game()->firstPly);
  EXPECT_EQ(Position().square[Sq("a2")], kEmpty);
  EXPECT_EQ(Position().square[Sq("e5")], kBPawn);
}

TEST_F(SetupPaneTest, RevertGivesBackTheGameAndEndsSetup) {
  Open("e2e4 e7e5");
  Pane()->DoCommand(cmdSetupClear);
  EXPECT_EQ(Position().square[Sq("e1")], kEmpty);
  Pane()->DoCommand(cmdSetupRevert);
  EXPECT_EQ(Pane(), nullptr);
  EXPECT_EQ(Game()->curPly, 2);
  EXPECT_EQ(Position().square[Sq("e5")], kBPawn);
  // Compares what is on screen with a complete redraw, which differs if Revert restored the game
  // without repainting a square.
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
}

TEST_F(SetupPaneTest, ClearByCommandAndByBackspace) {
  Open();
  BoardPane()->squareMarks[Sq("e4")] = 1;
  Pane()->DoCommand(cmdSetupClear);
  Board empty;
  ClearBoard(&empty);
  EXPECT_TRUE(SameBoard(Position(), empty));
  EXPECT_EQ(BoardPane()->squareMarks[Sq("e4")], 0);
  EXPECT_FALSE(DoneEnabled());
  // Revert brings the pieces back and removes the pane, so set-up has to begin again; otherwise
  // Backspace would be tried on a board that is already empty.
  Pane()->DoCommand(cmdSetupRevert);
  window->BeginSetup();
  EventRecord backspace{keyDown, 8, 0, {}, 0};
  Pane()->DoKeyDown(8, 0x33, &backspace);
  EXPECT_TRUE(SameBoard(Position(), empty));
}

TEST_F(SetupPaneTest, SideToMoveAndSwappingColours) {
  Open("e2e4");
  Pane()->DoCommand(cmdWhiteToMove);
  EXPECT_EQ(Position().side, kWhite);
  Pane()->DoCommand(cmdBlackToMove);
  EXPECT_EQ(Position().side, kBlack);
  BoardPane()->squareMarks[Sq("c3")] = 1;
  Pane()->DoCommand(cmdSwapColours);
  EXPECT_EQ(Position().side, kWhite);
  // White's pawn on e4 turns into Black's on e5, and the mark on c3 moves to c6 with it.
  EXPECT_EQ(Position().square[Sq("e5")], kBPawn);
  EXPECT_EQ(Position().square[Sq("e8")], kBKing);
  EXPECT_EQ(BoardPane()->squareMarks[Sq("c6")], 1);
  auto* white = static_cast<CButton*>(Pane()->FindViewByID(6));
  auto* black = static_cast<CButton*>(Pane()->FindViewByID(7));
  EXPECT_EQ(white->GetValue(), 1);
  EXPECT_EQ(black->GetValue(), 0);
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
}

TEST_F(SetupPaneTest, Chess960ByNumberAndTheLabel) {
  Open();
  auto* field = static_cast<CDialogText*>(Pane()->FindViewByID(10));
  struct Case {
    const char* text;
    const char* rank;
    const char* label;
  };
  for (const Case& c : {Case{"0", "BBQNNRKR", "FR#000"}, Case{"518", "RNBQKBNR", ""}, Case{"42", nullptr, "FR#042"}}) {
    // Puts the length byte in front of the text; the temporary string lives until the call
    // returns.
    field->SetTextString(reinterpret_cast<const unsigned char*>(std::string(1, char(std::strlen(c.text))).append(c.text).c_str()));
    Pane()->DoCommand(cmdChess960);
    if (c.rank) {
      EXPECT_EQ(BackRank(Position()), c.rank);
    }
    EXPECT_EQ(window->label, c.label);
    EXPECT_TRUE(DoneEnabled());
  }
  // The literal is split because a, b and c are hex digits and would otherwise be read as part of
  // the \x03 escape.
  field->SetTextString(reinterpret_cast<const unsigned char*>("\x03" "abc"));
  Pane()->DoCommand(cmdChess960);
  Game()->PrepEngine();
  // The text is no number, so the array is drawn at random; the draw may hit the standard array,
  // and the second condition allows for that.
  EXPECT_TRUE(fischerRandom || frID == kStandardArray);
  EXPECT_EQ(BoardPixels(), RedrawnPixels());
}

}  // namespace
