#include "app/Program.h"

#include "fleet/Discovery.h"

namespace quorvane {

Program::Program(const QString& templatePath)
    : screen({.link = 数据报1,
              .person = person,
              .host = host,
              .clock = clock,
              .templatePath = templatePath,
              .interfaces = SystemInterfaces}) {
  person.SetParentWindow(&screen.window);
  QObject::connect(&数据报1, &DeviceLink::DatagramReceived,
                   [this](const QByteArray& bytes, const QString& sender) {
                     screen.HandleDatagram(bytes, sender);
                   });
}

}  // namespace quorvane
