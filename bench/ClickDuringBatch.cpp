// A left click on a row of the device list until "read" is handed to the link, while a 批量写入
// of work mode, server address and port to 64 other boards is restarting and verifying them,
// against the same click with no batch running, in interleaved pairs (idle, during, ...). The
// click is posted from another thread, so it waits its turn in the window's event queue as a
// person's click does. The boards are simulated on a thread of their own, so the window's thread
// does only the window's work. Run inside a private network namespace (bench/run does).
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainScreen.h"
#include "batch/BatchWriteWindow.h"
#include "link/DeviceLink.h"
#include "operator/ScriptedOperator.h"
#include "tools/boardsim/BoardSimulator.h"

#include "bench/Pairs.h"

using namespace quorvane;
using quorvane::bench::Median;

namespace {

constexpr int kPairs = 21;
constexpr int kBatchBoards = 64;
constexpr int kRestartMs = 1500;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The window's link, noting when "read" leaves for a clicked board; the batch has its own
// endpoint (the same DeviceLink), so its reads never pass here.
struct TimedLink : CommandLink {
  explicit TimedLink(DeviceLink& link) : real(link) {}
  bool SendCommand(const std::string& text, const std::string& ip) override {
    if (text == "read") readSentNs = NowNs();
    return real.SendCommand(text, ip);
  }
  bool BroadcastCommand(const std::string& text) override { return real.BroadcastCommand(text); }
  bool BroadcastCommandTo(const std::string& text, const std::string& broadcast) override {
    return real.BroadcastCommandTo(text, broadcast);
  }
  bool BroadcastToNetwork(const std::string& text, const NamedNetwork& network) override {
    return real.BroadcastToNetwork(text, network);
  }
  bool SendToNetworkHost(const std::string& text, const NamedNetwork& network,
                         std::uint32_t host) override {
    return real.SendToNetworkHost(text, network, host);
  }
  DeviceLink& real;
  std::atomic<std::int64_t> readSentNs = 0;
};

struct NoHost : HostAddressSource {
  std::vector<std::string> OwnIpv4Addresses() const override { return {}; }
};

// The boards, on their own thread: two to click (rows 0 and 1) and the batch's 64.
class Boards : public QThread {
 public:
  std::atomic<bool> ready = false;
  std::atomic<int> writes = 0;  // records received, all boards
  std::atomic<std::int64_t> lastWriteNs = 0;

 protected:
  void run() override {
    BoardSimulator simulator;
    simulator.SetRestartMs(kRestartMs);
    for (int n = 0; n < kBatchBoards + 2; ++n) {
      simulator.AddBoard({.id = "B" + std::to_string(n),
                          .ip = BoardAddress(n),
                          .record = "parameter|2|2|1|1|R" + std::to_string(n) + "|10,9,0," +
                                    std::to_string(10 + n) + "|10,9,0,1|255,255,255,0"});
    }
    QObject::connect(&simulator, &BoardSimulator::DatagramLogged,
                     [this](const ReceivedDatagram& d) {
                       if (!d.bytes.startsWith("parameter|")) return;
                       lastWriteNs = NowNs();
                       ++writes;
                     });
    if (!simulator.Start()) std::abort();
    ready = true;
    exec();
  }
};

// Runs the window's event loop (no sleeps between turns, as the program's own loop) until done.
bool Until(const std::function<bool()>& done, int timeoutMs) {
  const std::int64_t end = NowNs() + std::int64_t{timeoutMs} * 1000000;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done() || NowNs() > end) loop.quit();
  });
  poll.start(1);
  if (!done()) loop.exec();
  return done();
}

// One click on this row, posted from another thread; milliseconds until "read" left.
double ClickToReadMs(ReportListView& list, int row, TimedLink& link) {
  link.readSentNs = 0;
  const QPoint place = list.RowRect(row).center();
  std::atomic<std::int64_t> clickedNs = 0;
  std::thread person([&] {
    clickedNs = NowNs();
    QMetaObject::invokeMethod(
        &list, [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place); },
        Qt::QueuedConnection);
  });
  person.join();
  if (!Until([&] { return link.readSentNs != 0; }, 60000)) std::abort();
  return static_cast<double>(link.readSentNs - clickedNs) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  Boards boards;
  boards.start();
  if (!Until([&] { return boards.ready.load(); }, 10000)) return 1;
  DeviceLink deviceLink;
  if (!deviceLink.IsBound()) return 1;
  TimedLink link(deviceLink);
  ScriptedOperator person;
  NoHost host;
  SystemClock clock;
  MainScreen screen({.link = link,
                     .person = person,
                     .host = host,
                     .clock = clock,
                     .templatePath = QStringLiteral("/nonexistent/模板.ini"),
                     .batchLink = &deviceLink});
  screen.Listen(deviceLink);
  MainWindow& window = screen.window;
  ReportListView& list = *window.超级列表框1;
  for (int n = 0; n < kBatchBoards + 2; ++n) {
    const std::string ip = BoardAddress(n);
    screen.devices.AddDeviceRow("IP,B" + std::to_string(n) + "," + ip + ",2.3,0");
  }
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;

  // The form the batch writes from: board 0 read, then TCP client to a server; two ports, so
  // that every batch changes every board and each one restarts.
  ClickToReadMs(list, 0, link);  // warm: also the click's first run
  if (!Until([&] { return window.高级选择夹->currentIndex() == 2; }, 5000)) return 1;
  QTest::mouseClick(window.Client单选框, Qt::LeftButton);
  window.服务器TCP地址编辑框->setText(QStringLiteral("tcp.site.example"));
  QJsonObject values[2];
  for (int i = 0; i < 2; ++i) {
    window.服务器TCP端口编辑框->setText(QString::number(9000 + i));
    values[i] = FormValues(screen.form);
  }
  // All rows selected; the batch's boards are all but the two to click.
  QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
  std::vector<ListedBoard> batchBoards = screen.devices.SelectedBoards();
  std::erase_if(batchBoards, [](const ListedBoard& b) {
    return b.answer.ip == BoardAddress(0) || b.answer.ip == BoardAddress(1);
  });
  if (batchBoards.size() != kBatchBoards) return 1;

  int batches = 0;
  int done = 0;  // boards written and verified, over all batches
  const auto startBatch = [&] {
    person.modalScripts.push_back([](QDialog& dialog) {
      auto& choice = static_cast<BatchWriteWindow&>(dialog);
      for (const char* key : {"workMode", "serverAddress", "serverPort"}) {
        choice.Tick(QString::fromUtf8(key))->setChecked(true);
      }
      return int{QDialog::Accepted};
    });
    person.answers.push_back(true);
    const int before = boards.writes;
    screen.batch.Run(BatchAction::Write, batchBoards, values[batches++ % 2]);
    // Into the restart phase: every board has its record and is silent for kRestartMs.
    if (!Until([&] { return boards.writes - before >= kBatchBoards; }, 20000)) std::abort();
  };
  const auto endBatch = [&] {
    if (!Until([&] { return !screen.batch.Running(); }, 60000)) std::abort();
    for (int row = 0; row < kBatchBoards; ++row) {
      done += screen.batch.Results()->Result(row) == QStringLiteral("已写入并核对");
    }
  };

  std::printf("Load average at the start: %s\n\n", quorvane::bench::LoadAverage().c_str());
  std::vector<double> idle;
  std::vector<double> during;
  std::vector<double> sinceWrites;  // ms from the last record received to the click
  int missed = 0;                   // clicks not counted: the batch ended first
  for (int pair = 0; pair < kPairs; ++pair) {
    // Rows 0 and 1 in turn, so that every click changes the selection.
    idle.push_back(ClickToReadMs(list, 0, link));
    // Clicks spread over the restart and the verification: 0–1.2 s after the last write.
    const int wait = pair % 4 * 400;
    while (true) {
      startBatch();
      const std::int64_t at = NowNs() + std::int64_t{wait} * 1000000;
      Until([&] { return NowNs() >= at; }, wait + 1000);
      const bool before = screen.batch.Running();
      const std::int64_t clickNs = NowNs();
      const double ms = ClickToReadMs(list, 1, link);
      if (before && screen.batch.Running()) {
        during.push_back(ms);
        sinceWrites.push_back(static_cast<double>(clickNs - boards.lastWriteNs) / 1e6);
        endBatch();
        break;
      }
      ++missed;
      endBatch();
    }
  }
  boards.quit();
  boards.wait();

  double worstRatio = 0;
  double worstExtra = -1e9;
  std::vector<double> ratios;
  for (int i = 0; i < kPairs; ++i) {
    ratios.push_back(during[i] / idle[i]);
    worstRatio = std::max(worstRatio, ratios.back());
    worstExtra = std::max(worstExtra, during[i] - idle[i]);
  }
  using quorvane::bench::Range;
  std::printf("| click to \"read\" | median ms | range ms |\n|---|---|---|\n");
  std::printf("| idle window (floor) | %.3f | %s |\n", Median(idle), Range(idle, 3).c_str());
  std::printf("| during a 批量写入 of %d boards | %.3f | %s |\n", kBatchBoards, Median(during),
              Range(during, 3).c_str());
  std::printf(
      "\nduring − idle: median %+.3f ms, worst pair %+.3f ms (target: within 100 ms); ratio "
      "during / idle: median of pairs %.2f, worst pair %.2f\n",
      Median(during) - Median(idle), worstExtra, Median(ratios), worstRatio);
  std::printf(
      "%d interleaved pairs; clicks %s ms after the batch's last record arrived (boards silent "
      "%d ms, then verified); %d batches, %d clicks not counted (the batch ended first); boards "
      "written and verified %d of %d\n",
      kPairs, Range(sinceWrites, 0).c_str(), kRestartMs, batches, missed, done,
      batches * kBatchBoards);
  return 0;
}
