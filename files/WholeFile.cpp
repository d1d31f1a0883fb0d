#include "files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace quorvane {

namespace {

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
Result<void, QString> WriteBeside(const QString& target, const QByteArray& bytes, FileRules rules) {
  QString temporary;
  {
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    if (!file.open()) return Failed(file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
      return Failed(file.errorString());  // the temporary file goes with `file`
    }
    if (!file.setPermissions(PermissionsFor(target, rules)) && rules.ownerOnly) {
      return Failed(file.errorString());
    }
    file.setAutoRemove(false);
    temporary = file.fileName();
  }  // QTemporaryFile::close() keeps its handle open, and Windows renames no open file
  const auto fail = [&](const QString& why) -> Result<void, QString> {
    QFile::remove(temporary);
    return Failed(why);
  };
  if (rules.sync == Sync::Now) {
    if (const Result<void, QString> synced = SyncFolder(QFileInfo(target).path()); !synced) {
      return fail(synced.Error());
    }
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
  return {};
}

}  // namespace

Result<void, QString> WriteFileWhole(const QString& path, const QByteArray& bytes,
                                     FileRules rules) {
  const QFileInfo info(path);
  if (rules.replaceLink) return WriteBeside(info.absoluteFilePath(), bytes, rules);
  if (info.isSymLink() && !info.exists()) {
    return Failed(
        QStringLiteral("it is a link to %1, which does not exist").arg(info.symLinkTarget()));
  }
  if (rules.sync == Sync::Later) {
    return WriteBeside(info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath(), bytes,
                       rules);
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Failed(file.errorString());
  // commit() alone reports success after a small write that failed in its final flush (a full
  // disk), and would replace the old file with an empty one.
  if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError ||
      (rules.ownerOnly && !file.setPermissions(kOwnerOnly))) {
    const QString why = file.errorString();
    file.cancelWriting();
    return Failed(why);
  }
  if (!file.commit()) return Failed(file.errorString());
  return {};
}

bool HoldsWhole(const QString& path, const QByteArray& bytes, FileRules rules) {
  const QFileInfo info(path);
  if (info.isSymLink() || !info.isFile() || info.size() != bytes.size()) return false;
  if (rules.ownerOnly && !IsOwnerOnly(path)) return false;
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(bytes.size() + 1) == bytes;
}

}  // namespace quorvane
