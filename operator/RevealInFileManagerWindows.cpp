#include <QDir>
#include <QProcess>

#include "operator/RevealInFileManager.h"

namespace quorvane {

// Explorer opens the folder with the file selected. The path is quoted: without quotes a path
// with a space (C:\Users\Some One\...) names another folder, or none.
bool RevealInFileManager(const QString& path) {
  QProcess explorer;
  explorer.setProgram(QStringLiteral("Explorer.exe"));
  explorer.setNativeArguments(
      QStringLiteral("/e ,/select,\"%1\"").arg(QDir::toNativeSeparators(QDir::cleanPath(path))));
  return explorer.startDetached();
}

}  // namespace quorvane
