// The start-up floor: a plain Qt window of the main window's size with one Chinese label in the
// system's CJK face at the window's size, and nothing else.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);
  QWidget window;
  window.resize(1006, 768);
  QLabel label(QStringLiteral("寻找设备"), &window);
  window.show();
  return application.exec();
}
