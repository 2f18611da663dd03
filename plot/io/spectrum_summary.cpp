// Summaries of list entries for the tooltip and --list.
#include "plot/io/spectrum_summary.h"

#include <QCoreApplication>

#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_formats.h"

namespace qkt {

QString AbscissaName(AbscissaKind kind) {
  switch (kind) {
    case AbscissaKind::Channel:
      return QStringLiteral("channel");
    case AbscissaKind::KineticEnergy:
      return QStringLiteral("kinetic");
    case AbscissaKind::BindingEnergy:
      return QStringLiteral("binding");
    case AbscissaKind::Energy:
      break;
  }
  return QStringLiteral("energy");
}

EntrySummary SummaryOfEntry(const ListedEntry& entry, bool count_native) {
  EntrySummary summary;
  summary.caption = entry.caption;
  const QString path = FileOfEntry(entry.key);
  const SpectrumFormat& format = FormatOfFile(path);
  summary.kind = format.name;
  if (const std::optional<ImportedFormat> imported = ImportedFormatOf(format)) {
    const std::shared_ptr<const ImportedBlocks> file = ImportedBlocksOf(path, *imported);
    const auto block = static_cast<std::size_t>(BlockOfEntry(entry.key).value_or(0));
    if (!file->error.isEmpty()) {
      summary.error = file->error;
    } else if (block >= file->blocks.size()) {
      summary.error = QCoreApplication::translate("qkt::SpectrumSummary", "%1：没有第 %2 块").arg(path).arg(block + 1);
    } else {
      const SpectrumBlock& b = *file->blocks[block];
      summary.abscissa = b.abscissa.kind;
      summary.points = static_cast<std::int64_t>(b.values.size());
      summary.photon_energy = b.abscissa.photon_energy;
      summary.counts = b.counts;
      for (const auto& [name, value] : b.metadata) {
        if (name.startsWith(QStringLiteral("功函数"))) summary.work_function = value;
      }
      if (!b.abscissa.energies.empty()) {
        summary.first_energy = b.abscissa.energies.front();
        summary.last_energy = b.abscissa.energies.back();
      }
    }
    return summary;
  }
  if (!count_native) return summary;
  SpectrumOpener spectra;
  Spectrum& spectrum = spectra.Open(path);
  QByteArray header;
  if (!spectrum.TakeHeaderLine(header)) {
    summary.error = QCoreApplication::translate("qkt::SpectrumSummary", "%1：无法打开").arg(path);
  } else {
    std::int64_t read = 0;
    double last = 0.0;
    const SampleResult stop = SkipValues(spectrum, 1, read, last);
    summary.points = read;
    if (stop.kind == SampleResult::Kind::FormatError) {
      summary.error =
          QCoreApplication::translate("qkt::SpectrumSummary", "%1：第 %2 行：数据格式错误").arg(path).arg(stop.ordinal);
    }
  }
  spectrum.Close();
  return summary;
}

QString EntrySummaryText(const EntrySummary& summary) {
  if (!summary.error.isEmpty()) return summary.error;
  if (summary.abscissa == AbscissaKind::Channel) {
    QString text = summary.kind == QLatin1String("native")
                       ? QCoreApplication::translate("qkt::SpectrumSummary", ".dat 计数，按道")
                       : summary.kind;
    if (summary.points >= 0) text += QCoreApplication::translate("qkt::SpectrumSummary", "，%1 道").arg(summary.points);
    return text;
  }
  const QString kind = summary.abscissa == AbscissaKind::BindingEnergy
                           ? QCoreApplication::translate("qkt::SpectrumSummary", "结合能")
                       : summary.abscissa == AbscissaKind::KineticEnergy
                           ? QCoreApplication::translate("qkt::SpectrumSummary", "动能")
                           : QCoreApplication::translate("qkt::SpectrumSummary", "能量（种类未注明）");
  QString text = summary.kind + QCoreApplication::translate("qkt::SpectrumSummary", "，") + kind;
  if (summary.first_energy && summary.last_energy) {
    text += QStringLiteral(" %1 – %2 eV")
                .arg(QString::number(*summary.first_energy, 'g', 10), QString::number(*summary.last_energy, 'g', 10));
  }
  text += QCoreApplication::translate("qkt::SpectrumSummary", "，%1 点").arg(summary.points);
  if (summary.photon_energy)
    text += QCoreApplication::translate("qkt::SpectrumSummary", "，hν %1 eV")
                .arg(QString::number(*summary.photon_energy, 'g', 10));
  if (!summary.counts) text += QCoreApplication::translate("qkt::SpectrumSummary", "，值不是计数");
  if (!summary.work_function.isEmpty())
    text += QCoreApplication::translate("qkt::SpectrumSummary", "，功函数 %1 eV（不计入）").arg(summary.work_function);
  return text;
}

}  // namespace qkt
