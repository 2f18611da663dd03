// Reading an imported spectrum's file from its path: only regular files, up
// to a size limit, then the reader of its format.
#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/file_names.h"
#include "platform/file_system.h"
#include "plot/io/imported_spectrum.h"

namespace qkt {

const char* ImportedFormatName(ImportedFormat format) {
  switch (format) {
    case ImportedFormat::Vamas:
      return "VAMAS";
    case ImportedFormat::SpecsXy:
      return "SPECS";
    case ImportedFormat::TwoColumnText:
      return "text";
    case ImportedFormat::None:
      break;
  }
  return "";
}

ImportFileBytes ReadImportFileBytes(const QString& path, std::int64_t limit) {
  ImportFileBytes result;
  const QString file = QDir::toNativeSeparators(path);
  const auto refuse = [&](const QString& what) {
    result.bytes.clear();
    result.error = QCoreApplication::translate("qkt::ImportedFile", "%1：%2").arg(file, what);
    return result;
  };
  // What the path names is looked at before it is opened: opening a pipe or
  // a device may block or never end.
  struct stat info {};
  const QByteArray native = NativePath(path);  // the name's own bytes, as InputFile opens it
  if (path.isEmpty() || ::stat(native.constData(), &info) != 0) {
    return refuse(errno == ENOENT || path.isEmpty() ? QCoreApplication::translate("qkt::ImportedFile", "文件不存在")
                                                    : QCoreApplication::translate("qkt::ImportedFile", "无法读取：%1")
                                                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
  }
  if (S_ISDIR(info.st_mode)) return refuse(QCoreApplication::translate("qkt::ImportedFile", "是文件夹，不是文件"));
  if (!S_ISREG(info.st_mode))
    return refuse(QCoreApplication::translate("qkt::ImportedFile", "不是普通文件（是管道、设备或套接字），不读"));
  const auto too_large = [&] {
    return refuse(
        QCoreApplication::translate("qkt::ImportedFile", "文件大于 %1 MB，超过导入文件的上限").arg(limit >> 20));
  };
  if (info.st_size > limit) return too_large();
  InputFile input;  // refuses what is not a regular file again, should the path have changed meanwhile
  if (!input.Open(path)) return refuse(QCoreApplication::translate("qkt::ImportedFile", "无法打开"));
  const std::int64_t size = input.Identity().size;
  if (size > limit) return too_large();
  // A file that grows while it is read is read to its end, up to the limit.
  result.bytes.resize(static_cast<qsizetype>(size));
  std::int64_t got = 0;
  for (;;) {
    if (got == static_cast<std::int64_t>(result.bytes.size())) {
      if (got > limit) return too_large();
      result.bytes.resize(static_cast<qsizetype>(std::min(got + (std::int64_t{1} << 16), limit + 1)));
    }
    const std::size_t n = input.Read(result.bytes.data() + got, static_cast<std::size_t>(result.bytes.size() - got));
    if (n == 0) break;
    got += static_cast<std::int64_t>(n);
  }
  if (got > limit) return too_large();
  result.bytes.resize(static_cast<qsizetype>(got));
  return result;
}

ImportOutcome ReadImportedFile(const QString& path, ImportedFormat format) {
  ImportFileBytes file = ReadImportFileBytes(path);
  if (!file.error.isEmpty()) {
    ImportOutcome outcome;
    outcome.error = file.error;
    return outcome;
  }
  if (format == ImportedFormat::None)
    format = SniffImportedFormat(QByteArrayView(file.bytes).first(std::min(file.bytes.size(), kSniffBytes)));
  switch (format) {
    case ImportedFormat::Vamas:
      return ReadVamas(file.bytes, path);
    case ImportedFormat::SpecsXy:
      return ReadSpecsXy(file.bytes, path);
    case ImportedFormat::TwoColumnText:
      return ReadTwoColumnText(file.bytes, path);
    case ImportedFormat::None:
      break;
  }
  ImportOutcome outcome;
  outcome.error = QCoreApplication::translate("qkt::ImportedFile", "%1：不是 VAMAS、SPECS 的 .xy 或两列数的文本文件")
                      .arg(QDir::toNativeSeparators(path));
  return outcome;
}

}  // namespace qkt
