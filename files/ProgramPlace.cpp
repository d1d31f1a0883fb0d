#include "files/ProgramPlace.h"

#include <QDir>
#include <QFileInfo>

namespace quorvane {

namespace {

QString DataDirectoryOf(const QString& programDirectory) {
  return QDir::cleanPath(programDirectory + QStringLiteral("/../share/quorvane"));
}

}  // namespace

ProgramPlace ProgramPlace::Of(const QString& programDirectory) {
  // Root may write anywhere, so writability alone cannot tell an install from a build tree.
  const bool installed = QFileInfo(DataDirectoryOf(programDirectory)).isDir() ||
                         !QFileInfo(programDirectory).isWritable();
  return {programDirectory, installed};
}

QString ProgramPlace::DataDirectory() const { return DataDirectoryOf(programDirectory); }

QString ProgramPlace::SaveDirectory(const QString& configDirectory) const {
  return installed ? configDirectory : programDirectory;
}

}  // namespace quorvane
