// A flood of answers while the window is open: bursts of 20,000 valid search answers, each from
// the address it names (more than the list's 10,000 rows), and about 60 answers of 65,507 bytes
// from a stranger, over about 0.4 s each. Measures the longest wait of
// a 10 ms timer on the user-interface thread (how late a repaint could come) during each flood,
// against the same timer on the idle window for as long just before it, in 15 pairs; and the
// memory the window gained over all of them. Run inside a private network namespace.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Program.h"
#include "bench/Pairs.h"
#include "tools/boardsim/BoardSimulator.h"
#include "tools/boardsim/SendFrom.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

constexpr int kPairs = 15;
constexpr int kAnswersPerFlood = 20000;
constexpr auto kPause = std::chrono::milliseconds(20);  // after every 1,000 answers

long StatusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size() + 1));
  }
  return -1;
}

// The longest gap between ticks of a 10 ms timer while the loop runs until done is true.
double LongestTickGapMs(const std::atomic<bool>& done) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  qint64 longest = 0;
  QEventLoop loop;
  QTimer tick;
  tick.setInterval(10);
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
    if (done) loop.quit();
  });
  tick.start();
  loop.exec();
  return static_cast<double>(longest) / 1e6;
}

// Runs `work` on another thread while the window's loop is timed; its longest tick gap.
template <typename Work>
double GapWhile(Work work) {
  std::atomic<bool> done = false;
  std::thread worker([&] {
    work();
    done = true;
  });
  const double gap = LongestTickGapMs(done);
  worker.join();
  return gap;
}

void Flood() {
  QUdpSocket socket;
  socket.bind(QHostAddress(QStringLiteral("127.0.0.66")), 9000);
  const int fd = static_cast<int>(socket.socketDescriptor());
  const std::uint32_t tool = QHostAddress(QHostAddress::LocalHost).toIPv4Address();
  const QByteArray big = "IP,BIG,10.0.0.1,2.3," + QByteArray(65507 - 20, 'x');
  for (int i = 0; i < kAnswersPerFlood; ++i) {
    const std::string from = BoardAddress(static_cast<size_t>(i));
    const std::string answer = "IP,F" + std::to_string(i) + "," + from + ",2.3,0";
    SendFrom(fd, QHostAddress(QString::fromStdString(from)).toIPv4Address(), answer, tool,
             kToolPort);
    if (i % 330 == 0) socket.writeDatagram(big, QHostAddress::LocalHost, kToolPort);
    if (i % 1000 == 999) std::this_thread::sleep_for(kPause);
  }
}

void Idle() { std::this_thread::sleep_for(kPause * (kAnswersPerFlood / 1000)); }

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::string load = LoadAverage();
  InstallScreenFont();
  Program program(QStringLiteral("/nonexistent/模板.ini"));
  MainScreen& screen = program.screen;
  screen.window.show();
  if (!QTest::qWaitForWindowExposed(&screen.window)) return 1;

  const long before = StatusKilobytes("VmRSS:");
  std::vector<double> idle, flood;
  for (int pair = 0; pair < kPairs; ++pair) {
    GapWhile(Idle);  // the window reads what the flood before left, unmeasured
    idle.push_back(GapWhile(Idle));
    flood.push_back(GapWhile(Flood));
  }
  // What is still queued is read: the loop runs until a quiet spell.
  GapWhile(Idle);
  const long after = StatusKilobytes("VmRSS:");
  std::printf("| longest wait of a 10 ms timer | median ms | range ms |\n|---|---|---|\n");
  std::printf("| idle window (floor) | %.1f | %s |\n", Median(idle), Range(idle).c_str());
  std::printf("| during a flood | %.1f | %s |\n", Median(flood), Range(flood).c_str());
  std::printf(
      "\nratio %.2f; %d pairs, idle and flood alternating; memory gained over all floods %ld kB; "
      "rows listed %d; load average at the start %s\n",
      Median(flood) / Median(idle), kPairs, after - before, screen.devices.RowCount(),
      load.c_str());
  return 0;
}
