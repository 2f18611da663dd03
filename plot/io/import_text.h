#pragma once
// What the readers of other programs' spectra (imported_spectrum.h) share,
// private to plot/io: the lines of a text, numbers read strictly, the texts
// of names and comments, the kinds that labels name, and the refusal that a
// reader throws inside and turns into its outcome's message.

#include <QCoreApplication>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "plot/io/imported_spectrum.h"

namespace qkt::import_text {

// How every VAMAS file starts (the standard's date, "1988 May 4", follows).
inline constexpr std::string_view kVamasMagic = "VAMAS Surface Chemical Analysis Standard Data Transfer Format";

// The lines of a text: a line ends at LF, CR LF or a lone CR; the text ends
// at its first Ctrl-Z; a UTF-8 byte-order mark at its start is skipped.
class Lines {
 public:
  explicit Lines(QByteArrayView bytes);
  // The next line without its line end; false at the end of the text.
  bool Next(std::string_view& line);
  // The 1-based number of the line Next gave last (0 before the first).
  std::int64_t Number() const { return number_; }
  bool AtEnd() const { return pos_ >= size_; }
  // Bytes not read yet: a bound on how many more lines (and so values) can follow.
  std::size_t RemainingBytes() const { return size_ - pos_; }

 private:
  const char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::int64_t number_ = 0;
};

// Blanks, tabs, CRs and the other C whitespace cut from both ends.
std::string_view Trim(std::string_view text);
inline bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal integer: an optional sign and digits only, in the 64-bit range.
bool ParseInteger(std::string_view text, std::int64_t& value);
// A finite real: an optional sign, digits with at most one decimal mark
// (`decimal`, or also ',' when `comma_too`), an optional exponent. No
// "nan", "inf", hexadecimal or digit groups; beyond the double range is
// refused, below it reads as 0.
bool ParseReal(std::string_view text, double& value, bool comma_too = false);

// VAMAS writes 1e37 for a value it does not have.
inline bool IsMissing(double value) { return value >= 9.999e36 || value <= -9.999e36; }

// A name or comment as text: UTF-8, else GBK, control characters dropped.
QString TextOf(std::string_view bytes);
// `text` for a message, in quotation marks, cut at 40 characters.
QString Quoted(std::string_view text);

// The energy axis a label names: "BE/eV", "Binding Energy", "KE", "E_kin".
ImportedAxis KindOfAbscissaLabel(std::string_view label);
// What an intensity label says the values are.
enum class ValueKind { Counts, Rate, Other };
ValueKind KindOfValueLabel(std::string_view label);
bool ContainsWord(std::string_view text, std::string_view lowercase_word);
bool ContainsNoCase(std::string_view text, std::string_view lowercase_part);

// Thrown inside a reader, caught at its entry: the line to blame (0 for
// none) and what is wrong there.
struct Refusal {
  std::int64_t line;
  QString what;
};
[[noreturn]] void Refuse(std::int64_t line, const QString& what);
// The outcome of a refusal, its message naming `path` and the line.
ImportOutcome RefusedOutcome(const QString& path, const Refusal& refusal);
// Runs `read` (which returns the blocks or throws Refusal) and makes its
// outcome; running out of memory is a refusal too.
template <typename Read>
ImportOutcome Outcome(const QString& path, Read&& read) {
  try {
    ImportOutcome outcome;
    outcome.blocks = read();
    return outcome;
  } catch (const Refusal& refusal) {
    return RefusedOutcome(path, refusal);
  } catch (const std::bad_alloc&) {
    return RefusedOutcome(path,
                          Refusal{0, QCoreApplication::translate("qkt::ImportedFile", "内存不足，读不下这个文件")});
  }
}

}  // namespace qkt::import_text
