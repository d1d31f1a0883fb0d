#pragma once

#include <QByteArray>
#include <QString>

namespace quorvane {

// Replaces the file at path with bytes, whole or not at all: they go to a temporary file beside
// it, which replaces the old one only once every byte was written and flushed. On failure the
// old file stays as it was, nothing is left behind, and error (when given) says why.
// A link to an existing file writes that file; a link to nothing is refused, so that no file
// appears wherever it points.
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace quorvane
