// A write reaches only the board that was meant, once; an answer that cannot be trusted writes
// and saves nothing; a run that did nothing never ends as done.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "tests/cli/CliFixture.h"
#include "tests/cli/RunCli.h"
#include "tests/support/TwoLinks.h"
#include "tools/boardsim/BoardSimulator.h"

namespace quorvane {
namespace {

using testing::BoardSettings;
using testing::CliRun;
using testing::LinkBoard;
using testing::ReportBoards;
using testing::RunCli;
using testing::WritesIn;
using testing::WriteTextFile;

const QString kA = QStringLiteral("10.77.1.10");
const QString kB = QStringLiteral("10.77.1.11");
const QString kC = QStringLiteral("10.77.1.12");

QStringList Id(const QString& id) { return {QStringLiteral("--id"), id}; }

class BoardTargeting : public ::testing::Test {
 protected:
  void Start(const std::vector<LinkBoard>& boards) {
    ASSERT_NO_FATAL_FAILURE(
        links.Start(boards, {QStringLiteral("--restart-ms"), QStringLiteral("300")}));
    mqtt = WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings);
  }
  // What the boards were sent, once every datagram sent so far has arrived.
  QStringList Received() {
    for (const QString& board : {kA, kB}) links.Barrier(board);
    return links.Received();
  }

  testing::TwoLinks links;
  QTemporaryDir dir;
  QString mqtt;
};

TEST_F(BoardTargeting, ABoardNamedTwiceIsAskedAndWrittenOnceInTheOrderFirstNamed) {
  Start({{1, 10, {}}, {1, 11, {}}});
  const CliRun run =
      RunCli({QStringLiteral("apply"), mqtt, QStringLiteral("--to"), kB, QStringLiteral("--to"),
              kA + u',' + kB + QStringLiteral(", ") + kA, QStringLiteral("--to"), kB,
              QStringLiteral("--yes"), QStringLiteral("--json")});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonArray boards = ReportBoards(run);
  ASSERT_EQ(boards.size(), 2) << run.out.toStdString();
  EXPECT_EQ(boards[0].toObject().value(QStringLiteral("address")), kB);
  EXPECT_EQ(boards[1].toObject().value(QStringLiteral("address")), kA);
  const QStringList writes = WritesIn(Received());
  EXPECT_EQ(writes.filter(kA + u' ').size(), 1) << writes.join(u'\n').toStdString();
  EXPECT_EQ(writes.filter(kB + u' ').size(), 1) << writes.join(u'\n').toStdString();
}

TEST_F(BoardTargeting, AnEmptyListOfBoardsIsBadInputAndSendsNothing) {
  Start({{1, 10, Id(QStringLiteral("A1"))}});
  const QString backup = WriteTextFile(
      dir, QStringLiteral("A1.json"),
      R"({"board": {"address": "10.77.1.10", "id": "A1"}, "settings": {"workMode": "Mqtt"}})");
  const struct {
    const char* name;
    QStringList args;
  } cases[] = {
      {"apply to nothing", {QStringLiteral("apply"), mqtt, QStringLiteral("--to"), QString()}},
      {"apply to commas",
       {QStringLiteral("apply"), mqtt, QStringLiteral("--to"), QStringLiteral(",")}},
      {"apply to blanks",
       {QStringLiteral("apply"), mqtt, QStringLiteral("--to"), QStringLiteral(" , ")}},
      {"restore to nothing, not to the file's address",
       {QStringLiteral("restore"), backup, QStringLiteral("--to"), QString()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(c.args + QStringList{QStringLiteral("--yes")});
    EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("no address"))) << run.err.toStdString();
  }
  links.Barrier(kA);
  EXPECT_EQ(links.Received(), QStringList());
}

// A second source answering for one address (a confused board, a hostile host) makes the
// board's record worthless: nothing is written to it or saved for it. Repeats of the same
// record, as a board answers each of several questions, are harmless.
TEST_F(BoardTargeting, TwoDifferentRecordsFromOneAddressWriteAndSaveNothing) {
  const QString own = QString::fromStdString(DefaultRecordFor(2, ""));
  const QString other = QString::fromStdString(DefaultRecordFor(5, "Other"));
  Start({{1, 10, Id(QStringLiteral("Twin")) + QStringList{QStringLiteral("--also-answers"), other}},
         {1, 11, Id(QStringLiteral("Echo")) + QStringList{QStringLiteral("--also-answers"), own}},
         {1, 12, Id(QStringLiteral("Plain"))}});

  const QString out = dir.filePath(QStringLiteral("saved"));
  const CliRun backup =
      RunCli({QStringLiteral("backup"), QStringLiteral("--out"), out, QStringLiteral("--wait"),
              QStringLiteral("1"), QStringLiteral("--json")});
  EXPECT_EQ(backup.exitCode, 1) << backup.err.toStdString();
  EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("Echo.json"), QStringLiteral("Plain.json"),
                         QStringLiteral("index.json")}));
  for (const QJsonValue& value : ReportBoards(backup)) {
    const QJsonObject board = value.toObject();
    if (board.value(QStringLiteral("address")) != kA) {
      EXPECT_EQ(board.value(QStringLiteral("status")), QStringLiteral("saved"));
      continue;
    }
    EXPECT_EQ(board.value(QStringLiteral("status")), QStringLiteral("failed"));
    EXPECT_EQ(board.value(QStringLiteral("error")),
              QStringLiteral("two different answers from ") + kA);
  }

  const CliRun apply = RunCli({QStringLiteral("apply"), mqtt, QStringLiteral("--to"),
                               kA + u',' + kB, QStringLiteral("--yes")});
  EXPECT_EQ(apply.exitCode, 1);
  EXPECT_TRUE(apply.out.contains(kA + QStringLiteral(": failed: two different answers from ") + kA))
      << apply.out.toStdString();
  EXPECT_TRUE(apply.out.contains(kB + QStringLiteral(": changed and verified")))
      << apply.out.toStdString();
  const QStringList writes = WritesIn(Received());
  EXPECT_EQ(writes.filter(kA + u' '), QStringList());
  EXPECT_EQ(writes.filter(kB + u' ').size(), 1);
}

// Addresses change; a backup goes back to the board it was taken from, or to an address the
// operator names, never silently to whichever board holds its old address now.
TEST_F(BoardTargeting, RestoreWritesOnlyTheBoardTheBackupWasTakenFrom) {
  Start(
      {{1, 10,
        Id(QStringLiteral("Hall-1")) + QStringList{QStringLiteral("--mode"), QStringLiteral("1")}},
       {1, 11, Id(QStringLiteral("Gate"))}});
  const QString out = dir.filePath(QStringLiteral("saved"));
  ASSERT_EQ(RunCli({QStringLiteral("backup"), QStringLiteral("--out"), out,
                    QStringLiteral("--wait"), QStringLiteral("1")})
                .exitCode,
            0);
  // Hall-1's backup as it would read after Gate took over its address.
  QFile saved(QDir(out).filePath(QStringLiteral("Hall-1.json")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  QJsonObject moved = QJsonDocument::fromJson(saved.readAll()).object();
  QJsonObject board = moved.value(QStringLiteral("board")).toObject();
  board.insert(QStringLiteral("address"), kB);
  moved.insert(QStringLiteral("board"), board);
  const QString backup =
      WriteTextFile(dir, QStringLiteral("moved.json"), QJsonDocument(moved).toJson());
  const QJsonObject gate = BoardSettings(kB);

  const CliRun refused = RunCli(
      {QStringLiteral("restore"), backup, QStringLiteral("--yes"), QStringLiteral("--json")});
  EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
  ASSERT_EQ(ReportBoards(refused).size(), 1);
  const QJsonObject report = ReportBoards(refused)[0].toObject();
  EXPECT_EQ(report.value(QStringLiteral("status")), QStringLiteral("refused"));
  EXPECT_EQ(report.value(QStringLiteral("id")), QStringLiteral("Gate"));
  EXPECT_EQ(report.value(QStringLiteral("error")),
            QStringLiteral("the board at 10.77.1.11 is \"Gate\", not \"Hall-1\" whose backup this "
                           "is; nothing was written (give --to 10.77.1.11 to write there anyway)"));
  EXPECT_EQ(WritesIn(Received()), QStringList());
  EXPECT_EQ(BoardSettings(kB), gate);

  // Named by the operator, the address is written, and the run says whose board it was.
  const CliRun named = RunCli(
      {QStringLiteral("restore"), backup, QStringLiteral("--to"), kB, QStringLiteral("--yes")});
  EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
  EXPECT_TRUE(named.out.contains(QStringLiteral(
      "the board at 10.77.1.11 is \"Gate\", the backup is of \"Hall-1\"; writing to it as --to "
      "says")))
      << named.out.toStdString();
  EXPECT_TRUE(named.out.contains(kB + QStringLiteral(": changed and verified")));
  EXPECT_EQ(BoardSettings(kB), BoardSettings(kA));

  // The backup of the board that still holds its address goes back as before.
  const CliRun own =
      RunCli({QStringLiteral("restore"), QDir(out).filePath(QStringLiteral("Hall-1.json")),
              QStringLiteral("--yes")});
  EXPECT_EQ(own.exitCode, 0) << own.err.toStdString();
  EXPECT_TRUE(own.out.contains(kA + QStringLiteral(": unchanged"))) << own.out.toStdString();
}

// A board that answers late sends the answer to an earlier question while the next one waits:
// after the write, only a record equal to the written one verifies it, and the old record that
// arrives late does not fail it.
TEST_F(BoardTargeting, ASlowBoardIsVerifiedByTheRecordItWasWritten) {
  Start({{1, 10, QStringList{QStringLiteral("--answer-delay-ms"), QStringLiteral("1400")}}});
  const CliRun run =
      RunCli({QStringLiteral("apply"), mqtt, QStringLiteral("--to"), kA, QStringLiteral("--yes")});
  EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(kA + QStringLiteral(": changed and verified")))
      << run.out.toStdString();
}

// A board's answers say nothing of which question they answer. A run whose board answered too
// late leaves answers on their way; the next run lets them pass before it asks, so it does not
// take the earlier run's "wifi_ok" for its own (one later still cannot be told apart, which is
// why a wifi run reports "answered", never "changed").
TEST_F(BoardTargeting, ALateAnswerToAnEarlierRunIsNotThisRunsAnswer) {
  Start({{1, 10, QStringList{QStringLiteral("--answer-delay-ms"), QStringLiteral("2000")}},
         {1, 11, {}}});
  const QStringList wifi{QStringLiteral("wifi"),      kA,
                         QStringLiteral("--timeout"), QStringLiteral("0.5"),
                         QStringLiteral("--json"),    QStringLiteral("--ssid")};
  const CliRun first = RunCli(wifi + QStringList{QStringLiteral("FirstNet")}, "pw1\n");
  EXPECT_EQ(first.exitCode, 1) << first.err.toStdString();
  const CliRun second = RunCli(wifi + QStringList{QStringLiteral("SecondNet")}, "pw2\n");
  EXPECT_EQ(second.exitCode, 1) << second.err.toStdString();
  ASSERT_EQ(ReportBoards(second).size(), 1) << second.out.toStdString();
  EXPECT_EQ(ReportBoards(second)[0].toObject().value(QStringLiteral("status")),
            QStringLiteral("no_answer"));

  // A board that answers in time: answered, not confirmed, and nothing reported as changed.
  const CliRun timely = RunCli({QStringLiteral("wifi"), kB, QStringLiteral("--json"),
                                QStringLiteral("--ssid"), QStringLiteral("ThirdNet")},
                               "pw3\n");
  EXPECT_EQ(timely.exitCode, 0) << timely.err.toStdString();
  testing::ExpectFollowsSchema(timely.out, dir);
  const QJsonObject board = ReportBoards(timely)[0].toObject();
  EXPECT_EQ(board.value(QStringLiteral("status")), QStringLiteral("answered"));
  EXPECT_EQ(board.value(QStringLiteral("changed")), false);
}

// A script reading --json gets its one document however the run ended.
TEST_F(BoardTargeting, EveryRunWithJsonPrintsItsDocument) {
  Start({{1, 10, Id(QStringLiteral("A1"))}});
  const QString plainFile = WriteTextFile(dir, QStringLiteral("plain"), "not a folder");
  const struct {
    const char* name;
    QStringList args;
    int exitCode;
    int boards;
  } cases[] = {
      {"no board found",
       {QStringLiteral("backup"), QStringLiteral("--interface"), QStringLiteral("qa2"),
        QStringLiteral("--wait"), QStringLiteral("0.5"), QStringLiteral("--out"),
        dir.filePath(QStringLiteral("none"))},
       1,
       0},
      {"no board found for apply --all",
       {QStringLiteral("apply"), mqtt, QStringLiteral("--all"), QStringLiteral("--interface"),
        QStringLiteral("qa2"), QStringLiteral("--wait"), QStringLiteral("0.5"),
        QStringLiteral("--yes")},
       1,
       0},
      {"backup folder not made",
       {QStringLiteral("backup"), QStringLiteral("--wait"), QStringLiteral("1"),
        QStringLiteral("--out"), plainFile + QStringLiteral("/sub")},
       1,
       0},
      {"bad address", {QStringLiteral("restart"), QStringLiteral("10.77.1.300")}, 2, 0},
      {"silent board",
       {QStringLiteral("lock"), QStringLiteral("10.77.1.99"), QStringLiteral("--timeout"),
        QStringLiteral("0.2")},
       1,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(c.args + QStringList{QStringLiteral("--json")});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    testing::ExpectFollowsSchema(run.out, dir);
    EXPECT_EQ(ReportBoards(run).size(), c.boards) << run.out.toStdString();
  }
}

// Qt's own warnings (an option asked for that a command never defined, a timer given a bad
// interval) mean nothing to the user: no common path of any command may print one. Qt's lines
// are told from the program's own by a pattern only Qt's message handler writes.
TEST_F(BoardTargeting, NoCommandPrintsALineOfQtsOwn) {
  Start({{1, 10, Id(QStringLiteral("A1"))}});
  const QByteArray marker = "qt-internal-message";
  const QByteArray pattern = qgetenv("QT_MESSAGE_PATTERN");
  qputenv("QT_MESSAGE_PATTERN", marker + " %{message}");
  const QString out = dir.filePath(QStringLiteral("site"));
  const QString password = WriteTextFile(dir, QStringLiteral("password"), "secret\n");
  const QString wait = QStringLiteral("--wait");
  const QStringList runs[] = {
      {QStringLiteral("discover"), wait, QStringLiteral("0.5")},
      {QStringLiteral("read"), kA},
      {QStringLiteral("backup"), wait, QStringLiteral("0.5"), QStringLiteral("--out"), out},
      {QStringLiteral("apply"), mqtt, QStringLiteral("--to"), kA, QStringLiteral("--dry-run")},
      {QStringLiteral("restore"), out + QStringLiteral("/A1.json"), QStringLiteral("--dry-run")},
      {QStringLiteral("lock"), kA},
      {QStringLiteral("unlock"), kA, QStringLiteral("--json")},
      {QStringLiteral("config-mode"), kA, QStringLiteral("on")},
      {QStringLiteral("wifi"), kA, QStringLiteral("--ssid"), QStringLiteral("site"),
       QStringLiteral("--password-file"), password},
      {QStringLiteral("restart"), kA, QStringLiteral("--dry-run")},
      {QStringLiteral("restart"), kA},
      {QStringLiteral("read"), kA, QStringLiteral("--timeout"), QStringLiteral("nan")},
      {QStringLiteral("discover"), wait, QStringLiteral("inf")},
      {QStringLiteral("backup"), QStringLiteral("--port-wait"), QStringLiteral("-1")},
      {QStringLiteral("lock"), kA, QStringLiteral("--timeout"), QStringLiteral("1e-9")},
      {QStringLiteral("apply"), QStringLiteral("--help")},
      {QStringLiteral("restart"), QStringLiteral("--bogus")},
  };
  for (const QStringList& args : runs) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    const CliRun run = RunCli(args);
    EXPECT_NE(run.exitCode, -1);
    EXPECT_FALSE(run.err.contains(QString::fromLatin1(marker))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QString::fromLatin1(marker))) << run.out.toStdString();
  }
  EXPECT_TRUE(QFile::exists(out + QStringLiteral("/A1.json")));  // restore had its file
  qputenv("QT_MESSAGE_PATTERN", pattern);
}

}  // namespace
}  // namespace quorvane
