/*
 * Builds the running program with the single DeviceLink serving both single-board and batch work,
 * and makes the window the operator's dialog parent. It then hands every received datagram to the
 * screen. RunUntilClosed flushes every C stream and ends the process without running destructors.
 */
#include "app/Program.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "search/Discovery.h"

namespace quorvane {

Program::Program(const QString& templatePath, const QString& searchSettingsPath)
    : screen({.link = 数据报1,
              .person = person,
              .host = host,
              .clock = clock,
              .templatePath = templatePath,
              .interfaces = SystemInterfaces,
              .searchSettingsPath = searchSettingsPath,
              .batchLink = &数据报1}) {
  person.SetParentWindow(&screen.window);
  screen.Listen(数据报1);
}

void Program::RunUntilClosed() {
  const int status = QApplication::exec();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace quorvane
