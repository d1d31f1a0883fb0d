/*
 * Builds a sweep's whole datagram list once and sends it on a time schedule. All broadcasts come
 * first, then host addresses network by network. next_ marks the next datagram to send, lagNs_
 * moves the schedule later after a stall, and unsent_ counts the datagrams the link refused.
 */
#include "search/Sweep.h"

#include <algorithm>

namespace quorvane {

Sweep::Sweep(std::vector<NamedNetwork> networks, bool broadcastOnly, int perSecond,
             const std::set<std::uint32_t>& localBroadcasts)
    : networks_(std::move(networks)),
      perSecond_(std::max(1, perSecond)),
      burst_(static_cast<size_t>(std::max(1, perSecond_ / 100))) {
  for (size_t n = 0; n < networks_.size(); ++n) {
    const NamedNetwork& network = networks_[n];
    // A network without a broadcast address, or one whose broadcast belongs to this machine,
    // contributes no broadcast datagram.
    if (network.HasBroadcast() && !localBroadcasts.count(network.Broadcast())) {
      datagrams_.push_back({n, network.Broadcast(), true});
    }
  }
  if (broadcastOnly) return;
  for (size_t n = 0; n < networks_.size(); ++n) {
    for (std::uint32_t host : networks_[n].Hosts()) {
      if (!localBroadcasts.count(host)) datagrams_.push_back({n, host, false});
    }
  }
}

std::int64_t Sweep::DueNs(size_t index) const {
  // 5% under the pace asked for: n datagrams span n - 1 gaps, and no timer is exact.
  return static_cast<std::int64_t>(index) * 1'000'000'000 * 20 / (19 * std::int64_t{perSecond_});
}

void Sweep::SendDue(CommandLink& link, std::int64_t elapsedNs) {
  const std::string search(CommandText(Command::Search));
  for (size_t burst = 0; !Done() && DueNs(next_) + lagNs_ <= elapsedNs; ++burst) {
    if (burst == burst_) {
      // Behind by more than a burst: the rest keeps its pace from one gap after now.
      lagNs_ = elapsedNs + DueNs(1) - DueNs(next_);
      break;
    }
    // next_ advances before sending, so a refused datagram counts as unsent and is not tried
    // again.
    const SweepDatagram& datagram = datagrams_[next_++];
    const NamedNetwork& network = networks_[datagram.network];
    const bool sent = datagram.broadcast
                          ? link.BroadcastToNetwork(search, network)
                          : link.SendToNetworkHost(search, network, datagram.address);
    if (!sent) ++unsent_;
  }
}

int Sweep::NetworkOf(std::uint32_t address) const { return NetworkIndexOf(networks_, address); }

std::vector<std::string> Sweep::Broadcasts() const { return NetworkBroadcasts(networks_); }

}  // namespace quorvane
