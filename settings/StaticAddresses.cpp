#include "settings/StaticAddresses.h"

#include <cstdint>
#include <optional>

namespace quorvane {

namespace {

// Four decimal numbers 0..255 of one to three digits, separated by dots.
std::optional<std::uint32_t> AddressValue(std::string_view text) {
  std::uint32_t value = 0;
  size_t i = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (i == text.size() || text[i] != '.') return std::nullopt;
      ++i;
    }
    std::uint32_t number = 0;
    size_t digits = 0;
    // At most three digits are taken per part, so "1234.0.0.0" reads 123 and then fails on the
    // missing dot.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3) {
      number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
      ++digits;
      ++i;
    }
    // "256" reads fully and is refused here; an empty part such as "1..2.3" has no digits.
    if (digits == 0 || number > 255) return std::nullopt;
    value = value << 8 | number;
  }
  // Trailing text such as a fifth part or a space makes the whole address unusable.
  if (i != text.size()) return std::nullopt;
  return value;
}

bool InBlock(std::uint32_t value, std::uint32_t block, int prefixBits) {
  // Callers pass 8 or 4, so the shift stays below 32.
  const std::uint32_t mask = ~std::uint32_t{0} << (32 - prefixBits);
  return (value & mask) == block;
}

constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;

bool IsLoopbackMulticastOrBroadcast(std::uint32_t a) {
  return InBlock(a, 0x7F000000, 8) || InBlock(a, 0xE0000000, 4) || a == kLimitedBroadcast;
}

}  // namespace

bool IsUsableStatic(StaticAddressRole role, std::string_view dotted) {
  const std::optional<std::uint32_t> value = AddressValue(dotted);
  if (!value) return false;
  const std::uint32_t a = *value;
  switch (role) {
    case StaticAddressRole::Device:
      return !InBlock(a, 0x00000000, 8) && !IsLoopbackMulticastOrBroadcast(a);
    case StaticAddressRole::Gateway: return !IsLoopbackMulticastOrBroadcast(a);
    case StaticAddressRole::Netmask: {
      // The host bits below the ones are all set exactly when they plus one are a power of two.
      const std::uint32_t hosts = ~a;
      return a != 0 && a != kLimitedBroadcast && (hosts & (hosts + 1)) == 0;
    }
  }
  return false;
}

}  // namespace quorvane
