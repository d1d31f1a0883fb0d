// What 10,000 listed boards cost in resident memory: the window's device list against a
// QTableView over a plain model of the same answers, in the same font with the same Chinese
// captions. Each side runs in a fresh process of its own, the two alternating; each reports its
// resident memory with the list empty and shown, and again with the 10,000 rows listed and
// drawn.
#include <QAbstractTableModel>
#include <QApplication>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainScreen.h"
#include "bench/Pairs.h"
#include "link/CommandLink.h"
#include "mqtt/TimeStamps.h"
#include "operator/QtOperator.h"

using namespace quorvane;

namespace {

constexpr int kRows = 10000;
constexpr int kPairs = 11;

std::string Answer(int i) {
  return "IP,B" + std::to_string(i) + ",10.0." + std::to_string(i / 250) + "." +
         std::to_string(i % 250 + 1) + ",2.3,0";
}

// Reads the VmRSS line of this process's status; -1 if the file cannot be opened or has no such
// line.
long ResidentKb() {
  long kb = -1;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    }
    std::fclose(f);
  }
  return kb;
}

// repaint draws at once; processEvents then handles whatever the drawing left queued.
void Drawn(QWidget& widget) {
  widget.repaint();
  QApplication::processEvents();
}

// Every send reports success and nothing goes out.
struct NoLink : CommandLink {
  bool SendCommand(const std::string&, const std::string&) override { return true; }
  bool BroadcastCommand(const std::string&) override { return true; }
  bool BroadcastCommandTo(const std::string&, const std::string&) override { return true; }
  bool BroadcastToNetwork(const std::string&, const NamedNetwork&) override { return true; }
  bool SendToNetworkHost(const std::string&, const NamedNetwork&, std::uint32_t) override {
    return true;
  }
};

// Reports no addresses of its own.
struct NoHost : HostAddressSource {
  std::vector<std::string> OwnIpv4Addresses() const override { return {}; }
};

// Prints "<empty kB> <listed kB>" on one line; returns 1 if the window is not exposed or the list
// does not hold exactly kRows rows.
int WindowSide() {
  InstallScreenFont();  // as the program does at its start
  NoLink link;
  QtOperator person;
  NoHost host;
  SystemClock clock;
  MainScreen screen({link, person, host, clock, QStringLiteral("/nonexistent/模板.ini")});
  screen.window.show();
  if (!QTest::qWaitForWindowExposed(&screen.window)) return 1;
  Drawn(screen.window);
  const long empty = ResidentKb();
  // Rows are held while added, then shown at once.
  screen.devices.HoldRows();
  for (int i = 0; i < kRows; ++i) screen.devices.AddDeviceRow(Answer(i));
  screen.devices.ShowHeldRows();
  Drawn(screen.window);
  if (screen.devices.RowCount() != kRows) return 1;
  std::printf("%ld %ld\n", empty, ResidentKb());
  return 0;
}

// The floor: each answer's four cells kept as received, drawn by a plain table.
class PlainModel : public QAbstractTableModel {
 public:
  struct Row {
    std::string ip, id, version;
    bool prohibited;
  };
  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows.size()); }
  // Five columns; column 0 always shows the same caption text.
  int columnCount(const QModelIndex& = {}) const override { return 5; }
  // The window's captions: the floor has drawn Chinese text before its first reading, as the
  // window has.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
      return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const QString captions[] = {QStringLiteral("说明"), QStringLiteral("设备IP"),
                                       QStringLiteral("设备ID"), QStringLiteral("版本"),
                                       QStringLiteral("禁止设置")};
    // Only horizontal display headers reach here, section 0 to 4 choosing the caption.
    return captions[section];
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // Every role but display gets an empty value.
    if (role != Qt::DisplayRole) return {};
    const Row& row = rows[static_cast<size_t>(index.row())];
    switch (index.column()) {
      case 0: return QStringLiteral("设备信息");
      case 1: return QString::fromStdString(row.ip);
      case 2: return QString::fromStdString(row.id);
      case 3: return QString::fromStdString(row.version);
      default: return row.prohibited ? QStringLiteral("已禁止") : QStringLiteral("允许");
    }
  }
  void Fill() {
    // The reset makes the view fetch the whole model once, after all rows are in.
    beginResetModel();
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      const std::string answer = Answer(i);
      std::string cells[5];
      size_t start = 0;
      for (std::string& cell : cells) {
        const size_t end = std::min(answer.find(',', start), answer.size());
        cell = answer.substr(start, end - start);
        start = end + 1;
      }
      rows.push_back({cells[2], cells[1], cells[3], cells[4] == "1"});
    }
    endResetModel();
  }
  std::vector<Row> rows;
};

int FloorSide() {
  InstallScreenFont();  // the window's font, so both sides draw from the same one
  PlainModel model;
  QTableView view;
  view.setModel(&model);
  // Both sides draw a window of a fixed size.
  view.resize(640, 192);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) return 1;
  Drawn(view);
  const long empty = ResidentKb();
  model.Fill();
  Drawn(view);
  std::printf("%ld %ld\n", empty, ResidentKb());
  return 0;
}

// Runs this same program with the side as its argument for at most 60 s; a timeout, a nonzero exit
// or output not made of two numbers is a failure. It records listed minus empty, and listed alone.
bool RunSide(const QString& program, const char* side, std::vector<double>& rowsKb,
             std::vector<double>& totalKb) {
  QProcess child;
  child.start(program, {QString::fromLatin1(side)});
  if (!child.waitForFinished(60000) || child.exitCode() != 0) return false;
  long empty = 0, listed = 0;
  if (std::sscanf(child.readAllStandardOutput().constData(), "%ld %ld", &empty, &listed) != 2) {
    return false;
  }
  rowsKb.push_back(static_cast<double>(listed - empty));
  totalKb.push_back(static_cast<double>(listed));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  // As a child, the first argument chooses the side and its result is the exit code.
  if (arguments.size() > 1 && arguments[1] == QStringLiteral("window")) return WindowSide();
  if (arguments.size() > 1 && arguments[1] == QStringLiteral("floor")) return FloorSide();

  const std::string load = bench::LoadAverage();
  std::vector<double> windowRows, windowTotal, floorRows, floorTotal;
  // Window then floor in each pair, each a fresh process; any failure stops the whole run with 1.
  for (int pair = 0; pair < kPairs; ++pair) {
    if (!RunSide(QApplication::applicationFilePath(), "window", windowRows, windowTotal) ||
        !RunSide(QApplication::applicationFilePath(), "floor", floorRows, floorTotal)) {
      std::fprintf(stderr, "bench_list_memory: a side failed\n");
      return 1;
    }
  }
  using bench::Median;
  using bench::Range;
  std::printf(
      "| 10,000 rows listed | window: median | window: range | floor: median | "
      "floor: range | ratio |\n|---|---|---|---|---|---|\n");
  // The ratio is window median over floor median: 12000 kB against 4000 kB gives 3.00.
  std::printf("| resident memory the rows added, kB | %.0f | %s | %.0f | %s | %.2f |\n",
              Median(windowRows), Range(windowRows, 0).c_str(), Median(floorRows),
              Range(floorRows, 0).c_str(), Median(windowRows) / Median(floorRows));
  std::printf("| resident memory, whole process, kB | %.0f | %s | %.0f | %s | %.2f |\n",
              Median(windowTotal), Range(windowTotal, 0).c_str(), Median(floorTotal),
              Range(floorTotal, 0).c_str(), Median(windowTotal) / Median(floorTotal));
  std::printf(
      "\n%d pairs, window and floor alternating, each side a fresh process; load average "
      "at the start %s\n",
      kPairs, load.c_str());
  return 0;
}
