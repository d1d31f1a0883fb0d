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

// The temporary file and the rename of Sync::Now, without the wait for the disk.
bool WriteUnsynced(const QString& path, const QByteArray& bytes, QString* error) {
  const QFileInfo info(path);
  const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
  QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
  if (!file.open()) return Fail(error, file.errorString());
  if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
    return Fail(error, file.errorString());  // the temporary file goes with `file`
  }
  // As QSaveFile leaves it: the old file's permissions, else the usual ones of a new file.
  file.setPermissions(QFileInfo::exists(target)
                          ? QFile::permissions(target)
                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ReadUser | QFileDevice::WriteUser |
                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
  file.close();
  std::error_code failed;
  std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                          QFile::encodeName(target).toStdString(), failed);
  if (failed) return Fail(error, QString::fromStdString(failed.message()));
  file.setAutoRemove(false);
  return true;
}

}  // namespace

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error, Sync sync) {
  const QFileInfo info(path);
  if (info.isSymLink() && !info.exists()) {
    return Fail(
        error,
        QStringLiteral("it is a link to %1, which does not exist").arg(info.symLinkTarget()));
  }
  if (sync == Sync::Later) return WriteUnsynced(path, bytes, error);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Fail(error, file.errorString());
  // commit() alone reports success after a small write that failed in its final flush (a full
  // disk), and would replace the old file with an empty one.
  if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
    const QString why = file.errorString();
    file.cancelWriting();
    return Fail(error, why);
  }
  if (!file.commit()) return Fail(error, file.errorString());
  return true;
}

}  // namespace quorvane
