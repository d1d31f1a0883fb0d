// The floor of the simulator's memory: a plain process that binds what the simulator binds for
// the same boards (the UDP port and a TCP listener for each HTTP board, every fifth board from
// 127.0.0.4), opens a raw socket as the simulator does to answer from a board's address, and
// holds nothing else. Says
// "ready" once bound, then waits to be ended. Usage: bench_simulator_floor BOARDS
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const long boards = std::strtol(argv[1], nullptr, 10);
  const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(8113);
  if (::bind(udp, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) return 1;
  if (::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_RAW) < 0) return 1;
  for (long index = 2; index < boards; index += 5) {
    // The simulator's addresses: 127.0.0.2 onward, passing over every x.x.x.255.
    const unsigned long place = static_cast<unsigned long>(index) + 2;
    sockaddr_in http{};
    http.sin_family = AF_INET;
    http.sin_port = htons(80);
    http.sin_addr.s_addr =
        htonl(static_cast<uint32_t>((127ul << 24) + place / 255 * 256 + place % 255));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&http), sizeof http) != 0 ||
        ::listen(fd, 64) != 0) {
      return 1;
    }
  }
  std::printf("ready 8113\n");
  std::fflush(stdout);
  ::pause();
  return 0;
}
