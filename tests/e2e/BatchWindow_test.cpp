// The window's work on many boards at once, over the real link against simulated boards inside
// a private network namespace: select several, one question, every board asked, written and
// confirmed, one results window; backups the command line restores and the other way round.
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "batch/BatchWriteWindow.h"
#include "settings/ParameterRecord.h"
#include "tests/cli/RunCli.h"
#include "tests/support/LiveScreen.h"
#include "tests/support/Typing.h"
#include "tools/boardsim/BoardSimulator.h"

namespace quorvane {
namespace {

// A board of its own: custom ID "Rnn" and the static address 10.9.0.(10 + n), in TCP server
// mode.
std::string OwnRecord(int n) {
  return "parameter|2|2|1|1|R" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "|10,9,0," +
         std::to_string(10 + n) + "|10,9,0,1|255,255,255,0";
}

std::string BoardId(int n) { return "B" + std::to_string(n); }

// The command line run while this thread's event loop goes on, as the simulated boards answer
// from it.
testing::CliRun RunCliBesideBoards(const QStringList& args) {
  QProcess cli;
  cli.start(QStringLiteral(QUORVANE_CLI), args);
  EXPECT_TRUE(cli.waitForStarted());
  cli.closeWriteChannel();
  // Bounded by the program's own time-outs; this only keeps a hang from stalling the suite.
  EXPECT_TRUE(QTest::qWaitFor([&] { return cli.state() == QProcess::NotRunning; }, 120000));
  return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
          QString::fromUtf8(cli.readAllStandardOutput()),
          QString::fromUtf8(cli.readAllStandardError())};
}

class BatchWindow : public ::testing::Test {
 protected:
  // Boards 0 .. count-1 at BoardAddress(n), each with OwnRecord(n) unless changed.
  void AddBoards(int count, const std::function<void(int, SimulatedBoard&)>& change = {}) {
    for (int n = 0; n < count; ++n) {
      SimulatedBoard board{.id = BoardId(n), .ip = BoardAddress(n), .record = OwnRecord(n)};
      if (change) change(n, board);
      simulator.AddBoard(board);
    }
  }

  void Open(int rows) {
    simulator.SetRestartMs(300);
    ASSERT_TRUE(simulator.Start());
    live.Open();
    QTest::mouseClick(W().寻找按钮, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return List().RowCount() == rows; }, 5000));
  }

  MainWindow& W() { return live.W(); }
  ReportListView& List() { return *W().超级列表框1; }
  BatchSession& Batch() { return live.screen->batch; }

  // Reads row 0 into the form and makes the form TCP client to tcp.site.example:9000.
  void FormForTcpClient() {
    live.ClickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return W().高级选择夹->currentIndex() == 2; }, 3000));
    QTest::mouseClick(W().Client单选框, Qt::LeftButton);
    W().服务器TCP地址编辑框->clear();
    TypeText(W().服务器TCP地址编辑框, QStringLiteral("tcp.site.example"));
    W().服务器TCP端口编辑框->clear();
    TypeText(W().服务器TCP端口编辑框, QStringLiteral("9000"));
  }

  void SelectAll() { QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier); }

  // The popup of the selection, on row 0, and the entry chosen.
  void Choose(const QString& entry) {
    person.menuChoices.push_back(entry);
    QTest::mouseClick(List().viewport(), Qt::RightButton, {}, List().RowRect(0).center());
  }

  // 批量写入 of the work mode, server address and port, confirmed.
  void WriteModeAndServer() {
    person.modalScripts.push_back([](QDialog& window) {
      auto& choice = static_cast<BatchWriteWindow&>(window);
      for (const char* key : {"workMode", "serverAddress", "serverPort"}) {
        choice.Tick(QString::fromUtf8(key))->setChecked(true);
      }
      return int{QDialog::Accepted};
    });
    person.answers.push_back(true);
    Choose(QStringLiteral("批量写入…"));
  }

  bool WaitForBatch(int ms = 60000) {
    return QTest::qWaitFor([&] { return Batch().Results() && !Batch().Running(); }, ms);
  }

  QStringList Results() {
    QStringList words;
    for (int row = 0; row < Batch().Results()->RowCount(); ++row) {
      words << Batch().Results()->Result(row);
    }
    return words;
  }

  int WritesTo(const std::string& ip) const {
    int writes = 0;
    for (const ReceivedDatagram& d : simulator.Received()) {
      if (d.destination.toString().toStdString() == ip && d.bytes.startsWith("parameter|")) {
        ++writes;
      }
    }
    return writes;
  }

  DecodedParameters Held(int n) {
    return *DecodeParameterRecord(simulator.Board(BoardAddress(n))->record);
  }

  BoardSimulator simulator;
  LiveScreen live;
  ScriptedOperator& person = live.person;
};

TEST_F(BatchWindow, CommissionsThirtyBoardsEachKeepingItsOwnIdAndAddress) {
  constexpr int kBoards = 30;
  AddBoards(kBoards);
  Open(kBoards);
  FormForTcpClient();
  SelectAll();
  ASSERT_EQ(live.screen->devices.SelectedCount(), kBoards);
  // The form still shows the board clicked last, and a single board's menu is not the one shown.
  EXPECT_EQ(W().服务器TCP地址编辑框->text(), QStringLiteral("tcp.site.example"));
  person.modalScripts.push_back([](QDialog& window) {
    auto& choice = static_cast<BatchWriteWindow&>(window);
    // A board's own ID and static address are never written to many boards.
    EXPECT_FALSE(choice.Tick(QStringLiteral("customId"))->isEnabled());
    EXPECT_FALSE(choice.Tick(QStringLiteral("ipAddress"))->isEnabled());
    for (const char* key : {"workMode", "serverAddress", "serverPort"}) {
      choice.Tick(QString::fromUtf8(key))->setChecked(true);
    }
    return int{QDialog::Accepted};
  });
  person.answers.push_back(true);
  Choose(QStringLiteral("批量写入…"));
  ASSERT_TRUE(WaitForBatch());

  EXPECT_EQ(person.menus, std::vector<QString>{QStringLiteral("批量菜单")});
  ASSERT_EQ(person.boxes.size(), 1u);
  EXPECT_EQ(person.boxes[0].text, QStringLiteral("确定对所选的 30 台设备执行「批量写入」吗？"));
  EXPECT_EQ(Results(), QStringList(kBoards, QStringLiteral("已写入并核对")));
  EXPECT_EQ(Batch().Results()->Summary(), QStringLiteral("已写入并核对 30"));
  for (int n = 0; n < kBoards; ++n) {
    SCOPED_TRACE(n);
    const DecodedParameters held = Held(n);
    EXPECT_EQ(held.workMode, WorkMode::TcpClient);
    EXPECT_EQ(held.serverAddress, "tcp.site.example");
    EXPECT_EQ(held.serverPort, "9000");
    EXPECT_EQ(held.customId, "R" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    EXPECT_EQ(held.ipMode, IpMode::Static);
    EXPECT_EQ(held.ipAddress, "10.9.0." + std::to_string(10 + n));
    EXPECT_EQ(WritesTo(BoardAddress(n)), 1);
  }
}

// A board that answers twice with different records, a silent one and one whose result the
// write checks refuse each show their own result; the others are done, and nothing the batch
// heard reaches the single-board reactions (no box, the form as it was).
TEST_F(BatchWindow, EachTroubledBoardShowsItsOwnResultAndTheOthersAreDone) {
  AddBoards(5, [](int n, SimulatedBoard& board) {
    if (n == 2) board.alsoAnswers = "parameter|2|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0";
    if (n == 3) board.answersRead = false;
    if (n == 4) board.record = "parameter|2|2|1|0|ID|10,9,0,40|10,9,0,1|255,0,255,0";
  });
  Open(5);
  FormForTcpClient();
  SelectAll();
  WriteModeAndServer();
  ASSERT_TRUE(WaitForBatch());

  const QStringList results = Results();
  EXPECT_EQ(results[0], QStringLiteral("已写入并核对"));
  EXPECT_EQ(results[1], QStringLiteral("已写入并核对"));
  EXPECT_EQ(results[2], QStringLiteral("失败：该地址有两个不同的应答，未写入"));
  EXPECT_EQ(results[3], QStringLiteral("无应答"));
  EXPECT_EQ(results[4], QStringLiteral("拒绝：静态IP地址、网关或掩码无效，请修改！"));
  for (int n = 2; n < 5; ++n) EXPECT_EQ(WritesTo(BoardAddress(n)), 0) << n;
  EXPECT_EQ(simulator.Board(BoardAddress(4))->record,
            "parameter|2|2|1|0|ID|10,9,0,40|10,9,0,1|255,0,255,0");
  ASSERT_EQ(person.boxes.size(), 1u);  // the question alone
  EXPECT_EQ(W().服务器TCP地址编辑框->text(), QStringLiteral("tcp.site.example"));
  EXPECT_EQ(W().服务器TCP端口编辑框->text(), QStringLiteral("9000"));
}

// Cancel: boards written by then are finished and verified; the others are left as they were,
// and the results say so.
TEST_F(BatchWindow, CancelLeavesTheBoardsNotYetWrittenUntouched) {
  // Boards 2.. answer so late that none of them can be written before the cancel.
  AddBoards(6, [](int n, SimulatedBoard& board) {
    if (n >= 2) board.answerDelayMs = 2500;
  });
  Open(6);
  FormForTcpClient();
  SelectAll();
  WriteModeAndServer();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return Batch().Results()->Result(0) == QStringLiteral("已写入并核对") &&
               Batch().Results()->Result(1) == QStringLiteral("已写入并核对");
      },
      20000));
  QTest::mouseClick(Batch().Results()->findChild<QPushButton*>(QStringLiteral("取消按钮")),
                    Qt::LeftButton);
  ASSERT_TRUE(WaitForBatch());
  const QStringList results = Results();
  for (int n = 2; n < 6; ++n) {
    EXPECT_EQ(results[n], QStringLiteral("已取消，未写入")) << n;
    EXPECT_EQ(WritesTo(BoardAddress(n)), 0) << n;
    EXPECT_EQ(simulator.Board(BoardAddress(n))->record, OwnRecord(n));
  }
  EXPECT_EQ(Batch().Results()->Summary(), QStringLiteral("已写入并核对 2，已取消 4"));
}

// 寻找设备 stays usable during a batch: the list is searched afresh, and the batch goes on with
// the boards it started with.
TEST_F(BatchWindow, ASearchDuringABatchRefreshesTheListButNotTheBatch) {
  AddBoards(4, [](int n, SimulatedBoard& board) {
    if (n >= 2) board.answerDelayMs = 1500;
  });
  Open(4);
  FormForTcpClient();
  SelectAll();
  WriteModeAndServer();
  ASSERT_TRUE(Batch().Running());
  EXPECT_TRUE(W().寻找按钮->isEnabled());
  QTest::mouseClick(W().寻找按钮, Qt::LeftButton);
  EXPECT_EQ(live.screen->devices.SelectedCount(), 0);  // the search emptied the list
  ASSERT_TRUE(QTest::qWaitFor([&] { return List().RowCount() == 4; }, 10000));
  ASSERT_TRUE(WaitForBatch());
  EXPECT_EQ(Results(), QStringList(4, QStringLiteral("已写入并核对")));
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(Held(n).workMode, WorkMode::TcpClient) << n;
    EXPECT_EQ(WritesTo(BoardAddress(n)), 1) << n;
  }
}

TEST_F(BatchWindow, MaintenanceCommandsAreSentAndConfirmedBoardByBoard) {
  AddBoards(3);
  Open(3);
  const struct {
    const char* entry;
    const char* question;
    std::function<bool(const SimulatedBoard&)> done;
  } cases[] = {
      {"锁定所选设备按键", "确定对所选的 3 台设备执行「锁定所选设备按键」吗？",
       [](const SimulatedBoard& b) { return b.keysLocked; }},
      {"解除所选设备按键锁定", "确定对所选的 3 台设备执行「解除所选设备按键锁定」吗？",
       [](const SimulatedBoard& b) { return !b.keysLocked; }},
      {"开启上电配网", "确定对所选的 3 台设备执行「开启上电配网」吗？",
       [](const SimulatedBoard& b) { return b.configModeOn; }},
      {"关闭上电配网", "确定对所选的 3 台设备执行「关闭上电配网」吗？",
       [](const SimulatedBoard& b) { return !b.configModeOn; }},
      // A restart is seen as a silence of a second or more: the boards here take 1.5 s.
      {"重启所选设备", "确定对所选的 3 台设备执行「重启所选设备」吗？",
       [](const SimulatedBoard&) { return true; }},
  };
  SelectAll();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    person.boxes.clear();
    if (std::string_view(c.entry) == "重启所选设备") simulator.SetRestartMs(1500);
    person.answers.push_back(true);
    Choose(QString::fromUtf8(c.entry));
    ASSERT_TRUE(WaitForBatch());
    ASSERT_EQ(person.boxes.size(), 1u);
    EXPECT_EQ(person.boxes[0].text, QString::fromUtf8(c.question));
    EXPECT_EQ(Results(), QStringList(3, QStringLiteral("已完成")));
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(c.done(*simulator.Board(BoardAddress(n))));
  }
  int restarts = 0;
  for (const ReceivedDatagram& d : simulator.Received()) restarts += d.bytes == "rest";
  EXPECT_EQ(restarts, 3);
  // Declined: no batch starts.
  BatchResultsWindow* last = Batch().Results();
  person.answers.push_back(false);
  Choose(QStringLiteral("重启所选设备"));
  EXPECT_FALSE(Batch().Running());
  EXPECT_EQ(Batch().Results(), last);
}

// The folder is exactly the command line's: a board changed since is put back by the command
// line from the window's backup.
TEST_F(BatchWindow, TheCommandLineRestoresABackupTheWindowMade) {
  AddBoards(3);
  Open(3);
  QTemporaryDir folder;
  SelectAll();
  person.folderAnswers.push_back(folder.filePath(QStringLiteral("site")));
  Choose(QStringLiteral("备份所选设备…"));
  ASSERT_TRUE(WaitForBatch());
  EXPECT_EQ(Results(), QStringList(3, QStringLiteral("已保存")));
  const QDir saved(folder.filePath(QStringLiteral("site")));
  const QStringList files = saved.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 4) << files.join(u' ').toStdString();  // three boards and the index
  for (const QString& name : files) {
    EXPECT_EQ(QFile(saved.filePath(name)).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions())
        << name.toStdString();
  }
  // The port is the window's while it is open.
  live.screen.reset();
  live.deviceLink.reset();

  ASSERT_TRUE(simulator.SetRecord(BoardAddress(1), DefaultRecordFor(5, "")));
  const QString file = saved.filePath(QStringLiteral("B1.json"));
  ASSERT_TRUE(QFile::exists(file)) << files.join(u' ').toStdString();
  const testing::CliRun restore =
      RunCliBesideBoards({QStringLiteral("restore"), file, QStringLiteral("--yes")});
  EXPECT_EQ(restore.exitCode, 0) << restore.out.toStdString() << restore.err.toStdString();
  EXPECT_EQ(simulator.Board(BoardAddress(1))->record, OwnRecord(1));
}

// The other way round: the command line's backup, restored from the window; a board whose ID is
// not the backup's is written only once the operator named it.
TEST_F(BatchWindow, TheWindowRestoresABackupTheCommandLineMade) {
  AddBoards(3);
  simulator.SetRestartMs(300);
  ASSERT_TRUE(simulator.Start());
  // The command line searches only where an interface besides loopback is up.
  QProcess ip;
  ip.start(QStringLiteral("sh"),
           {QStringLiteral("-c"),
            QStringLiteral("ip link add q0 type veth peer name q1 && "
                           "ip addr add 10.66.0.1/24 dev q0 && ip link set q1 up && "
                           "ip link set q0 up")});
  ASSERT_TRUE(ip.waitForFinished());
  ASSERT_EQ(ip.exitCode(), 0) << ip.readAllStandardError().toStdString();
  QTemporaryDir folder;
  const QString out = folder.filePath(QStringLiteral("cli"));
  const testing::CliRun backup =
      RunCliBesideBoards({QStringLiteral("backup"), QStringLiteral("--out"), out,
                          QStringLiteral("--wait"), QStringLiteral("1")});
  ASSERT_EQ(backup.exitCode, 0) << backup.out.toStdString() << backup.err.toStdString();

  ASSERT_TRUE(simulator.SetRecord(BoardAddress(0), DefaultRecordFor(5, "")));
  ASSERT_TRUE(simulator.SetRecord(BoardAddress(1), DefaultRecordFor(5, "")));
  simulator.Board(BoardAddress(1))->id = "Other";  // another board holds B1's address now
  live.Open();
  QTest::mouseClick(W().寻找按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return List().RowCount() == 3; }, 5000));
  ASSERT_TRUE(simulator.SetRecord(BoardAddress(2), DefaultRecordFor(5, "")));
  // Every board but B2.
  SelectAll();
  const int rowOfB2 = *live.screen->boards.RowOf(BoardAddress(2));
  QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::ControlModifier,
                    List().RowRect(rowOfB2).center());
  ASSERT_EQ(live.screen->devices.SelectedCount(), 2);
  const auto file = [&](const char* name) { return QDir(out).filePath(QString::fromUtf8(name)); };
  // B0 twice, and B2's file, whose board is not selected.
  person.openFilesAnswers.push_back(
      {file("B0.json"), file("B1.json"), file("B0.json"), file("B2.json")});
  person.answers = {true, false};  // restore both; then not to the other board
  Choose(QStringLiteral("从备份恢复…"));
  ASSERT_TRUE(WaitForBatch());
  ASSERT_EQ(person.boxes.size(), 2u);
  EXPECT_EQ(person.boxes[0].text, QStringLiteral("确定对所选的 2 台设备执行「从备份恢复」吗？"));
  EXPECT_TRUE(person.boxes[1].text.contains(QStringLiteral("「Other」，不是这份备份所属的「B1」")))
      << person.boxes[1].text.toStdString();
  EXPECT_EQ(simulator.Board(BoardAddress(0))->record, OwnRecord(0));
  EXPECT_EQ(simulator.Board(BoardAddress(1))->record, DefaultRecordFor(5, ""));
  EXPECT_EQ(WritesTo(BoardAddress(1)), 0);
  EXPECT_EQ(simulator.Board(BoardAddress(2))->record, DefaultRecordFor(5, ""));
  EXPECT_EQ(WritesTo(BoardAddress(2)), 0);
  EXPECT_EQ(Results(), (QStringList{QStringLiteral("已写入并核对"),
                                    QStringLiteral("拒绝：该地址现在是设备「Other」，未写入"),
                                    QStringLiteral("拒绝：另一个所选的备份文件也写往地址 ") +
                                        QString::fromStdString(BoardAddress(0)),
                                    QStringLiteral("拒绝：备份所属的地址 ") +
                                        QString::fromStdString(BoardAddress(2)) +
                                        QStringLiteral(" 不在所选的设备中")}));
}

// The window closed while boards restart: the batch's waits end at once instead of running out
// their 30 s.
TEST_F(BatchWindow, ClosingTheWindowDuringABatchEndsItsWaitsAtOnce) {
  AddBoards(3);
  Open(3);
  simulator.SetRestartMs(60000);  // the boards do not come back while the test runs
  SelectAll();
  person.answers.push_back(true);
  Choose(QStringLiteral("重启所选设备"));
  ASSERT_TRUE(Batch().Running());
  // Every board restarting: the batch waits for them to come back.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (int n = 0; n < 3; ++n) {
          if (!simulator.IsRestarting(BoardAddress(n))) return false;
        }
        return true;
      },
      10000));
  QElapsedTimer closing;
  closing.start();
  live.screen.reset();
  // A bound far below the 30 s a wait would run out, far above what ending takes.
  EXPECT_LT(closing.elapsed(), 10000);
}

}  // namespace
}  // namespace quorvane
