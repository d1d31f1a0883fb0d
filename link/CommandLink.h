#pragma once

#include <string>

#include "link/Commands.h"
#include "link/NamedNetwork.h"

namespace quorvane {

// Sending texts to boards. Each call is one datagram; true means the whole datagram was
// handed to the network, nothing more: no answer is awaited.
class CommandLink {
 public:
  virtual ~CommandLink() = default;
  virtual bool SendCommand(const std::string& text, const std::string& ip) = 0;
  // To 255.255.255.255: wherever the routes send it.
  virtual bool BroadcastCommand(const std::string& text) = 0;
  // To the broadcast address of one local network, dotted: only such an address is taken.
  virtual bool BroadcastCommandTo(const std::string& text, const std::string& broadcast) = 0;
  // To the directed broadcast of a network the operator named: the one broadcast beyond this
  // machine's own networks that is sent.
  virtual bool BroadcastToNetwork(const std::string& text, const NamedNetwork& network) = 0;
  // To one host address of a named network.
  virtual bool SendToNetworkHost(const std::string& text, const NamedNetwork& network,
                                 std::uint32_t host) = 0;

  bool Send(Command command, const std::string& ip) {
    return SendCommand(std::string(CommandText(command)), ip);
  }
};

}  // namespace quorvane
