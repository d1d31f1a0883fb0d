#include "files/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace quorvane {

namespace {

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
  const QFileInfo info(path);
  if (info.isSymLink() && !info.exists()) {
    return Fail(
        error,
        QStringLiteral("it is a link to %1, which does not exist").arg(info.symLinkTarget()));
  }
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
