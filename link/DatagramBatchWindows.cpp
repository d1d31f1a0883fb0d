#include "link/DatagramBatch.h"

namespace quorvane {

// Winsock has no batched receive: the link reads one datagram at a time through Qt, and its
// receive buffer (asked for 32 MiB, which Windows grants) holds a burst meanwhile.
struct DatagramBatch::Buffers {};

bool DatagramBatch::Supported() { return false; }

DatagramBatch::DatagramBatch() = default;
DatagramBatch::~DatagramBatch() = default;

int DatagramBatch::Read(qintptr, int, const std::function<void(const BatchedDatagram&)>&) {
  return -1;
}

}  // namespace quorvane
