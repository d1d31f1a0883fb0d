#pragma once

#include <QString>

namespace quorvane {

// Where an installed program keeps what the person saves (the template): the configuration
// folder of the desktop, ~/.config/quorvane on Linux, %APPDATA%\quorvane on Windows.
QString UserConfigFolder();

}  // namespace quorvane
