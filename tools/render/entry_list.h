#pragma once
// qktplot-render --list: one line per list entry of the FILEs (one per block
// of a file of several), telling what the program would list and draw.

#include <QString>
#include <QStringList>

namespace qkt::render {

// The line of one entry, tab-separated: its caption, its kind (native,
// VAMAS, SPECS, text), its abscissa (channel, kinetic, binding, energy), its
// first and last energy (empty for channels), its points and hν (empty where
// the file gives none).
QString EntryListLine(const QString& caption, const QString& kind, const QString& abscissa, const QString& first,
                      const QString& last, const QString& points, const QString& photon_energy);

// Prints the lines of `files` to standard output and the reason for each file
// that cannot be read to standard error; 0 when every file was read, 1 otherwise.
int ListEntries(const QStringList& files);

}  // namespace qkt::render
