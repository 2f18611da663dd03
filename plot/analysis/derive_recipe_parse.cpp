// The parser of recipe texts, in two steps: the syntax (calls, bare words and
// quoted paths, with their places) by recursive descent bounded by
// kDeepestRecipe, then each operation's arguments checked and turned into a
// Recipe. Every refusal names the column where the fault is.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "plot/analysis/derive_recipe.h"

namespace qkt::analysis {
namespace {

// ---- Syntax -------------------------------------------------------------------------------------

struct Term {
  enum class Kind { Word, Quoted, Call };
  Kind kind = Kind::Word;
  std::string text;         // a word as written, a quoted path without its quotes, a call's name
  std::size_t offset = 0;   // of its first byte
  std::size_t opening = 0;  // a call's "("
  std::vector<Term> arguments;
};

struct Fault {
  std::size_t offset = 0;
  std::string message;
};

// The column of a byte offset: 1 + the characters (UTF-8 sequences) before
// it. Counted on from the offset asked for last, since the offsets asked for
// mostly grow: a text with thousands of inputs is counted through once.
class Columns {
 public:
  explicit Columns(std::string_view text) : text_(text) {}
  std::size_t At(std::size_t offset) {
    offset = std::min(offset, text_.size());
    if (offset < offset_) offset_ = 0, column_ = 1;
    for (; offset_ < offset; ++offset_) {
      if ((static_cast<unsigned char>(text_[offset_]) & 0xC0) != 0x80) ++column_;
    }
    return column_;
  }

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  std::size_t column_ = 1;
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool WordByte(unsigned char c) { return c > 0x20 && c != 0x7F && c != '(' && c != ')' && c != ',' && c != '"'; }

class Syntax {
 public:
  explicit Syntax(std::string_view text) : text_(text), columns_(text) {}

  std::optional<Term> Whole() {
    SkipBlanks();
    if (pos_ == text_.size()) return Fail(pos_, "配方是空的");
    std::optional<Term> term = Next(0);
    if (!term) return std::nullopt;
    SkipBlanks();
    if (pos_ != text_.size()) return Fail(pos_, "配方在此之前已经完整，后面多出了文字");
    return term;
  }

  const Fault& Failure() const { return fault_; }

 private:
  std::nullopt_t Fail(std::size_t offset, std::string message) {
    fault_ = {offset, std::move(message)};
    return std::nullopt;
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && Blank(text_[pos_])) ++pos_;
  }

  std::string Character(std::size_t offset) const {
    const auto c = static_cast<unsigned char>(text_[offset]);
    if (c == 0) return "空字符";
    if (c < 0x20 || c == 0x7F) {
      std::array<char, 8> code{};
      const auto written = std::to_chars(code.data(), code.data() + code.size(), c, 16);
      return "控制字符 0x" + std::string(code.data(), written.ptr);
    }
    return "“" + std::string(1, static_cast<char>(c)) + "”";
  }

  // A NUL or control character where none may stand.
  std::nullopt_t Stray() {
    if (text_[pos_] == '\0') return Fail(pos_, "此处不能有空字符");
    return Fail(pos_, "此处不能有" + Character(pos_) + "（路径中有这样的字符时须用双引号括起）");
  }

  // A term at the read position; `depth` calls enclose it.
  std::optional<Term> Next(int depth) {
    SkipBlanks();
    if (pos_ == text_.size()) return Fail(pos_, "配方在此意外结束，缺少参数");
    Term term;
    term.offset = pos_;
    const char c = text_[pos_];
    if (c == '"') return Quoted(std::move(term));
    if (!WordByte(static_cast<unsigned char>(c))) {
      if (c == ',' || c == ')') return Fail(pos_, "此处缺少参数");
      if (c == '(') return Fail(pos_, "左括号前缺少运算的名字");
      return Stray();
    }
    while (pos_ < text_.size() && WordByte(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    term.text = std::string(text_.substr(term.offset, pos_ - term.offset));
    const std::size_t end = pos_;
    SkipBlanks();
    if (pos_ == text_.size() || text_[pos_] != '(') {
      pos_ = end;
      return term;
    }
    if (depth >= kDeepestRecipe) {
      return Fail(term.offset, "运算嵌套超过了 " + std::to_string(kDeepestRecipe) + " 层");
    }
    term.kind = Term::Kind::Call;
    term.opening = pos_++;
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == ')') {
      ++pos_;
      return term;
    }
    for (;;) {
      std::optional<Term> argument = Next(depth + 1);
      if (!argument) return std::nullopt;
      term.arguments.push_back(std::move(*argument));
      SkipBlanks();
      if (pos_ == text_.size()) return Fail(pos_, "配方在此意外结束，" + Opening(term) + "没有配对的右括号");
      if (text_[pos_] == ')') {
        ++pos_;
        return term;
      }
      if (text_[pos_] != ',') {
        if (static_cast<unsigned char>(text_[pos_]) < 0x20 || text_[pos_] == 0x7F) return Stray();
        return Fail(pos_, "此处应为逗号或右括号（" + Opening(term) + "）");
      }
      ++pos_;
    }
  }

  std::string Opening(const Term& call) { return "第 " + std::to_string(columns_.At(call.opening)) + " 列的左括号"; }

  std::optional<Term> Quoted(Term term) {
    term.kind = Term::Kind::Quoted;
    ++pos_;
    for (;;) {
      if (pos_ == text_.size()) return Fail(term.offset, "这个引号没有配对的结束引号");
      const char c = text_[pos_];
      if (c == '\0') return Fail(pos_, "路径中不能有空字符");
      if (c == '"') {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
          term.text += '"';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return term;
      }
      term.text += c;
      ++pos_;
    }
  }

  std::string_view text_;
  Columns columns_;
  std::size_t pos_ = 0;
  Fault fault_;
};

// ---- Operations ---------------------------------------------------------------------------------

constexpr std::array kOperations = {DeriveOperation::Smooth,    DeriveOperation::Derivative,
                                    DeriveOperation::Normalise, DeriveOperation::Sum,
                                    DeriveOperation::Mean,      DeriveOperation::Difference,
                                    DeriveOperation::Scale,     DeriveOperation::SubtractBackground};

std::string OperationList() {
  std::string list;
  for (const DeriveOperation operation : kOperations) {
    if (!list.empty()) list += "、";
    list += OperationName(operation);
  }
  return list;
}

std::string Quote(std::string_view text) {
  constexpr std::size_t kShown = 40;  // of a long word, its beginning (whole UTF-8 sequences)
  std::size_t end = std::min(text.size(), kShown);
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return "“" + std::string(text.substr(0, end)) + (end < text.size() ? "…”" : "”");
}

class Semantics {
 public:
  explicit Semantics(std::string_view text) : columns_(text) {}

  std::size_t Column(std::size_t offset) { return columns_.At(offset); }

  std::optional<Recipe> Spectrum(const Term& term) {
    if (term.kind != Term::Kind::Call) {
      if (term.text.empty()) return Fail(term, "路径是空的");
      Recipe input = InputRecipe(term.text);
      input.column = Column(term.offset);
      return input;
    }
    if (term.text == "fit") return Fail(term, "fit(…) 只能作为 scale 的第二个参数，表示拟合的倍数");
    DeriveOperation operation = DeriveOperation::Input;
    for (const DeriveOperation known : kOperations) {
      if (term.text == OperationName(known)) operation = known;
    }
    if (operation == DeriveOperation::Input) {
      return Fail(term, "未知的运算" + Quote(term.text) + "（可用的运算：" + OperationList() +
                            "；路径中有空格、逗号、括号或引号时须用双引号括起）");
    }
    const std::size_t column = Column(term.offset);  // before the inputs', so that the columns are counted on
    std::optional<Recipe> recipe = Operation(operation, term);
    if (recipe) recipe->column = column;
    return recipe;
  }

  const Fault& Failure() const { return fault_; }

 private:
  std::nullopt_t Fail(const Term& term, std::string message) {
    fault_ = {term.offset, std::move(message)};
    return std::nullopt;
  }

  bool Arity(const Term& call, std::size_t wanted, std::string_view what) {
    if (call.arguments.size() == wanted) return true;
    Fail(call, call.text + " 需要 " + std::to_string(wanted) + " 个参数（" + std::string(what) + "），这里有 " +
                   std::to_string(call.arguments.size()) + " 个");
    return false;
  }

  std::optional<double> Number(const Term& term, std::string_view what) {
    if (term.kind != Term::Kind::Word) return Fail(term, std::string(what) + "应为数（如 284.8）");
    // [sign] digits [. digits] | [sign] . digits, then [(e|E) [sign] digits]: no "nan", "inf" or hexadecimal.
    const std::string& s = term.text;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    const auto digit = [&s](std::size_t at) { return at < s.size() && s[at] >= '0' && s[at] <= '9'; };
    while (digit(i)) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
      ++i;
      while (digit(i)) ++i, ++digits;
    }
    bool good = digits > 0;
    if (good && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      good = digit(i);
      while (digit(i)) ++i;
    }
    if (!good || i != s.size()) return Fail(term, std::string(what) + "应为数（如 284.8），这里是" + Quote(s));
    double value = 0.0;
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
      return Fail(term, std::string(what) + Quote(s) + "超出了实数的范围");
    }
    return value;
  }

  std::optional<int> Integer(const Term& term, std::string_view what, int lowest, int highest) {
    const std::optional<double> value = Number(term, what);
    if (!value) return std::nullopt;
    if (*value != std::floor(*value) || term.text.find_first_of(".eE") != std::string::npos) {
      return Fail(term, std::string(what) + "须为整数，这里是" + Quote(term.text));
    }
    if (*value < lowest || *value > highest) {
      return Fail(term, std::string(what) + "须在 " + std::to_string(lowest) + " 到 " + std::to_string(highest) +
                            " 之间，这里是" + Quote(term.text));
    }
    return static_cast<int>(*value);
  }

  std::optional<std::string> Word(const Term& term, std::string_view what) {
    if (term.kind != Term::Kind::Word) return Fail(term, std::string(what));
    return term.text;
  }

  // from, to of a range: two finite numbers, not the same.
  bool Range(const Term& from_term, const Term& to_term, Recipe& recipe) {
    const std::optional<double> from = Number(from_term, "范围的起点");
    if (!from) return false;
    const std::optional<double> to = Number(to_term, "范围的终点");
    if (!to) return false;
    if (*from == *to) {
      Fail(to_term, "范围的两端相同（" + from_term.text + "）");
      return false;
    }
    recipe.from = *from;
    recipe.to = *to;
    return true;
  }

  std::optional<Recipe> Operation(DeriveOperation operation, const Term& call) {
    Recipe recipe;
    recipe.operation = operation;
    const auto input = [&](const Term& term) {
      std::optional<Recipe> spectrum = Spectrum(term);
      if (spectrum) recipe.inputs.push_back(std::move(*spectrum));
      return spectrum.has_value();
    };
    const std::vector<Term>& a = call.arguments;
    switch (operation) {
      case DeriveOperation::Smooth:
      case DeriveOperation::Derivative: {
        if (!Arity(call, 3, "谱、窗口点数、多项式阶数") || !input(a[0])) return std::nullopt;
        const std::optional<int> points = Integer(a[1], "窗口点数", kSmallestWindow, kLargestWindow);
        if (!points) return std::nullopt;
        if (*points % 2 == 0) return Fail(a[1], "窗口点数须为奇数，这里是" + Quote(a[1].text));
        const std::optional<int> order = Integer(a[2], "多项式阶数", kLowestOrder, kHighestOrder);
        if (!order) return std::nullopt;
        if (*order >= *points) return Fail(a[2], "多项式阶数须小于窗口点数（" + std::to_string(*points) + "）");
        recipe.window = {*points, *order};
        return recipe;
      }
      case DeriveOperation::Normalise: {
        if (a.size() != 2 && a.size() != 3) {
          return Fail(call, "normalise 需要 2 个参数（谱、方式 max、area 或 time）或 3 个（谱、at、能量），这里有 " +
                                std::to_string(a.size()) + " 个");
        }
        if (!input(a[0])) return std::nullopt;
        const std::optional<std::string> how = Word(a[1], "归一化的方式应为 max、area、at 或 time");
        if (!how) return std::nullopt;
        bool known = false;
        for (const Normalisation n :
             {Normalisation::Maximum, Normalisation::Area, Normalisation::At, Normalisation::Time}) {
          if (*how == NormalisationName(n)) recipe.normalisation = n, known = true;
        }
        if (!known) return Fail(a[1], "归一化的方式应为 max、area、at 或 time，这里是" + Quote(*how));
        if (recipe.normalisation == Normalisation::At) {
          if (!Arity(call, 3, "谱、at、能量")) return std::nullopt;
          const std::optional<double> energy = Number(a[2], "归一化的能量");
          if (!energy) return std::nullopt;
          recipe.energy = *energy;
        } else if (!Arity(call, 2, "谱、方式")) {
          return std::nullopt;
        }
        return recipe;
      }
      case DeriveOperation::Sum:
      case DeriveOperation::Mean:
        if (a.size() < 2) {
          return Fail(call, call.text + " 至少需要 2 个谱，这里有 " + std::to_string(a.size()) + " 个");
        }
        for (const Term& term : a) {
          if (!input(term)) return std::nullopt;
        }
        return recipe;
      case DeriveOperation::Difference:
        if (!Arity(call, 2, "被减的谱、减去的谱") || !input(a[0]) || !input(a[1])) return std::nullopt;
        return recipe;
      case DeriveOperation::Scale: {
        if (!Arity(call, 2, "谱、倍数或 fit(目标谱, 起点, 终点)") || !input(a[0])) return std::nullopt;
        const Term& factor = a[1];
        if (factor.kind == Term::Kind::Call && factor.text == "fit") {
          if (!Arity(factor, 3, "目标谱、起点、终点") || !input(factor.arguments[0])) return std::nullopt;
          if (!Range(factor.arguments[1], factor.arguments[2], recipe)) return std::nullopt;
          return recipe;
        }
        if (factor.kind == Term::Kind::Call) return Fail(factor, "倍数应为数或 fit(目标谱, 起点, 终点)");
        const std::optional<double> value = Number(factor, "倍数");
        if (!value) return std::nullopt;
        recipe.factor = *value;
        return recipe;
      }
      case DeriveOperation::SubtractBackground: {
        if (!Arity(call, 4, "谱、本底 linear、shirley 或 tougaard、起点、终点") || !input(a[0])) return std::nullopt;
        const std::optional<std::string> model = Word(a[1], "本底应为 linear、shirley 或 tougaard");
        if (!model) return std::nullopt;
        bool known = false;
        for (const BackgroundModel m : {BackgroundModel::Linear, BackgroundModel::Shirley, BackgroundModel::Tougaard}) {
          if (*model == BackgroundModelName(m)) recipe.background = m, known = true;
        }
        if (!known) return Fail(a[1], "本底应为 linear、shirley 或 tougaard，这里是" + Quote(*model));
        if (!Range(a[2], a[3], recipe)) return std::nullopt;
        return recipe;
      }
      case DeriveOperation::Input:
        break;
    }
    return std::nullopt;
  }

  Columns columns_;
  Fault fault_;
};

}  // namespace

RecipeParse ParseRecipe(std::string_view text) {
  RecipeParse result;
  if (text.size() > kLongestRecipe) {
    result.error = {Columns(text).At(kLongestRecipe), "配方超过了 " + std::to_string(kLongestRecipe) + " 字节（有 " +
                                                          std::to_string(text.size()) + " 字节）"};
    return result;
  }
  Syntax syntax(text);
  const std::optional<Term> term = syntax.Whole();
  if (!term) {
    result.error = {Columns(text).At(syntax.Failure().offset), syntax.Failure().message};
    return result;
  }
  Semantics semantics(text);
  result.recipe = semantics.Spectrum(*term);
  if (!result.recipe) result.error = {semantics.Column(semantics.Failure().offset), semantics.Failure().message};
  return result;
}

}  // namespace qkt::analysis
