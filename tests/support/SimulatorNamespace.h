#pragma once

// The simulator in a network namespace of its own, which a test joins to its private namespace
// with veth pairs (TwoLinks, RoutedNetwork): its log, what the boards received, and barriers.
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QProcess>
#include <QStringList>
#include <QUdpSocket>

namespace quorvane::testing {

inline void Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  ASSERT_TRUE(process.waitForFinished(10000)) << program.toStdString();
  ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ' ' << args.join(u' ').toStdString()
                                   << ": " << process.readAllStandardError().toStdString();
}

class SimulatorNamespace {
 public:
  // Refuses to run where any interface but loopback is up: only a fresh private namespace.
  static bool InPrivateNamespace() {
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
      const auto flags = interface.flags();
      if (flags.testFlag(QNetworkInterface::IsUp) &&
          !flags.testFlag(QNetworkInterface::IsLoopBack)) {
        return false;
      }
    }
    return true;
  }

  // Starts the simulator in a network namespace of its own with these boards' arguments.
  void StartSimulator(const QStringList& arguments) {
    ASSERT_TRUE(InPrivateNamespace())
        << "run through scripts/in-netns: these tests make network interfaces";
    QStringList args{QStringLiteral("-n"), QStringLiteral(QUORVANE_BOARDSIM)};
    args << arguments;
    simulator_.start(QStringLiteral("unshare"), args);
    ASSERT_TRUE(simulator_.waitForStarted());
    ASSERT_TRUE(WaitForLog([](const QString& log) {
      return log.contains(QStringLiteral("ready "));
    })) << "simulator not ready: "
        << simulator_.readAllStandardError().toStdString();
  }

  ~SimulatorNamespace() {
    if (simulator_.state() != QProcess::NotRunning) {
      simulator_.kill();
      simulator_.waitForFinished();
    }
  }

  QString SimulatorPid() const { return QString::number(simulator_.processId()); }

  // Everything the simulator logged so far.
  QString Log() {
    log_ += QString::fromUtf8(simulator_.readAllStandardOutput());
    return log_;
  }

  // The texts the boards received, as "ADDRESS TEXT", in order; barriers left out.
  QStringList Received() {
    QStringList texts;
    for (const QString& line : Log().split(u'\n', Qt::SkipEmptyParts)) {
      const QStringList words = line.split(u' ');
      if (words.size() >= 5 && words[0].startsWith(QStringLiteral("recv")) &&
          !words.value(5).startsWith(kBarrier)) {
        texts << words[3] + u' ' + words.mid(5).join(u' ');
      }
    }
    return texts;
  }

  // Returns once the board has logged a datagram sent now, over the same link: what anyone sent
  // it before has been logged by then.
  void Barrier(const QString& address) {
    const QString text = kBarrier + QString::number(++barriers_);
    QUdpSocket socket;
    ASSERT_EQ(socket.writeDatagram(text.toUtf8(), QHostAddress(address), 8113), text.size());
    ASSERT_TRUE(WaitForLog([&](const QString& log) {
      return log.contains(u' ' + address + u' ' + QString::fromLatin1(text.toUtf8().toHex()) +
                          u' ');
    })) << "no barrier from "
        << address.toStdString();
  }

  template <typename Condition>
  bool WaitForLog(Condition condition, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!condition(Log())) {
      if (deadline.hasExpired() || !simulator_.waitForReadyRead(static_cast<int>(
                                       std::max<qint64>(1, deadline.remainingTime())))) {
        return condition(Log());
      }
    }
    return true;
  }

  // Runs a command in the simulator's namespace.
  void InSimulator(const QStringList& command) {
    Run(QStringLiteral("nsenter"), QStringList{QStringLiteral("-t"), SimulatorPid(),
                                               QStringLiteral("-n"), QStringLiteral("--")} +
                                       command);
  }

 private:
  inline static const QString kBarrier = QStringLiteral("barrier-");
  QProcess simulator_;
  QString log_;
  int barriers_ = 0;
};

}  // namespace quorvane::testing
