#pragma once

#include <QtGlobal>

namespace quorvane {

// Blocks a thread until a socket has something to read, or until another thread calls Stop().
class SocketWait {
 public:
  explicit SocketWait(qintptr socketDescriptor);
  ~SocketWait();
  SocketWait(const SocketWait&) = delete;
  SocketWait& operator=(const SocketWait&) = delete;

  // False where it could not be set up: the caller reads the socket some other way then.
  bool Valid() const;
  // True when the socket has something to read; false once stopped.
  bool WaitReadable();
  void Stop();

 private:
  int socket_;
  int wake_ = -1;
};

}  // namespace quorvane
