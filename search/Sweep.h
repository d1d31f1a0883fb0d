#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "link/CommandLink.h"
#include "link/NamedNetwork.h"

namespace quorvane {

// One datagram of a search of named networks.
struct SweepDatagram {
  size_t network = 0;  // index into the sweep's networks
  std::uint32_t address = 0;
  bool broadcast = false;
};

// The search of named networks: each network's directed broadcast first, then, unless asked for
// broadcasts only, an "ss" to each of its host addresses, paced so that a slow link or a
// board's small receive queue is not flooded. An address that is a broadcast address of this
// machine's own networks is left out: the sweep sends no broadcast but the named networks'.
class Sweep {
 public:
  Sweep(std::vector<NamedNetwork> networks, bool broadcastOnly, int perSecond,
        const std::set<std::uint32_t>& localBroadcasts = {});

  const std::vector<NamedNetwork>& Networks() const { return networks_; }
  const std::vector<SweepDatagram>& Datagrams() const { return datagrams_; }
  size_t Sent() const { return next_; }
  bool Done() const { return next_ == datagrams_.size(); }

  // The datagram at index i leaves no earlier than i / (0.95 perSecond) seconds after the first:
  // seen where the boards are, the sweep stays under perSecond, with room for the timers' and
  // the network's unevenness.
  std::int64_t DueNs(size_t index) const;
  // How long after the start the next datagram is due; 0 when done.
  std::int64_t NextDueNs() const { return Done() ? 0 : DueNs(next_) + lagNs_; }

  // Sends every datagram due by elapsedNs since the start (the caller's clock), but never more
  // than a hundredth of a second's worth at once: after a stall the sweep goes on at its pace
  // from where it stood, instead of sending what fell due meanwhile in one burst. The number of
  // datagrams the link refused is added to unsent.
  void SendDue(CommandLink& link, std::int64_t elapsedNs);

  // The named network an address lies in, or -1.
  int NetworkOf(std::uint32_t address) const;
  // The networks' broadcast addresses, dotted: an answer naming one is no board's.
  std::vector<std::string> Broadcasts() const;

  size_t Unsent() const { return unsent_; }

 private:
  std::vector<NamedNetwork> networks_;
  std::vector<SweepDatagram> datagrams_;
  int perSecond_;
  size_t burst_;
  std::int64_t lagNs_ = 0;  // how far the sweep fell behind its schedule, stalls taken up
  size_t next_ = 0;
  size_t unsent_ = 0;
};

}  // namespace quorvane
