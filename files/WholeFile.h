#pragma once

#include <QByteArray>
#include <QString>

namespace quorvane {

// Replaces the file at path with bytes, whole or not at all: they go to a temporary file beside
// it, which replaces the old one only once every byte was written and flushed. On failure the
// old file stays as it was, nothing is left behind, and error (when given) says why.
// A link to an existing file writes that file; a link to nothing is refused, so that no file
// appears wherever it points.
//
// Sync::Now waits until the file is on the disk before it replaces the old one. Sync::Later
// leaves that to one SyncFolder after many files (a backup of a thousand boards), which then
// says whether they all reached the disk.
enum class Sync { Now, Later };
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                    Sync sync = Sync::Now);

// Waits until everything written to the file system that holds folder is on the disk; false
// (with why) when the system reports a failure.
bool SyncFolder(const QString& folder, QString* error = nullptr);

}  // namespace quorvane
