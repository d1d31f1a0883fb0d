// The command line and boards behind a router (see RoutedNetwork.h): a local search finds none
// of them, a search of their network finds each once at its pace, and reads and writes reach
// them like any board.
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>

#include "tests/cli/CliFixture.h"
#include "tests/cli/RunCli.h"
#include "tests/support/RoutedNetwork.h"

namespace quorvane {
namespace {

using testing::CliRun;
using testing::ReportBoards;
using testing::RoutedNetwork;
using testing::RunCli;

const QString kNetwork = QString::fromLatin1(RoutedNetwork::kBoardsNetwork);

QStringList Addresses(const QJsonArray& boards) {
  QStringList addresses;
  for (const QJsonValue& board : boards) {
    addresses << board.toObject().value(QStringLiteral("address")).toString();
  }
  return addresses;
}

TEST(RoutedNetwork, BoardsBehindARouterAreFoundBySearchingTheirNetworkOnly) {
  RoutedNetwork network;
  ASSERT_NO_FATAL_FAILURE(network.Start({2, 3, 4}));
  QTemporaryDir dir;

  const CliRun local =
      RunCli({QStringLiteral("discover"), QStringLiteral("--wait"), QStringLiteral("0.5")});
  EXPECT_EQ(local.exitCode, 1) << local.out.toStdString();

  // Their network's directed broadcast is not forwarded: the search of each address finds them.
  const CliRun named =
      RunCli({QStringLiteral("discover"), QStringLiteral("--network"), kNetwork,
              QStringLiteral("--wait"), QStringLiteral("1"), QStringLiteral("--json")});
  ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
  const QJsonArray boards = ReportBoards(named);
  QStringList found = Addresses(boards);
  found.sort();
  EXPECT_EQ(found, QStringList({RoutedNetwork::BoardAddress(2), RoutedNetwork::BoardAddress(3),
                                RoutedNetwork::BoardAddress(4)}));
  for (const QJsonValue& board : boards) {
    EXPECT_EQ(board.toObject().value(QStringLiteral("network")).toString(), kNetwork);
  }
  testing::ExpectFollowsSchema(named.out, dir);

  // By its broadcast only, where the router keeps it: nothing, and the gateway is named.
  const CliRun broadcastOnly =
      RunCli({QStringLiteral("discover"), QStringLiteral("--network"), kNetwork,
              QStringLiteral("--broadcast-only"), QStringLiteral("--wait"), QStringLiteral("0.5")});
  EXPECT_EQ(broadcastOnly.exitCode, 1);
  EXPECT_TRUE(broadcastOnly.err.contains(QStringLiteral("no board answered from 10.78.2.0/24")))
      << broadcastOnly.err.toStdString();
  EXPECT_TRUE(broadcastOnly.err.contains(QStringLiteral("gateway")));

  // A network this machine has no route to: nothing left, and that is what is said.
  testing::Run(QStringLiteral("ip"),
               QString::fromLatin1("route add unreachable 10.99.0.0/24").split(u' '));
  const CliRun unreachable =
      RunCli({QStringLiteral("discover"), QStringLiteral("--network"),
              QStringLiteral("10.99.0.0/24"), QStringLiteral("--wait"), QStringLiteral("0.5")});
  EXPECT_EQ(unreachable.exitCode, 1);
  EXPECT_TRUE(
      unreachable.err.contains(QStringLiteral("could not send the search of 10.99.0.0/24 at all")))
      << unreachable.err.toStdString();
  EXPECT_FALSE(unreachable.err.contains(QStringLiteral("gateway")));
}

TEST(RoutedNetwork, WhereTheRouterForwardsDirectedBroadcastsOneDatagramFindsThemAll) {
  RoutedNetwork network;
  ASSERT_NO_FATAL_FAILURE(network.Start({2, 3, 4}, true));
  const CliRun run = RunCli({QStringLiteral("discover"), QStringLiteral("--network"), kNetwork,
                             QStringLiteral("--broadcast-only"), QStringLiteral("--wait"),
                             QStringLiteral("1"), QStringLiteral("--json")});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(ReportBoards(run).size(), 3);
  network.Barrier(RoutedNetwork::BoardAddress(2));
  EXPECT_EQ(network.Received().filter(QStringLiteral(" ss")),
            QStringList{QStringLiteral("10.78.2.255 ss")});
}

// A /24 with a board on every address the router leaves: each found once, and the sweep, seen
// where the boards are, never faster than its pace.
TEST(RoutedNetwork, AWholeNetworkIsFoundEachBoardOnceAtItsPace) {
  std::vector<int> hosts;
  for (int host = 2; host <= 254; ++host) hosts.push_back(host);
  RoutedNetwork network;
  ASSERT_NO_FATAL_FAILURE(network.Start(hosts, false, {QStringLiteral("--log-times")}));
  QStringList all;
  for (int host : hosts) all << RoutedNetwork::BoardAddress(host);
  // At the default pace: each board once. Slower paces, seen at the boards' side, stay under
  // what was asked (slow enough that a few milliseconds of the simulator's own are no matter).
  for (const int rate : {2000, 1000, 500}) {
    SCOPED_TRACE(rate);
    QStringList args{
        QStringLiteral("discover"), QStringLiteral("--network"), kNetwork,
        QStringLiteral("--wait"),   QStringLiteral("1"),         QStringLiteral("--json")};
    if (rate != 2000) args << QStringLiteral("--rate") << QString::number(rate);
    const qint64 before = network.Arrivals().size();
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList found = Addresses(ReportBoards(run));
    found.sort();
    QStringList expected = all;
    expected.sort();
    EXPECT_EQ(found, expected);

    network.Barrier(RoutedNetwork::BoardAddress(254));
    std::vector<RoutedNetwork::Arrival> searches;
    const std::vector<RoutedNetwork::Arrival> arrivals = network.Arrivals();
    std::copy_if(arrivals.begin() + before, arrivals.end(), std::back_inserter(searches),
                 [](const auto& arrival) { return arrival.text == QStringLiteral("ss"); });
    ASSERT_EQ(searches.size(), 253u);  // each board asked once
    if (rate == 2000) continue;
    const double seconds = (searches.back().micros - searches.front().micros) / 1e6;
    const double seen = searches.size() / seconds;
    EXPECT_LE(seen, rate);
    EXPECT_GE(seen, rate / 4.0);  // paced, not crawling
  }
}

TEST(RoutedNetwork, ReadAndWriteReachABoardBehindTheRouter) {
  RoutedNetwork network;
  ASSERT_NO_FATAL_FAILURE(
      network.Start({5}, false, {QStringLiteral("--restart-ms"), QStringLiteral("300")}));
  QTemporaryDir dir;
  const QString board = RoutedNetwork::BoardAddress(5);
  EXPECT_EQ(testing::BoardSettings(board).value(QStringLiteral("workMode")),
            QStringLiteral("TcpServer"));
  const QString mqtt =
      testing::WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings);
  const CliRun apply =
      RunCli({QStringLiteral("apply"), mqtt, QStringLiteral("--all"), QStringLiteral("--network"),
              kNetwork, QStringLiteral("--yes"), QStringLiteral("--json")});
  ASSERT_EQ(apply.exitCode, 0) << apply.err.toStdString();
  const QJsonArray boards = ReportBoards(apply);
  ASSERT_EQ(boards.size(), 1);
  EXPECT_EQ(boards[0].toObject().value(QStringLiteral("status")), QStringLiteral("changed"));
  EXPECT_EQ(boards[0].toObject().value(QStringLiteral("network")), kNetwork);
  testing::ExpectFollowsSchema(apply.out, dir);
  EXPECT_EQ(testing::BoardSettings(board).value(QStringLiteral("workMode")),
            QStringLiteral("Mqtt"));
}

// What cannot be searched is refused before anything is sent, naming the entry.
TEST(RoutedNetwork, ANetworkThatCannotBeSearchedIsBadInput) {
  RoutedNetwork network;
  ASSERT_NO_FATAL_FAILURE(network.Start({2}));
  const struct {
    QStringList args;
    const char* said;
  } cases[] = {
      {{QStringLiteral("discover"), QStringLiteral("--network"), QStringLiteral("10.78.2.7/24")},
       "did you mean 10.78.2.0/24?"},
      {{QStringLiteral("discover"), QStringLiteral("--network"), QStringLiteral("10.0.0.0/16")},
       "wider than /20"},
      {{QStringLiteral("discover"), QStringLiteral("--network"), QStringLiteral("10.78.2.0/24, x")},
       "\"x\" is not a network in CIDR form"},
      {{QStringLiteral("backup"), QStringLiteral("--network"), QStringLiteral("127.0.0.0/24")},
       "loopback"},
      {{QStringLiteral("discover"), QStringLiteral("--network"), kNetwork, QStringLiteral("--rate"),
        QStringLiteral("0")},
       "--rate"},
      {{QStringLiteral("discover"), QStringLiteral("--broadcast-only")}, "no --network"},
      {{QStringLiteral("backup"), QStringLiteral("--networks-only")}, "no --network to search"},
      {{QStringLiteral("apply"), QStringLiteral("settings.json"), QStringLiteral("--to"),
        RoutedNetwork::BoardAddress(2), QStringLiteral("--network"), kNetwork},
       "go with --all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
  }
  network.Barrier(RoutedNetwork::BoardAddress(2));
  EXPECT_EQ(network.Received(), QStringList());
}

}  // namespace
}  // namespace quorvane
