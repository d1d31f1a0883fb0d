// The HTTP_GET test panel over real HTTP against a simulated board in HTTP GET mode, inside a
// private network namespace.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <thread>

#include "http/HttpRequest.h"
#include "tests/support/LiveScreen.h"
#include "tests/support/RawHttpServer.h"
#include "tools/boardsim/BoardSimulator.h"

namespace quorvane {
namespace {

class HttpGet : public testing::Test {
 protected:
  void SetUp() override {
    simulator.AddBoard({.id = "H01", .ip = "127.0.0.2", .record = DefaultRecordFor(3, "")});
    ASSERT_TRUE(simulator.Start());
    ASSERT_TRUE(simulator.StartHttp(80));
    live.Open();
  }

  BoardSimulator simulator;
  LiveScreen live;
};

TEST_F(HttpGet, TestAsksTheBoardAndShowsItsAnswer) {
  MainWindow& w = live.W();
  QTest::mouseClick(w.寻找按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.超级列表框1->RowCount() == 1; }, 3000));
  live.ClickRow(0);
  // Clicking the row reads the board's record; once the form is on tab 3 the GET box holds the
  // board's address.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.高级选择夹->currentIndex() == 3; }, 3000));
  EXPECT_EQ(w.get编辑框->text(), QStringLiteral("http://127.0.0.2/?command=c1"));

  QTest::mouseClick(w.GET请求按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w.返回内容标签->text() == QStringLiteral("返回：command c1 ok"); }, 5000))
      << w.返回内容标签->text().toStdString();
  // The simulator logs each request as "address method target"; a single entry shows one click
  // sent one request.
  EXPECT_EQ(simulator.HttpRequests(), std::vector<std::string>{"127.0.0.2 GET /?command=c1"});

  w.get编辑框->setText(QStringLiteral("http://127.0.0.2/?command=c2"));
  QTest::mouseClick(w.GET请求按钮, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return w.返回内容标签->text() == QStringLiteral("返回：command c2 ok"); }, 5000));
}

TEST_F(HttpGet, ASlowServerNeverHoldsTheWindow) {
  MainWindow& w = live.W();
  // answer=false: the server takes the request and holds it unanswered until AnswerHeld is called.
  RawHttpServer slow("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nlate",
                     /*answer=*/false);
  w.get编辑框->setText(QString::fromStdString(slow.Url("/?command=c1")));
  QTest::mouseClick(w.GET请求按钮, Qt::LeftButton);
  // Checked with no wait: the label and the disabled button are set by the click itself, before
  // any reply.
  EXPECT_EQ(w.返回内容标签->text(), QStringLiteral("返回：请求中…"));
  EXPECT_FALSE(w.GET请求按钮->isEnabled());
  // Held() reaching 1 means the server has the request, so what follows runs while it is really
  // outstanding.
  ASSERT_TRUE(QTest::qWaitFor([&] { return slow.Held() == 1; }, 5000));

  // The server holds the request; the window still searches and lists what answers.
  QTest::mouseClick(w.寻找按钮, Qt::LeftButton);
  // The search is answered and listed while the request is held, so the request does not block the
  // event loop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.超级列表框1->RowCount() == 1; }, 5000));
  EXPECT_FALSE(w.GET请求按钮->isEnabled());  // still under way

  slow.AnswerHeld();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return w.返回内容标签->text() == QStringLiteral("返回：late"); }, 5000))
      << w.返回内容标签->text().toStdString();
  EXPECT_TRUE(w.GET请求按钮->isEnabled());
}

TEST_F(HttpGet, NoAnswerSaysWhyAndAUtf8PageReadsAsUtf8) {
  MainWindow& w = live.W();
  // The server is gone at the end of the block, leaving a port nobody listens on.
  int closedPort = 0;
  {
    RawHttpServer gone("");
    closedPort = gone.Port();
  }
  // The header declares UTF-8; the expected label shows the body decoded that way rather than in
  // the local encoding.
  RawHttpServer utf8(
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 6\r\n"
      "Connection: close\r\n\r\n\xE5\xBC\x80\xE5\x85\xB3");
  const struct {
    std::string url;
    QString shown;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/?command=c1",
       QStringLiteral("返回：连接被拒绝")},
      {utf8.Url("/?command=c1"), QStringLiteral("返回：开关")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    w.get编辑框->setText(QString::fromStdString(c.url));
    QTest::mouseClick(w.GET请求按钮, Qt::LeftButton);
    // Waits on the button, not the label, so each case is judged only after its request ended,
    // whether it failed or succeeded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.GET请求按钮->isEnabled(); }, 15000));
    EXPECT_EQ(w.返回内容标签->text(), c.shown);
  }
}

// Runs the ExitDuringRequest probe against a server that never answers; the probe closes its
// window while its request is pending.
TEST(HttpGetExit, ClosingTheWindowDuringARequestEndsTheProgramAtOnce) {
  RawHttpServer never("", /*answer=*/false);
  QProcess program;
  program.start(QStringLiteral(QUORVANE_EXIT_PROBE),
                {QString::fromStdString(never.Url("/?command=c1"))});
  ASSERT_TRUE(program.waitForStarted());
  // It ends while its request is still under way (the server never answers): nothing waits for
  // the exchange, and nothing the worker uses is torn down under it.
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  // Standard error is shown on failure; the probe itself returns 2 when it is not given exactly
  // one argument.
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  // The probe prints this line only if its request was still busy when the loop ended, so the exit
  // did not wait for the exchange.
  EXPECT_EQ(program.readAllStandardOutput(), "request still under way\n");
}

// A line of /proc/self/status, in kB: "VmRSS" now, "VmHWM" the peak since the last reset.
long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // stol skips the spaces after the colon and stops at " kB"; -1 is returned when the file or
    // the key is missing.
    if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

// Starts a new peak: the answer's buffer is freed before anyone could look at the size now.
bool ResetPeakMemory() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// The server offers a 64 MiB body in 64 KiB chunks; the label must show a cut answer and memory
// must peak far below the body's size.
TEST_F(HttpGet, AHugeAnswerIsCutAndCostsLittleMemory) {
  httplib::Server server;
  server.Get("/", [](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(size_t{64} << 20, "text/plain",
                           [](size_t, size_t length, httplib::DataSink& sink) {
                             static const std::string chunk(64 * 1024, 'z');
                             // Never more than the length asked for, so the total matches the
                             // declared content length.
                             return sink.write(chunk.data(), std::min(length, chunk.size()));
                           });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  // listen_after_bind blocks, so it runs on its own thread; the loop below waits until the server
  // accepts connections.
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();

  // Resetting first makes VmHWM measure only the peak reached during this request.
  ASSERT_TRUE(ResetPeakMemory());
  const long before = StatusKilobytes("VmRSS");
  live.W().get编辑框->setText(QStringLiteral("http://127.0.0.1:%1/").arg(port));
  QTest::mouseClick(live.W().GET请求按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.W().GET请求按钮->isEnabled(); }, 15000));
  const QString shown = live.W().返回内容标签->text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("返回：zzz")));
  EXPECT_TRUE(shown.endsWith(u'…'));
  // Both values are in kB: growth must stay under 48 MiB, less than the 64 MiB body, so the body
  // is never held whole.
  EXPECT_LT(StatusKilobytes("VmHWM") - before, 48 * 1024);
  // stop makes listen_after_bind return, so the join below ends.
  server.stop();
  thread.join();
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// One request as its bytes are written, and the whole answer, as a board's client would.
std::string RawGet(const std::string& address, const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(80);
  ::inet_pton(AF_INET, address.c_str(), &to.sin_addr);
  std::string answer;
  // On a failed connect the answer stays empty and the prefix checks of the case fail.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + address + "\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[1024];
    // Reads until the peer closes or an error occurs; the request asks for no close, so this ends
    // only when the simulator closes after answering.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
      answer.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  return answer;
}

// Each entry under /proc/self/task is one thread of this process.
size_t ThreadsOfThisProcess() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++count;
  }
  return count;
}

// A fleet of thousands of HTTP boards costs the simulator one serving thread, and each board
// still answers on its own address, with its query decoded.
TEST(SimulatedHttpBoards, TwoThousandBoardsShareOneThreadAndEachAnswers) {
  BoardSimulator simulator;
  for (size_t i = 0; i < 2000; ++i) {
    simulator.AddBoard({.id = "H", .ip = BoardAddress(i), .record = DefaultRecordFor(3, "")});
  }
  const size_t before = ThreadsOfThisProcess();
  ASSERT_TRUE(simulator.StartHttp(80));
  // Exactly one new thread means all 2000 boards are served by that single thread.
  EXPECT_EQ(ThreadsOfThisProcess(), before + 1);

  const struct {
    std::string address, target, status, body;
  } cases[] = {
      {BoardAddress(0), "/?command=on1", "200 OK", "command on1 ok"},
      {BoardAddress(1999), "/?x=1&command=a%2Bb+c%E4", "200 OK", "command a+b c\xE4 ok"},
      {BoardAddress(7), "/?x=1", "200 OK", "command  ok"},
      {BoardAddress(7), "/elsewhere?command=c1", "404 Not Found", ""},
  };
  for (const auto& c : cases) {
    const std::string answer = RawGet(c.address, c.target);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 " + c.status + "\r\n")) << c.target << ": " << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\n" + c.body)) << c.target << ": " << answer;
  }
  // Only the three requests to "/" are logged, in the order they were sent.
  EXPECT_EQ(simulator.HttpRequests(),
            (std::vector<std::string>{BoardAddress(0) + " GET /?command=on1",
                                      BoardAddress(1999) + " GET /?x=1&command=a%2Bb+c%E4",
                                      BoardAddress(7) + " GET /?x=1"}));
}

}  // namespace
}  // namespace quorvane
