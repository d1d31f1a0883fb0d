#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>

#include "app/QuitOnTerminationSignals.h"

namespace quorvane {

namespace {

void QuitSoon() {
  // From any thread: the quit is queued to the event loop's own thread.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QuitForTermination,
                            Qt::QueuedConnection);
}

// Ctrl+C, Ctrl+Break and the console window closing arrive on a thread of their own.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT: QuitSoon(); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// The window closes as its exit button does on WM_CLOSE already (Qt turns it into a close);
// the end of the session must quit the event loop itself before Windows ends the process.
struct QuitOnTerminationSignals::Watch : QAbstractNativeEventFilter {
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type == "windows_generic_MSG") {
      const MSG* msg = static_cast<const MSG*>(message);
      if (msg->message == WM_ENDSESSION && msg->wParam) QuitSoon();
    }
    return false;
  }
};

QuitOnTerminationSignals::QuitOnTerminationSignals() : watch_(std::make_unique<Watch>()) {
  QCoreApplication::instance()->installNativeEventFilter(watch_.get());
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

QuitOnTerminationSignals::~QuitOnTerminationSignals() {
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  QCoreApplication::instance()->removeNativeEventFilter(watch_.get());
}

}  // namespace quorvane
