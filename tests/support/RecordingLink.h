#pragma once

#include <set>
#include <string>
#include <vector>

#include "link/CommandLink.h"

namespace quorvane {

// Stands in for the UDP link where a test must not touch the network: records each send and
// reports the result the test chose.
class RecordingLink : public CommandLink {
 public:
  struct Sent {
    std::string text;
    std::string ip;  // empty for a broadcast
    bool operator==(const Sent&) const = default;
  };

  bool SendCommand(const std::string& text, const std::string& ip) override {
    sent.push_back({text, ip});
    return sendSucceeds;
  }
  bool BroadcastCommand(const std::string& text) override {
    sent.push_back({text, ""});
    return broadcastSucceeds;
  }
  // Recorded with the network's broadcast address as its target.
  bool BroadcastCommandTo(const std::string& text, const std::string& broadcast) override {
    sent.push_back({text, broadcast});
    return broadcastSucceeds && !failingBroadcasts.contains(broadcast);
  }

  // Recorded with the dotted address as its target.
  bool BroadcastToNetwork(const std::string& text, const NamedNetwork& network) override {
    sent.push_back({text, DottedAddress(network.Broadcast())});
    return broadcastSucceeds;
  }
  bool SendToNetworkHost(const std::string& text, const NamedNetwork& network,
                         std::uint32_t host) override {
    if (!network.IsHost(host)) return false;
    sent.push_back({text, DottedAddress(host)});
    return sendSucceeds;
  }

  std::vector<Sent> sent;
  bool sendSucceeds = true;
  bool broadcastSucceeds = true;
  std::set<std::string> failingBroadcasts;  // networks whose search cannot be sent
};

inline void PrintTo(const RecordingLink::Sent& s, std::ostream* os) {
  *os << "{\"" << s.text << "\" to \"" << s.ip << "\"}";
}

}  // namespace quorvane
