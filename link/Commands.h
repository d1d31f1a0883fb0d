#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// Every text the tool sends to boards, beside the reply table (Reply.h) that reads their
// answers. Values inside are GBK bytes, checked before they get here.
enum class Command {
  Search,           // "ss", broadcast
  Read,             // "read": the board answers with its parameter record
  Restart,          // "rest": no answer
  QueryKeys,        // "qh": "ksok" unlocked, "sdok" locked
  LockKeys,         // "sd"
  UnlockKeys,       // "ks"
  QueryConfigMode,  // "appz=?": "appz=0" or "appz=1"
  ConfigModeOn,     // "appz=1": "appz_ok"
  ConfigModeOff,    // "appz=0": "appz_ok"
  Upgrade,          // "OTA": no answer
};

std::string_view CommandText(Command command);

std::string PasswordCommand(std::string_view password);     // "password=…": password=1 / 0
std::string ProhibitCommand(bool prohibited);               // "prohibit=1" / "prohibit=0"
std::string NewPasswordCommand(std::string_view password);  // "szpassword=…"
// "wifi=NAME|PASSWORD": the board splits at the first "|"; answered "wifi_ok".
std::string WifiCommandText(std::string_view ssid, std::string_view password);

}  // namespace quorvane
