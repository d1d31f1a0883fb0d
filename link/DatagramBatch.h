#pragma once

#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <memory>

namespace quorvane {

// One datagram of a batch: its bytes (valid during the call only), the IPv4 address it came
// from, host order, and the index of the interface it arrived on (0 when unknown).
struct BatchedDatagram {
  const char* data;
  size_t size;
  quint32 sender;
  int interfaceIndex;
};

// Reads what waits in a datagram socket many at a time, into buffers allocated once: a burst
// of a thousand answers costs a few system calls and no allocation per answer.
class DatagramBatch {
 public:
  // True where Read reads batches (it never answers -1 then).
  static bool Supported();

  DatagramBatch();
  ~DatagramBatch();
  DatagramBatch(const DatagramBatch&) = delete;
  DatagramBatch& operator=(const DatagramBatch&) = delete;

  // Hands each of at most `limit` waiting datagrams to `each`, without blocking; how many were
  // read. -1 where the system reads one at a time only: the caller reads through Qt then.
  int Read(qintptr socketDescriptor, int limit,
           const std::function<void(const BatchedDatagram&)>& each);

 private:
  struct Buffers;
  std::unique_ptr<Buffers> buffers_;  // made on the first read
};

}  // namespace quorvane
