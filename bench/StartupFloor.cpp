// The start-up floor: a plain Qt window of the main window's size with one Chinese label in the
// system's CJK face at the window's size, and nothing else. Built with
// QUORVANE_FLOOR_WITH_SOCKET, it also binds a UDP socket on port 8114 as the window's board
// endpoint does, which measures what Qt Network costs before the first frame.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>
#ifdef QUORVANE_FLOOR_WITH_SOCKET
#include <QNetworkProxy>
#include <QUdpSocket>
#endif

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);
  QWidget window;
  window.resize(1006, 768);
  QLabel label(QStringLiteral("寻找设备"), &window);
#ifdef QUORVANE_FLOOR_WITH_SOCKET
  QUdpSocket socket;
  socket.setProxy(QNetworkProxy::NoProxy);
  socket.bind(QHostAddress::AnyIPv4, 8114, QUdpSocket::DontShareAddress);
#endif
  window.show();
  return application.exec();
}
