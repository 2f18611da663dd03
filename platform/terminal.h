#pragma once
// Whether a standard stream is attached to a terminal, so that console
// programs show progress only to a person watching.

namespace qkt {

enum class StandardStream { Output, Error };

// True when `stream` writes to a terminal (not a file or a pipe).
bool IsTerminal(StandardStream stream);

}  // namespace qkt
