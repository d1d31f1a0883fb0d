// The boards a command is pointed at, typed by anyone: parsing holds, and what it accepts is a
// list of distinct single-host addresses.
#include <cstddef>
#include <cstdint>
#include <set>

#include "link/Ipv4Text.h"
#include "search/AddressList.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const auto parsed = ParseAddressList(text.split(u'\n'));
  if (!parsed) return 0;
  std::set<std::string> seen;
  for (const std::string& address : *parsed) {
    if (!IsDottedIpv4(address) || !IsSingleHostAddress(address)) __builtin_trap();
    if (!seen.insert(address).second) __builtin_trap();
  }
  if (parsed->empty()) __builtin_trap();
  return 0;
}
