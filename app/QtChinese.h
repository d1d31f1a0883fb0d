#pragma once

class QCoreApplication;

namespace quorvane {

// The buttons Qt draws itself (OK, Cancel, Yes, No, Save and the file dialog's) speak Chinese
// like the rest of the window: Qt's own translation from its translations folder. Without it
// (not installed) they stay English; false then.
bool InstallQtChinese(QCoreApplication& application);

}  // namespace quorvane
