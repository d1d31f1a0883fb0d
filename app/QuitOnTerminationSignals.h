#pragma once

#include <QObject>
#include <memory>

namespace quorvane {

// What a request to end does: closes the box or window that waits for the operator, as closing
// it by hand would (a question so closed is refused), and quits the application's event loop.
// A box's own loop outlives quit(), and before the event loop runs quit() does nothing at all:
// the box a second copy shows at start-up would wait on.
void QuitForTermination();

// While it lives, the system's requests to end run QuitForTermination, so the program ends as
// through its exit button (exit status 0) instead of being cut off, also while a box waits:
// SIGTERM, SIGINT and SIGHUP on Linux; the end of the Windows session and Ctrl+C or the console
// closing on Windows. Create it on the main thread after the application object.
class QuitOnTerminationSignals : public QObject {
 public:
  QuitOnTerminationSignals();
  ~QuitOnTerminationSignals() override;

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace quorvane
