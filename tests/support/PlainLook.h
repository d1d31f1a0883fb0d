#pragma once

#include <QApplication>
#include <QStyleFactory>

namespace quorvane {

// Takes a theme off again, whichever way it was applied, so the next test sees the plain look.
inline void RestorePlainLook() {
  qApp->setStyleSheet(QString());
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace quorvane
