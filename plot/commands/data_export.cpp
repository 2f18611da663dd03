#include "plot/commands/data_export.h"

#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/errors.h"
#include "platform/file_error.h"
#include "platform/file_names.h"
#include "platform/file_replacement.h"
#include "platform/file_system.h"
#include "plot/axes/energy_axis.h"
#include "plot/io/derived_entry.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/energy_entries.h"
#include "plot/render/drawing_context.h"

namespace qkt {
namespace {

// Each file gets a decoder of its own; a small buffer keeps many files side by side cheap.
constexpr std::size_t kReaderBuffer = std::size_t{1} << 16;
// Values taken from a decoder at a time, so that no value costs a call through the interface.
constexpr std::size_t kValueBlock = 1024;
// Rows gather up to this size before they go to the output.
constexpr qsizetype kChunk = qsizetype{1} << 16;

void AppendField(QByteArray& line, const QString& text) {
  // A file name as the system knows it (UTF-8 but for bytes that are not).
  QByteArray bytes = NativePath(text);
  if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
    bytes.replace("\"", "\"\"");
    line += '"';
    line += bytes;
    line += '"';
  } else {
    line += bytes;
  }
}

template <typename T>
void AppendNumber(QByteArray& line, T value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);  // the C locale's form, shortest for reals
  line.append(text, result.ptr - text);
}

// Where the rows go, a chunk at a time; it throws when they cannot go.
using Sink = std::function<void(const QByteArray& chunk)>;

class Output {
 public:
  explicit Output(Sink sink) : sink_(std::move(sink)) {}
  QByteArray& Line() { return pending_; }
  void Flush(bool all) {
    if (pending_.isEmpty() || (!all && pending_.size() < kChunk)) return;
    sink_(pending_);
    pending_.clear();
  }

 private:
  Sink sink_;
  QByteArray pending_;
};

// One file's values, read a block ahead of the rows that ask for them.
struct Column {
  std::unique_ptr<SpectrumOpener> spectra;
  Spectrum* spectrum = nullptr;
  bool reading = false;
  bool counts = true;  // the values are counts, written as integers
  double value = 0;    // the present channel's, while reading
  std::vector<double> block;
  std::size_t next = 0;  // in block
  std::size_t held = 0;  // values in block
  bool ended = false;    // no values after those held

  // The value of the next channel, `ordinal` its 1-based number; false when there is none.
  bool Next(std::int64_t ordinal) {
    if (next == held) {
      if (ended) return false;
      SampleResult stop;
      held = ReadValueBlock(*spectrum, ordinal, block, stop);
      next = 0;
      ended = held < block.size();
      if (held == 0) return false;
    }
    value = block[next++];
    return true;
  }
};

void AppendValue(QByteArray& line, double value, bool counts) {
  if (counts) {
    AppendNumber(line, static_cast<std::int64_t>(value));  // exact: a count is a 32-bit integer
  } else {
    AppendNumber(line, value);
  }
}

// The name an entry's rows go by: its file's name without the folder, and its block's.
QString EntryName(const QString& key) {
  if (IsDerivedEntry(key)) return CaptionOfEntry(key);
  const QString name = QFileInfo(FileOfEntry(key)).fileName();
  if (!IsBlockEntry(key)) return name;
  const std::optional<ImportedFormat> format = ImportedFormatOf(FormatOfFile(FileOfEntry(key)));
  if (!format) return name;
  const auto file = ImportedBlocksOf(FileOfEntry(key), *format);
  const auto block = static_cast<std::size_t>(BlockOfEntry(key).value_or(0));
  return block < file->names.size() ? BlockCaption(name, file->names[block]) : name;
}

bool HasEnergyEntries(const DataInView& data) {
  if (!data.calibration) return false;
  return std::any_of(data.paths.begin(), data.paths.end(), [](const QString& key) {
    const std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(key);
    return block != nullptr && HasEnergies(block->abscissa.kind);
  });
}

bool Inside(std::int32_t x, int width) { return x >= 0 && x < width; }

// The table of points of a picture with energies (see WriteDataInView).
void WritePointsInView(const DataInView& data, Output& output) {
  QByteArray& line = output.Line();
  line += "entry,point,energy,value\r\n";
  const Calibration& axis = *data.calibration;
  const PlotMapping mapping(data.view, data.size.width(), data.size.height());
  const int width = data.size.width();
  const auto row = [&](const QString& name, std::int64_t point, double energy, double value, bool counts) {
    AppendField(line, name);
    line += ',';
    AppendNumber(line, point);
    line += ',';
    if (std::isfinite(energy)) AppendNumber(line, energy);
    line += ',';
    AppendValue(line, value, counts);
    line += "\r\n";
    output.Flush(false);
  };
  SpectrumOpener spectra(kReaderBuffer);
  for (const QString& key : data.paths) {
    const QString name = EntryName(key);
    if (const std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(key);
        block != nullptr && HasEnergies(block->abscissa.kind)) {
      EntryEnergies energies{block->abscissa.kind, block->abscissa.energies, block->abscissa.photon_energy};
      if (const auto shift = data.shifts.find(key); shift != data.shifts.end()) energies.shift = shift->second;
      if (const auto kind = data.axis_kinds.find(FileOfEntry(key));
          kind != data.axis_kinds.end() && energies.kind == AbscissaKind::Energy) {
        energies.kind = kind->second;
      }
      const std::vector<double> positions = PointPositions(energies, axis);
      const std::size_t n = std::min(positions.size(), block->values.size());
      for (std::size_t i = 0; i < n; ++i) {
        if (!Inside(mapping.MapPosition(positions[i]), width) || !std::isfinite(block->values[i])) continue;
        row(name, static_cast<std::int64_t>(i),
            ShownEnergy(energies.kind, energies.energies[i], energies.photon_energy, energies.shift, axis.binding),
            block->values[i], block->counts);
      }
      continue;
    }
    if (!EntryExists(key)) continue;
    Spectrum& spectrum = spectra.Open(key);
    QByteArray header;
    spectrum.TakeHeaderLine(header);
    const bool counts = spectrum.ValuesAreCounts();
    std::vector<double> block(kValueBlock);
    for (std::int64_t channel = 0;;) {
      SampleResult stop;
      const std::size_t read = ReadValueBlock(spectrum, channel + 1, block, stop);
      for (std::size_t i = 0; i < read; ++i, ++channel) {
        if (Inside(mapping.MapX(channel), width))
          row(name, channel, axis.Shown(static_cast<double>(channel)), block[i], counts);
      }
      if (read < block.size()) break;
    }
    spectrum.Close();
  }
}

}  // namespace

DataInView DataInViewOf(const DrawingContext& drawing, QSize size) {
  DataInView data;
  data.view = drawing.Document().Picture().parameters;
  data.size = size;
  data.calibration = drawing.Document().AxisCalibration();
  data.shifts = drawing.Document().EnergyShifts();
  data.axis_kinds = drawing.Document().AxisKinds();
  if (drawing.Document().Picture().framed) {
    for (const PictureFile& file : drawing.Document().Picture().files) data.paths.push_back(file.path);
    // A plot command whose frame failed (a zero X zoom) took none of its
    // entries, but they are the files the user asked to see in that view.
    for (const QString& path : drawing.Undrawn()) data.paths.push_back(path);
  }
  return data;
}

QStringList DataColumnHeadings(const DataInView& data) {
  QStringList headings{QStringLiteral("channel")};
  if (data.calibration) headings.push_back(QStringLiteral("energy"));
  QHash<QString, int> uses;
  for (const QString& path : data.paths) {
    const QString name = IsDerivedEntry(path) ? CaptionOfEntry(path) : QFileInfo(FileOfEntry(path)).fileName();
    const int use = ++uses[name];
    headings.push_back(use == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(use));
  }
  return headings;
}

namespace {

void WriteRows(const DataInView& data, Sink sink) {
  Output output(std::move(sink));
  if (HasEnergyEntries(data)) {
    WritePointsInView(data, output);
    output.Flush(true);
    return;
  }
  QByteArray& line = output.Line();
  const QStringList headings = DataColumnHeadings(data);
  for (qsizetype i = 0; i < headings.size(); ++i) {
    if (i > 0) line += ',';
    AppendField(line, headings[i]);
  }
  line += "\r\n";

  std::vector<Column> columns(static_cast<std::size_t>(data.paths.size()));
  std::size_t open = 0;
  for (qsizetype i = 0; i < data.paths.size(); ++i) {
    Column& column = columns[static_cast<std::size_t>(i)];
    column.spectra = std::make_unique<SpectrumOpener>(kReaderBuffer);
    column.spectrum = &column.spectra->Open(data.paths[i]);
    QByteArray header;
    column.spectrum->TakeHeaderLine(header);
    column.reading = !column.spectrum->Failed();
    column.counts = column.spectrum->ValuesAreCounts();
    column.block.resize(kValueBlock);
    if (column.reading) ++open;
  }

  const PlotMapping mapping(data.view, data.size.width(), data.size.height());
  const int width = data.size.width();
  const int direction = mapping.XDirection();
  for (std::int64_t channel = 0; open > 0; ++channel) {
    const std::int32_t x = mapping.MapX(channel);
    // The columns run one way with the channel: past the picture's far side no channel comes back.
    if ((direction > 0 && x >= width) || (direction < 0 && x < 0) || (direction == 0 && (x < 0 || x >= width))) {
      break;
    }
    bool reached = false;
    for (Column& column : columns) {
      if (!column.reading) continue;
      if (column.Next(channel + 1)) {
        reached = true;
      } else {
        column.reading = false;
        column.spectrum->Close();
        --open;
      }
    }
    if (!reached || x < 0 || x >= width) continue;
    AppendNumber(line, channel);
    if (data.calibration) {
      line += ',';
      AppendNumber(line, data.calibration->Shown(static_cast<double>(channel)));
    }
    for (const Column& column : columns) {
      line += ',';
      if (column.reading) AppendValue(line, column.value, column.counts);
    }
    line += "\r\n";
    output.Flush(false);
  }
  output.Flush(true);
}

}  // namespace

void WriteDataInView(const DataInView& data, QIODevice& out, const QString& name) {
  WriteRows(data, [&](const QByteArray& chunk) {
    if (out.write(chunk) != chunk.size()) {
      throw PlatformError(QString::fromLatin1(messages::kCannotWriteFile).arg(ReadablePath(name), out.errorString()));
    }
  });
}

void SaveDataInView(const DataInView& data, const QString& path, const WriteCall& write) {
  FileReplacement file(path, write);
  WriteRows(data, [&](const QByteArray& chunk) { file.Write(chunk); });
  file.Commit();
}

}  // namespace qkt
