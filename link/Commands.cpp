/*
 * Gives the literal text sent to a board for each fixed command and builds the commands that carry
 * a value, which is appended after "=" exactly as given, with no escaping.
 */
#include "link/Commands.h"

namespace quorvane {

std::string_view CommandText(Command command) {
  switch (command) {
    case Command::Search: return "ss";
    case Command::Read: return "read";
    case Command::Restart: return "rest";
    case Command::QueryKeys: return "qh";
    case Command::LockKeys: return "sd";
    case Command::UnlockKeys: return "ks";
    case Command::QueryConfigMode: return "appz=?";
    case Command::ConfigModeOn: return "appz=1";
    case Command::ConfigModeOff: return "appz=0";
    case Command::Upgrade: return "OTA";
  }
  // A value outside the enumeration yields an empty text.
  return {};
}

std::string PasswordCommand(std::string_view password) {
  return "password=" + std::string(password);
}

std::string ProhibitCommand(bool prohibited) { return prohibited ? "prohibit=1" : "prohibit=0"; }

std::string NewPasswordCommand(std::string_view password) {
  return "szpassword=" + std::string(password);
}

// SSID "lab" with password "pw" gives "wifi=lab|pw".
std::string WifiCommandText(std::string_view ssid, std::string_view password) {
  return "wifi=" + std::string(ssid) + "|" + std::string(password);
}

}  // namespace quorvane
