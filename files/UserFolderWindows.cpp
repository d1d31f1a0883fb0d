#include <QStandardPaths>

#include "files/UserFolder.h"

namespace quorvane {

// The roaming folder, %APPDATA%\quorvane: Qt's configuration location is the local one.
QString UserConfigFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace quorvane
