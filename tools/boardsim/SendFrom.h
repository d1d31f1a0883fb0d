#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvane {

// Sends one datagram from any local IPv4 address (host byte order), whatever the socket is
// bound to: IP_PKTINFO's ipi_spec_dst picks the source, as boards answer from their own
// address. Qt's own sender option sets a field Linux ignores when sending. True when sent whole.
bool SendFrom(int socket, std::uint32_t from, std::string_view bytes, std::uint32_t to,
              std::uint16_t port);
// Several datagrams the same way, in one system call.
bool SendAllFrom(int socket, std::uint32_t from, const std::vector<std::string_view>& texts,
                 std::uint32_t to, std::uint16_t port);

// Sends one UDP datagram whose IP header names any source at all, even a broadcast, multicast
// or 0.0.0.0 source no ordinary socket sends from: what a host on the LAN can forge with a raw
// socket. Needs CAP_NET_RAW, which a private network namespace gives. Addresses in host byte
// order. True when sent whole.
bool SendForged(std::uint32_t from, std::uint16_t fromPort, std::string_view bytes,
                std::uint32_t to, std::uint16_t port);

}  // namespace quorvane
