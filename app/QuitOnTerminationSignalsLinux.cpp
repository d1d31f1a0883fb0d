/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call to QuitForTermination on the event loop. The
 * handler only writes a byte into a pipe. A QSocketNotifier on the pipe's read end wakes the loop,
 * drains the pipe and quits. writeEnd is the one state shared between the handler and the object.
 */
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

#include "app/QuitOnTerminationSignals.h"

namespace quorvane {

namespace {

int writeEnd = -1;

// Only async-signal-safe work here: one byte into the pipe; the event loop does the rest.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

struct QuitOnTerminationSignals::Watch {
  int pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
};

QuitOnTerminationSignals::QuitOnTerminationSignals() : watch_(std::make_unique<Watch>()) {
  int* pipe = watch_->pipe;
  // Non-blocking, so a full pipe makes the handler's write fail instead of blocking inside a
  // signal.
  if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // then the signals act as before
  writeEnd = pipe[1];
  watch_->notifier = std::make_unique<QSocketNotifier>(pipe[0], QSocketNotifier::Read);
  connect(watch_->notifier.get(), &QSocketNotifier::activated, this, [pipe] {
    char bytes[16];
    // Reads until the pipe is empty, so signals that arrive together make a single quit and do not
    // leave the notifier firing.
    while (::read(pipe[0], bytes, sizeof bytes) > 0) {
    }
    QuitForTermination();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // System calls the signal interrupts are restarted instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

QuitOnTerminationSignals::~QuitOnTerminationSignals() {
  if (watch_->pipe[0] < 0) return;
  // The default handlers come back before the pipe closes, so no handler writes into a descriptor
  // being closed.
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  watch_->notifier.reset();
  writeEnd = -1;
  ::close(watch_->pipe[0]);
  ::close(watch_->pipe[1]);
}

}  // namespace quorvane
