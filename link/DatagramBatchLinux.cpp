#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "constants/Board.h"
#include "link/DatagramBatch.h"

namespace quorvane {

namespace {

constexpr int kSlots = 64;
// The largest datagram fits whole: a cut one must never pass for a shorter text.
constexpr size_t kSlotBytes = kMaxUdpPayload + 1;

}  // namespace

struct DatagramBatch::Buffers {
  // 64 slots of the largest datagram, about 4 MiB, left unfilled: only the pages a burst
  // reaches ever become resident, and nothing is read from a slot before the kernel wrote it.
  std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kSlots * kSlotBytes);
  std::array<mmsghdr, kSlots> headers{};
  std::array<iovec, kSlots> vectors{};
  std::array<sockaddr_in, kSlots> senders{};
  std::array<std::array<char, CMSG_SPACE(sizeof(in_pktinfo))>, kSlots> controls{};
};

bool DatagramBatch::Supported() { return true; }

DatagramBatch::DatagramBatch() = default;
DatagramBatch::~DatagramBatch() = default;

int DatagramBatch::Read(qintptr socketDescriptor, int limit,
                        const std::function<void(const BatchedDatagram&)>& each) {
  const int fd = static_cast<int>(socketDescriptor);
  if (!buffers_) {
    buffers_ = std::make_unique<Buffers>();
    const int on = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
  }
  Buffers& b = *buffers_;
  int read = 0;
  while (read < limit) {
    const int wanted = std::min(kSlots, limit - read);
    for (int i = 0; i < wanted; ++i) {
      b.vectors[i] = {b.bytes.get() + static_cast<size_t>(i) * kSlotBytes, kSlotBytes};
      msghdr& header = b.headers[i].msg_hdr;
      header = {};
      header.msg_name = &b.senders[i];
      header.msg_namelen = sizeof b.senders[i];
      header.msg_iov = &b.vectors[i];
      header.msg_iovlen = 1;
      header.msg_control = b.controls[i].data();
      header.msg_controllen = b.controls[i].size();
    }
    const int got =
        ::recvmmsg(fd, b.headers.data(), static_cast<unsigned>(wanted), MSG_DONTWAIT, nullptr);
    if (got <= 0) break;
    for (int i = 0; i < got; ++i) {
      msghdr& header = b.headers[i].msg_hdr;
      int interfaceIndex = 0;
      for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
          in_pktinfo info;
          std::memcpy(&info, CMSG_DATA(c), sizeof info);
          interfaceIndex = info.ipi_ifindex;
        }
      }
      if (header.msg_flags & MSG_TRUNC) continue;
      each({static_cast<const char*>(b.vectors[i].iov_base), b.headers[i].msg_len,
            ntohl(b.senders[i].sin_addr.s_addr), interfaceIndex});
    }
    read += got;
    if (got < wanted) break;  // the socket is empty
  }
  return read;
}

}  // namespace quorvane
