#include "tools/egtb/TableWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <queue>
#include <unordered_map>

#include "chess/EndgameIndex.h"
#include "toolbox/Endian.h"

namespace {

constexpr uint32_t kLeafBit = 0x800000;

struct Code {
  uint64_t bits = 0;
  int length = 0;
};

// A Huffman tree stored as the reader walks it: from node c the bit b
// selects word c + b, a word with kLeafBit is a leaf, any other word is the
// next node, always placed after its parent.
struct Huffman {
  std::vector<uint32_t> words;
  std::unordered_map<uint32_t, Code> codes;

  explicit Huffman(const std::unordered_map<uint32_t, uint64_t>& freq) {
    struct Node {
      uint64_t weight;
      int left, right;  // children, -1 for a leaf
      uint32_t symbol;
    };
    std::vector<Node> nodes;
    using Item = std::pair<uint64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    std::map<uint32_t, uint64_t> sorted(freq.begin(), freq.end());  // fixed output
    for (const auto& [symbol, weight] : sorted) {
      nodes.push_back({weight, -1, -1, symbol});
      queue.push({weight, int(nodes.size()) - 1});
    }
    if (nodes.empty()) nodes.push_back({1, -1, -1, 0}), queue.push({1, 0});
    if (nodes.size() == 1) {  // one symbol still takes one bit
      nodes.push_back(nodes[0]);
      queue.push({nodes[1].weight, 1});
    }
    while (queue.size() > 1) {
      const Item a = queue.top();
      queue.pop();
      const Item b = queue.top();
      queue.pop();
      nodes.push_back({a.first + b.first, a.second, b.second, 0});
      queue.push({a.first + b.first, int(nodes.size()) - 1});
    }
    // Breadth first, so that every node's pair lies after its parent's.
    std::queue<std::pair<int, size_t>> todo;  // node, its pair's first word
    words.assign(2, 0);
    todo.push({queue.top().second, 0});
    std::vector<Code> nodeCode(nodes.size());
    while (!todo.empty()) {
      const auto [node, base] = todo.front();
      todo.pop();
      const int child[2] = {nodes[node].left, nodes[node].right};
      for (int b = 0; b < 2; ++b) {
        Code code = nodeCode[node];
        code.bits = code.bits << 1 | b;
        code.length += 1;
        nodeCode[child[b]] = code;
        if (nodes[child[b]].left < 0) {
          words[base + b] = kLeafBit | nodes[child[b]].symbol;
          codes.emplace(nodes[child[b]].symbol, code);  // the first of a doubled lone symbol
        } else {
          words[base + b] = uint32_t(words.size());
          todo.push({child[b], words.size()});
          words.resize(words.size() + 2);
        }
      }
    }
  }
};

class BitWriter {
 public:
  void Put(const Code& code) {
    for (int i = code.length - 1; i >= 0; --i) {
      if (bits_ % 8 == 0) bytes_.push_back(0);
      if ((code.bits >> i) & 1) bytes_.back() |= uint8_t(0x80 >> (bits_ % 8));
      ++bits_;
    }
  }
  uint64_t bits() const { return bits_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t bits_ = 0;
};

}  // namespace

bool TableFile::Write(const std::string& path, std::string* error) {
  std::sort(entries_.begin(), entries_.end());
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (kept > 0 && entries_[kept - 1].first == entries_[i].first) {
      if (entries_[kept - 1].second != entries_[i].second) {
        *error = "two positions of entry " + std::to_string(entries_[i].first) + " disagree";
        return false;
      }
      continue;
    }
    entries_[kept++] = entries_[i];
  }
  entries_.resize(kept);

  const int64_t total = EndgameEntries(kind_);
  const uint32_t blocks = uint32_t(total / kEntriesPerBlock);

  // The value table: the three most frequent values; others are escaped.
  std::map<uint8_t, uint64_t> valueCount;
  valueCount[kNotCovered] = uint64_t(total) - entries_.size();
  for (const auto& e : entries_) ++valueCount[e.second];
  std::vector<std::pair<uint64_t, uint8_t>> byCount;
  for (const auto& [value, count] : valueCount) byCount.push_back({count, value});
  std::sort(byCount.begin(), byCount.end(), [](auto& a, auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  const uint32_t V = uint32_t(std::min<size_t>(byCount.size(), 3));
  std::vector<uint8_t> values;
  int digitOf[256];
  std::fill(digitOf, digitOf + 256, int(V));
  for (uint32_t i = 0; i < V; ++i) values.push_back(byCount[i].second), digitOf[byCount[i].second] = int(i);
  uint32_t L = 0;
  for (uint64_t span = 1; span * (V + 1) < kLeafBit; span *= V + 1) ++L;
  const uint32_t leavesPerBlock = (kEntriesPerBlock + L - 1) / L;

  // Leaves of one block: each holds L entries, the first entry in the most
  // significant digit; the block's last leaf is filled up with entries that
  // are not covered.
  std::vector<uint8_t> blockValues(size_t(leavesPerBlock) * L, kNotCovered);
  std::vector<uint32_t> touched;  // leaves of the block that hold covered entries
  uint32_t emptyLeaf = 0;
  for (uint32_t d = 0; d < L; ++d) emptyLeaf = emptyLeaf * (V + 1) + digitOf[kNotCovered];
  const std::vector<uint8_t> emptyEntries(L, kNotCovered);
  // Calls visit(symbol, entries) for every leaf of the block holding
  // entries [first, last).
  const auto leavesOf = [&](size_t first, size_t last, auto visit) {
    const uint64_t start = uint64_t(entries_[first].first / kEntriesPerBlock) * kEntriesPerBlock;
    touched.clear();
    for (size_t i = first; i < last; ++i) {
      const uint32_t at = uint32_t(entries_[i].first - start);
      blockValues[at] = entries_[i].second;
      if (touched.empty() || touched.back() != at / L) touched.push_back(at / L);
    }
    size_t next = 0;
    for (uint32_t leaf = 0; leaf < leavesPerBlock; ++leaf) {
      if (next == touched.size() || touched[next] != leaf) {
        visit(emptyLeaf, emptyEntries.data());
        continue;
      }
      ++next;
      uint32_t symbol = 0;
      for (uint32_t d = 0; d < L; ++d) symbol = symbol * (V + 1) + digitOf[blockValues[leaf * L + d]];
      visit(symbol, &blockValues[leaf * L]);
    }
    for (uint32_t leaf : touched) std::fill_n(&blockValues[leaf * L], L, kNotCovered);
  };

  // Entries of each block: [firstEntry[b], firstEntry[b + 1]).
  std::vector<size_t> firstEntry(blocks + 1);
  for (uint32_t b = 0, i = 0; b <= blocks; ++b) {
    while (i < entries_.size() && entries_[i].first < uint64_t(b) * kEntriesPerBlock) ++i;
    firstEntry[b] = i;
  }
  const bool emptyEscapes = digitOf[kNotCovered] == int(V);

  std::unordered_map<uint32_t, uint64_t> leafCount, escapeCount;
  uint64_t emptyLeaves = 0;
  for (uint32_t b = 0; b < blocks; ++b) {
    if (firstEntry[b] == firstEntry[b + 1]) {
      emptyLeaves += leavesPerBlock;
      continue;
    }
    leavesOf(firstEntry[b], firstEntry[b + 1], [&](uint32_t symbol, const uint8_t* entries) {
      if (symbol == emptyLeaf && entries == emptyEntries.data()) {
        ++emptyLeaves;
        return;
      }
      ++leafCount[symbol];
      for (uint32_t d = 0; d < L; ++d)
        if (digitOf[entries[d]] == int(V)) ++escapeCount[entries[d]];
    });
  }
  if (emptyLeaves) {
    leafCount[emptyLeaf] += emptyLeaves;
    if (emptyEscapes) escapeCount[kNotCovered] += emptyLeaves * L;
  }
  const Huffman tree1(leafCount), tree2(escapeCount);

  BitWriter data;
  std::vector<uint32_t> starts(blocks);
  const Code emptyCode = emptyLeaves ? tree1.codes.at(emptyLeaf) : Code();
  const auto putLeaf = [&](uint32_t symbol, const uint8_t* entries) {
    data.Put(symbol == emptyLeaf ? emptyCode : tree1.codes.at(symbol));
    for (uint32_t d = 0; d < L; ++d)
      if (digitOf[entries[d]] == int(V)) data.Put(tree2.codes.at(entries[d]));
  };
  for (uint32_t b = 0; b < blocks; ++b) {
    if (data.bits() > UINT32_MAX) {
      *error = "table too large";
      return false;
    }
    starts[b] = uint32_t(data.bits());
    if (firstEntry[b] == firstEntry[b + 1]) {
      for (uint32_t leaf = 0; leaf < leavesPerBlock; ++leaf) putLeaf(emptyLeaf, emptyEntries.data());
    } else {
      leavesOf(firstEntry[b], firstEntry[b + 1], putLeaf);
    }
  }

  std::vector<uint8_t> out;
  AppendBE32(out, L);
  AppendBE32(out, V);
  for (uint8_t v : values) AppendBE32(out, v);
  AppendBE32(out, uint32_t(tree1.words.size()));
  for (uint32_t w : tree1.words) AppendBE32(out, w);
  AppendBE32(out, uint32_t(tree2.words.size()));
  for (uint32_t w : tree2.words) AppendBE32(out, w);
  AppendBE32(out, uint32_t(kEntriesPerBlock));
  AppendBE32(out, blocks);
  for (uint32_t s : starts) AppendBE32(out, s);
  out.insert(out.end(), data.bytes().begin(), data.bytes().end());

  const std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}
