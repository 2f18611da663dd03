// The region table's rows as the window shows them.
#include "plot/render/region_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "plot/analysis/fit_model.h"
#include "plot/analysis/region_table.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/render/value_text.h"

namespace qkt {
namespace {

QString Name(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }

QString Plain(const std::optional<double>& value) {
  return value && std::isfinite(*value) ? QString::fromStdString(analysis::FormatNumber(*value)) : QString();
}

// A value and its error; the value alone without an error (values that are not counts).
QString WithError(const std::optional<double>& value, const std::optional<double>& error) {
  if (!value || !std::isfinite(*value)) return {};
  if (!error) return ValueWithError(*value, -1.0);
  return ValueWithError(*value, *error);
}

// The file's name, and for a block its name in the file, as the list's caption gives it.
QString ShownName(const QString& key) {
  const QString caption = CaptionOfEntry(key);
  const QString file = FileOfEntry(key);
  const QString name = QFileInfo(file).fileName();
  return caption.startsWith(file) ? name + caption.mid(file.size()) : name;
}

// A derived entry, which names no file, by its recipe: its inputs with their folders.
QString FullName(const QString& key) {
  if (IsDerivedEntry(key)) return RecipeTextOfEntry(key);
  QString text = QDir::toNativeSeparators(FileOfEntry(key));
  if (const std::optional<int> block = BlockOfEntry(key)) {
    const QString caption = CaptionOfEntry(key);
    text += u'\n' + QCoreApplication::translate("qkt::RegionTableWindow", "第 %1 块：%2")
                        .arg(QString::number(*block + 1), caption.mid(FileOfEntry(key).size() + 3));
  }
  return text;
}

const analysis::FitParameterResult* Parameter(const analysis::FitResult& result, const std::string& component,
                                              const char* name) {
  for (const analysis::FitParameterResult& p : result.parameters) {
    if (p.component == component && p.name == name) return &p;
  }
  return nullptr;
}

QString Value(const analysis::FitValue* value) {
  return value != nullptr ? ValueWithError(value->value, value->error) : QString();
}

}  // namespace

QString ShownEnergyText(const Calibration& axis, double channel) {
  const double at = axis.Shown(channel);
  return std::isfinite(at) ? Plain(at) : QString();
}

QStringList RegionDisplayColumns(bool energies) {
  QStringList columns{QStringLiteral("file"), QStringLiteral("from"), QStringLiteral("to")};
  if (energies) columns << QStringLiteral("from_energy") << QStringLiteral("to_energy");
  columns << QStringLiteral("gross") << QStringLiteral("background") << QStringLiteral("net");
  const QString unit = energies ? QStringLiteral(" (eV)") : QString();
  columns << QStringLiteral("centroid") + unit << QStringLiteral("fwhm") + unit << QStringLiteral("fit_centroid") + unit
          << QStringLiteral("fit_sigma") + unit << QStringLiteral("fit_area") << QStringLiteral("fit_chi2_ndf")
          << QStringLiteral("background_kind") << QStringLiteral("fit_status");
  return columns;
}

std::vector<QStringList> FitComponentFields(const RegionFit& fit) {
  std::vector<QStringList> rows;
  if (!fit.result || !fit.result->ok) return rows;
  const analysis::FitResult& result = *fit.result;
  for (const analysis::FitComponent& component : result.model.components) {
    const analysis::FitComponentResult* derived = nullptr;
    for (const analysis::FitComponentResult& c : result.components) {
      if (c.name == component.name) derived = &c;
    }
    const analysis::FitParameterResult* position = Parameter(result, component.name, "position");
    const analysis::FitParameterResult* fwhm = Parameter(result, component.name, "fwhm");
    rows.push_back({QStringLiteral("└ ") + QString::fromStdString(component.name),
                    Name(analysis::LineShapeName(component.shape)),
                    QCoreApplication::translate("qkt::RegionTableWindow", "位置") + u' ' +
                        Value(position ? &position->fitted : nullptr),
                    QStringLiteral("FWHM ") + Value(fwhm ? &fwhm->fitted : nullptr),
                    QCoreApplication::translate("qkt::RegionTableWindow", "面积") + u' ' +
                        Value(derived ? &derived->total_area : nullptr),
                    QCoreApplication::translate("qkt::RegionTableWindow", "高度") + u' ' +
                        Value(derived ? &derived->height : nullptr),
                    QCoreApplication::translate("qkt::RegionTableWindow", "占比") + u' ' +
                        Value(derived ? &derived->share : nullptr)});
  }
  return rows;
}

std::vector<RegionDisplayRow> RegionDisplayRows(const std::vector<RegionRow>& rows,
                                                const std::vector<RegionOfInterest>& regions,
                                                const std::optional<Calibration>& axis) {
  std::vector<RegionDisplayRow> shown;
  const std::size_t curves = regions.empty() ? 0 : rows.size() / regions.size();
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (std::size_t c = 0; c < curves && r * curves + c < rows.size(); ++c) {
      const RegionRow& row = rows[r * curves + c];
      const analysis::RegionAnalysis& a = row.analysis;
      RegionDisplayRow line;
      line.region = r;
      line.tooltip = FullName(row.path);
      line.centroid_outside = a.centroid_outside;
      line.shirley_failure = a.shirley_failure;
      line.fields << ShownName(row.path) << QString::number(a.region.from) << QString::number(a.region.to);
      // Channels to energies on the axis: a place through it, a width by its slope there.
      const auto place = [&axis](const std::optional<double>& channel) -> std::optional<double> {
        if (!channel || !axis) return channel;
        const double at = axis->Shown(*channel);
        return std::isfinite(at) ? std::optional<double>(at) : std::nullopt;
      };
      const auto slope = [&axis](const std::optional<double>& channel) {
        if (!axis || !channel) return 1.0;
        const double s = std::abs(axis->Shown(*channel + 0.5) - axis->Shown(*channel - 0.5));
        return std::isfinite(s) ? s : 1.0;
      };
      const auto widen = [](const std::optional<double>& width, double by) -> std::optional<double> {
        if (!width) return width;
        return *width * by;
      };
      if (axis) {
        line.fields << ShownEnergyText(*axis, static_cast<double>(a.region.from))
                    << ShownEnergyText(*axis, static_cast<double>(a.region.to));
      }
      line.fields << Plain(a.gross) << Plain(a.background) << WithError(a.net, a.net_error);
      const double at_centroid = slope(a.centroid ? a.centroid : a.fit.centroid);
      line.fields << WithError(place(a.centroid), widen(a.centroid_error, at_centroid))
                  << Plain(widen(a.fwhm, at_centroid));
      const double at_fit = slope(a.fit.centroid);
      line.fields << WithError(place(a.fit.centroid), widen(a.fit.centroid_error, at_fit))
                  << WithError(widen(a.fit.sigma, at_fit), widen(a.fit.sigma_error, at_fit))
                  << WithError(a.fit.area, a.fit.area_error) << Plain(a.fit.chi2_ndf)
                  << Name(analysis::BackgroundKindName(a.background_kind))
                  << Name(analysis::FitStatusName(a.fit.status));
      shown.push_back(std::move(line));
    }
    if (regions[r].fit) {
      for (QStringList& fields : FitComponentFields(*regions[r].fit)) {
        RegionDisplayRow line;
        line.region = r;
        line.component = true;
        line.fields = std::move(fields);
        shown.push_back(std::move(line));
      }
    }
  }
  return shown;
}

QString RegionCopyText(const std::vector<RegionRow>& rows, const std::vector<RegionOfInterest>& regions,
                       const std::optional<Calibration>& calibration) {
  QString text = TabSeparatedLine(RegionListColumns(calibration.has_value()));
  const std::size_t curves = regions.empty() ? 0 : rows.size() / regions.size();
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (std::size_t c = 0; c < curves && r * curves + c < rows.size(); ++c) {
      text += TabSeparatedLine(RegionListFields(rows[r * curves + c], calibration));
    }
    if (regions[r].fit) {
      for (const QStringList& fields : FitComponentFields(*regions[r].fit)) text += TabSeparatedLine(fields);
    }
  }
  return text;
}

}  // namespace qkt
