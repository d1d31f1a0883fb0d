#include <winsock2.h>

#include "link/ReceiveBuffer.h"

namespace quorvane {

// Windows has no system limit to pass: SO_RCVBUF gives what is asked for.
int RaiseReceiveBuffer(qintptr socketDescriptor, int wantedBytes) {
  const auto socket = static_cast<SOCKET>(socketDescriptor);
  ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&wantedBytes),
               sizeof wantedBytes);
  int got = 0;
  int size = sizeof got;
  if (::getsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&got), &size) != 0) {
    return 0;
  }
  return got;
}

}  // namespace quorvane
