#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "files/WholeFile.h"

namespace quorvane {

Result<void, QString> SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // One syncfs for the whole file system: every file written there, and their folder entries.
  const bool synced = fd >= 0 && ::syncfs(fd) == 0;
  const int why = errno;
  if (fd >= 0) ::close(fd);
  if (!synced) return Failed(QString::fromLocal8Bit(std::strerror(why)));
  return {};
}

}  // namespace quorvane
