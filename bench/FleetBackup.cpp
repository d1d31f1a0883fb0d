// A backup of a fleet: 1,000 simulated boards, 5% of them silent. quorvane-cli backup against
// a floor that does the same work as plainly as it can be done: one socket, the same search
// wait, "read" to up to 64 boards at once with the same wait and 3 tries, each answer written to
// a file of its own, one syncfs at the end. Tool and floor alternate, 15 pairs, one simulator.
// Prints median and spread of each, their ratio and the load average.
// Run inside a private network namespace (bench/run does): a veth pair gives the command line
// the network interface it requires; the boards answer on loopback.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/Pairs.h"

using quorvane::bench::Median;

namespace {

// Counts every simulated board, silent ones included: the simulator gets kBoards - kSilent = 950
// answering boards plus 50 more named one by one with --no-read.
constexpr int kBoards = 1000;
constexpr int kSilent = 50;
constexpr int kPairs = 15;
// Used both as the floor's search window and, in seconds, as the tool's --wait (1000 becomes "1").
constexpr int kSearchMs = 1000;
// The wait for each try: the floor's deadline per "read", and the tool's --timeout as "0.5".
constexpr int kWaitMs = 500;
// The floor sends "read" at most this many times to a board before dropping it.
constexpr int kAttempts = 3;
// The most boards the floor has in flight at once.
constexpr size_t kWidth = 64;

using Clock = std::chrono::steady_clock;

// True only if the program ends within 60 s, exits normally and returns 0; a timeout, a crash or
// any other code all count as failure.
bool Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// The simulator logs every datagram: into a file, so that a full pipe never stops it.
bool StartSimulator(QProcess& simulator, const QString& log) {
  QStringList args{QStringLiteral("--boards"), QString::number(kBoards - kSilent)};
  for (int i = 1; i <= kSilent; ++i) {
    args << QStringLiteral("--board") << QStringLiteral("127.0.200.%1").arg(i)
         << QStringLiteral("--no-read");
  }
  simulator.setStandardOutputFile(log);
  simulator.start(QStringLiteral(QUORVANE_BOARDSIM), args);
  if (!simulator.waitForStarted(30000)) return false;
  QFile file(log);
  QElapsedTimer waited;
  waited.start();
  // Rereads the whole log on each turn, looking for "ready"; it gives up when the simulator stops
  // running or after 60 s.
  while (waited.elapsed() < 60000) {
    if (simulator.state() != QProcess::Running) return false;
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains("ready")) return true;
    file.close();
    simulator.waitForFinished(50);  // a pause that ends early if it dies
  }
  return false;
}

// The CPU time a getrusage call reports, user and system, in ms.
double CpuMs(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  // Converts seconds and microseconds to ms: 2 s and 500000 us give 2000 + 500 = 2500 ms.
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Returns the number on the "Threads:" line of the process's status file, or 0 if the file cannot
// be opened or has no such line; "Threads:" is 8 characters, so mid(8) leaves the tab and count,
// which trimmed gives e.g. 12.
int ThreadsOf(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  }
  return 0;
}

// What a run cost besides its time: CPU (user and system) and the most threads seen at once.
struct Cost {
  // One entry per run, appended by ToolMs or FloorMs; main prints the median of each.
  std::vector<double> cpuMs;
  std::vector<double> threads;
};

// RUSAGE_CHILDREN counts children that have ended and been waited for, so the difference before
// and after covers this run's tool.
double ToolMs(const QString& folder, Cost& cost) {
  const double cpuBefore = CpuMs(RUSAGE_CHILDREN);
  QElapsedTimer timer;
  timer.start();
  QProcess cli;
  // Runs "backup --out <folder> --wait 1 --timeout 0.5".
  cli.start(QStringLiteral(QUORVANE_CLI),
            {QStringLiteral("backup"), QStringLiteral("--out"), folder, QStringLiteral("--wait"),
             QString::number(kSearchMs / 1000.0), QStringLiteral("--timeout"),
             QString::number(kWaitMs / 1000.0)});
  int threads = 0;
  // Sampled between waits that end as soon as the tool does.
  while (cli.state() != QProcess::NotRunning && timer.elapsed() < 600000) {
    threads = std::max(threads, ThreadsOf(cli.processId()));
    cli.waitForFinished(5);
  }
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  cost.cpuMs.push_back(CpuMs(RUSAGE_CHILDREN) - cpuBefore);
  cost.threads.push_back(threads);
  // Only exit code 1 passes silently; any other code is reported, but the time is still returned
  // and counted.
  if (cli.exitCode() != 1) std::fprintf(stderr, "tool: unexpected exit %d\n", cli.exitCode());
  return ms;
}

// Builds an IPv4 address from dotted text, with the port in network byte order.
sockaddr_in To(const char* ip, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, ip, &address.sin_addr);
  return address;
}

// The floor: the same work, one thread, one socket, poll.
double FloorMs(const QString& folder, Cost& cost) {
  // The floor runs on the calling thread, so only that thread's CPU is counted.
  const double cpuBefore = CpuMs(RUSAGE_THREAD);
  const auto start = Clock::now();
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  // 4 << 20 = 4194304 bytes of receive buffer, room for answers to queue while each is handled.
  const int buffer = 4 << 20;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  // Answers come back to port 8114 on any address; if the bind fails, -1 is returned in place of a
  // time.
  sockaddr_in local = To("0.0.0.0", 8114);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    std::perror("floor bind");
    return -1;
  }
  for (const char* target : {"255.255.255.255", "10.99.0.255"}) {
    sockaddr_in to = To(target, 8113);
    ::sendto(fd, "ss", 2, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  char bytes[65536];
  std::vector<uint32_t> boards;
  const auto searchEnd = start + std::chrono::milliseconds(kSearchMs);
  for (auto now = Clock::now(); now < searchEnd; now = Clock::now()) {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(searchEnd - now);
    // The cast truncates, so 0.7 ms left becomes 0; adding 1 ms keeps poll from returning at once
    // and spinning near the end.
    if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n =
        ::recvfrom(fd, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &length);
    // Any nonempty datagram from a new source adds that board, kept as its network-order address;
    // repeats are found by linear search and ignored.
    if (n > 0 && std::find(boards.begin(), boards.end(), from.sin_addr.s_addr) == boards.end()) {
      boards.push_back(from.sin_addr.s_addr);
    }
  }
  // Tries sent so far, and when the latest one expires.
  struct Pending {
    int tries = 0;
    Clock::time_point deadline;
  };
  // Boards asked and not yet answered or given up, keyed by network-order address; never more than
  // kWidth entries.
  std::map<uint32_t, Pending> flying;
  size_t next = 0;
  const QByteArray base = QFile::encodeName(folder) + '/';
  // Sends "read" to port 8113, counts the try and restarts the 500 ms deadline.
  auto ask = [&](uint32_t board, Pending& pending) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(8113);
    to.sin_addr.s_addr = board;
    ::sendto(fd, "read", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    ++pending.tries;
    pending.deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  };
  // Runs until every found board has been handed out and none is left in flight.
  while (next < boards.size() || !flying.empty()) {
    // flying[boards[next]] creates an entry with 0 tries, which ask raises to 1.
    while (flying.size() < kWidth && next < boards.size())
      ask(boards[next], flying[boards[next]]), ++next;
    auto soonest = Clock::time_point::max();
    for (const auto& [board, pending] : flying) soonest = std::min(soonest, pending.deadline);
    pollfd p{fd, POLLIN, 0};
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - Clock::now());
    // Waits until the soonest deadline plus 1 ms, or not at all if it has passed: a deadline 3.6
    // ms away gives 3 + 1 = 4 ms.
    if (::poll(&p, 1, std::max<int>(0, static_cast<int>(wait.count()) + 1)) > 0) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t n =
          ::recvfrom(fd, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&from), &length);
      const auto it = flying.find(from.sin_addr.s_addr);
      // Only answers from boards in flight that start with "parameter|" are written; anything else
      // is read and dropped.
      if (n > 0 && it != flying.end() && std::string_view(bytes, 10) == "parameter|") {
        // Each answer's file is named by the sender's network-order address as a decimal number,
        // plus ".json".
        const QByteArray path = base + QByteArray::number(from.sin_addr.s_addr) + ".json";
        const int out = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || ::write(out, bytes, static_cast<size_t>(n)) != n) std::perror("floor write");
        ::close(out);
        // An answered board leaves flying, freeing a slot for the next.
        flying.erase(it);
      }
    }
    const auto now = Clock::now();
    // An expired board is asked again until it has had 3 tries, then dropped, so a silent board
    // holds a slot for 3 x 500 = 1500 ms.
    for (auto it = flying.begin(); it != flying.end();) {
      if (it->second.deadline > now) {
        ++it;
      } else if (it->second.tries >= kAttempts) {
        it = flying.erase(it);
      } else {
        ask(it->first, it->second);
        ++it;
      }
    }
  }
  // One syncfs flushes the filesystem holding the folder, once for all the files written.
  const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  ::syncfs(dir);
  ::close(dir);
  ::close(fd);
  cost.cpuMs.push_back(CpuMs(RUSAGE_THREAD) - cpuBefore);
  cost.threads.push_back(1);
  // The time runs from the start through the syncfs.
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (!Run(QStringLiteral("ip"),
           {QStringLiteral("link"), QStringLiteral("add"), QStringLiteral("qa1"),
            QStringLiteral("type"), QStringLiteral("veth"), QStringLiteral("peer"),
            QStringLiteral("name"), QStringLiteral("qb1")}) ||
      !Run(QStringLiteral("ip"),
           {QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("10.99.0.1/24"),
            QStringLiteral("brd"), QStringLiteral("+"), QStringLiteral("dev"),
            QStringLiteral("qa1")}) ||
      !Run(QStringLiteral("ip"), {QStringLiteral("link"), QStringLiteral("set"),
                                  QStringLiteral("qa1"), QStringLiteral("up")})) {
    std::fprintf(stderr, "cannot make the network interface (run inside scripts/in-netns)\n");
    return 1;
  }
  // One simulator serves every pair; its log lives in a temporary folder.
  QProcess simulator;
  QTemporaryDir logs;
  if (!StartSimulator(simulator, logs.filePath(QStringLiteral("simulator.log")))) {
    std::fprintf(stderr, "the simulator did not start\n");
    return 1;
  }
  std::vector<double> tool, floor;
  Cost toolCost, floorCost;
  // Each pair runs the tool and then the floor, each into a fresh temporary folder that is removed
  // when the pair ends.
  for (int pair = 0; pair < kPairs; ++pair) {
    QTemporaryDir a, b;
    tool.push_back(ToolMs(a.path(), toolCost));
    floor.push_back(FloorMs(b.path(), floorCost));
  }
  // Taken after all runs.
  const std::string load = quorvane::bench::LoadAverage();
  // Largest minus smallest value.
  const auto spread = [](const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
  };
  std::printf(
      "| %d boards, %d silent; search %d ms, %d ms x %d per board, %zu at once | median ms | "
      "spread ms |\n",
      kBoards, kSilent, kSearchMs, kWaitMs, kAttempts, kWidth);
  std::printf("|---|---|---|\n");
  std::printf("| floor: one socket, poll, a file per answer, one syncfs | %.0f | %.0f |\n",
              Median(floor), spread(floor));
  std::printf("| quorvane-cli backup | %.0f | %.0f |\n", Median(tool), spread(tool));
  // Tool median over floor median: 3000 ms against 1500 ms gives 2.00.
  std::printf("\nratio %.2f (%d pairs, tool and floor alternating); load average %s\n",
              Median(tool) / Median(floor), kPairs, load.c_str());
  std::printf(
      "\n| what a run costs | CPU ms, user + system (median) | threads at most (median) |\n");
  std::printf("|---|---|---|\n");
  std::printf("| floor | %.0f | %.0f |\n", Median(floorCost.cpuMs), Median(floorCost.threads));
  std::printf("| quorvane-cli backup | %.0f | %.0f |\n", Median(toolCost.cpuMs),
              Median(toolCost.threads));
  // The simulator runs until killed here.
  simulator.kill();
  simulator.waitForFinished();
  return 0;
}
