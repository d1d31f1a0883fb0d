/*
 * Uses Qt's per-application configuration location, under ~/.config on Linux.
 */
#include <QStandardPaths>

#include "files/UserFolder.h"

namespace quorvane {

QString UserConfigFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

}  // namespace quorvane
