// The time from a click on 寻找设备 to "ss" arriving at the board port, while the HTTP_GET test
// waits on a server that holds its request, and while a flood of answers arrives, each against
// the same click on an idle window, in interleaved pairs (idle, loaded, idle, loaded, ...).
// The click is posted from another thread, so it waits its turn in the window's event queue as
// a person's click does. Run inside a private network namespace (bench/run does).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/Program.h"
#include "tests/support/RawHttpServer.h"
#include "tools/boardsim/SendFrom.h"

#include "bench/Pairs.h"

using namespace quorvane;
using quorvane::bench::Median;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int kPairs = 15;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch())
      .count();
}

// The boards' side: notes when "ss" arrives on port 8113.
class SearchListener {
 public:
  SearchListener() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kBoardPort);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    thread_ = std::thread([this] {
      char buffer[64];
      while (true) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0 || stopping_) return;
        if (got == 2 && std::memcmp(buffer, "ss", 2) == 0) arrivedNs_ = NowNs();
      }
    });
  }
  ~SearchListener() {
    stopping_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  void Reset() { arrivedNs_ = 0; }
  std::int64_t ArrivedNs() const { return arrivedNs_; }

 private:
  int fd_ = -1;
  std::atomic<bool> stopping_ = false;
  std::atomic<std::int64_t> arrivedNs_ = 0;
  std::thread thread_;
};

// Valid answers from many addresses (each naming its own), 1,000 per burst, 20 ms apart, and
// now and then one of 65,507 bytes, sent from another thread until stopped.
class Flood {
 public:
  Flood() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    thread_ = std::thread([this] {
      const std::string big = "IP,BIG,127.0.0.66,2.3," + std::string(65507 - 22, 'x');
      for (int n = 0; !stopping_; ++n) {
        const std::string from =
            "127.1." + std::to_string(n / 250 % 250) + "." + std::to_string(n % 250 + 1);
        Send(from, "IP,F" + std::to_string(n) + "," + from + ",2.3,0");
        if (n % 330 == 0) Send("127.0.0.66", big);
        if (n % 1000 == 999) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~Flood() {
    stopping_ = true;
    thread_.join();
    ::close(fd_);
  }

 private:
  void Send(const std::string& from, const std::string& text) {
    in_addr source{};
    ::inet_pton(AF_INET, from.c_str(), &source);
    SendFrom(fd_, ntohl(source.s_addr), text, INADDR_LOOPBACK, kToolPort);
  }

  int fd_ = -1;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

// One click, posted from another thread at a moment it notes; milliseconds until "ss" arrived.
double ClickToSearchMs(MainWindow& window, SearchListener& boards) {
  boards.Reset();
  std::atomic<std::int64_t> clickedNs = 0;
  std::thread person([&] {
    clickedNs = NowNs();
    QMetaObject::invokeMethod(window.寻找按钮, "click", Qt::QueuedConnection);
  });
  person.join();
  if (!QTest::qWaitFor([&] { return boards.ArrivedNs() != 0; }, 60000)) std::abort();
  return static_cast<double>(boards.ArrivedNs() - clickedNs) / 1e6;
}

struct Series {
  std::vector<double> idle;
  std::vector<double> loaded;
};

void Print(const char* name, const Series& s) {
  const double idle = Median(s.idle);
  const double loaded = Median(s.loaded);
  std::printf("| %s | %.2f | %.2f–%.2f | %.2f | %.2f–%.2f | %+.2f |\n", name, idle,
              *std::min_element(s.idle.begin(), s.idle.end()),
              *std::max_element(s.idle.begin(), s.idle.end()), loaded,
              *std::min_element(s.loaded.begin(), s.loaded.end()),
              *std::max_element(s.loaded.begin(), s.loaded.end()), loaded - idle);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  InstallScreenFont();
  Program program(QStringLiteral("/nonexistent/模板.ini"));
  MainWindow& window = program.screen.window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  SearchListener boards;
  ClickToSearchMs(window, boards);  // warm: the first search maps pages nothing else needs

  Series slow;
  Series flood;
  std::vector<int> rowsBeforeClick;  // the flood's answers listed when the person clicked
  for (int pair = 0; pair < kPairs; ++pair) {
    slow.idle.push_back(ClickToSearchMs(window, boards));
    {
      RawHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", /*answer=*/false);
      window.get编辑框->setText(QString::fromStdString(server.Url("/?command=c1")));
      program.screen.httpGet.TestUrl();
      if (!QTest::qWaitFor([&] { return server.Held() == 1; }, 10000)) return 1;
      slow.loaded.push_back(ClickToSearchMs(window, boards));
      server.AnswerHeld();
      if (!QTest::qWaitFor([&] { return !program.screen.httpGet.Busy(); }, 10000)) return 1;
    }
    flood.idle.push_back(ClickToSearchMs(window, boards));
    {
      Flood stranger;
      QTest::qWait(300);  // the flood is under way when the person clicks
      rowsBeforeClick.push_back(program.screen.devices.RowCount());
      flood.loaded.push_back(ClickToSearchMs(window, boards));
    }
  }
  std::printf(
      "| load | idle: median ms | idle: range | loaded: median ms | loaded: range | "
      "loaded − idle, ms |\n");
  std::printf("|---|---|---|---|---|---|\n");
  Print("HTTP_GET test on a server that holds its request", slow);
  Print("a flood of answers from many addresses", flood);
  std::sort(rowsBeforeClick.begin(), rowsBeforeClick.end());
  std::printf(
      "\n%d interleaved pairs each; the flood's answers listed when the click came: "
      "median %d\n",
      kPairs, rowsBeforeClick[rowsBeforeClick.size() / 2]);
  return 0;
}
