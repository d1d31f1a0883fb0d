// A search of 253 boards behind a router (their /24 named, swept at the default pace) beside the
// local search of 253 boards on a network this machine is on: from the call until the last
// board was heard, the two alternating. bench/routed-search builds the networks and runs it.
// Usage: bench_routed_search LOCAL-INTERFACE LOCAL-BROADCAST NAMED-NETWORK BOARDS PAIRS
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "search/Discovery.h"

using namespace quorvane;

namespace {

struct Run {
  double ms = 0;  // from the call to the last board heard
  int found = 0;
};

Run Search(DeviceLink& link, const std::vector<SearchTarget>& targets, std::optional<Sweep> sweep) {
  QElapsedTimer clock;
  clock.start();
  Run run;
  const SearchResult result = Discover(
      link, targets, 1500, {},
      [&](const ListedBoard&) { run.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6; },
      std::move(sweep));
  run.found = result.boards.Count();
  return run;
}

void Row(const char* what, std::vector<Run> runs) {
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
  const auto fewest = std::min_element(
      runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.found < b.found; });
  std::printf("| %s | %.1f | %.1f–%.1f | %d |\n", what, runs[runs.size() / 2].ms, runs.front().ms,
              runs.back().ms, fewest->found);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 6) {
    std::fprintf(stderr, "usage: bench_routed_search INTERFACE BROADCAST NETWORK BOARDS PAIRS\n");
    return 2;
  }
  const auto network = ParseNetworks(argv[3]);
  if (!network) {
    std::fprintf(stderr, "bench_routed_search: %s\n", RefusalText(network.Error()).c_str());
    return 2;
  }
  const int boards = std::atoi(argv[4]), pairs = std::atoi(argv[5]);
  DeviceLink link;
  if (link.LocalPort() == 0) {
    std::fprintf(stderr, "bench_routed_search: UDP port 8114 is taken\n");
    return 1;
  }
  const std::vector<SearchTarget> local{{argv[1], argv[2]}};
  std::vector<Run> locals, routed;
  for (int i = 0; i < pairs; ++i) {
    locals.push_back(Search(link, local, std::nullopt));
    routed.push_back(Search(
        link, {}, Sweep(*network, false, kDefaultSweepRate, LocalBroadcasts(SystemInterfaces()))));
  }
  const Sweep sweep(*network, false, kDefaultSweepRate);
  const double paceMs = static_cast<double>(sweep.DueNs(sweep.Datagrams().size() - 1)) / 1e6;
  std::printf("| search | median, ms | range, ms | boards found (fewest) |\n|---|---|---|---|\n");
  Row("this machine's network: its broadcast", locals);
  Row("behind a router: its /24 named, swept at the default pace", routed);
  const auto median = [](std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    return runs[runs.size() / 2].ms;
  };
  std::printf(
      "\n%d boards each, %d pairs alternating. The sweep's own pace: its last of %zu "
      "datagrams leaves %.1f ms after the first. Behind a router / local: %.2f.\n",
      boards, pairs, sweep.Datagrams().size(), paceMs,
      median(routed) / std::max(0.001, median(locals)));
  return 0;
}
