/*
 * Splits tagged text into plain text and style runs. ReadStyleTags copies ordinary characters and
 * hands recognised tags to Styler, which uses the current length of the plain text as the run
 * offset, so characters and tags must be handled in order. Runs start at 0, ascend, and neighbours
 * differ in style. An unknown tag stays in the text.
 */
#include "framework/StyleTags.h"

#include <cstring>
#include <optional>

namespace {

constexpr TextStyle kDefaultStyle{1, normal, 9, RGBColor{0, 0, 0}};
constexpr int32_t kColorLimit = 1000000;  // colour is no longer changed from this offset on

enum Memory { kBoldMemory, kItalicMemory, kColorMemory, kMemories };

struct Tag {
  const char* text;
  Memory memory;
  bool closes;
  int16_t what;  // doFace or doColor for an opening tag
  Style face;
  RGBColor color;
};

const Tag kTags[] = {
    {"<bold>", kBoldMemory, false, doFace, bold, {}},
    {"</bold>", kBoldMemory, true, 0, normal, {}},
    {"<italic>", kItalicMemory, false, doFace, italic, {}},
    {"</italic>", kItalicMemory, true, 0, normal, {}},
    {"<red>", kColorMemory, false, doColor, normal, {65535, 20000, 20000}},
    {"</red>", kColorMemory, true, 0, normal, {}},
    {"<blue>", kColorMemory, false, doColor, normal, {10000, 10000, 65535}},
    {"</blue>", kColorMemory, true, 0, normal, {}},
    {"<grey>", kColorMemory, false, doColor, normal, {30000, 37856, 37856}},
    {"</grey>", kColorMemory, true, 0, normal, {}},
};

class Styler {
 public:
  Styler(std::string* plain, StyleRunList* runs) : plain_(*plain), runs_(*runs) {
    runs_.assign(1, StyleRun{0, kDefaultStyle});
  }

  void Apply(const Tag& tag) {
    // There is one memory per kind, holding the whole style before the latest opening tag. In
    // "<bold>a<italic>b</bold>c" the closing tag therefore restores the default, and c is not
    // italic. A closing tag with nothing remembered does nothing.
    std::optional<TextStyle>& memory = memories_[tag.memory];
    if (tag.closes) {
      if (memory) SetStyle(*memory);
      return;
    }
    TextStyle style = Current();
    memory = style;
    if (tag.what == doFace)  // italic adds to the face, bold replaces it
      style.tsFace = tag.face == italic ? Style(style.tsFace | italic) : tag.face;
    else if (int32_t(plain_.size()) < kColorLimit)
      style.tsColor = tag.color;
    SetStyle(style);
  }

 private:
  TextStyle Current() const { return runs_.back().style; }

  // The style from the end of the text on; a run that would get no text
  // is replaced, and one like the run before it is not kept.
  void SetStyle(const TextStyle& style) {
    auto at = int32_t(plain_.size());
    // In "a<bold></bold>b" the bold run at 1 gets no text: closing resets it to the default, it
    // then equals the run before, and it is dropped.
    if (runs_.back().start == at) {
      runs_.back().style = style;
      if (runs_.size() > 1 && runs_[runs_.size() - 2].style == style) runs_.pop_back();
    } else if (!(Current() == style)) {
      runs_.push_back(StyleRun{at, style});
    }
  }

  std::string& plain_;
  StyleRunList& runs_;
  std::optional<TextStyle> memories_[kMemories];
};

}  // namespace

void ReadStyleTags(const char* text, int32_t length, std::string* plain, StyleRunList* runs) {
  plain->clear();
  Styler styler(plain, runs);
  for (int32_t i = 0; i < length;) {
    const Tag* found = nullptr;
    if (text[i] == '<') {
      for (const Tag& tag : kTags) {
        auto n = int32_t(std::strlen(tag.text));
        // The length test comes first so that the comparison cannot read past the end of the text.
        if (n <= length - i && std::memcmp(text + i, tag.text, size_t(n)) == 0) {
          found = &tag;
          break;
        }
      }
    }
    if (found) {
      styler.Apply(*found);
      i += int32_t(std::strlen(found->text));
    } else {
      plain->push_back(text[i++]);
    }
  }
}
