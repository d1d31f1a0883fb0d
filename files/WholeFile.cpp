#include "files/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace quorvane {

namespace {

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Owner-only when asked; else as QSaveFile leaves it: the old file's permissions (never a link's
// target's), else the usual ones of a new file.
QFileDevice::Permissions PermissionsFor(const QString& target, FileRules rules) {
  if (rules.ownerOnly) return kOwnerOnly;
  const QFileInfo old(target);
  if (old.exists() && !old.isSymLink()) return old.permissions();
  return kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
         QFileDevice::ReadOther;
}

// The temporary file beside target and the rename over it: the rename replaces whatever is at
// target's name, a link included, and never writes where a link points.
bool WriteBeside(const QString& target, const QByteArray& bytes, FileRules rules, QString* error) {
  QString temporary;
  {
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    if (!file.open()) return Fail(error, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
      return Fail(error, file.errorString());  // the temporary file goes with `file`
    }
    if (!file.setPermissions(PermissionsFor(target, rules)) && rules.ownerOnly) {
      return Fail(error, file.errorString());
    }
    file.setAutoRemove(false);
    temporary = file.fileName();
  }  // QTemporaryFile::close() keeps its handle open, and Windows renames no open file
  const auto fail = [&](const QString& why) {
    QFile::remove(temporary);
    return Fail(error, why);
  };
  if (QString why; rules.sync == Sync::Now && !SyncFolder(QFileInfo(target).path(), &why)) {
    return fail(why);
  }
  // UTF-16 names: Windows takes them as they are (a narrow name would pass through the ANSI code
  // page and lose what it lacks), Linux as UTF-8, which is what Qt uses for file names there.
  std::error_code failed;
  try {
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), failed);
  } catch (const std::exception& unnamable) {
    return fail(QString::fromLocal8Bit(unnamable.what()));
  }
  if (failed) return fail(QString::fromLocal8Bit(failed.message()));
  return true;
}

}  // namespace

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error, FileRules rules) {
  const QFileInfo info(path);
  if (rules.replaceLink) return WriteBeside(info.absoluteFilePath(), bytes, rules, error);
  if (info.isSymLink() && !info.exists()) {
    return Fail(
        error,
        QStringLiteral("it is a link to %1, which does not exist").arg(info.symLinkTarget()));
  }
  if (rules.sync == Sync::Later) {
    return WriteBeside(info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath(), bytes,
                       rules, error);
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Fail(error, file.errorString());
  // commit() alone reports success after a small write that failed in its final flush (a full
  // disk), and would replace the old file with an empty one.
  if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError ||
      (rules.ownerOnly && !file.setPermissions(kOwnerOnly))) {
    const QString why = file.errorString();
    file.cancelWriting();
    return Fail(error, why);
  }
  if (!file.commit()) return Fail(error, file.errorString());
  return true;
}

}  // namespace quorvane
