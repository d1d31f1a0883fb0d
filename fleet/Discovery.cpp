/*
 * Finds boards on the local networks: SearchTargets chooses where the search goes, and Discover
 * broadcasts "ss" to each target and then collects answers through a local event loop for a fixed
 * time. Answers are filtered as they arrive, and FoundBoards keeps one entry per address.
 */
#include "fleet/Discovery.h"

#include <QEventLoop>
#include <QNetworkInterface>
#include <QTimer>
#include <algorithm>

#include "link/Reply.h"

namespace quorvane {

std::vector<SearchTarget> SearchTargets(const QString& onlyInterface) {
  std::vector<SearchTarget> targets;
  if (onlyInterface.isEmpty()) {
    // The limited broadcast leaves by whatever interface the routes choose, so it is added only
    // when no single interface is asked for.
    targets.push_back({QStringLiteral("*"), QHostAddress(QHostAddress::Broadcast)});
  }
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    const auto flags = interface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack)) {
      continue;
    }
    if (!onlyInterface.isEmpty() && interface.name() != onlyInterface) continue;
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      // IPv6 has no broadcast address, and an entry without a broadcast address gives nothing to
      // send the search to.
      if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.broadcast().isNull()) {
        continue;
      }
      // Two addresses in one subnet share a broadcast address: one search reaches it.
      const bool known = std::any_of(targets.begin(), targets.end(), [&](const SearchTarget& t) {
        return t.interfaceName == interface.name() && t.broadcast == entry.broadcast();
      });
      if (!known) targets.push_back({interface.name(), entry.broadcast()});
    }
  }
  return targets;
}

QStringList UpInterfaceNames() {
  QStringList names;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    if (interface.flags().testFlag(QNetworkInterface::IsUp)) names << interface.name();
  }
  return names;
}

SearchResult Discover(DeviceLink& link, const std::vector<SearchTarget>& targets, int waitMs,
                      const QString& onlyInterface,
                      const std::function<void(const FoundBoard&)>& onFound) {
  SearchResult result;
  FoundBoards& found = result.boards;
  // The loop lets datagrams be delivered while this function waits; the handler runs on this
  // thread inside exec(), so result needs no lock.
  QEventLoop loop;
  const QMetaObject::Connection heard = QObject::connect(
      &link, &DeviceLink::DatagramReceived, &loop,
      [&](const QByteArray& bytes, const QString& sender, int interfaceIndex) {
        const std::string_view text = TextOfDatagram(std::string_view(bytes.data(), bytes.size()));
        if (ClassifyReply(text) != ReplyKind::SearchAnswer) return;
        const std::optional<SearchAnswer> answer = ParseSearchAnswer(text);
        if (!answer) return;
        // Backups and writes go to the named address: only that board may speak for it.
        if (sender.toStdString() != answer->ip) {
          ++result.impostors;
          return;
        }
        const QString on = QNetworkInterface::interfaceNameFromIndex(interfaceIndex);
        if (!onlyInterface.isEmpty() && on != onlyInterface) return;
        // Add returns false for an address already listed or a full list, so onFound fires once
        // per board even when the board answers twice or on two interfaces.
        if (found.Add(*answer, on) && onFound) onFound(found.List().back());
      });
  for (const SearchTarget& target : targets) {
    // A failed send is recorded, not fatal: the other targets are still searched.
    if (!link.BroadcastCommandTo("ss", target.broadcast)) result.unsent.push_back(target);
  }
  QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
  loop.exec();
  // The handler captures result and loop by reference, so it must be disconnected before they go
  // out of scope.
  QObject::disconnect(heard);
  return result;
}

}  // namespace quorvane
