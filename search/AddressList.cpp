/*
 * Checks typed board addresses: each comma-separated part is trimmed, tested as a dotted IPv4
 * address of one host, and kept once in first-seen order.
 */
#include "search/AddressList.h"

#include <algorithm>

#include "link/Ipv4Text.h"

namespace quorvane {

Result<std::string, QString> ParseBoardAddress(const QString& text) {
  std::string address = text.toStdString();
  if (!IsDottedIpv4(address) || !IsSingleHostAddress(address)) {
    return Failed(
        QStringLiteral("\"%1\" is not the dotted IPv4 address of one board (such as 192.168.1.50)")
            .arg(text));
  }
  return address;
}

Result<std::vector<std::string>, QString> ParseAddressList(const QStringList& values) {
  std::vector<std::string> addresses;
  for (const QString& value : values) {
    for (const QString& part : value.split(u',')) {
      const QString text = part.trimmed();
      if (text.isEmpty()) continue;
      auto address = ParseBoardAddress(text);
      // The first bad part fails the whole list with its message.
      if (!address) return Failed(address.Error());
      if (std::find(addresses.begin(), addresses.end(), *address) == addresses.end()) {
        addresses.push_back(std::move(*address));
      }
    }
  }
  // Input holding only blanks and commas ends here too.
  if (addresses.empty()) return Failed(QStringLiteral("no address"));
  return addresses;
}

}  // namespace quorvane
