// Discovery: N simulated boards answer one search at once. The window (its link, list and form,
// composed as the program composes them, on a real X server) against a bare recvfrom loop on a
// socket with exactly the window's receive buffer, alternating, against the same simulator.
// Three figures:
//  - a search: from the click on 寻找设备, pressed and released through the X server (XTest),
//    to the first drawing of the window the X server reports (DAMAGE) after the last answer
//    was listed; the bare loop: from its "ss" to the last answer received;
//  - a burst already queued: the reader is held while the answers land (the window's link still
//    takes them off the socket on its own thread; the bare loop leaves them queued), then
//    the time from letting go to the last one;
//  - answers kept with the stock receive buffer limit of a user without privileges (416 KiB).
// Run inside a private network namespace, under an X server of its own (bench/run does).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/MainScreen.h"
#include "bench/Pairs.h"
#include "bench/XTestPress.h"
#include "link/DeviceLink.h"
#include "link/ReceiveBuffer.h"
#include "mqtt/TimeStamps.h"
#include "search/Discovery.h"
#include "settings/SystemHostAddresses.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

constexpr int kPairs = 15;
constexpr int kQuietMs = 300;    // a burst is over when nothing came for this long
constexpr int kLandingMs = 400;  // long enough for 10,000 answers to reach the socket
// What net.core.rmem_max allows a process without privileges on a stock system; the kernel
// doubles it.
constexpr int kStockLimit = 212992;

using Clock = std::chrono::steady_clock;

struct Measured {
  int answers = 0;
  double lastMs = 0;
};

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The X server as the person and the screen see it: clicks pressed through XTest on one
// connection, and on another, read by a thread of its own so that neither the window's work nor
// the clicks' replies delay them, the times at which the server reports drawing into the window
// (DAMAGE).
class XServer {
 public:
  explicit XServer(xcb_window_t window) : clicks_(Connect()), watched_(Connect()) {
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(clicks_, &xcb_test_id);
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(watched_, &xcb_damage_id);
    if (!damage || !damage->present || !test || !test->present) Fail("no DAMAGE or XTEST");
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(watched_, xcb_damage_query_version(watched_, 1, 1),
                                        nullptr));
    const xcb_damage_damage_t damage_id = xcb_generate_id(watched_);
    xcb_damage_create(watched_, damage_id, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(watched_);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(clicks_)).data->root;
    watcher_ = std::thread([this] { Watch(); });
  }
  ~XServer() {
    stop_ = true;
    watcher_.join();
    xcb_disconnect(watched_);
    xcb_disconnect(clicks_);
  }

  // A left click at a place of the screen; the time it was sent, the pointer already there.
  Clock::time_point Click(QPoint at) {
    xcb_test_fake_input(clicks_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                        static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), 0);
    free(xcb_get_input_focus_reply(clicks_, xcb_get_input_focus(clicks_), nullptr));
    return PressAndRelease(clicks_);
  }

  // The first drawing reported after `after`, if one came.
  std::optional<Clock::time_point> DrawnAfter(Clock::time_point after) {
    std::lock_guard lock(mutex_);
    const auto first = std::upper_bound(drawn_.begin(), drawn_.end(), after);
    if (first == drawn_.end()) return std::nullopt;
    return *first;
  }
  void Forget() {
    std::lock_guard lock(mutex_);
    drawn_.clear();
  }

 private:
  [[noreturn]] static void Fail(const char* why) {
    std::fprintf(stderr, "bench_discovery: %s (run it under scripts/with-xvfb)\n", why);
    std::exit(1);
  }
  static xcb_connection_t* Connect() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) Fail("no X display");
    return connection;
  }
  void Watch() {
    pollfd wait{xcb_get_file_descriptor(watched_), POLLIN, 0};
    while (!stop_) {
      ::poll(&wait, 1, 20);
      while (xcb_generic_event_t* event = xcb_poll_for_event(watched_)) {
        if ((event->response_type & 0x7f) == damageEvent_) {
          const Clock::time_point now = Clock::now();
          std::lock_guard lock(mutex_);
          drawn_.push_back(now);
        }
        free(event);
      }
    }
  }

  xcb_connection_t* clicks_;
  xcb_connection_t* watched_;
  xcb_window_t root_ = XCB_NONE;
  int damageEvent_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Clock::time_point> drawn_;
  std::thread watcher_;
};

// When the widget last began to paint itself.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
  Clock::time_point last{};

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) last = Clock::now();
    return false;
  }
};

bool StartSimulator(QProcess& simulator, int boards) {
  simulator.setProgram(QStringLiteral(QUORVANE_BOARDSIM));
  simulator.setArguments({QStringLiteral("--boards"), QString::number(boards)});
  simulator.start();
  if (!simulator.waitForStarted(30000)) return false;
  QByteArray out;
  while (!out.contains("ready")) {
    if (!simulator.waitForReadyRead(30000)) return false;
    out += simulator.readAllStandardOutput();
  }
  simulator.setStandardOutputFile(QProcess::nullDevice());
  return true;
}

int ReceiveBufferOf(int fd) {
  int got = 0;
  socklen_t size = sizeof got;
  ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &got, &size);
  return got;
}

// The socket the window's link holds: the one bound to the tool's port.
int LinkSocket() {
  for (int fd = 3; fd < 1024; ++fd) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    int type = 0;
    socklen_t typeSize = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) == 0 && type == SOCK_DGRAM &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) == 0 &&
        local.sin_family == AF_INET && ntohs(local.sin_port) == kToolPort) {
      return fd;
    }
  }
  return -1;
}

// The floor: one socket on a port of its own, the buffer the window's socket has, "ss" to
// everyone, then recv until quiet. `hold` runs between the send and the first read.
Measured Bare(int bufferBytes, const std::function<void()>& hold = {}) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  // The kernel doubles what it is asked for: ask for half of what the window's socket reports.
  const int half = bufferBytes / 2;
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &half, sizeof half) != 0) {
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &half, sizeof half);
  }
  if (ReceiveBufferOf(fd) != bufferBytes) {
    std::fprintf(stderr, "floor buffer %d, window's %d\n", ReceiveBufferOf(fd), bufferBytes);
    std::exit(1);
  }
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  sockaddr_in all{};
  all.sin_family = AF_INET;
  all.sin_port = htons(kBoardPort);
  all.sin_addr.s_addr = htonl(INADDR_BROADCAST);
  QElapsedTimer clock;
  clock.start();
  ::sendto(fd, "ss", 2, 0, reinterpret_cast<sockaddr*>(&all), sizeof all);
  if (hold) {
    hold();
    clock.start();
  }
  Measured result;
  static char buffer[65536];
  pollfd wait{fd, POLLIN, 0};
  while (::poll(&wait, 1, kQuietMs) > 0) {
    if (::recv(fd, buffer, sizeof buffer, 0) > 0) {
      ++result.answers;
      result.lastMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
  }
  ::close(fd);
  return result;
}

struct Quiet : Operator {
  void ShowMessage(const QString&, const QString&, Icon) override {}
  void ShowOwnerlessMessage(const QString&, const QString&) override {}
  bool Confirm(const QString&, const QString&) override { return false; }
  int RunModal(QDialog&) override { return 0; }
  void ShowWindow(QDialog&) override {}
  std::optional<QString> ChooseSaveFile(const SaveFileRequest&) override { return {}; }
  std::optional<QString> ChooseFolder(const QString&) override { return {}; }
  QStringList ChooseOpenFiles(const QString&, const QString&) override { return {}; }
  QAction* ChooseFromMenu(QMenu&, const QPoint&) override { return nullptr; }
  bool SetClipboardText(const QString&) override { return false; }
  bool OpenAddress(const QUrl&) override { return false; }
  bool RevealFile(const QString&) override { return false; }
};

// The window as the program composes it, kept open across searches: each search clears the
// rows of the one before, as an operator's next click does.
class Window {
 public:
  Window()
      : screen_({.link = link_,
                 .person = person_,
                 .host = host_,
                 .clock = clock_,
                 .templatePath = QStringLiteral("/nonexistent/模板.ini"),
                 .interfaces = SystemInterfaces}) {
    screen_.Listen(link_);
    screen_.window.show();
    if (!QTest::qWaitForWindowExposed(&screen_.window)) std::abort();
    x_ = std::make_unique<XServer>(static_cast<xcb_window_t>(screen_.window.winId()));
  }

  int BufferBytes() const { return link_.ReceiveBufferBytes(); }

  // `hold` runs right after the search left, before the window reads anything; the time then
  // runs from its end.
  Measured Search(const std::function<void()>& hold = {}) {
    Measured result;
    Clock::time_point start{}, lastListed{};
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    quiet.setInterval(kQuietMs);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto listed = QObject::connect(screen_.window.超级列表框1->model(),
                                         &QAbstractItemModel::rowsInserted, [&] {
                                           lastListed = Clock::now();
                                           quiet.start();
                                         });
    // Connected after the list's own reaction: runs once "ss" has left.
    const auto searched = QObject::connect(screen_.window.寻找按钮, &QPushButton::clicked, [&] {
      if (hold) {
        hold();
        start = Clock::now();
      }
      quiet.start();
    });
    // A click that reaches nothing would leave the loop waiting for ever.
    QTimer::singleShot(30000, &loop, [&] {
      std::fprintf(stderr, "bench_discovery: the click brought no answer\n");
      std::exit(1);
    });
    QPushButton& button = *screen_.window.寻找按钮;
    PaintWatch rows(*screen_.window.超级列表框1->viewport());
    x_->Forget();
    start = x_->Click(button.mapToGlobal(button.rect().center()));
    loop.exec();
    QObject::disconnect(listed);
    QObject::disconnect(searched);
    // The list paints its last rows within a frame or two of listing them; the drawing the
    // server reports after that paint began is theirs (an earlier one may still be in flight).
    std::optional<Clock::time_point> drawn;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) {
      if (rows.last > lastListed && (drawn = x_->DrawnAfter(rows.last))) break;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (!drawn) {
      std::fprintf(stderr, "bench_discovery: the window drew nothing after its last rows\n");
      std::exit(1);
    }
    result.lastMs = MsBetween(start, *drawn);
    result.answers = screen_.devices.RowCount();
    return result;
  }

 private:
  Quiet person_;
  SystemHostAddresses host_;
  SystemClock clock_;
  DeviceLink link_;
  MainScreen screen_;
  std::unique_ptr<XServer> x_;
};

void HoldForLanding() { std::this_thread::sleep_for(std::chrono::milliseconds(kLandingMs)); }

struct Series {
  std::vector<double> tool, floor;
  void Add(double t, double f) {
    tool.push_back(t);
    floor.push_back(f);
  }
};

// One row of the table: the window and the floor alternating, kPairs times each.
void RunPairs(const std::string& name, Window& window, int floorBuffer,
              const std::function<void()>& hold = {}) {
  Series ms, answers;
  for (int pair = 0; pair < kPairs; ++pair) {
    const Measured t = window.Search(hold);
    const Measured f = Bare(floorBuffer, hold);
    ms.Add(t.lastMs, f.lastMs);
    answers.Add(t.answers, f.answers);
  }
  std::printf("| %s | %.0f (%.0f) | %.0f (%.0f) | %.2f | %s | %.2f | %s | %.2f |\n", name.c_str(),
              Median(answers.tool), *std::min_element(answers.tool.begin(), answers.tool.end()),
              Median(answers.floor), *std::min_element(answers.floor.begin(), answers.floor.end()),
              Median(ms.tool), Range(ms.tool, 2).c_str(), Median(ms.floor),
              Range(ms.floor, 2).c_str(), Median(ms.tool) / Median(ms.floor));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::printf("Load average at the start: %s. %d pairs per row, window and floor alternating.\n\n",
              LoadAverage().c_str(), kPairs);
  std::printf(
      "| figure | window: answers (fewest) | floor: answers (fewest) | window: ms | window: range "
      "| floor: ms | "
      "floor: range | ratio |\n|---|---|---|---|---|---|---|---|\n");
  Window window;
  const int buffer = window.BufferBytes();
  for (int boards : {100, 1000, 10000}) {
    QProcess simulator;
    if (!StartSimulator(simulator, boards)) {
      std::fprintf(stderr, "the simulator did not start\n");
      return 1;
    }
    window.Search();  // unmeasured: the list then holds the rows a next search clears
    Bare(buffer);
    const std::string boardsText = std::to_string(boards) + " boards";
    RunPairs("search, " + boardsText, window, buffer);
    if (boards >= 1000) {
      RunPairs("burst already queued, " + boardsText, window, buffer, HoldForLanding);
    }
    if (boards == 1000) {
      // The window's socket limited as a stock system limits a user without privileges.
      const int fd = LinkSocket();
      const int stock = kStockLimit;
      ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &stock, sizeof stock);
      const int limited = ReceiveBufferOf(fd);
      RunPairs("search, 1000 boards, buffer " + std::to_string(limited / 1024) + " KiB", window,
               limited);
      const int half = buffer / 2;  // back to what the window had
      ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &half, sizeof half);
    }
    simulator.kill();
    simulator.waitForFinished();
  }
  std::printf("\nReceive buffer of both sockets: %d bytes, as the kernel reports it.\n", buffer);
  return 0;
}
