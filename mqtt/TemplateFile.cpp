#include "mqtt/TemplateFile.h"

#include "files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace quorvane {

namespace {

// The file's bytes; empty for a file that does not exist, nothing for one that cannot be read.
std::optional<std::string> ContentOf(const QString& path) {
  if (!QFile::exists(path)) return std::string();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

}  // namespace

QString TemplateFile::PathFor(const ProgramPlace& place, const QString& configDirectory) {
  return QDir(place.SaveDirectory(configDirectory)).filePath(FileName());
}

bool TemplateFile::Save(const MqttTemplateValues& values) const {
  const auto old = ContentOf(path_);
  if (!old) return false;  // unreadable: rewriting it would lose what else it holds
  // The configuration folder may not exist before the first save.
  if (!QDir().mkpath(QFileInfo(path_).absolutePath())) return false;
  // It holds the MQTT password.
  return WriteFileWhole(path_, QByteArray::fromStdString(WithTemplateValues(*old, values)),
                        {.ownerOnly = true})
      .HasValue();
}

MqttTemplateValues TemplateFile::Load() const {
  return TemplateValuesOf(ContentOf(path_).value_or(std::string()));
}

}  // namespace quorvane
