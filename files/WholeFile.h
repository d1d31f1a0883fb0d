#pragma once

#include <QByteArray>
#include <QString>

#include "base/Result.h"

namespace quorvane {

// Sync::Now waits until the file is on the disk before it replaces the old one. Sync::Later
// leaves that to one SyncFolder after many files (a backup of a thousand boards), which then
// says whether they all reached the disk.
enum class Sync { Now, Later };

// How a file is written beyond its bytes.
struct FileRules {
  Sync sync = Sync::Now;
  // Readable and writable by its owner alone (0600) whatever the umask or the old file's
  // permissions: for files that hold passwords or keys.
  bool ownerOnly = false;
  // A link at the file's name is replaced by the new file instead of written through, so that
  // a link planted in the folder cannot steer the write to another file.
  bool replaceLink = false;
};

// Replaces the file at path with bytes, whole or not at all: they go to a temporary file beside
// it, which replaces the old one only once every byte was written and flushed. On failure the
// old file stays as it was, nothing is left behind, and the error says why.
// Unless rules.replaceLink: a link to an existing file writes that file; a link to nothing is
// refused, so that no file appears wherever it points.
Result<void, QString> WriteFileWhole(const QString& path, const QByteArray& bytes,
                                     FileRules rules = {});

// Whether path is a regular file (not a link) that holds exactly bytes and, with
// rules.ownerOnly, is kept from everyone but its owner: then WriteFileWhole would change
// nothing, and a backup of an unchanged board can leave it alone.
bool HoldsWhole(const QString& path, const QByteArray& bytes, FileRules rules = {});

// Whether no one but its owner may read or write the file (on Windows, where the folder's
// access rules decide who reads a file, always).
bool IsOwnerOnly(const QString& path);

// Waits until everything written to the file system that holds folder is on the disk; fails
// (saying why) when the system reports a failure.
Result<void, QString> SyncFolder(const QString& folder);

}  // namespace quorvane
