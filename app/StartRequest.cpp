/*
 * Decides from the command line whether to open the window or print help or the version, and
 * supplies those two texts.
 */
#include "app/StartRequest.h"

#include "constants/Program.h"

namespace quorvane {

StartRequest StartRequestOf(const QStringList& args) {
  // args[0] is the program path and is skipped. The first recognised option wins: "--version -h"
  // gives Version.
  for (const QString& arg : args.mid(1)) {
    if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) return StartRequest::Help;
    if (arg == QStringLiteral("--version")) return StartRequest::Version;
  }
  return StartRequest::Window;
}

QString StartHelpText() {
  return QStringLiteral(
      "usage: quorvane [--help | --version]\n"
      "\n"
      "Finds the WiFi relay boards on the local network (寻找设备) and configures them, one\n"
      "board at a time, in a window. Any other argument is ignored.\n"
      "\n"
      "  -h, --help  show this help and exit\n"
      "  --version   show the version and exit\n"
      "\n"
      "For many boards at once and for scripts: quorvane-cli --help.\n");
}

QString StartVersionText() {
  return QStringLiteral("quorvane ") + QString::fromUtf8(kProgramVersion) + u'\n';
}

}  // namespace quorvane
