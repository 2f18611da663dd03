#pragma once
// The error type of the platform layer: carries the message the user sees in
// the application's exception report.

#include <QString>
#include <stdexcept>

namespace qkt {

class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  // The message as the user sees it, kept as given: what() stops at a NUL
  // character and cannot carry every UTF-16 text (a lone surrogate, say).
  QString Message() const { return message_; }

 private:
  QString message_;
};

// Message texts of the platform's errors.
namespace messages {
inline constexpr char kDivisionByZero[] = "Division by zero";
inline constexpr char kFloatDivisionByZero[] = "Floating point division by zero";
inline constexpr char kFloatOverflow[] = "Floating point overflow";
inline constexpr char kInvalidInteger[] = "'%1' is not a valid integer value";
inline constexpr char kInvalidFloat[] = "'%1' is not a valid floating point value";
inline constexpr char kCannotCreateFile[] = "Cannot create file %1";
// %1 the path, %2 the reason the system or the encoder gave.
inline constexpr char kCannotWriteFile[] = "Cannot write file %1: %2";
}  // namespace messages

}  // namespace qkt
