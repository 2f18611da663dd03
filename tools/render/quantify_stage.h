#pragma once
// The renderer's --quantify MODEL.json FILE...: the regions of the template
// file (one template, or an array of them) fitted or integrated over the
// FILEs (one for all regions, or one per region), each component's area, or
// a region's net area, counted for its line, and the atomic percentages
// printed as CSV on standard output instead of a picture.

#include <QCommandLineParser>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "tools/render/quantify_options.h"
#include "tools/render/render_options.h"

namespace qkt::render {

// The quantification's options when --quantify (or one of its exponents) is
// given; the others it goes with are --calibration, --energy-unit,
// --binding-energy and --energy-shift. Throws UsageError for anything else given with it, a
// missing FILE, or an exponent that is not a finite number.
std::optional<QuantifyOptions> ParseQuantifyOptions(const QCommandLineParser& parser, const QStringList& files);

// Quantifies the FILEs; the exit status: 0 printed, 2 refused (the message
// on standard error, naming the file, the region or the row).
// `energy_shifts` are --energy-shift's, each entry named as --list numbers it or by its FILE.
int RunQuantification(const QuantifyOptions& quantify, const std::optional<Calibration>& calibration,
                      const std::vector<std::pair<QString, double>>& energy_shifts, const QStringList& files);

// The --help lines of the quantification's options.
QString QuantifyHelpLines();

}  // namespace qkt::render
