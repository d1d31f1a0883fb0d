// The start-up floor: a plain Qt window of the main window's size with one Chinese label in the
// same font, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "window/MainWindow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  quorvane::InstallScreenFont();
  QWidget window;
  window.resize(1006, 768);
  QLabel label(QStringLiteral("寻找设备"), &window);
  window.show();
  return application.exec();
}
