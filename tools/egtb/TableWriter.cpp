#include "tools/egtb/TableWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <queue>
#include <unordered_map>

#include "chess/EndgameIndex.h"
#include "toolbox/memory/Endian.h"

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

using Entries = std::vector<std::pair<uint32_t, uint8_t>>;

// Sorts the entries by index and keeps one of each; false when two
// positions of one entry disagree.
bool SortAndMerge(Entries* entries, std::string* error) {
  std::sort(entries->begin(), entries->end());
  size_t kept = 0;
  for (size_t i = 0; i < entries->size(); ++i) {
    const auto& e = (*entries)[i];
    if (kept > 0 && (*entries)[kept - 1].first == e.first) {
      if ((*entries)[kept - 1].second != e.second) {
        *error = "two positions of entry " + std::to_string(e.first) + " disagree";
        return false;
      }
      continue;
    }
    (*entries)[kept++] = e;
  }
  entries->resize(kept);
  return true;
}

// The value table and the digits of a leaf: the three most frequent values
// get digits 0..V-1, every other value the escape digit V; a leaf holds L
// entries.
struct Digits {
  std::vector<uint8_t> values;
  int digitOf[256];
  uint32_t V = 0;
  uint32_t L = 0;

  bool Escaped(uint8_t value) const { return digitOf[value] == int(V); }
};

// Digits for the entries of a table of `total` entries; the entries not
// set count as not covered.
Digits ChooseDigits(const Entries& entries, int64_t total) {
  std::map<uint8_t, uint64_t> valueCount;
  valueCount[kNotCovered] = uint64_t(total) - entries.size();
  for (const auto& e : entries) ++valueCount[e.second];
  std::vector<std::pair<uint64_t, uint8_t>> byCount;
  for (const auto& [value, count] : valueCount) byCount.push_back({count, value});
  std::sort(byCount.begin(), byCount.end(), [](auto& a, auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  Digits d;
  d.V = uint32_t(std::min<size_t>(byCount.size(), 3));
  std::fill(d.digitOf, d.digitOf + 256, int(d.V));
  for (uint32_t i = 0; i < d.V; ++i) d.values.push_back(byCount[i].second), d.digitOf[byCount[i].second] = int(i);
  for (uint64_t span = 1; span * (d.V + 1) < kLeafBit; span *= d.V + 1) ++d.L;
  return d;
}

// The leaves of the blocks of sorted entries. Each leaf holds L entries,
// the first entry in the most significant digit; the block's last leaf is
// filled up with entries that are not covered.
class BlockLeaves {
 public:
  BlockLeaves(const Entries& entries, const Digits& digits, uint32_t blocks)
      : entries_(entries),
        digits_(digits),
        blocks_(blocks),
        leavesPerBlock_((kEntriesPerBlock + digits.L - 1) / digits.L),
        blockValues_(size_t(leavesPerBlock_) * digits.L, kNotCovered),
        emptyEntries_(digits.L, kNotCovered),
        firstEntry_(blocks + 1) {
    for (uint32_t d = 0; d < digits.L; ++d) emptyLeaf_ = emptyLeaf_ * (digits.V + 1) + digits.digitOf[kNotCovered];
    for (uint32_t b = 0, i = 0; b <= blocks; ++b) {
      while (i < entries.size() && entries[i].first < uint64_t(b) * kEntriesPerBlock) ++i;
      firstEntry_[b] = i;
    }
  }

  uint32_t blocks() const { return blocks_; }
  uint32_t emptyLeaf() const { return emptyLeaf_; }
  // True for the entries of a leaf that holds no covered entry.
  bool IsEmpty(const uint8_t* entries) const { return entries == emptyEntries_.data(); }

  // Calls visit(symbol, entries) for every leaf of block b, in order.
  template <class Visit>
  void ForEachLeaf(uint32_t b, Visit visit) {
    const size_t first = firstEntry_[b], last = firstEntry_[b + 1];
    if (first == last) {
      for (uint32_t leaf = 0; leaf < leavesPerBlock_; ++leaf) visit(emptyLeaf_, emptyEntries_.data());
      return;
    }
    const uint32_t L = digits_.L;
    const uint64_t start = uint64_t(entries_[first].first / kEntriesPerBlock) * kEntriesPerBlock;
    touched_.clear();
    for (size_t i = first; i < last; ++i) {
      const uint32_t at = uint32_t(entries_[i].first - start);
      blockValues_[at] = entries_[i].second;
      if (touched_.empty() || touched_.back() != at / L) touched_.push_back(at / L);
    }
    size_t next = 0;
    for (uint32_t leaf = 0; leaf < leavesPerBlock_; ++leaf) {
      if (next == touched_.size() || touched_[next] != leaf) {
        visit(emptyLeaf_, emptyEntries_.data());
        continue;
      }
      ++next;
      uint32_t symbol = 0;
      for (uint32_t d = 0; d < L; ++d) symbol = symbol * (digits_.V + 1) + digits_.digitOf[blockValues_[leaf * L + d]];
      visit(symbol, &blockValues_[leaf * L]);
    }
    for (uint32_t leaf : touched_) std::fill_n(&blockValues_[leaf * L], L, kNotCovered);
  }

 private:
  const Entries& entries_;
  const Digits& digits_;
  uint32_t blocks_;
  uint32_t leavesPerBlock_;
  std::vector<uint8_t> blockValues_;
  const std::vector<uint8_t> emptyEntries_;
  uint32_t emptyLeaf_ = 0;
  std::vector<uint32_t> touched_;   // leaves of the block that hold covered entries
  std::vector<size_t> firstEntry_;  // entries of block b: [firstEntry_[b], firstEntry_[b + 1])
};

// How often each leaf symbol and each escaped value occurs.
struct SymbolCounts {
  std::unordered_map<uint32_t, uint64_t> leaves, escapes;
};

SymbolCounts CountSymbols(BlockLeaves* blocks, const Digits& digits) {
  SymbolCounts counts;
  uint64_t emptyLeaves = 0;  // counted apart: by far the most frequent leaf
  for (uint32_t b = 0; b < blocks->blocks(); ++b)
    blocks->ForEachLeaf(b, [&](uint32_t symbol, const uint8_t* entries) {
      if (blocks->IsEmpty(entries)) {
        ++emptyLeaves;
        return;
      }
      ++counts.leaves[symbol];
      for (uint32_t d = 0; d < digits.L; ++d)
        if (digits.Escaped(entries[d])) ++counts.escapes[entries[d]];
    });
  if (emptyLeaves) {
    counts.leaves[blocks->emptyLeaf()] += emptyLeaves;
    if (digits.Escaped(kNotCovered)) counts.escapes[kNotCovered] += emptyLeaves * digits.L;
  }
  return counts;
}

// Codes every block's leaves, each leaf followed by its escapes, and notes
// where each block starts; false when the data outgrow the 32-bit starts.
bool PackBlocks(BlockLeaves* blocks, const Digits& digits, const Huffman& tree1, const Huffman& tree2,
                BitWriter* data, std::vector<uint32_t>* starts, std::string* error) {
  const auto empty = tree1.codes.find(blocks->emptyLeaf());
  const Code emptyCode = empty != tree1.codes.end() ? empty->second : Code();
  const auto putLeaf = [&](uint32_t symbol, const uint8_t* entries) {
    data->Put(symbol == blocks->emptyLeaf() ? emptyCode : tree1.codes.at(symbol));
    for (uint32_t d = 0; d < digits.L; ++d)
      if (digits.Escaped(entries[d])) data->Put(tree2.codes.at(entries[d]));
  };
  starts->assign(blocks->blocks(), 0);
  for (uint32_t b = 0; b < blocks->blocks(); ++b) {
    if (data->bits() > UINT32_MAX) {
      *error = "table too large";
      return false;
    }
    (*starts)[b] = uint32_t(data->bits());
    blocks->ForEachLeaf(b, putLeaf);
  }
  return true;
}

// The whole file: the header, then the packed blocks.
std::vector<uint8_t> FileBytes(const Digits& digits, const Huffman& tree1, const Huffman& tree2,
                               const std::vector<uint32_t>& starts, const BitWriter& data) {
  std::vector<uint8_t> out;
  AppendBE32(out, digits.L);
  AppendBE32(out, digits.V);
  for (uint8_t v : digits.values) AppendBE32(out, v);
  AppendBE32(out, uint32_t(tree1.words.size()));
  for (uint32_t w : tree1.words) AppendBE32(out, w);
  AppendBE32(out, uint32_t(tree2.words.size()));
  for (uint32_t w : tree2.words) AppendBE32(out, w);
  AppendBE32(out, uint32_t(kEntriesPerBlock));
  AppendBE32(out, uint32_t(starts.size()));
  for (uint32_t s : starts) AppendBE32(out, s);
  out.insert(out.end(), data.bytes().begin(), data.bytes().end());
  return out;
}

// Writes a temporary file beside `path` and renames it over `path`. The
// temporary file is made anew ("x": never through a link in its place).
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  const std::string temp = path + ".tmp";
  std::remove(temp.c_str());
  FILE* f = std::fopen(temp.c_str(), "wbx");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

bool TableFile::Write(const std::string& path, std::string* error) {
  if (!SortAndMerge(&entries_, error)) return false;
  const int64_t total = EndgameEntries(kind_);
  const Digits digits = ChooseDigits(entries_, total);
  BlockLeaves blocks(entries_, digits, uint32_t(total / kEntriesPerBlock));
  const SymbolCounts counts = CountSymbols(&blocks, digits);
  const Huffman tree1(counts.leaves), tree2(counts.escapes);
  BitWriter data;
  std::vector<uint32_t> starts;
  return PackBlocks(&blocks, digits, tree1, tree2, &data, &starts, error) &&
         ReplaceFile(path, FileBytes(digits, tree1, tree2, starts, data), error);
}
