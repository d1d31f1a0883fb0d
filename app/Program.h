#pragma once

#include <QString>

#include "app/MainScreen.h"
#include "link/DeviceLink.h"
#include "mqtt/TimeStamps.h"
#include "operator/QtOperator.h"
#include "settings/SystemHostAddresses.h"

namespace quorvane {

// The program's own parts as it runs: the person at the screen, the machine's services, the
// one UDP link (bound with the window; a failed bind only makes every send fail) and the main
// screen, with every received datagram handed to it.
class Program {
 public:
  // searchSettingsPath: where the 网段 box is remembered (empty: nowhere).
  Program(const QString& templatePath, const QString& searchSettingsPath = {});

  // Runs the event loop until the window closes or a termination signal quits it, then ends the
  // process at once with the loop's status, as the exit button does: a worker still waiting on a
  // server (the HTTP_GET test, the release notes) is not waited for, and nothing it uses is torn
  // down under it.
  [[noreturn]] static void RunUntilClosed();

  QtOperator person;
  SystemHostAddresses host;
  SystemClock clock;
  DeviceLink 数据报1;
  MainScreen screen;
};

}  // namespace quorvane
