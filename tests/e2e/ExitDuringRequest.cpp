// The program's running composition, as main() builds it: starts the HTTP_GET test against the
// address given, closes the window as the person would, and ends as main() ends. The test
// (HttpGet_test.cpp) checks that it ends while the request is still unanswered.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "app/Program.h"

using namespace quorvane;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) return 2;
  Program program(QStringLiteral("/nonexistent/模板.ini"));
  program.screen.window.get编辑框->setText(QString::fromLocal8Bit(argv[1]));
  program.screen.window.show();
  program.screen.httpGet.TestUrl();
  // Once the request is under way and the window's loop runs: the title bar's close.
  QTimer::singleShot(0, &program.screen.window, [&program] {
    if (program.screen.httpGet.Busy()) program.screen.window.close();
  });
  // Said when the loop has ended, so the test knows it ended before the exchange did.
  QObject::connect(&application, &QCoreApplication::aboutToQuit, [&program] {
    if (program.screen.httpGet.Busy()) std::printf("request still under way\n");
  });
  Program::RunUntilClosed();
}
