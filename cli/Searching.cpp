/*
 * Turns the search options into a SearchPlan, checked against this machine's interfaces before
 * anything is sent, then runs discovery on the local broadcast targets plus an optional sweep of
 * the networks named with --network. Partial failures (datagrams not sent, networks unheard,
 * ignored answers) are reported on standard error while any boards found are still returned. Only
 * when no board answered does the search end with kFailed, after listing what was tried.
 * SearchAsAsked keeps the required order: plan, then open the endpoint, then search, so bad
 * options end the command with nothing sent.
 */
#include "cli/Searching.h"

#include "cli/CommandLine.h"
#include "search/Discovery.h"

#include <algorithm>
#include <optional>

namespace quorvane {

// The two flags take no value: they have no third, value-name, entry.
QList<QCommandLineOption> SearchOptions() {
  return {{QStringLiteral("wait"),
           QStringLiteral("How long to collect answers, in seconds (default 2)."),
           QStringLiteral("SECONDS")},
          {QStringLiteral("interface"),
           QStringLiteral("Search on this network interface only (its broadcast addresses; "
                          "answers heard on other interfaces are left out)."),
           QStringLiteral("NAME")},
          {QStringLiteral("network"),
           QStringLiteral("Also search this network behind a router, in CIDR form (at most a "
                          "/20): its broadcast address and an \"ss\" to each of its addresses. "
                          "Give it more than once, or networks separated by commas."),
           QStringLiteral("CIDR")},
          {QStringLiteral("rate"),
           QStringLiteral("Datagrams a second the search of --network sends at most "
                          "(default 2000)."),
           QStringLiteral("N")},
          {QStringLiteral("broadcast-only"),
           QStringLiteral("Search each --network by its broadcast address only, where the "
                          "router forwards it.")},
          {QStringLiteral("networks-only"),
           QStringLiteral("Search the networks of --network only, not this machine's own: "
                          "apply --all then writes no board of this machine's networks.")}};
}

namespace {

// The networks named on the command line; ends the command on a refused entry.
Step<std::vector<NamedNetwork>> NamedNetworks(const QCommandLineParser& parser, Console& console) {
  // Each value may hold several networks separated by commas; all values are merged in the order
  // given.
  std::vector<NamedNetwork> networks;
  for (const QString& value : parser.values(QStringLiteral("network"))) {
    const auto parsed = ParseNetworks(value.toStdString());
    if (!parsed) {
      console.Err(QStringLiteral("--network: ") +
                  QString::fromStdString(RefusalText(parsed.Error())));
      return Failed(int{kBadInput});
    }
    for (const NamedNetwork& network : *parsed) {
      if (std::find(networks.begin(), networks.end(), network) == networks.end()) {
        networks.push_back(network);
      }
    }
  }
  // An option given that yields no network at all is bad input, not an empty search.
  if (parser.isSet(QStringLiteral("network")) && networks.empty()) {
    console.Err(QStringLiteral("--network: no network given"));
    return Failed(int{kBadInput});
  }
  return networks;
}

}  // namespace

Step<SearchPlan> PlanSearch(const QCommandLineParser& parser, Console& console) {
  // The wait is checked first, so a malformed --wait is reported before any interface is looked
  // at.
  const Step<int> waitMs = SearchWaitMs(parser, console);
  if (!waitMs) return Failed(waitMs.Error());
  const QString only = parser.value(QStringLiteral("interface"));
  const std::vector<NetworkInterface> interfaces = SystemInterfaces();
  const QString upNames = UpInterfaceNames().join(QStringLiteral(", "));
  // Needs at least one up, non-loopback interface with an IPv4 broadcast address; lacking one
  // gives kNoInterface, told apart from an --interface that matches nothing (kBadInput).
  const bool reachable = std::any_of(interfaces.begin(), interfaces.end(), [](const auto& i) {
    return i.up && !i.loopback && !i.broadcasts.empty();
  });
  if (!reachable) {
    console.Err(QStringLiteral("no usable network interface: none but loopback is up with an "
                               "IPv4 broadcast address (up: %1)")
                    .arg(upNames.isEmpty() ? QStringLiteral("none") : upNames));
    return Failed(int{kNoInterface});
  }
  // The --interface value is empty when the option is not given.
  std::vector<SearchTarget> targets = SearchTargets(interfaces, only.toStdString());
  if (targets.empty()) {
    console.Err(QStringLiteral("no up IPv4 interface named \"%1\" with a broadcast address; up "
                               "interfaces: %2")
                    .arg(only, upNames));
    return Failed(int{kBadInput});
  }
  Step<std::vector<NamedNetwork>> networks = NamedNetworks(parser, console);
  if (!networks) return Failed(networks.Error());
  // Aggregate order follows the struct: targets, wait, interface name, networks; rate and
  // broadcastOnly keep their defaults until set below.
  SearchPlan plan{std::move(targets), *waitMs, only, *std::move(networks)};
  if (parser.isSet(QStringLiteral("rate"))) {
    bool number = false;
    const int rate = parser.value(QStringLiteral("rate")).toInt(&number);
    // toInt reports non-numbers through number; the rate must lie from 1 to kMaxSweepRate
    // inclusive.
    if (!number || rate < 1 || rate > kMaxSweepRate) {
      console.Err(QStringLiteral("--rate: \"%1\" is not a whole number of datagrams a second "
                                 "from 1 to %2")
                      .arg(parser.value(QStringLiteral("rate")))
                      .arg(kMaxSweepRate));
      return Failed(int{kBadInput});
    }
    plan.rate = rate;
  }
  plan.broadcastOnly = parser.isSet(QStringLiteral("broadcast-only"));
  // --broadcast-only only changes how named networks are swept, so without any it is refused.
  if (plan.broadcastOnly && plan.networks.empty()) {
    console.Err(QStringLiteral("--broadcast-only: no --network to search by its broadcast"));
    return Failed(int{kBadInput});
  }
  if (parser.isSet(QStringLiteral("networks-only"))) {
    if (plan.networks.empty()) {
      console.Err(QStringLiteral("--networks-only: no --network to search"));
      return Failed(int{kBadInput});
    }
    // Cleared after all checks passed, so the interface check still applies; the plan then
    // searches only the named networks.
    plan.targets.clear();
  }
  return plan;
}

Step<BoardList> SearchBoards(const SearchPlan& plan, DeviceLink& link, Console& console) {
  const std::vector<SearchTarget>& targets = plan.targets;
  std::optional<Sweep> sweep;
  if (!plan.networks.empty()) {
    // A sweep is built only when networks were named.
    sweep.emplace(plan.networks, plan.broadcastOnly, plan.rate,
                  LocalBroadcasts(SystemInterfaces()));
  }
  // Counted before the sweep is moved into Discover, to compare with what Discover could not send.
  const size_t swept = sweep ? sweep->Datagrams().size() : 0;
  SearchResult result =
      Discover(link, targets, plan.waitMs, plan.onlyInterface, {}, std::move(sweep));
  const QString named = QString::fromStdString(NetworksText(plan.networks));
  // Every sweep datagram unsent fails the run even when boards on local networks answered.
  if (swept > 0 && result.unsentSweep == swept) {
    // The networks asked for were never reached: whatever else answered, the run is not done.
    console.Err(QStringLiteral("could not send the search of %1 at all: check this machine's "
                               "route to it")
                    .arg(named));
    return Failed(int{kFailed});
  }
  // Only some datagrams unsent: reported, and the search still counts.
  if (result.unsentSweep > 0) {
    console.Err(QStringLiteral("could not send %1 of the %2 datagrams of the search of %3")
                    .arg(result.unsentSweep)
                    .arg(swept)
                    .arg(named));
  }
  // A named network that nothing answered from: most often the boards' gateway.
  for (size_t n : result.boards.UnheardNamedNetworks()) {
    console.Err(QStringLiteral("no board answered from %1: a board behind a router answers only "
                               "when its gateway is set to that router")
                    .arg(QString::fromStdString(plan.networks[n].Text())));
  }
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
  // Any board found makes the search succeed, with the warnings above already written.
  if (result.boards.Count() > 0) return std::move(result.boards);
  QStringList tried;
  for (const NamedNetwork& network : plan.networks) {
    tried << QString::fromStdString(network.Text()) +
                 (plan.broadcastOnly ? QStringLiteral(" (its broadcast)")
                                     : QStringLiteral(" (its broadcast and each address)"));
  }
  // These are the local targets, which are empty with --networks-only, so only the networks are
  // named then.
  for (const SearchTarget& target : targets) {
    const QString broadcast = QString::fromStdString(target.broadcast);
    tried << (target.interfaceName == kAnyInterface
                  ? broadcast + QStringLiteral(" (wherever the routes send it)")
                  : broadcast + QStringLiteral(" on ") +
                        QString::fromStdString(target.interfaceName));
  }
  // The wait is shown in seconds: 2500 ms prints as 2.5.
  console.Err(QStringLiteral("no board answered within %1 s. Searched: %2. Up interfaces: %3.")
                  .arg(plan.waitMs / 1000.0)
                  .arg(tried.join(QStringLiteral(", ")), UpInterfaceNames().join(u", ")));
  console.Err(
      QStringLiteral("A board is found on a network this machine has an address on, or "
                     "behind a router in a network named with --network when its gateway is "
                     "set to that router; check the board's network and any firewall on UDP "
                     "ports 8113 and 8114."));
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
  // The link is moved into the result, so the endpoint stays open for the command's next sends.
  return Searched{std::move(link), *std::move(boards)};
}

}  // namespace quorvane
