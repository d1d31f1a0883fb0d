/*
 * True only when lstat succeeds and the path itself, never a link's target, grants group and
 * others nothing.
 */
#include <sys/stat.h>

#include <QFile>

#include "files/WholeFile.h"

namespace quorvane {

bool IsOwnerOnly(const QString& path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
  return (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace quorvane
