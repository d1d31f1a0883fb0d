#pragma once

// Boards behind a router: three network namespaces in a line. The test's own (where the program
// runs) has 10.78.1.2/24 on ra0 and a route to 10.78.2.0/24 through the router's 10.78.1.1; the
// router forwards between rb0 (10.78.1.1/24) and rb1 (10.78.2.1/24) and, as most routers, does
// not forward directed broadcasts unless asked; the simulator's boards live at 10.78.2.x behind
// rc1, their gateway set to the router's 10.78.2.1. The test's default route stays on loopback,
// so a limited broadcast finds none of them.
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "tests/support/SimulatorNamespace.h"

namespace quorvane::testing {

class RoutedNetwork : public SimulatorNamespace {
 public:
  static QString BoardAddress(int host) { return QStringLiteral("10.78.2.%1").arg(host); }
  static constexpr char kBoardsNetwork[] = "10.78.2.0/24";

  // Boards at 10.78.2.HOST for each host given (2..254: the router holds .1).
  void Start(const std::vector<int>& hosts, bool forwardDirectedBroadcasts = false,
             const QStringList& simulatorOptions = {}) {
    QStringList args = simulatorOptions;
    for (int host : hosts) args << QStringLiteral("--board") << BoardAddress(host);
    ASSERT_NO_FATAL_FAILURE(StartSimulator(args));
    // It says so once inside its namespace: before that, an interface given to it would stay here.
    router_.start(QStringLiteral("unshare"),
                  {QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("echo inside; exec sleep infinity")});
    ASSERT_TRUE(router_.waitForStarted());
    QDeadlineTimer deadline(10000);
    while (!router_.readAllStandardOutput().contains("inside")) {
      ASSERT_TRUE(router_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
          << "the router's namespace was not made";
    }
    const QString router = QString::number(router_.processId());

    Run(QStringLiteral("ip"), Words("link add ra0 type veth peer name rb0 netns") << router);
    Run(QStringLiteral("ip"), Words("addr add 10.78.1.2/24 dev ra0"));
    Run(QStringLiteral("ip"), Words("link set ra0 up"));
    Run(QStringLiteral("ip"), Words("route add 10.78.2.0/24 via 10.78.1.1"));

    InRouter(Words("ip link add rb1 type veth peer name rc1 netns") << SimulatorPid());
    InRouter(Words("ip link set lo up"));
    InRouter(Words("ip addr add 10.78.1.1/24 dev rb0"));
    InRouter(Words("ip addr add 10.78.2.1/24 dev rb1"));
    InRouter(Words("ip link set rb0 up"));
    InRouter(Words("ip link set rb1 up"));
    InRouter(Words("sysctl -q -w net.ipv4.ip_forward=1"));
    const QString forward = forwardDirectedBroadcasts ? QStringLiteral("1") : QStringLiteral("0");
    for (const char* interface : {"all", "rb0", "rb1"}) {
      InRouter(Words("sysctl -q -w") << QStringLiteral("net.ipv4.conf.%1.bc_forwarding=%2")
                                            .arg(QLatin1String(interface), forward));
    }

    // Some hundred addresses: one batch, not a program start each.
    QTemporaryDir dir;
    const QString batch = dir.filePath(QStringLiteral("addresses"));
    QFile file(batch);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int host : hosts) {
      file.write(QStringLiteral("addr add %1/24 dev rc1\n").arg(BoardAddress(host)).toUtf8());
    }
    file.close();
    InSimulator(Words("ip link set lo up"));
    InSimulator({QStringLiteral("ip"), QStringLiteral("-batch"), batch});
    InSimulator(Words("ip link set rc1 up"));
    InSimulator(Words("ip route add default via 10.78.2.1"));
  }

  ~RoutedNetwork() {
    if (router_.state() != QProcess::NotRunning) {
      router_.kill();
      router_.waitForFinished();
    }
    // Its peer went with the router's namespace; the kernel takes this end away in its own time,
    // and the next test in this namespace makes it again.
    QProcess remove;
    remove.setStandardErrorFile(QProcess::nullDevice());
    remove.start(QStringLiteral("ip"), Words("link del ra0"));
    remove.waitForFinished();
  }

  // The datagrams the boards received, with when (the simulator runs with --log-times).
  struct Arrival {
    qint64 micros;
    QString to;
    QString text;
  };
  std::vector<Arrival> Arrivals() {
    std::vector<Arrival> arrivals;
    for (const QString& line : Log().split(u'\n', Qt::SkipEmptyParts)) {
      const QStringList words = line.split(u' ');
      if (words.size() < 6 || !words[0].startsWith(QStringLiteral("recv@"))) continue;
      arrivals.push_back({words[0].mid(5).toLongLong(), words[3], words.mid(5).join(u' ')});
    }
    return arrivals;
  }

 private:
  static QStringList Words(const char* text) {
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
  }
  void InRouter(const QStringList& command) {
    Run(QStringLiteral("nsenter"),
        QStringList{QStringLiteral("-t"), QString::number(router_.processId()),
                    QStringLiteral("-n"), QStringLiteral("--")} +
            command);
  }

  QProcess router_;
};

}  // namespace quorvane::testing
