// The entries of the FILEs, listed.
#include "tools/render/entry_list.h"

#include "platform/file_system.h"
#include "platform/terminal.h"
#include "plot/analysis/region_table.h"
#include "plot/io/spectrum_summary.h"

namespace qkt::render {
namespace {

QString Number(const std::optional<double>& value) {
  return value ? QString::fromStdString(analysis::FormatNumber(*value)) : QString();
}

}  // namespace

QString EntryListLine(const QString& caption, const QString& kind, const QString& abscissa, const QString& first,
                      const QString& last, const QString& points, const QString& photon_energy) {
  return QStringList{caption, kind, abscissa, first, last, points, photon_energy}.join(u'\t') + u'\n';
}

int ListEntries(const QStringList& files) {
  int status = 0;
  QString out;
  for (const QString& file : files) {
    if (!FileExists(file)) {
      WriteText(StandardStream::Error, QStringLiteral("qktplot-render: %1: no such file\n").arg(file));
      status = 1;
      continue;
    }
    for (const ListedEntry& entry : EntriesOfFile(file)) {
      const EntrySummary summary = SummaryOfEntry(entry, true);
      if (!summary.error.isEmpty()) {
        WriteText(StandardStream::Error, QStringLiteral("qktplot-render: %1\n").arg(summary.error));
        status = 1;
        continue;
      }
      out += EntryListLine(summary.caption, summary.kind, AbscissaName(summary.abscissa), Number(summary.first_energy),
                           Number(summary.last_energy), QString::number(summary.points), Number(summary.photon_energy));
    }
  }
  WriteText(StandardStream::Output, out);
  return status;
}

}  // namespace qkt::render
