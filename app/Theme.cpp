/*
 * Finds and applies the window theme. Apply first writes the carried theme beside a program in its
 * own folder when no file is there. It then picks the file, reads it and applies the text: the
 * unchanged carried theme as ThemeStyle, any other text as the application's style sheet.
 */
#include "app/Theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/ThemeStyle.h"

namespace quorvane {

namespace {

QString PathIn(const QString& directory) {
  return QDir(directory).filePath(QString::fromUtf8(ThemeSetup::kFileName));
}

bool IsFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

}  // namespace

QString ThemeSetup::CarriedTheme() {
  QFile carried(QStringLiteral(":/theme/quorvane-theme.qss"));
  // An unreadable resource gives an empty string, which EnsureProgramCopy treats as nothing to
  // write.
  if (!carried.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(carried.readAll());
}

void ThemeSetup::EnsureProgramCopy() const {
  if (place.installed) return;
  const QString path = PathIn(place.programDirectory);
  if (QFileInfo::exists(path)) return;
  const QString carried = CarriedTheme();
  if (carried.isEmpty()) return;
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(carried.toUtf8());
}

QString ThemeSetup::ResolvePath() const {
  const QString own = place.installed ? place.DataDirectory() : place.programDirectory;
  QString path;
  if (IsFile(PathIn(own))) path = PathIn(own);
  // Checked after the program's own file, so when both exist the system copy replaces the choice.
  if (IsFile(PathIn(systemDirectory))) path = PathIn(systemDirectory);
  return path;
}

bool ThemeSetup::Apply() const {
  EnsureProgramCopy();
  const QString path = ResolvePath();
  if (!IsFile(path)) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  ApplyText(QString::fromUtf8(file.readAll()));
  return true;
}

void ThemeSetup::ApplyText(const QString& theme) {
  // Compared against the whole carried text: a file differing by one character is applied as a
  // style sheet instead.
  if (theme == CarriedTheme()) {
    ThemeStyle::Install();
  } else {
    qApp->setStyleSheet(theme);
  }
}

}  // namespace quorvane
