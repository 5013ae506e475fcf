/*
 * Turns resource source text into a list of definitions by recursive descent. Run reads one
 * definition per turn, and Value supplies its type, ID, name and body, calling itself for nested
 * lists. The methods share one cursor, pos_, and one line count that only SkipSpace advances, so
 * text has to be skipped there for error positions to stay right. The first failure leaves its
 * message in error through Fail, and false then passes straight up to the caller.
 */
#include "tools/rescomp/ResSource.h"

#include <cctype>

#include "toolbox/text/TextEncoding.h"

namespace {

class Parser {
 public:
  Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  bool Run(std::vector<ResDefinition>* out) {
    // Skipping comes before the end test, so blank lines or comments after the last definition end
    // the loop instead of starting another one.
    while (SkipSpace(), pos_ < text_.size()) {
      ResDefinition def;
      def.file = file_;
      def.line = line_;
      if (!ExpectWord("resource")) return false;
      ResValue type, id;
      if (!Value(&type)) return false;
      if (type.kind != ResValue::kCode) return Fail("expected a type such as 'STR#'");
      if (!Value(&id)) return false;
      // The range is tested on the 64-bit number, before the cast to int16_t could wrap 32768 to
      // -32768.
      if (id.kind != ResValue::kNumber || id.number < -32768 || id.number > 32767)
        return Fail("expected a resource ID from -32768 to 32767");
      def.type = type.code;
      def.id = int16_t(id.number);
      SkipSpace();
      if (Peek() == '"') {
        ResValue name;
        if (!Value(&name)) return false;
        if (name.text.size() > 255) return Fail("a resource name has at most 255 characters");
        def.hasName = true;
        def.name = name.text;
      }
      ResValue body;
      SkipSpace();
      // Value would accept a value of another kind here, so the brace is checked first.
      if (Peek() != '{') return Fail("expected '{' to open the resource's body");
      if (!Value(&body)) return false;
      def.body = std::move(body.items);
      // Definitions are appended, which lets several files share one list; those read before an
      // error stay in it.
      out->push_back(std::move(def));
    }
    return true;
  }

  std::string error;

 private:
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : 0; }

  bool Fail(const std::string& message) {
    error = file_ + ":" + std::to_string(line_) + ": " + message;
    return false;
  }

  void SkipSpace() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') ++line_;
      if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++pos_;
      } else {
        break;
      }
    }
  }

  bool ExpectWord(const char* word) {
    size_t start = pos_;
    while (pos_ < text_.size() && std::isalpha(uint8_t(text_[pos_]))) ++pos_;
    if (text_.substr(start, pos_ - start) == word) return true;
    pos_ = start;
    return Fail(std::string("expected '") + word + "'");
  }

  // A quoted text up to `quote`, escapes resolved, as Mac Roman.
  bool Quoted(char quote, std::string* out) {
    ++pos_;
    std::string utf8, bytes;
    // Plain characters wait in utf8 until they are converted, while \xHH bytes are Mac Roman
    // already and must bypass the conversion. Flushing before each such byte keeps the order: for
    // a\x8Eb, "a" is converted, 0x8E is added, and "b" follows at the closing quote.
    auto flush = [&] {
      std::string roman;
      if (!UTF8ToMacRoman(utf8, &roman)) return false;
      bytes += roman;
      utf8.clear();
      return true;
    };
    while (true) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') return Fail("the quoted text is not closed");
      char c = text_[pos_++];
      if (c == quote) break;
      if (c != '\\') {
        utf8 += c;
        continue;
      }
      char e = Peek();
      ++pos_;
      // Pairs of the character after the backslash and the one it stands for, so the loop steps by
      // two.
      const char* simple = "\"\"''\\\\r\rn\nt\t";
      bool done = false;
      for (const char* s = simple; *s; s += 2)
        if (e == s[0]) {
          utf8 += s[1];
          done = true;
        }
      if (done) continue;
      // Exactly two digits are taken: \x414 gives the byte 0x41 and then the character 4.
      if (e == 'x' && pos_ + 2 <= text_.size() && std::isxdigit(uint8_t(text_[pos_])) &&
          std::isxdigit(uint8_t(text_[pos_ + 1]))) {
        if (!flush()) return Fail("a character that Mac Roman cannot show");
        bytes += char(std::stoi(std::string(text_.substr(pos_, 2)), nullptr, 16));
        pos_ += 2;
        continue;
      }
      return Fail(std::string("unknown escape \\") + e);
    }
    if (!flush()) return Fail("a character that Mac Roman cannot show");
    *out = bytes;
    return true;
  }

  bool Number(ResValue* v) {
    size_t start = pos_;
    if (Peek() == '-' || Peek() == '+') ++pos_;
    int base = 10;
    if (text_.substr(pos_, 2) == "0x" || text_.substr(pos_, 2) == "0X") {
      base = 16;
      pos_ += 2;
    }
    size_t digits = pos_;
    while (pos_ < text_.size() && (base == 16 ? std::isxdigit(uint8_t(text_[pos_])) : std::isdigit(uint8_t(text_[pos_]))))
      ++pos_;
    // Fifteen hex digits stay below 2^60, so stoll cannot overflow. Leading zeros count towards
    // the limit.
    if (pos_ == digits || pos_ - digits > 15) return Fail("expected a number");
    v->kind = ResValue::kNumber;
    v->number = std::stoll(std::string(text_.substr(digits, pos_ - digits)), nullptr, base);
    // The sign was stepped over before the base prefix, so -0x10 is read as 16 and negated here.
    if (text_[start] == '-') v->number = -v->number;
    return true;
  }

  bool Value(ResValue* v) {
    SkipSpace();
    v->line = line_;
    char c = Peek();
    if (c == '"') {
      v->kind = ResValue::kString;
      return Quoted('"', &v->text);
    }
    if (c == '\'') {
      std::string code;
      if (!Quoted('\'', &code)) return false;
      // The length is counted after conversion, in Mac Roman bytes rather than UTF-8 ones.
      if (code.size() != 4) return Fail("a four-character code needs exactly four characters");
      v->kind = ResValue::kCode;
      // The first character ends up in the high byte: 'STR#' becomes 0x53545223. The cast keeps
      // bytes above 0x7F from being sign-extended over the earlier ones.
      for (char b : code) v->code = (v->code << 8) | uint8_t(b);
      return true;
    }
    if (c == '{') {
      ++pos_;
      v->kind = ResValue::kList;
      while (SkipSpace(), Peek() != '}') {
        // Peek gives 0 at the end of the text, which is not '}', so the loop is entered and the
        // unclosed list is caught here.
        if (pos_ >= text_.size()) return Fail("a '{' is not closed");
        ResValue item;
        if (!Value(&item)) return false;
        v->items.push_back(std::move(item));
        SkipSpace();
        // One comma is taken after a value, even before '}'. A leading or doubled comma reaches
        // Value and fails there.
        if (Peek() == ',') ++pos_;
      }
      ++pos_;
      return true;
    }
    if (std::isdigit(uint8_t(c)) || c == '-' || c == '+') return Number(v);
    if (std::isalpha(uint8_t(c)) || c == '_') {
      size_t start = pos_;
      while (pos_ < text_.size() && (std::isalnum(uint8_t(text_[pos_])) || text_[pos_] == '_')) ++pos_;
      v->kind = ResValue::kWord;
      v->text = text_.substr(start, pos_ - start);
      return true;
    }
    return Fail("expected a value");
  }

  std::string_view text_;
  std::string file_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

bool ParseResourceSource(std::string_view text, const std::string& fileName, std::vector<ResDefinition>* out,
                         std::string* error) {
  Parser parser(text, fileName);
  if (parser.Run(out)) return true;
  *error = parser.error;
  return false;
}
