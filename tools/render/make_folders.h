#pragma once
// The --each folder made with the folders above it, as `mkdir -p` does.

#include <QString>

namespace qkt::render {

// Makes the folder `path` and those above it; throws PlatformError with the
// system's reason when one cannot be made.
void MakeFolders(const QString& path);

}  // namespace qkt::render
