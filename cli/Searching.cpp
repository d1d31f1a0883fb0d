#include "cli/Searching.h"

#include "cli/CommandLine.h"
#include "search/Discovery.h"

#include <algorithm>

namespace quorvane {

QList<QCommandLineOption> SearchOptions() {
  return {{QStringLiteral("wait"),
           QStringLiteral("How long to collect answers, in seconds (default 2)."),
           QStringLiteral("SECONDS")},
          {QStringLiteral("interface"),
           QStringLiteral("Search on this network interface only (its broadcast addresses; "
                          "answers heard on other interfaces are left out)."),
           QStringLiteral("NAME")}};
}

Step<SearchPlan> PlanSearch(const QCommandLineParser& parser, Console& console) {
  const Step<int> waitMs = SearchWaitMs(parser, console);
  if (!waitMs) return Failed(waitMs.Error());
  const QString only = parser.value(QStringLiteral("interface"));
  const std::vector<NetworkInterface> interfaces = SystemInterfaces();
  const QString upNames = UpInterfaceNames().join(QStringLiteral(", "));
  const bool reachable = std::any_of(interfaces.begin(), interfaces.end(), [](const auto& i) {
    return i.up && !i.loopback && !i.broadcasts.empty();
  });
  if (!reachable) {
    console.Err(QStringLiteral("no usable network interface: none but loopback is up with an "
                               "IPv4 broadcast address (up: %1)")
                    .arg(upNames.isEmpty() ? QStringLiteral("none") : upNames));
    return Failed(int{kNoInterface});
  }
  std::vector<SearchTarget> targets = SearchTargets(interfaces, only.toStdString());
  if (targets.empty()) {
    console.Err(QStringLiteral("no up IPv4 interface named \"%1\" with a broadcast address; up "
                               "interfaces: %2")
                    .arg(only, upNames));
    return Failed(int{kBadInput});
  }
  return SearchPlan{std::move(targets), *waitMs, only};
}

Step<BoardList> SearchBoards(const SearchPlan& plan, DeviceLink& link, Console& console) {
  const std::vector<SearchTarget>& targets = plan.targets;
  SearchResult result = Discover(link, targets, plan.waitMs, plan.onlyInterface);
  for (const SearchTarget& target : result.unsent) {
    console.Err(QStringLiteral("could not send the search to %1 (%2)")
                    .arg(QString::fromStdString(target.broadcast),
                         QString::fromStdString(target.interfaceName)));
  }
  if (result.impostors > 0) {
    console.Err(QStringLiteral("ignored %1 answer(s) naming another address than the one they "
                               "came from")
                    .arg(result.impostors));
  }
  if (result.notBoards > 0) {
    console.Err(QStringLiteral("ignored %1 answer(s) naming a broadcast, multicast or unspecified "
                               "address, which no board has")
                    .arg(result.notBoards));
  }
  if (result.boards.Count() > 0) return std::move(result.boards);
  QStringList tried;
  for (const SearchTarget& target : targets) {
    const QString broadcast = QString::fromStdString(target.broadcast);
    tried << (target.interfaceName == kAnyInterface
                  ? broadcast + QStringLiteral(" (wherever the routes send it)")
                  : broadcast + QStringLiteral(" on ") +
                        QString::fromStdString(target.interfaceName));
  }
  console.Err(QStringLiteral("no board answered within %1 s. Searched: %2. Up interfaces: %3.")
                  .arg(plan.waitMs / 1000.0)
                  .arg(tried.join(QStringLiteral(", ")), UpInterfaceNames().join(u", ")));
  console.Err(
      QStringLiteral("A board is found only on a network this machine has an address "
                     "on; check the board's network and any firewall on UDP ports "
                     "8113 and 8114."));
  return Failed(int{kFailed});
}

Step<Searched> SearchAsAsked(const QCommandLineParser& parser, Console& console) {
  const Step<SearchPlan> plan = PlanSearch(parser, console);
  if (!plan) return Failed(plan.Error());
  Step<std::unique_ptr<DeviceLink>> opened = OpenLink(parser, console);
  if (!opened) return Failed(opened.Error());
  std::unique_ptr<DeviceLink> link = *std::move(opened);
  Step<BoardList> boards = SearchBoards(*plan, *link, console);
  if (!boards) return Failed(boards.Error());
  return Searched{std::move(link), *std::move(boards)};
}

}  // namespace quorvane
