#include "link/SocketWait.h"

namespace quorvane {

// Only batched reading needs a reader thread of its own, and Windows reads through Qt's event
// loop instead: never valid, so the link does not start the thread.
SocketWait::SocketWait(qintptr socketDescriptor) : socket_(static_cast<int>(socketDescriptor)) {}
SocketWait::~SocketWait() = default;
bool SocketWait::Valid() const { return false; }
bool SocketWait::WaitReadable() { return false; }
void SocketWait::Stop() {}

}  // namespace quorvane
