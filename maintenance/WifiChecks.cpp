#include "maintenance/WifiChecks.h"

#include "link/Commands.h"
#include "text/GbkText.h"
#include "text/SendableText.h"

namespace quorvane {

Result<void, WifiRefusal> CheckWifi(const QString& ssid, const QString& password) {
  if (ssid.isEmpty())
    return Failed(WifiRefusal{QStringLiteral("请输入正确的WiFi名称"), std::nullopt});
  if (password.isEmpty()) {
    return Failed(WifiRefusal{QStringLiteral("请输入正确的WiFi器密码"), std::nullopt});
  }
  // The board splits name and password at the first "|" and cuts at a control character: either
  // would make it join the wrong network, after which no tool could reach it. A character GBK
  // lacks is WifiCommand's to refuse.
  const struct {
    const QString& text;
    QString name;
    WifiBox box;
  } boxes[] = {{ssid, QStringLiteral("WiFi名称"), WifiBox::Name},
               {password, QStringLiteral("WiFi密码"), WifiBox::Password}};
  for (const ValueFault fault : {ValueFault::Separator, ValueFault::ControlCharacter}) {
    for (const auto& box : boxes) {
      if (FaultOfText(box.text, Separators::Matter) == fault) {
        return Failed(WifiRefusal{FaultMessage(box.name, fault), box.box});
      }
    }
  }
  return {};
}

std::optional<std::string> WifiCommand(const QString& ssid, const QString& password) {
  auto wireSsid = ToGbk(ssid);
  auto wirePassword = ToGbk(password);
  if (!wireSsid || !wirePassword) return std::nullopt;
  return WifiCommandText(*wireSsid, *wirePassword);
}

}  // namespace quorvane
