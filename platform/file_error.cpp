#include "platform/file_error.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

#include "platform/file_names.h"

namespace qkt {
namespace {

// The system's reasons the program meets when it reads and writes files, in
// the window's words; others give their number and the system's own text.
QString ChineseSystemReason(int error) {
  switch (error) {
    case ENOENT:
      return QCoreApplication::translate("qkt::FileError", "没有那个文件或文件夹");
    case ENOTDIR:
      return QCoreApplication::translate("qkt::FileError", "路径中有一段不是文件夹");
    case EISDIR:
      return QCoreApplication::translate("qkt::FileError", "这是一个文件夹");
    case EACCES:
      return QCoreApplication::translate("qkt::FileError", "权限不够");
    case EPERM:
      return QCoreApplication::translate("qkt::FileError", "不允许这样操作");
    case EROFS:
      return QCoreApplication::translate("qkt::FileError", "文件系统是只读的");
    case ENOSPC:
      return QCoreApplication::translate("qkt::FileError", "磁盘已满");
    case EDQUOT:
      return QCoreApplication::translate("qkt::FileError", "超出了磁盘配额");
    case EFBIG:
      return QCoreApplication::translate("qkt::FileError", "文件太大");
    case EIO:
      return QCoreApplication::translate("qkt::FileError", "输入/输出错误");
    case ELOOP:
      return QCoreApplication::translate("qkt::FileError", "符号链接的层数太多");
    case ENAMETOOLONG:
      return QCoreApplication::translate("qkt::FileError", "文件名太长");
    case ENOMEM:
      return QCoreApplication::translate("qkt::FileError", "内存不足");
    case EMFILE:
    case ENFILE:
      return QCoreApplication::translate("qkt::FileError", "打开的文件太多");
    case ETXTBSY:
      return QCoreApplication::translate("qkt::FileError", "文件正被使用");
    case EBUSY:
      return QCoreApplication::translate("qkt::FileError", "设备或资源忙");
    case ENXIO:
      return QCoreApplication::translate("qkt::FileError", "没有这个设备或地址");
    case EINVAL:
      return QCoreApplication::translate("qkt::FileError", "参数无效");
    default:
      return QCoreApplication::translate("qkt::FileError", "系统错误 %1（%2）").arg(error).arg(qt_error_string(error));
  }
}

QString KindText(FileKind kind, Language language) {
  const bool english = language == Language::English;
  switch (kind) {
    case FileKind::Folder:
      return english ? QStringLiteral("it is a folder")
                     : QCoreApplication::translate("qkt::FileError", "这是一个文件夹");
    case FileKind::Pipe:
      return english ? QStringLiteral("it is a named pipe, not a regular file")
                     : QCoreApplication::translate("qkt::FileError", "这是命名管道，不是普通文件");
    case FileKind::Socket:
      return english ? QStringLiteral("it is a socket, not a regular file")
                     : QCoreApplication::translate("qkt::FileError", "这是套接字，不是普通文件");
    case FileKind::Device:
      return english ? QStringLiteral("it is a device, not a regular file")
                     : QCoreApplication::translate("qkt::FileError", "这是设备，不是普通文件");
    case FileKind::Regular:
    case FileKind::Other:
      break;
  }
  return english ? QStringLiteral("it is not a regular file")
                 : QCoreApplication::translate("qkt::FileError", "这不是普通文件");
}

QString ActionText(FileAction action, Language language) {
  const bool english = language == Language::English;
  switch (action) {
    case FileAction::Read:
      return english ? QStringLiteral("Cannot read file %1: %2")
                     : QCoreApplication::translate("qkt::FileError", "无法读取文件 %1：%2");
    case FileAction::Create:
      break;
    case FileAction::Write:
      return english ? QStringLiteral("Cannot write file %1: %2")
                     : QCoreApplication::translate("qkt::FileError", "无法写入文件 %1：%2");
  }
  return english ? QStringLiteral("Cannot create file %1: %2")
                 : QCoreApplication::translate("qkt::FileError", "无法创建文件 %1：%2");
}

QString WholeText(FileAction action, const QString& path, const FileProblem& problem, Language language) {
  // One arg() call for both, so a "%2" inside the path stays as it is.
  return ActionText(action, language).arg(ReadablePath(path), FileProblemText(problem, language));
}

}  // namespace

FileKind FileKindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Pipe;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  return FileKind::Other;
}

FileProblem FileProblem::System(int error_number) {
  FileProblem problem;
  problem.error = error_number == 0 ? EIO : error_number;
  return problem;
}

FileProblem FileProblem::Refused(FileKind file_kind) {
  FileProblem problem;
  problem.kind = file_kind == FileKind::Regular ? FileKind::Other : file_kind;
  return problem;
}

FileProblem FileProblem::ReadOnly() {
  FileProblem problem;
  problem.read_only = true;
  return problem;
}

FileProblem FileProblem::IsInput(const QString& input_path) {
  FileProblem problem;
  problem.input = input_path;
  return problem;
}

FileProblem FileProblem::Detail(const QString& reason) {
  FileProblem problem;
  problem.detail = reason;
  return problem;
}

QString FileProblemText(const FileProblem& problem, Language language) {
  const bool english = language == Language::English;
  if (problem.kind != FileKind::Regular) return KindText(problem.kind, language);
  if (problem.read_only)
    return english ? QStringLiteral("the file is read-only")
                   : QCoreApplication::translate("qkt::FileError", "文件是只读的");
  if (!problem.input.isNull()) {
    return (english ? QStringLiteral("it is the data file %1, which it would overwrite")
                    : QCoreApplication::translate("qkt::FileError", "它就是要读的数据文件 %1，写入会毁掉它"))
        .arg(ReadablePath(problem.input));
  }
  if (!problem.detail.isNull()) {
    if (english) return problem.detail;
    // The encoders' one reason that is not about their own data.
    if (problem.detail == QLatin1String("Insufficient memory")) return ChineseSystemReason(ENOMEM);
    return problem.detail;
  }
  return english ? qt_error_string(problem.error) : ChineseSystemReason(problem.error);
}

FileError::FileError(FileAction action, const QString& path, FileProblem problem)
    : PlatformError(WholeText(action, path, problem, Language::English)),
      action_(action),
      path_(path),
      problem_(std::move(problem)) {}

QString FileError::Text(Language language) const { return WholeText(action_, path_, problem_, language); }

}  // namespace qkt
