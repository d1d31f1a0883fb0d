// The floor of a search on Windows: what the window and the command line do for a search, and
// nothing else, in plain Winsock. Binds UDP 8114 as they do, asks for their receive buffer as
// they ask for it (link/ReceiveBufferWindows.cpp), sends "ss" to 255.255.255.255:8113, then reads
// answers until WANTED distinct senders have answered or WAIT_MS have passed since the send.
// Prints one line: the milliseconds from the send to the last answer read, the answers kept
// (distinct senders), every datagram read, and the receive buffer Winsock reports.
// Usage: SearchFloor.exe WANTED WAIT_MS   (WANTED 0: read for the whole wait, as discover does)
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace {

// The same numbers the programs use (constants/Board.h, link/ReceiveBuffer.h); this program
// stands alone, so that nothing of theirs is in the floor.
constexpr unsigned short kToolPort = 8114;
constexpr unsigned short kBoardPort = 8113;
constexpr int kWantedReceiveBufferBytes = 32 << 20;

using Clock = std::chrono::steady_clock;

int Fail(const char* what) {
  std::fprintf(stderr, "SearchFloor: %s failed (%d)\n", what, WSAGetLastError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: SearchFloor.exe WANTED WAIT_MS\n", stderr);
    return 2;
  }
  const size_t wanted = std::strtoul(argv[1], nullptr, 10);
  const long waitMs = std::strtol(argv[2], nullptr, 10);
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return Fail("WSAStartup");
  const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return Fail("socket");
  // Exclusive, as the programs bind it: a program already on the port makes this fail.
  const BOOL on = TRUE;
  ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(kToolPort);
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return Fail("bind");
  ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kWantedReceiveBufferBytes),
               sizeof kWantedReceiveBufferBytes);
  int buffer = 0;
  int size = sizeof buffer;
  ::getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&buffer), &size);
  ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  // Non-blocking: a burst is read to the end before the next wait.
  u_long nonBlocking = 1;
  ::ioctlsocket(s, FIONBIO, &nonBlocking);

  sockaddr_in all{};
  all.sin_family = AF_INET;
  all.sin_port = htons(kBoardPort);
  all.sin_addr.s_addr = htonl(INADDR_BROADCAST);
  std::unordered_set<unsigned long> senders;
  senders.reserve(wanted ? wanted * 2 : 4096);
  long datagrams = 0;
  static char bytes[65536];
  const Clock::time_point sent = Clock::now();
  if (::sendto(s, "ss", 2, 0, reinterpret_cast<sockaddr*>(&all), sizeof all) != 2) {
    return Fail("sendto");
  }
  const Clock::time_point deadline = sent + std::chrono::milliseconds(waitMs);
  Clock::time_point last = sent;
  while (wanted == 0 || senders.size() < wanted) {
    sockaddr_in from{};
    int fromSize = sizeof from;
    const int got =
        ::recvfrom(s, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got > 0) {
      last = Clock::now();
      ++datagrams;
      senders.insert(from.sin_addr.s_addr);
      continue;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    // Any other error is that datagram's alone (a truncated one, say): read on.
    if (got < 0 && WSAGetLastError() != WSAEWOULDBLOCK) continue;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval wait{static_cast<long>(left.count() / 1000000),
                 static_cast<long>(left.count() % 1000000)};
    if (::select(0, &readable, nullptr, nullptr, &wait) == 0) break;
  }
  ::closesocket(s);
  WSACleanup();
  std::printf("last_ms %.3f kept %zu datagrams %ld rcvbuf %d\n",
              std::chrono::duration<double, std::milli>(last - sent).count(), senders.size(),
              datagrams, buffer);
  return 0;
}
