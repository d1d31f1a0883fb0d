#include <QApplication>
#include <QWidget>

#include "app/QuitOnTerminationSignals.h"

namespace quorvane {

void QuitForTermination() {
  // Innermost first: each closed box lets the one below it become the active one.
  while (QWidget* waiting = QApplication::activeModalWidget()) {
    waiting->close();
    if (QApplication::activeModalWidget() == waiting) break;  // it would not close: leave it
  }
  QCoreApplication::quit();
}

}  // namespace quorvane
