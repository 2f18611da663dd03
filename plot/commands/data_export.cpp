#include "plot/commands/data_export.h"

#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QSaveFile>
#include <charconv>
#include <memory>
#include <vector>

#include "platform/errors.h"
#include "plot/io/spectrum_formats.h"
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
  QByteArray bytes = text.toUtf8();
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

class Output {
 public:
  Output(QIODevice& out, const QString& name) : out_(out), name_(name) {}
  QByteArray& Line() { return pending_; }
  void Flush(bool all) {
    if (pending_.isEmpty() || (!all && pending_.size() < kChunk)) return;
    if (out_.write(pending_) != pending_.size()) {
      throw PlatformError(QString::fromLatin1(messages::kCannotWriteFile).arg(name_, out_.errorString()));
    }
    pending_.clear();
  }

 private:
  QIODevice& out_;
  QString name_;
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

}  // namespace

DataInView DataInViewOf(const DrawingContext& drawing, QSize size) {
  DataInView data;
  data.view = drawing.Document().Picture().parameters;
  data.size = size;
  data.calibration = drawing.Document().Calibration();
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
    const QString name = QFileInfo(path).fileName();
    const int use = ++uses[name];
    headings.push_back(use == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(use));
  }
  return headings;
}

void WriteDataInView(const DataInView& data, QIODevice& out, const QString& name) {
  Output output(out, name);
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

void SaveDataInView(const DataInView& data, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    throw PlatformError(QString::fromLatin1(messages::kCannotCreateFile).arg(path));
  }
  WriteDataInView(data, file, path);
  if (!file.commit()) {
    throw PlatformError(QString::fromLatin1(messages::kCannotWriteFile).arg(path, file.errorString()));
  }
}

}  // namespace qkt
