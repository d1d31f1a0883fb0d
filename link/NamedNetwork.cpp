/*
 * Parses and describes IPv4 networks typed in CIDR form. ParseNetwork turns one entry into a
 * NamedNetwork of base and prefix, or into a RefusedNetwork that says why it failed. ParseNetworks
 * splits a list on commas and blanks, refuses the whole list at its first bad entry, and merges
 * networks that hold one another. Mask, Broadcast and IsHost derive a network's addresses from
 * base and prefix. NetworkBroadcasts, NetworksText and RefusalText turn the results into text for
 * sending and for display.
 */
#include "link/NamedNetwork.h"

#include <algorithm>

#include "link/Ipv4Text.h"

namespace quorvane {

std::string DottedAddress(std::uint32_t address) {
  return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
         std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

bool ParseDottedAddress(std::string_view dotted, std::uint32_t& address) {
  if (!IsDottedIpv4(dotted)) return false;
  address = 0;
  std::uint32_t part = 0;
  for (char c : dotted) {
    if (c == '.') {
      address = (address << 8) | part;
      part = 0;
    } else {
      part = part * 10 + static_cast<std::uint32_t>(c - '0');
    }
  }
  address = (address << 8) | part;
  return true;
}

std::string NamedNetwork::Text() const {
  return DottedAddress(base) + '/' + std::to_string(prefix);
}

std::uint32_t NamedNetwork::Mask() const {
  // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined; prefix 24 gives
  // 0xFFFFFF00.
  return prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
}

std::uint32_t NamedNetwork::Broadcast() const { return base | ~Mask(); }

bool NamedNetwork::IsHost(std::uint32_t address) const {
  if (!Contains(address)) return false;
  // Without a broadcast every contained address counts as a host; otherwise the base and broadcast
  // addresses are left out.
  if (!HasBroadcast()) return true;
  return address != base && address != Broadcast();
}

std::vector<std::uint32_t> NamedNetwork::Hosts() const {
  std::vector<std::uint32_t> hosts;
  const std::uint32_t last = Broadcast();
  for (std::uint32_t address = base;; ++address) {
    if (IsHost(address)) hosts.push_back(address);
    if (address == last) break;
  }
  return hosts;
}

Result<NamedNetwork, RefusedNetwork> ParseNetwork(std::string_view text) {
  const std::string entry(text);
  // Only the first slash splits; a second one lands in the suffix and fails its digit check.
  const size_t slash = text.find('/');
  std::uint32_t address = 0;
  if (slash == std::string_view::npos || !ParseDottedAddress(text.substr(0, slash), address)) {
    return Failed(RefusedNetwork{entry, NetworkRefusal::Malformed, {}});
  }
  const std::string_view digits = text.substr(slash + 1);
  // One or two digits without a leading zero: "/08" is refused as malformed.
  if (digits.empty() || digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      (digits.size() == 2 && digits[0] == '0')) {
    return Failed(RefusedNetwork{entry, NetworkRefusal::Malformed, {}});
  }
  // At most two digits, so stoi cannot overflow or throw here.
  const int prefix = std::stoi(std::string(digits));
  if (prefix > 32) return Failed(RefusedNetwork{entry, NetworkRefusal::Malformed, {}});
  // Malformed is checked before width, so "/33" reads as malformed, not as too narrow.
  if (prefix < kWidestNamedPrefix) {
    return Failed(RefusedNetwork{entry, NetworkRefusal::TooWide, {}});
  }
  const std::uint32_t first = address >> 24;
  // No board is on "this network", loopback, multicast or the reserved block (which holds the
  // limited broadcast).
  if (first == 0 || first == 127 || first >= 224) {
    return Failed(RefusedNetwork{entry, NetworkRefusal::NotSearched, {}});
  }
  NamedNetwork network{address, prefix};
  network.base = address & network.Mask();
  if (network.base != address) {
    return Failed(RefusedNetwork{entry, NetworkRefusal::NotANetwork, network.Text()});
  }
  return network;
}

namespace {

// The length of a separator at the start of text, or 0: a comma or a blank, also as a Chinese
// input method types them (，、 and the ideographic space).
size_t SeparatorAt(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == ',' || text[0] == ' ' || text[0] == '\t') return 1;
  // The wide separators are compared as byte sequences at the start of text, and their full length
  // is returned so the scan skips them whole.
  for (std::string_view wide : {"\xEF\xBC\x8C", "\xE3\x80\x81", "\xE3\x80\x80"}) {
    if (text.substr(0, wide.size()) == wide) return wide.size();
  }
  return 0;
}

// Equal networks are each within the other.
bool Within(const NamedNetwork& inner, const NamedNetwork& outer) {
  return outer.prefix <= inner.prefix && outer.Contains(inner.base);
}

}  // namespace

Result<std::vector<NamedNetwork>, RefusedNetwork> ParseNetworks(std::string_view text) {
  std::vector<NamedNetwork> networks;
  size_t i = 0;
  while (i < text.size()) {
    if (const size_t separator = SeparatorAt(text.substr(i))) {
      i += separator;
      continue;
    }
    size_t end = i;
    while (end < text.size() && SeparatorAt(text.substr(end)) == 0) ++end;
    Result<NamedNetwork, RefusedNetwork> network = ParseNetwork(text.substr(i, end - i));
    // The first refused entry fails the whole list; no networks are returned with it.
    if (!network) return Failed(network.Error());
    networks.push_back(*network);
    i = end;
  }
  // A network within another named one is searched with it, once: dropped, the wider kept
  // where the first of them stood.
  std::vector<NamedNetwork> kept;
  for (const NamedNetwork& network : networks) {
    const auto wider = std::find_if(kept.begin(), kept.end(), [&](const NamedNetwork& other) {
      return Within(network, other) || Within(other, network);
    });
    if (wider == kept.end()) {
      kept.push_back(network);
    } else if (Within(*wider, network)) {
      *wider = network;
    }
  }
  // A wider network put in place of a narrower one may now hold another kept one.
  std::vector<NamedNetwork> result;
  for (const NamedNetwork& network : kept) {
    const bool inside = std::any_of(kept.begin(), kept.end(), [&](const NamedNetwork& other) {
      return !(other == network) && Within(network, other);
    });
    const bool seen = std::find(result.begin(), result.end(), network) != result.end();
    if (!inside && !seen) result.push_back(network);
  }
  return result;
}

// The index of the first network that contains the address, or -1 when none does.
int NetworkIndexOf(const std::vector<NamedNetwork>& networks, std::uint32_t address) {
  for (size_t n = 0; n < networks.size(); ++n) {
    if (networks[n].Contains(address)) return static_cast<int>(n);
  }
  return -1;
}

// Networks without a broadcast are skipped, so the result can be shorter than the input.
std::vector<std::string> NetworkBroadcasts(const std::vector<NamedNetwork>& networks) {
  std::vector<std::string> broadcasts;
  for (const NamedNetwork& network : networks) {
    if (network.HasBroadcast()) broadcasts.push_back(DottedAddress(network.Broadcast()));
  }
  return broadcasts;
}

std::string NetworksText(const std::vector<NamedNetwork>& networks) {
  std::string text;
  for (const NamedNetwork& network : networks) {
    if (!text.empty()) text += ", ";
    text += network.Text();
  }
  return text;
}

// The entry is quoted exactly as typed, even when it is not a network at all.
std::string RefusalText(const RefusedNetwork& refused) {
  const std::string quoted = '"' + refused.entry + '"';
  switch (refused.why) {
    case NetworkRefusal::Malformed:
      return quoted + " is not a network in CIDR form, such as 10.2.0.0/24";
    case NetworkRefusal::NotANetwork:
      return quoted + " is not a network's own address; did you mean " + refused.meant + "?";
    case NetworkRefusal::TooWide:
      return quoted + " is wider than /" + std::to_string(kWidestNamedPrefix) +
             " (4,096 addresses); name smaller networks";
    case NetworkRefusal::NotSearched:
      return quoted +
             " holds no boards: loopback, multicast and reserved networks are not searched";
  }
  return quoted;
}

}  // namespace quorvane
