#pragma once

#include <QString>
#include <optional>
#include <string>

#include "base/Result.h"

namespace quorvane {

enum class WifiBox { Name, Password };

struct WifiRefusal {
  QString message;
  std::optional<WifiBox> focus;  // the box to put the focus into; none leaves it where it is
};

// Whether a WiFi name and password can be sent; if not, why.
Result<void, WifiRefusal> CheckWifi(const QString& ssid, const QString& password);

// The command that makes a board join that network; nothing when either text has no GBK form.
std::optional<std::string> WifiCommand(const QString& ssid, const QString& password);

}  // namespace quorvane
