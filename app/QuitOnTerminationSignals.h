#pragma once

#include <QObject>
#include <memory>

namespace quorvane {

// While it lives, the system's requests to end quit the application's event loop, so the
// program ends as through its exit button (exit status 0) instead of being cut off: SIGTERM,
// SIGINT and SIGHUP on Linux; the end of the Windows session and Ctrl+C or the console closing
// on Windows. Create it on the main thread after the application object.
class QuitOnTerminationSignals : public QObject {
 public:
  QuitOnTerminationSignals();
  ~QuitOnTerminationSignals() override;

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace quorvane
