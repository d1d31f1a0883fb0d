/*
 * Implements the wait on Linux by polling the socket alongside an eventfd. Stop writes to that
 * eventfd from another thread, which wakes the poll and makes WaitReadable return false.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "link/SocketWait.h"

namespace quorvane {

// If eventfd fails, wake_ is -1 and Valid reports false.
SocketWait::SocketWait(qintptr socketDescriptor)
    : socket_(static_cast<int>(socketDescriptor)), wake_(::eventfd(0, EFD_CLOEXEC)) {}

SocketWait::~SocketWait() {
  if (wake_ >= 0) ::close(wake_);
}

bool SocketWait::Valid() const { return wake_ >= 0 && socket_ >= 0; }

bool SocketWait::WaitReadable() {
  pollfd waits[2] = {{wake_, POLLIN, 0}, {socket_, POLLIN, 0}};
  for (;;) {
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // The counter is never read back, so after one Stop every later wait returns false at once,
    // even with data pending.
    if (waits[0].revents) return false;
    if (waits[1].revents & POLLIN) return true;
    if (waits[1].revents & POLLNVAL) return false;
    if (waits[1].revents & POLLERR) {
      // A pending error (an ICMP report, say) is taken, so that it stops waking the wait.
      int error = 0;
      socklen_t size = sizeof error;
      ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size);
    }
  }
}

void SocketWait::Stop() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
}

}  // namespace quorvane
