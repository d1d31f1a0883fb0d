/*
 * Builds this machine's interface list from Qt and runs one search inside a local event loop. It
 * sends the search to the given targets and, if a sweep is given, starts a PacedSweep of named
 * networks. Answers arrive through the link's DatagramReceived signal and go into a BoardList. A
 * single-shot timer quits the loop; it is started either at once or when the pacer reports
 * Finished, so the wait counts from the last datagram sent. The answer handler, the timer and the
 * Finished handler all capture the local result by reference.
 */
#include "search/Discovery.h"

#include <QEventLoop>
#include <QNetworkInterface>
#include <QTimer>
#include <map>

#include "link/Reply.h"
#include "search/PacedSweep.h"

namespace quorvane {

std::vector<NetworkInterface> SystemInterfaces() {
  std::vector<NetworkInterface> interfaces;
  for (const QNetworkInterface& system : QNetworkInterface::allInterfaces()) {
    NetworkInterface& interface = interfaces.emplace_back();
    interface.name = system.humanReadableName().toStdString();
    // systemName stays empty when both names match, so a filter by name then matches on the shown
    // name alone.
    if (system.name() != system.humanReadableName())
      interface.systemName = system.name().toStdString();
    interface.up = system.flags().testFlag(QNetworkInterface::IsUp);
    interface.loopback = system.flags().testFlag(QNetworkInterface::IsLoopBack);
    for (const QNetworkAddressEntry& entry : system.addressEntries()) {
      // An address entry is kept only when it is IPv4 and has a broadcast address, so broadcasts
      // and networkAddresses grow together, one pair per kept entry.
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.broadcast().isNull()) {
        interface.broadcasts.push_back(entry.broadcast().toString().toStdString());
        const quint32 network = entry.ip().toIPv4Address() & entry.netmask().toIPv4Address();
        interface.networkAddresses.push_back(QHostAddress(network).toString().toStdString());
      }
    }
  }
  return interfaces;
}

QStringList UpInterfaceNames() {
  QStringList names;
  for (const NetworkInterface& interface : SystemInterfaces()) {
    if (interface.up) names << QString::fromStdString(interface.name);
  }
  return names;
}

SearchResult Discover(DeviceLink& link, const std::vector<SearchTarget>& targets, int waitMs,
                      const QString& onlyInterface,
                      const std::function<void(const ListedBoard&)>& onFound,
                      std::optional<Sweep> sweep) {
  SearchResult result;
  // An answer is listed by the name its interface shows (on Windows 以太网, WLAN), and either
  // name picks it out; looked up once, not for each of thousands of answers.
  struct Names {
    QString shown, system;
  };
  // Keyed by the system's interface index, the value that DatagramReceived reports with each
  // answer.
  std::map<int, Names> namesByIndex;
  for (const QNetworkInterface& system : QNetworkInterface::allInterfaces()) {
    namesByIndex[system.index()] = {system.humanReadableName(), system.name()};
  }
  QEventLoop loop;
  // The connection is kept so it can be removed after the loop; the handler refers to locals that
  // end when Discover returns.
  const QMetaObject::Connection heard = QObject::connect(
      &link, &DeviceLink::DatagramReceived, &loop,
      [&](const QByteArray& bytes, const QString& sender, int interfaceIndex) {
        const std::string_view text = TextOfDatagram(std::string_view(bytes.data(), bytes.size()));
        // Non-search replies and unparsable answers are dropped without being counted.
        if (ClassifyReply(text) != ReplyKind::SearchAnswer) return;
        const std::optional<SearchAnswer> answer = ParseSearchAnswer(text);
        if (!answer) return;
        // Backups and writes go to the named address: only that board may speak for it.
        if (!ComesFromItsBoard(*answer, sender.toStdString())) {
          ++result.impostors;
          return;
        }
        auto known = namesByIndex.find(interfaceIndex);
        // An index unknown at the start is looked up once by index, and its name is stored as both
        // names.
        if (known == namesByIndex.end()) {
          const QString name = QNetworkInterface::interfaceNameFromIndex(interfaceIndex);
          known = namesByIndex.emplace(interfaceIndex, Names{name, name}).first;
        }
        const Names& on = known->second;
        // A non-negative result means the answer's address lies in a sweep network set below; such
        // an answer skips the interface filter. The networks are set before the loop runs, so
        // every answer already sees them.
        const bool named = result.boards.NamedNetworkOf(answer->ip) >= 0;
        if (!named && !onlyInterface.isEmpty() && on.shown != onlyInterface &&
            on.system != onlyInterface) {
          return;
        }
        // Only the Added outcome reaches onFound; other outcomes except NotABoard are neither
        // counted nor reported.
        const BoardList::Outcome outcome = result.boards.Add(*answer, on.shown.toStdString());
        if (outcome == BoardList::Outcome::NotABoard) ++result.notBoards;
        if (outcome == BoardList::Outcome::Added && onFound) onFound(result.boards.Boards().back());
      });
  // The targets' broadcasts plus the sweep networks' broadcasts form the addresses an answer may
  // not name.
  std::vector<std::string> broadcasts = BroadcastsOf(targets);
  if (sweep) {
    result.boards.SetNamedNetworks(sweep->Networks());
    for (std::string& broadcast : sweep->Broadcasts()) broadcasts.push_back(std::move(broadcast));
  }
  result.boards.SetSearchedBroadcasts(std::move(broadcasts));
  // Sent before exec: answers are handled only once the loop runs, so none is missed.
  result.unsent = SendSearch(link, targets);
  // Precise: a coarse timer would stretch a 2 s search by up to 100 ms.
  const auto waitForAnswers = [&] {
    QTimer::singleShot(waitMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  };
  PacedSweep pacer(link);
  // A sweep with nothing to send starts the wait at once, and unsentSweep then stays 0.
  if (sweep && !sweep->Done()) {
    QObject::connect(&pacer, &PacedSweep::Finished, &loop, [&](size_t unsent) {
      result.unsentSweep = unsent;
      waitForAnswers();
    });
    pacer.Start(std::move(*sweep));
  } else {
    waitForAnswers();
  }
  // Blocks until the timer quits the loop; pacer is declared before exec, so it lives throughout.
  loop.exec();
  // Removed after exec so no later datagram touches result or namesByIndex once they are gone.
  QObject::disconnect(heard);
  return result;
}

}  // namespace quorvane
