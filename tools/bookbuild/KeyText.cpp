/*
 * Merges the lines into a tree kept in one vector, with children named by index and node 0 as the
 * start position. A depth-first walk then plays each move on one game object and takes it back, so
 * the move text and the ply come from the live position.
 */
#include "KeyText.h"

#include <cstdio>

#include "chess/CChessObj.h"

namespace {
struct Node {
  Move move = 0;
  std::string eco;  // the highest code of the lines that end here
  std::vector<size_t> children;  // in the order the lines first reach them
};

class KeyWriter {
 public:
  explicit KeyWriter(const std::vector<Node>& nodes) : nodes_(nodes), game_(new CChessObj) {
    game_->SetMoveStyle(game_->stylePreset, 0);
  }
  ~KeyWriter() { game_->Dispose(); }

  std::string Write() {
    Visit(0);
    text_ += '\n';
    return text_;
  }

 private:
  void Visit(size_t node) {
    for (size_t child : nodes_[node].children) {
      const Node& n = nodes_[child];
      int16_t ply = game_->curPly;
      char number[16];
      std::snprintf(number, sizeof number, ply % 2 ? "%d... " : "%d. ", ply / 2 + 1);
      // A ply below the last one means the walk has gone back to a branch: after 1. e4 e5, the
      // reply c5 at ply 1 opens a new line as "1... c5".
      if (!text_.empty()) text_ += ply < lastPly_ ? '\n' : ' ';
      text_ += number;
      text_ += game_->PutChMove(n.move);
      if (!n.eco.empty()) text_ += " (" + n.eco + ")";
      game_->MakeMove(n.move);
      lastPly_ = game_->curPly;
      Visit(child);
      game_->UndoMove();
    }
  }

  const std::vector<Node>& nodes_;
  CChessObj* game_;
  std::string text_;
  int16_t lastPly_ = 0;
};
}  // namespace

std::string MakeKeyText(const std::vector<KeyLine>& lines) {
  std::vector<Node> nodes(1);
  for (const KeyLine& line : lines) {
    size_t at = 0;
    for (Move m : line.moves) {
      size_t next = 0;
      for (size_t c : nodes[at].children)
        if (nodes[c].move == m) next = c;
      // Zero can mean "not found" because the root is nobody's child.
      if (!next) {
        next = nodes.size();
        nodes[at].children.push_back(next);
        nodes.push_back(Node{m, {}, {}});
      }
      at = next;
    }
    // An empty line ends at the root and leaves no code.
    if (at && line.eco > nodes[at].eco) nodes[at].eco = line.eco;
  }
  return KeyWriter(nodes).Write();
}
