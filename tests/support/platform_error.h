#pragma once
// What a call throws, for tables of cases that expect an error or none.

#include <optional>
#include <string>

#include "platform/errors.h"

namespace qkt::test {

// The message of the PlatformError that `action` throws; nullopt if it throws none.
template <typename Action>
std::optional<std::string> ErrorOf(Action&& action) {
  try {
    action();
  } catch (const PlatformError& error) {
    return error.Message().toStdString();
  }
  return std::nullopt;
}

}  // namespace qkt::test
