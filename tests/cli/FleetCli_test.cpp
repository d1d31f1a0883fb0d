// The command-line program against simulated boards on two networks (see TwoLinks.h): what it
// finds, saves, writes and verifies, and the bytes the boards receive.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/Terminal.h"
#include "settingsjson/BoardJson.h"
#include "settingsjson/SettingsFile.h"
#include "settingsjson/SettingsJson.h"
#include "tests/cli/CliFixture.h"
#include "tests/cli/RunCli.h"
#include "tests/support/Printers.h"
#include "tests/support/TwoLinks.h"
#include "tools/boardsim/BoardSimulator.h"

namespace quorvane {
namespace {

using testing::BoardSettings;
using testing::CliRun;
using testing::ExpectFollowsSchema;
using testing::LinkBoard;
using testing::RunCli;
using testing::WritesIn;
using testing::WriteTextFile;

// Returns the two arguments "--mode" and the digit, to be joined into a simulated board's own
// arguments. The tests that use it compare what the program reports with DefaultRecordFor for the
// same digit, so the two must stay in step.
QStringList Mode(int digit) { return {QStringLiteral("--mode"), QString::number(digit)}; }

// Returns "--id" and the given text, to be joined into a board's arguments. The text goes through
// unchanged, so it may hold any characters, including the escape codes and the line break one test
// uses.
QStringList Id(const QString& id) { return {QStringLiteral("--id"), id}; }

// The rows of a run's --json document.
std::vector<QJsonObject> DocumentRows(const QString& text) {
  // Text that is not valid JSON, or has no "boards" array, yields an empty vector. Qt gives an
  // empty object and then an empty array, so callers can check the size without checking for a
  // parse error first.
  std::vector<QJsonObject> objects;
  // Each row is copied out as an object. A row that is not an object becomes an empty QJsonObject
  // rather than being skipped, so the row count always matches the array.
  for (const QJsonValue& row :
       QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("boards")).toArray()) {
    objects.push_back(row.toObject());
  }
  return objects;
}

// Each test gets its own pair of simulated networks and its own temporary folder. The folder holds
// the files handed to the program and the folders it writes, and QTemporaryDir removes it when the
// test ends.
class FleetCli : public ::testing::Test {
 protected:
  void Start(const std::vector<LinkBoard>& boards) {
    ASSERT_NO_FATAL_FAILURE(
        links.Start(boards, {QStringLiteral("--restart-ms"), QStringLiteral("300")}));
  }

  // Collects every datagram the boards received as lines of the form "ADDRESS text". Received() is
  // read after Barrier on a board, and the log builds up across all runs of one test.
  testing::TwoLinks links;
  // Holds the settings files, backup folders and schema check documents. Names such as "mqtt.json"
  // or "bad.json" are written again by later steps of the same test.
  QTemporaryDir dir;
};

// Uses three boards on two networks: one plain, one prohibited, and one with firmware 1.9 on the
// second network. Each must appear once, with the interface its answer came in on, and the search
// must go once to each network's broadcast address.
TEST_F(FleetCli, DiscoverFindsEachBoardOnceWithTheInterfaceItAnsweredOn) {
  Start({{1, 10, Id(QStringLiteral("A1"))},
         {1, 11, Id(QStringLiteral("A2")) + QStringList{QStringLiteral("--prohibit")}},
         {2, 10,
          Id(QStringLiteral("B1")) +
              QStringList{QStringLiteral("--version"), QStringLiteral("1.9")}}});

  // "--wait 1" gives the boards a second to answer the search. Without --interface, both qa1 and
  // qa2 are searched.
  const CliRun all = RunCli({QStringLiteral("discover"), QStringLiteral("--json"),
                             QStringLiteral("--wait"), QStringLiteral("1")});
  ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
  ExpectFollowsSchema(all.out, dir);
  // The map is keyed by address, so a second row for the same board makes emplace return false.
  // That failure is reported with the whole document.
  std::map<QString, QJsonObject> byAddress;
  for (const QJsonObject& board : DocumentRows(all.out)) {
    EXPECT_TRUE(byAddress.emplace(board.value(QStringLiteral("address")).toString(), board).second)
        << "listed twice: " << all.out.toStdString();
  }
  // The duplicate check above only reports repeats, so this size check is what catches a missing
  // or an extra board.
  ASSERT_EQ(byAddress.size(), 3u) << all.out.toStdString();
  // The simulator's board as the files and --json describe a board.
  QJsonObject found = BoardJson(ListedBoard{{"A1", "10.77.1.10", "2.3", false}, "qa1"});
  // Discover adds these three fields to each row: status "found", changed false and an empty diff,
  // since it reads and writes nothing.
  found.insert(QStringLiteral("status"), QStringLiteral("found"));
  found.insert(QStringLiteral("changed"), false);
  found.insert(QStringLiteral("diff"), QJsonObject());
  EXPECT_EQ(byAddress[QStringLiteral("10.77.1.10")], found);
  EXPECT_EQ(byAddress[QStringLiteral("10.77.1.11")].value(QStringLiteral("prohibited")), true);
  EXPECT_EQ(byAddress[QStringLiteral("10.77.1.11")].value(QStringLiteral("interface")),
            QStringLiteral("qa1"));
  EXPECT_EQ(byAddress[QStringLiteral("10.77.2.10")].value(QStringLiteral("interface")),
            QStringLiteral("qa2"));
  EXPECT_EQ(byAddress[QStringLiteral("10.77.2.10")].value(QStringLiteral("version")),
            QStringLiteral("1.9"));
  // Each board heard the search on its own network's broadcast address, once.
  links.Barrier(QStringLiteral("10.77.1.10"));
  // Received() is compared only after a Barrier on a board of each network, so both networks'
  // searches are in the log when it is read.
  links.Barrier(QStringLiteral("10.77.2.10"));
  // The filter keeps lines containing " ss", which are the search datagrams. QStringList equality
  // is ordered, so this also requires network 1's broadcast to be logged before network 2's.
  EXPECT_EQ(links.Received().filter(QStringLiteral(" ss")),
            (QStringList{QStringLiteral("10.77.1.255 ss"), QStringLiteral("10.77.2.255 ss")}));

  const CliRun second =
      RunCli({QStringLiteral("discover"), QStringLiteral("--interface"), QStringLiteral("qa2"),
              QStringLiteral("--wait"), QStringLiteral("1")});
  ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
  // Splitting on newlines with SkipEmptyParts drops the empty piece after the final line break, so
  // the count is header plus rows.
  const QStringList lines = second.out.split(u'\n', Qt::SkipEmptyParts);
  // The row is checked at both ends: it begins with the address and ends with the interface name,
  // so the column order of the text table matters here.
  ASSERT_EQ(lines.size(), 2) << second.out.toStdString();  // the header and B1
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("10.77.2.10"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("qa2"))) << lines[1].toStdString();
}

// Only network 1 has a board, so a search on qa2 gets no answer. The run must fail with 1 and
// explain what it tried, both as text and as JSON.
TEST_F(FleetCli, DiscoverNamesWhatItTriedWhenNoBoardAnswers) {
  // An empty argument list gives the simulator's defaults.
  Start({{1, 10, {}}});
  const CliRun run =
      RunCli({QStringLiteral("discover"), QStringLiteral("--interface"), QStringLiteral("qa2"),
              QStringLiteral("--wait"), QStringLiteral("0.5")});
  // Exit 1 means no board answered. Stdout stays empty, so a script reading the text output gets
  // no rows at all.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, QString());
  EXPECT_TRUE(run.err.contains(QStringLiteral("no board answered"))) << run.err.toStdString();
  // The message names the broadcast address and the interface that were tried.
  EXPECT_TRUE(run.err.contains(QStringLiteral("10.77.2.255 on qa2"))) << run.err.toStdString();
  // The list of up interfaces is exactly loopback plus the two test links, which the private
  // network namespace of these tests provides.
  EXPECT_TRUE(run.err.contains(QStringLiteral("Up interfaces: lo, qa1, qa2")))
      << run.err.toStdString();

  // A script is told the same in its one document: no board.
  const CliRun json =
      RunCli({QStringLiteral("discover"), QStringLiteral("--interface"), QStringLiteral("qa2"),
              QStringLiteral("--wait"), QStringLiteral("0.5"), QStringLiteral("--json")});
  // With --json the exit status is still 1, but a document is printed and it must still follow the
  // schema.
  EXPECT_EQ(json.exitCode, 1);
  ExpectFollowsSchema(json.out, dir);
  // No board gives an empty boards array, and a summary with only "total": 0. Status counts that
  // are zero are left out, as the other summaries below also show.
  EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object(),
            (QJsonObject{{QStringLiteral("boards"), QJsonArray()},
                         {QStringLiteral("summary"), QJsonObject{{QStringLiteral("total"), 0}}}}));
}

// read --json prints the run's one document with the settings in the board's row; apply takes
// that document as its settings file; a board that does not answer is a row of its own.
TEST_F(FleetCli, ReadPrintsADocumentThatApplyTakes) {
  // Two boards on network 1 with different modes, so copying A1's settings to A2 is an actual
  // change.
  Start({{1, 10, Id(QStringLiteral("A1")) + Mode(5)}, {1, 11, Id(QStringLiteral("A2")) + Mode(2)}});
  const CliRun read =
      RunCli({QStringLiteral("read"), QStringLiteral("10.77.1.10"), QStringLiteral("--json")});
  ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
  ExpectFollowsSchema(read.out, dir);
  ASSERT_EQ(DocumentRows(read.out).size(), 1u);
  // DocumentRows parses the whole output each time it is called.
  const QJsonObject row = DocumentRows(read.out)[0];
  // A read row has status "read", and its "settings" hold the board's record as JSON.
  EXPECT_EQ(row.value(QStringLiteral("status")), QStringLiteral("read"));
  EXPECT_EQ(row.value(QStringLiteral("settings")).toObject(),
            JsonOfRecord(*DecodeParameterRecord(DefaultRecordFor(5, ""))));

  // The read output is saved unchanged and handed to apply. The one-board read document is
  // accepted as a settings file as it is.
  const QString file = WriteTextFile(dir, QStringLiteral("a1.json"), read.out.toUtf8());
  const CliRun apply = RunCli({QStringLiteral("apply"), file, QStringLiteral("--to"),
                               QStringLiteral("10.77.1.11"), QStringLiteral("--yes")});
  EXPECT_EQ(apply.exitCode, 0) << apply.err.toStdString();
  EXPECT_EQ(BoardSettings(QStringLiteral("10.77.1.11")).value(QStringLiteral("workMode")),
            row.value(QStringLiteral("settings")).toObject().value(QStringLiteral("workMode")));

  // A document of anything but one board read is no settings file.
  const CliRun discover = RunCli({QStringLiteral("discover"), QStringLiteral("--json"),
                                  QStringLiteral("--wait"), QStringLiteral("0.5")});
  // A discover document has found rows and no settings, so apply must refuse it with exit 2 and
  // the message about one read board.
  const QString found = WriteTextFile(dir, QStringLiteral("found.json"), discover.out.toUtf8());
  const CliRun refused = RunCli({QStringLiteral("apply"), found, QStringLiteral("--to"),
                                 QStringLiteral("10.77.1.11"), QStringLiteral("--yes")});
  // Exit 2 is bad input: the file is refused before any board is asked.
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_TRUE(refused.err.contains(QStringLiteral("holds one board that was read")))
      << refused.err.toStdString();

  const CliRun silent =
      RunCli({QStringLiteral("read"), QStringLiteral("10.77.1.99"), QStringLiteral("--json"),
              QStringLiteral("--timeout"), QStringLiteral("0.2")});
  // Exit 1 with a document: the silent board still gets a row of its own, with status "no_answer".
  EXPECT_EQ(silent.exitCode, 1);
  ExpectFollowsSchema(silent.out, dir);
  ASSERT_EQ(DocumentRows(silent.out).size(), 1u) << silent.out.toStdString();
  EXPECT_EQ(DocumentRows(silent.out)[0].value(QStringLiteral("status")),
            QStringLiteral("no_answer"));
}

// What a script can tell from the exit status alone, and usage errors on standard error.
TEST_F(FleetCli, ExitCodesTellScriptsWhatHappened) {
  // One quiet board on network 1, whose log then shows that none of the bad inputs sent anything.
  Start({{1, 10, {}}});
  // Each case is a wrapper command the program runs under (empty for none), its arguments, the
  // exit status expected, and a piece of text that standard error must contain.
  struct Case {
    const char* name;
    QStringList wrapper;
    QStringList args;
    int exitCode;
    const char* says;
  };
  // Exit statuses seen here: 2 for usage and bad values, 3 when the machine has no network
  // interface but loopback, and 1 when a board does not answer. The port test below adds 4.
  const Case cases[] = {
      {"no command", {}, {}, 2, "usage: quorvane-cli COMMAND"},
      {"unknown command", {}, {QStringLiteral("frobnicate")}, 2, "unknown command"},
      {"malformed wait",
       {},
       {QStringLiteral("discover"), QStringLiteral("--wait"), QStringLiteral("abc")},
       2,
       "--wait takes a number of seconds"},
      {"interface that is not up",
       {},
       {QStringLiteral("discover"), QStringLiteral("--interface"), QStringLiteral("eth7")},
       2,
       "no up IPv4 interface named \"eth7\""},
      {"malformed port wait",
       {},
       {QStringLiteral("read"), QStringLiteral("10.77.1.10"), QStringLiteral("--port-wait"),
        QStringLiteral("-1")},
       2,
       "--port-wait takes a number of seconds"},
      {"no network interface but loopback",
       {QStringLiteral("unshare"), QStringLiteral("-n")},
       {QStringLiteral("backup"), QStringLiteral("--out"), dir.filePath(QStringLiteral("b"))},
       3,
       "no usable network interface"},
      {"no board answers",
       {},
       {QStringLiteral("read"), QStringLiteral("10.77.2.99")},
       1,
       "no parameter record"},
  };
  // SCOPED_TRACE puts the case name in front of any failure inside the loop body.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "unshare -n" runs the program in a new network namespace that has only loopback. That is
    // what turns the backup case into exit 3.
    const CliRun run = testing::RunCliUnder(c.wrapper, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    // Every case, including the board that does not answer, prints its message on standard error
    // and leaves stdout empty.
    EXPECT_EQ(run.out, QString());
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
  }
  // The backup under unshare ends before it creates its --out folder.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("b"))));
  links.Barrier(QStringLiteral("10.77.1.10"));
  EXPECT_EQ(links.Received(), QStringList());  // the bad inputs sent nothing
}

// Runs started together take turns at port 8114 instead of failing: one waits while another
// program holds it and goes on when it is free; one that waits too short ends with 4.
TEST_F(FleetCli, ARunWaitsForThePortAndEndsWithFourWhenItStaysBusy) {
  // Binding 8114 with DontShareAddress keeps the program from binding the same port, as another
  // copy of it would.
  Start({{1, 10, Id(QStringLiteral("A1"))}});
  // A unique_ptr lets the test close the socket at a chosen moment by resetting it, rather than at
  // the end of the scope.
  auto holder = std::make_unique<QUdpSocket>();
  ASSERT_TRUE(holder->bind(QHostAddress::AnyIPv4, 8114, QUdpSocket::DontShareAddress));

  // With only 0.3 s to wait for the busy port, the run ends with 4 and names the port.
  const CliRun busy =
      RunCli({QStringLiteral("discover"), QStringLiteral("--port-wait"), QStringLiteral("0.3")});
  EXPECT_EQ(busy.exitCode, 4) << busy.err.toStdString();
  EXPECT_TRUE(busy.err.contains(QStringLiteral("UDP port 8114 is still in use")))
      << busy.err.toStdString();

  // Run through QProcess rather than RunCli so the test can watch standard error while the program
  // is still running, and free the port in the middle of its wait.
  QProcess waiting;
  // waitForReadyRead follows the read channel, so it must be stderr, where the waiting message
  // appears.
  waiting.setReadChannel(QProcess::StandardError);
  waiting.start(QStringLiteral(QUORVANE_CLI),
                {QStringLiteral("discover"), QStringLiteral("--port-wait"), QStringLiteral("60"),
                 QStringLiteral("--wait"), QStringLiteral("0.5")});
  QByteArray said;
  // Reads until the "waiting up to 60 s" message appears. A 30 s wait that passes with nothing new
  // ends the loop, and the ASSERT below then shows what was said.
  while (!said.contains("waiting up to 60 s") && waiting.waitForReadyRead(30000)) {
    said += waiting.readAllStandardError();
  }
  ASSERT_TRUE(said.contains("waiting up to 60 s")) << said.toStdString();
  // Destroying the socket closes it. The waiting program must then take the port within its 60 s
  // and carry on.
  holder.reset();  // the port is free now
  // 30 s is far below the program's 60 s port wait plus 0.5 s search, so finishing at all shows it
  // went on once the port was free.
  ASSERT_TRUE(waiting.waitForFinished(30000));
  EXPECT_EQ(waiting.exitCode(), 0) << waiting.readAllStandardError().toStdString();
  EXPECT_TRUE(waiting.readAllStandardOutput().contains("10.77.1.10"));
}

TEST_F(FleetCli, BackupSavesEveryBoardThatAnswersAndNamesTheSilentOne) {
  // Five boards: four of different modes, one with a non-ASCII ID, and B2 with "--no-read". B2 is
  // listed by the search but never answers a read.
  Start({{1, 10, Id(QStringLiteral("A1")) + Mode(1)},
         {1, 11, Id(QStringLiteral("A2")) + Mode(5)},
         {1, 12, Id(QStringLiteral("甲板")) + Mode(4)},
         {2, 10, Id(QStringLiteral("B1")) + Mode(3)},
         {2, 11, Id(QStringLiteral("B2")) + QStringList{QStringLiteral("--no-read")}}});
  const QString out = dir.filePath(QStringLiteral("saved"));

  const CliRun run = RunCli({QStringLiteral("backup"), QStringLiteral("--out"), out,
                             QStringLiteral("--wait"), QStringLiteral("1")});

  // Exit 1 because one board was not saved, even though four were.
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("saved 4 of 5 boards"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("no answer: 10.77.2.11 (ID B2)")))
      << run.out.toStdString();
  // Standard output and error are pipes here, so no "[n/5]" progress line is printed.
  EXPECT_FALSE(run.err.contains(QStringLiteral("[1/5]"))) << run.err.toStdString();
  // Files are named by the board's ID plus ".json", with index.json beside them. QDir::Name
  // sorting puts the non-ASCII name last. No file exists for the silent B2.
  EXPECT_EQ(
      QDir(out).entryList(QDir::Files, QDir::Name),
      (QStringList{QStringLiteral("A1.json"), QStringLiteral("A2.json"), QStringLiteral("B1.json"),
                   QStringLiteral("index.json"), QStringLiteral("甲板.json")}));

  // Each file holds what the board's record says, as its own read shows it.
  const std::map<QString, int> modes{{QStringLiteral("A1"), 1},
                                     {QStringLiteral("A2"), 5},
                                     {QStringLiteral("甲板"), 4},
                                     {QStringLiteral("B1"), 3}};
  // Each saved file must parse as a settings file, and its settings must equal the record for that
  // board's mode decoded into JSON.
  for (const auto& [id, mode] : modes) {
    QFile file(QDir(out).filePath(id + QStringLiteral(".json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // ParseSettingsFile returns a result that is false on failure, with the reason in Error(); the
    // ASSERT prints that reason.
    const SettingsResult parsed = ParseSettingsFile(file.readAll());
    ASSERT_TRUE(parsed) << parsed.Error().toStdString();
    // DefaultRecordFor(mode, "") is decoded and turned into JSON by the same functions on both
    // sides, so the comparison is field by field and not of text.
    EXPECT_EQ(parsed->settings, JsonOfRecord(*DecodeParameterRecord(DefaultRecordFor(mode, ""))))
        << id.toStdString();
  }
  QFile index(QDir(out).filePath(QStringLiteral("index.json")));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QJsonArray boards =
      QJsonDocument::fromJson(index.readAll()).object().value(QStringLiteral("boards")).toArray();
  // The index has all five boards, the silent one included, so it tells what was not saved as
  // well.
  ASSERT_EQ(boards.size(), 5);
  int saved = 0;
  // Every entry that is not "saved" must be B2, with status "no_answer" and an error that begins
  // "no parameter record".
  for (const QJsonValue& board : boards) {
    const QJsonObject entry = board.toObject();
    if (entry.value(QStringLiteral("status")) == QStringLiteral("saved")) {
      ++saved;
    } else {
      EXPECT_EQ(entry.value(QStringLiteral("address")), QStringLiteral("10.77.2.11"));
      EXPECT_EQ(entry.value(QStringLiteral("status")), QStringLiteral("no_answer"));
      EXPECT_TRUE(entry.value(QStringLiteral("error"))
                      .toString()
                      .startsWith(QStringLiteral("no parameter record")));
    }
  }
  // Four saved entries plus the one checked failure adds up to the five rows.
  EXPECT_EQ(saved, 4);
}

// Returns row `index` of the document's boards array. An out-of-range index gives an undefined
// value from QJsonArray::at, and so an empty object, which makes the field checks fail rather than
// the test crash.
QJsonObject BoardOf(const CliRun& run, int index = 0) {
  return QJsonDocument::fromJson(run.out.toUtf8())
      .object()
      .value(QStringLiteral("boards"))
      .toArray()
      .at(index)
      .toObject();
}

// A person at a terminal sees one line redrawn in place; a pipe gets the failures and the
// summary only; --verbose gives a line per board, --quiet the errors alone.
TEST_F(FleetCli, ProgressIsOneLineAtATerminalAndNothingThroughAPipe) {
  // A3 answers the search but not reads, so every backup below ends with 1 and the same failure
  // line.
  Start({{1, 10, Id(QStringLiteral("A1"))},
         {1, 11, Id(QStringLiteral("A2"))},
         {1, 12, Id(QStringLiteral("A3")) + QStringList{QStringLiteral("--no-read")}}});
  // Counts the backups so each one writes into a fresh folder: "1", "2" and so on.
  int folder = 0;
  // Builds the backup arguments with a new numbered folder and "--timeout 0.2", so the silent A3
  // fails quickly. Extra options are added at the end.
  const auto backup = [&](const QStringList& extra) {
    return QStringList{QStringLiteral("backup"), QStringLiteral("--out"),
                       dir.filePath(QString::number(++folder)), QStringLiteral("--timeout"),
                       QStringLiteral("0.2")} +
           extra;
  };
  // The one line about the failure, expected on stdout normally and as the only thing on stderr
  // with --quiet.
  const QString failure = QStringLiteral("no answer: 10.77.1.12 (ID A3)");

  // RunCli gives the program pipes, so this is the plain run with no progress.
  const CliRun piped = RunCli(backup({}));
  EXPECT_EQ(piped.exitCode, 1);
  // No '[' anywhere in stderr means no "[n/3]" progress line, whether final or redrawn.
  EXPECT_FALSE(piped.err.contains(u'[')) << piped.err.toStdString();
  EXPECT_TRUE(piped.out.contains(QStringLiteral("saved 2 of 3 boards"))) << piped.out.toStdString();
  EXPECT_TRUE(piped.out.contains(failure));

  // Opposite asks, and a question whose differences --quiet would hide, are refused unsent.
  const CliRun both = RunCli(backup({QStringLiteral("--verbose"), QStringLiteral("--quiet")}));
  // --verbose with --quiet is refused with usage status 2.
  EXPECT_EQ(both.exitCode, 2);
  // The shared settings file that moves a TCP server board to MQTT.
  const QString mqtt = WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings);
  // apply with neither --yes nor --dry-run would ask before writing, and --quiet would hide the
  // differences it asks about, so the run is refused with 2.
  const CliRun asked = RunCli({QStringLiteral("apply"), mqtt, QStringLiteral("--to"),
                               QStringLiteral("10.77.1.10"), QStringLiteral("--quiet")});
  EXPECT_EQ(asked.exitCode, 2);
  EXPECT_TRUE(asked.err.contains(QStringLiteral("give --yes or --dry-run with it")))
      << asked.err.toStdString();

  // With --verbose each board gets its own line on stderr.
  const CliRun verbose = RunCli(backup({QStringLiteral("--verbose")}));
  EXPECT_EQ(verbose.err.count(QRegularExpression(QStringLiteral(R"(\[\d/3\] 10\.77\.1\.1\d)"))), 3)
      << verbose.err.toStdString();

  // --quiet keeps only errors: stdout is empty and stderr holds the failure line alone, without
  // the summary.
  const CliRun quiet = RunCli(backup({QStringLiteral("--quiet")}));
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_EQ(quiet.out, QString());
  // trimmed() drops the final line break, so the comparison is with the single line.
  EXPECT_EQ(quiet.err.trimmed(), failure);

  // Under a terminal (script gives the program one), stdout and stderr both reach it.
  QStringList words{QStringLiteral(QUORVANE_CLI)};
  // script runs the whole line through a shell, so the program path and the arguments are joined
  // with spaces into one command.
  words += backup({});
  // "-q" stops script's own messages, "-e" makes it return the program's exit status, "-c" gives
  // the command, and /dev/null throws away the typescript file. The program's stdout and stderr
  // both come back through script's stdout.
  const CliRun terminal =
      testing::RunProgram(QStringLiteral("script"),
                          {QStringLiteral("-qec"), words.join(u' '), QStringLiteral("/dev/null")});
  EXPECT_EQ(terminal.exitCode, 1) << terminal.out.toStdString();
  // "\r" before "[3/3]" shows the progress line is redrawn in place: carriage return, then the
  // latest count. The final state counts one failure.
  EXPECT_TRUE(terminal.out.contains(QStringLiteral("\r[3/3] failed 1")))
      << terminal.out.toStdString();
  // No per-board progress line like "[1/3] 10.77…" reaches a terminal unless --verbose is given.
  EXPECT_FALSE(terminal.out.contains(QStringLiteral("[1/3] 10.77"))) << terminal.out.toStdString();
  EXPECT_TRUE(terminal.out.contains(QStringLiteral("saved 2 of 3 boards")));
}

// The file's identity on the disk: a file written anew (replaced whole) gets another.
ino_t Inode(const QString& path) {
  // Zero-initialised so the struct holds no leftover values.
  struct stat status {};
  // Returns 0 when stat fails, e.g. for a file that does not exist, so a missing file compares
  // unequal to any real inode.
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A backup into the folder of the last one touches only the files of boards that changed since;
// --dry-run says which those would be and writes nothing.
TEST_F(FleetCli, ASecondBackupRewritesOnlyWhatChangedAndADryRunSaysWhich) {
  // Two boards of the same mode, whose files should be rewritten only when their board changes.
  Start({{1, 10, Id(QStringLiteral("A1")) + Mode(2)}, {1, 11, Id(QStringLiteral("A2")) + Mode(2)}});
  const QString out = dir.filePath(QStringLiteral("site"));
  const QStringList backup{QStringLiteral("backup"), QStringLiteral("--out"), out,
                           QStringLiteral("--json")};
  // Returns a word per row for rows 0 and 1: the status, then '+' if "changed" is true and '-' if
  // not. The expectations take row 0 as A1 and row 1 as A2, so for a first backup the result is
  // "saved+ saved+".
  const auto statuses = [](const CliRun& run) {
    QStringList words;
    for (int i = 0; i < 2; ++i) {
      words << BoardOf(run, i).value(QStringLiteral("status")).toString() +
                   (BoardOf(run, i).value(QStringLiteral("changed")).toBool() ? u'+' : u'-');
    }
    return words.join(u' ');
  };
  // Paths of A1's and A2's files and of the index, used to compare inodes before and after each
  // run.
  const QString a1 = QDir(out).filePath(QStringLiteral("A1.json"));
  const QString a2 = QDir(out).filePath(QStringLiteral("A2.json"));
  const QString index = QDir(out).filePath(QStringLiteral("index.json"));

  // The first backup into an empty folder saves both boards.
  const CliRun first = RunCli(backup);
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  ExpectFollowsSchema(first.out, dir);
  EXPECT_EQ(statuses(first), QStringLiteral("saved+ saved+"));
  // Inodes after the first backup. A file written anew gets another inode, so unchanged inodes
  // later show a file was left alone.
  const std::vector<ino_t> before{Inode(a1), Inode(a2), Inode(index)};

  // A dry run into the same folder compares with the files there and writes nothing. Both are
  // "unchanged", and "changed" is false.
  const CliRun quiet = RunCli(backup + QStringList{QStringLiteral("--dry-run")});
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
  ExpectFollowsSchema(quiet.out, dir);
  // With --json, the dry-run sentence goes to stderr, naming the folder and how many of the boards
  // are unchanged.
  EXPECT_EQ(statuses(quiet), QStringLiteral("unchanged- unchanged-"));
  EXPECT_TRUE(quiet.err.contains(QStringLiteral("would save 2 of 2 boards in %1; 2 of them "
                                                "unchanged (dry run)")
                                     .arg(out)))
      << quiet.err.toStdString();

  // Moving A2 to MQTT gives the next backup something to rewrite.
  const QString mqtt = WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings);
  ASSERT_EQ(RunCli({QStringLiteral("apply"), mqtt, QStringLiteral("--to"),
                    QStringLiteral("10.77.1.11"), QStringLiteral("--yes")})
                .exitCode,
            0);
  // The dry run now predicts "would_change" for A2 only. A dry run never sets "changed", hence the
  // '-'.
  const CliRun predicted = RunCli(backup + QStringList{QStringLiteral("--dry-run")});
  EXPECT_EQ(statuses(predicted), QStringLiteral("unchanged- would_change-"));
  // Both dry runs together left all three files, the index included, untouched.
  EXPECT_EQ((std::vector<ino_t>{Inode(a1), Inode(a2), Inode(index)}), before);

  // The real run saves A2 again and leaves A1 as it is.
  const CliRun second = RunCli(backup);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  ExpectFollowsSchema(second.out, dir);
  // Only the row whose file was written reports "changed".
  EXPECT_EQ(statuses(second), QStringLiteral("unchanged- saved+"));
  QFile file(a2);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(ParseSettingsFile(file.readAll())->settings.value(QStringLiteral("mqttHost")),
            QStringLiteral("broker.site"));
  // The index lists the same boards and files, so it keeps its time stamp.
  EXPECT_EQ(Inode(a1), before[0]);
  // A2's file got a new inode, so it was written whole and not edited in place.
  EXPECT_NE(Inode(a2), before[1]);
  EXPECT_EQ(Inode(index), before[2]);

  // A file others may read is no backup file as it should be: it is written again, owner-only.
  ASSERT_TRUE(QFile::setPermissions(a1, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
  // A1 is rewritten for its permissions alone, although its board did not change.
  const CliRun opened = RunCli(backup);
  EXPECT_EQ(statuses(opened), QStringLiteral("saved+ unchanged-"));
  // After the rewrite neither group nor others can read the file.
  EXPECT_EQ(QFileInfo(a1).permissions() & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());

  // With content and permissions both in order, nothing is rewritten, and the sentence counts two
  // unchanged.
  const CliRun third = RunCli(backup);
  EXPECT_EQ(statuses(third), QStringLiteral("unchanged- unchanged-"));
  EXPECT_TRUE(third.err.contains(QStringLiteral("; 2 of them unchanged")))
      << third.err.toStdString();

  // A dry run into a folder no backup made: every board would be saved, and no folder is made.
  const QString fresh = dir.filePath(QStringLiteral("new"));
  // A dry run into a folder that does not exist: with nothing to compare, every board
  // "would_change", and the folder is not created.
  const CliRun elsewhere = RunCli({QStringLiteral("backup"), QStringLiteral("--out"), fresh,
                                   QStringLiteral("--json"), QStringLiteral("--dry-run")});
  EXPECT_EQ(statuses(elsewhere), QStringLiteral("would_change- would_change-"));
  EXPECT_FALSE(QFileInfo::exists(fresh));
  // Without a folder to compare with, a dry run is refused before anything is sent.
  const CliRun nowhere = RunCli({QStringLiteral("backup"), QStringLiteral("--dry-run")});
  // With no --out, a dry run has no folder to compare with and is refused with usage status 2.
  EXPECT_EQ(nowhere.exitCode, 2);
  EXPECT_TRUE(nowhere.err.contains(QStringLiteral("name it with --out DIR")))
      << nowhere.err.toStdString();
}

// Two boards of one ID keep their file names run after run, whichever answers first: the
// lower address takes the plain name.
TEST_F(FleetCli, TwinsKeepTheirFilesWhicheverAnswersFirst) {
  // Two boards share the ID "Twin". The one at .10 answers 300 ms late, so .11 answers first.
  Start({{1, 10,
          Id(QStringLiteral("Twin")) +
              QStringList{QStringLiteral("--answer-delay-ms"), QStringLiteral("300")}},
         {1, 11, Id(QStringLiteral("Twin"))}});
  const QString out = dir.filePath(QStringLiteral("twins"));
  // The run must succeed even though the two IDs clash.
  const CliRun run = RunCli({QStringLiteral("backup"), QStringLiteral("--out"), out});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Opens a saved file and returns the address recorded in it. It gives an empty string when the
  // file holds none, and "unreadable" when it is no settings file, so either shows in the failure
  // message.
  const auto addressIn = [&](const QString& name) {
    QFile file(QDir(out).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const SettingsResult parsed = ParseSettingsFile(file.readAll());
    // address is optional, and value_or gives an empty string when the file carries none.
    return parsed ? parsed->address.value_or("") : std::string("unreadable");
  };
  // The lower address takes the plain name even though it answered second.
  EXPECT_EQ(addressIn(QStringLiteral("Twin.json")), "10.77.1.10");
  // The other twin's file adds its address to the ID.
  EXPECT_EQ(addressIn(QStringLiteral("Twin-10.77.1.11.json")), "10.77.1.11");
}

// With --json every command prints one document a script can read, the same for each: boards
// with their status, and a summary.
TEST_F(FleetCli, ScriptsGetOneJsonDocumentThatFollowsTheSchema) {
  // A2 is listed but never answers a read. That gives the backup below one saved row and one
  // "no_answer" row.
  Start({{1, 10, Id(QStringLiteral("A1")) + Mode(2)},
         {1, 11, Id(QStringLiteral("A2")) + QStringList{QStringLiteral("--no-read")}}});
  const QString file = WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings);
  const QString board = QStringLiteral("10.77.1.10");
  const QStringList json{QStringLiteral("--json")};

  // apply dry run with --json: one document on stdout, the words for people on stderr.
  const CliRun dry = RunCli(QStringList{QStringLiteral("apply"), file, QStringLiteral("--to"),
                                        board, QStringLiteral("--dry-run")} +
                            json);
  EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
  ExpectFollowsSchema(dry.out, dir);
  EXPECT_EQ(BoardOf(dry).value(QStringLiteral("status")), QStringLiteral("would_change"));
  // A dry run never reports "changed": true. The coming change is its status, "would_change".
  EXPECT_EQ(BoardOf(dry).value(QStringLiteral("changed")), false);
  EXPECT_EQ(BoardOf(dry).value(QStringLiteral("diff")).toObject().value(QStringLiteral("workMode")),
            (QJsonArray{QStringLiteral("TcpServer"), QStringLiteral("Mqtt")}));
  // Besides the JSON on stdout, stderr keeps the human summary.
  EXPECT_TRUE(dry.err.contains(QStringLiteral("would change 1")));  // the words go to stderr

  const CliRun write = RunCli(QStringList{QStringLiteral("apply"), file, QStringLiteral("--to"),
                                          board, QStringLiteral("--yes")} +
                              json);
  EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
  ExpectFollowsSchema(write.out, dir);
  EXPECT_EQ(BoardOf(write).value(QStringLiteral("status")), QStringLiteral("changed"));
  EXPECT_EQ(BoardOf(write).value(QStringLiteral("changed")), true);

  // Applying the same file again finds the board already holding those settings.
  const CliRun again = RunCli(QStringList{QStringLiteral("apply"), file, QStringLiteral("--to"),
                                          board, QStringLiteral("--yes")} +
                              json);
  ExpectFollowsSchema(again.out, dir);
  EXPECT_EQ(BoardOf(again).value(QStringLiteral("status")), QStringLiteral("unchanged"));
  // The summary counts only non-zero statuses besides "total".
  EXPECT_EQ(QJsonDocument::fromJson(again.out.toUtf8()).object().value(QStringLiteral("summary")),
            (QJsonObject{{QStringLiteral("total"), 1}, {QStringLiteral("unchanged"), 1}}));

  // "--timeout 0.2" keeps A2's failure short. One board not saved makes the run end with 1.
  const CliRun backup = RunCli(QStringList{QStringLiteral("backup"), QStringLiteral("--out"),
                                           dir.filePath(QStringLiteral("b")),
                                           QStringLiteral("--timeout"), QStringLiteral("0.2")} +
                               json);
  EXPECT_EQ(backup.exitCode, 1);
  ExpectFollowsSchema(backup.out, dir);
  EXPECT_EQ(BoardOf(backup, 0).value(QStringLiteral("status")), QStringLiteral("saved"));
  // "file" is the name inside the --out folder, not a full path.
  EXPECT_EQ(BoardOf(backup, 0).value(QStringLiteral("file")), QStringLiteral("A1.json"));
  EXPECT_EQ(BoardOf(backup, 1).value(QStringLiteral("status")), QStringLiteral("no_answer"));
  // The error names the per-attempt timeout as given, "0.2 s each".
  EXPECT_TRUE(BoardOf(backup, 1)
                  .value(QStringLiteral("error"))
                  .toString()
                  .contains(QStringLiteral("0.2 s each")))
      << backup.out.toStdString();
  QFile index(dir.filePath(QStringLiteral("b/index.json")));
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  // "written" must be local time to the second with a numeric UTC offset:
  // "YYYY-MM-DDTHH:MM:SS+HH:MM" or with '-'.
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)"))
                  .match(QJsonDocument::fromJson(index.readAll())
                             .object()
                             .value(QStringLiteral("written"))
                             .toString())
                  .hasMatch());

  // Each maintenance command with the status its one row must carry. Restart only reports "sent",
  // unlock of a board that is not locked is "unchanged", and config-mode on is "changed".
  struct Case {
    QStringList args;
    const char* status;
  } cases[] = {
      {{QStringLiteral("restart"), board}, "sent"},
      {{QStringLiteral("lock"), QStringLiteral("10.77.1.99"), QStringLiteral("--timeout"),
        QStringLiteral("0.2")},
       "no_answer"},
      {{QStringLiteral("unlock"), board}, "unchanged"},
      {{QStringLiteral("config-mode"), board, QStringLiteral("on")}, "changed"},
  };
  // The statuses only hold in this order: restart first, and config-mode on only once.
  for (const Case& c : cases) {
    // "--port-wait 5" lets a run wait up to 5 s for port 8114 instead of ending with 4 if the port
    // is not free yet when it starts.
    const CliRun run =
        RunCli(c.args + json + QStringList{QStringLiteral("--port-wait"), QStringLiteral("5")});
    ExpectFollowsSchema(run.out, dir);
    EXPECT_EQ(BoardOf(run).value(QStringLiteral("status")), QString::fromUtf8(c.status))
        << c.args.join(u' ').toStdString() << run.out.toStdString();
  }
}

// One write of the changed fields, verified by reading back. A second run then finds nothing to
// write.
TEST_F(FleetCli, ApplyWritesTheDifferenceVerifiesItAndThenFindsNothingToDo) {
  Start({{1, 10, Id(QStringLiteral("A1")) + Mode(2)}});
  const QString file = WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings);

  // The board starts as TCP server, so workMode and the MQTT fields differ.
  const CliRun first = RunCli({QStringLiteral("apply"), file, QStringLiteral("--to"),
                               QStringLiteral("10.77.1.10"), QStringLiteral("--yes")});
  EXPECT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
  // Lines show old and new values, each quoted, joined by "->".
  EXPECT_TRUE(first.out.contains(QStringLiteral("workMode: \"TcpServer\" -> \"Mqtt\"")))
      << first.out.toStdString();
  // "(not carried)" marks a field that the board's old work mode does not hold.
  EXPECT_TRUE(first.out.contains(QStringLiteral("mqttHost: (not carried) -> \"broker.site\"")));
  EXPECT_TRUE(first.out.contains(QStringLiteral("10.77.1.10: changed and verified")));
  EXPECT_TRUE(first.out.contains(QStringLiteral("changed 1, unchanged 0, failed 0")));
  // Wait for the board's log before reading what it received.
  links.Barrier(QStringLiteral("10.77.1.10"));
  // Exactly one write, with the whole record as sent. The empty account and password are the two
  // empty fields between the port and the client ID.
  EXPECT_EQ(WritesIn(links.Received()),
            QStringList{QStringLiteral("10.77.1.10 parameter|1|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|"
                                       "broker.site|1883|||dev01|relay/in|relay/out")});

  // Same file, same board: nothing differs now.
  const CliRun again = RunCli({QStringLiteral("apply"), file, QStringLiteral("--to"),
                               QStringLiteral("10.77.1.10"), QStringLiteral("--yes")});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_TRUE(again.out.contains(QStringLiteral("10.77.1.10: unchanged")))
      << again.out.toStdString();
  EXPECT_TRUE(again.out.contains(QStringLiteral("changed 0, unchanged 1, failed 0")));
  links.Barrier(QStringLiteral("10.77.1.10"));
  // The log covers both runs, so a size of 1 means the second run wrote nothing.
  EXPECT_EQ(WritesIn(links.Received()).size(), 1);
}

TEST_F(FleetCli, ApplyRefusesWhatTheWindowRefusesAndWritesNothing) {
  // One TCP server board with no ID given. Each refusal made for this board costs one read and no
  // write.
  Start({{1, 10, Mode(2)}});
  // Valid on its own, refused with this board's record: an MQTT board needs a broker.
  const QString toMqtt =
      WriteTextFile(dir, QStringLiteral("mode.json"), R"({"settings": {"workMode": "Mqtt"}})");
  // workMode Mqtt alone passes the file checks, but merged with this board's record it leaves no
  // broker. The refusal comes after the read.
  const CliRun refused = RunCli({QStringLiteral("apply"), toMqtt, QStringLiteral("--to"),
                                 QStringLiteral("10.77.1.10"), QStringLiteral("--yes")});
  // Exit 1, a failure at the board, not 2: the file itself was acceptable.
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(
      refused.out.contains(QStringLiteral("10.77.1.10: failed: refused: 请输入MQTT服务器地址！")))
      << refused.out.toStdString();

  // A board on DHCP reports 0.0.0.0 for its addresses: the window shows empty boxes, so
  // switching it to static without addresses would take it off the network.
  const QString toStatic =
      WriteTextFile(dir, QStringLiteral("static.json"), R"({"settings": {"ipMode": "Static"}})");
  const CliRun offTheNetwork = RunCli({QStringLiteral("apply"), toStatic, QStringLiteral("--to"),
                                       QStringLiteral("10.77.1.10"), QStringLiteral("--yes")});
  EXPECT_EQ(offTheNetwork.exitCode, 1);
  EXPECT_TRUE(offTheNetwork.out.contains(
      QStringLiteral("10.77.1.10: failed: refused: 请完整输入静态IP相关的信息！")))
      << offTheNetwork.out.toStdString();

  // A field this board's mode does not carry would be dropped: refused for the board.
  const QString dropped =
      WriteTextFile(dir, QStringLiteral("dropped.json"), R"({"settings": {"mqttHost": "x"}})");
  // mqttHost is valid in the file but this board's mode does not carry it, so writing would drop
  // it. It is refused for the board.
  const CliRun notCarried = RunCli({QStringLiteral("apply"), dropped, QStringLiteral("--to"),
                                    QStringLiteral("10.77.1.10"), QStringLiteral("--yes")});
  EXPECT_EQ(notCarried.exitCode, 1);
  EXPECT_TRUE(notCarried.out.contains(QStringLiteral(
      "10.77.1.10: failed: refused: the settings of work mode TcpServer do not carry mqttHost")))
      << notCarried.out.toStdString();

  // Refused before any board is asked.
  struct BadFile {
    const char* json;
    const char* says;
  };
  // Each file is refused from its text alone: a character not allowed, an unknown field, the wrong
  // case of an enum value, non-digits, a field the file's own mode does not carry, a short
  // address, a control character, a repeated key, broken JSON and a misspelt top-level field.
  const BadFile files[] = {
      {R"({"settings": {"mqttHost": "a|b"}})", "MQTT服务器地址中不能含有字符“|”，请修改！"},
      {R"({"settings": {"colour": "red"}})", "unknown field \"colour\""},
      {R"({"settings": {"workMode": "mqtt"}})", "workMode: must be one of TcpClient"},
      {R"({"settings": {"serverPort": "80a"}})", "serverPort: must be decimal digits only"},
      {R"({"settings": {"workMode": "TcpServer", "mqttHost": "x"}})",
       "the settings of work mode TcpServer do not carry mqttHost"},
      {R"({"settings": {"ipAddress": "10.0.0"}})", "ipAddress: must be a dotted IPv4 address"},
      {R"({"settings": {"customId": "ab\u0000cd"}})", "自定义设备ID中不能含有控制字符，请修改！"},
      {R"({"settings": {"workMode": "Mqtt", "workMode": "TcpServer"}})",
       "the field \"workMode\" is named twice"},
      {R"({"settings": {"powerOnState": "On",})", "not valid JSON"},
      {R"({"setting": {}})", "unknown top-level field \"setting\""},
  };
  // All bad files share the name "bad.json", written again for each case.
  for (const BadFile& bad : files) {
    const QString path = WriteTextFile(dir, QStringLiteral("bad.json"), bad.json);
    const CliRun run = RunCli({QStringLiteral("apply"), path, QStringLiteral("--to"),
                               QStringLiteral("10.77.1.10"), QStringLiteral("--yes")});
    // Exit 2 for all of them: refused as input, before any board is asked.
    EXPECT_EQ(run.exitCode, 2) << bad.json;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(bad.says))) << run.err.toStdString();
    // Each refusal also says that no board was touched.
    EXPECT_TRUE(run.err.contains(QStringLiteral("no board was touched"))) << run.err.toStdString();
  }
  // What is no settings file is refused unread: a device that never ends, a pipe that may
  // never deliver, a file far too big.
  const QString fifo = dir.filePath(QStringLiteral("fifo.json"));
  // A FIFO with no writer: opening it for reading would block, so the program must refuse it
  // without reading.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // One byte over the limit, so the size check, not JSON parsing, refuses it.
  const QString big =
      WriteTextFile(dir, QStringLiteral("big.json"), QByteArray(kMaxSettingsFileBytes + 1, ' '));
  // Each path is refused with 2 and a message naming why: /dev/zero and the FIFO are not regular
  // files, the big file is too large, and the missing path does not exist.
  const struct {
    QString path;
    const char* says;
  } unread[] = {{QStringLiteral("/dev/zero"), "not a regular file"},
                {fifo, "not a regular file"},
                {big, "larger than 1048576 bytes"},
                {dir.filePath(QStringLiteral("missing.json")), "no such file"}};
  // None of these runs asks the board, as the log check at the end shows.
  for (const auto& u : unread) {
    const CliRun run = RunCli({QStringLiteral("apply"), u.path, QStringLiteral("--to"),
                               QStringLiteral("10.77.1.10"), QStringLiteral("--yes")});
    EXPECT_EQ(run.exitCode, 2) << u.path.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(u.says))) << run.err.toStdString();
  }

  // A list that holds a name, and an octet with a leading zero, are both refused as --to values
  // with usage status 2.
  for (const char* address : {"10.77.1.255,board.local", "10.77.1.010"}) {
    const CliRun badAddress = RunCli(
        {QStringLiteral("apply"), toMqtt, QStringLiteral("--to"), QString::fromUtf8(address)});
    EXPECT_EQ(badAddress.exitCode, 2);
    EXPECT_TRUE(badAddress.err.contains(QStringLiteral("\" is not the dotted IPv4")))
        << badAddress.err.toStdString();
  }
  // Octal would be 10.77.1.8: no command goes anywhere.
  EXPECT_EQ(RunCli({QStringLiteral("restart"), QStringLiteral("10.77.1.010")}).exitCode, 2);

  // Wait for the board's log before it is compared whole.
  links.Barrier(QStringLiteral("10.77.1.10"));
  // One read for each board-by-board refusal; nothing written.
  EXPECT_EQ(links.Received(),
            (QStringList{QStringLiteral("10.77.1.10 read"), QStringLiteral("10.77.1.10 read"),
                         QStringLiteral("10.77.1.10 read")}));
}

// A static address no board can use takes the board off the network: refused with the
// window's words, and the board is never sent a record.
TEST_F(FleetCli, ApplyRefusesAStaticAddressNoBoardCanUse) {
  // Board .10 holds a static record given outright. Board .11 is a plain TCP server board used for
  // the early refusal.
  Start({{1,
          10,
          {QStringLiteral("--record"),
           QStringLiteral("parameter|2|2|1|0|ID|10,77,1,10|10,77,1,1|255,255,255,0")}},
         {1, 11, Mode(2)}});
  const QString words = QStringLiteral("静态IP地址、网关或掩码无效，请修改！");
  // The static board keeps its mode: the merged record goes through the window's checks.
  const QString zero =
      WriteTextFile(dir, QStringLiteral("zero.json"), R"({"settings": {"ipAddress": "0.0.0.0"}})");
  const CliRun refused =
      RunCli({QStringLiteral("apply"), zero, QStringLiteral("--to"), QStringLiteral("10.77.1.10"),
              QStringLiteral("--yes"), QStringLiteral("--json")});
  // The refusal is at the board, so exit 1 and a row whose status is "refused".
  EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
  EXPECT_EQ(BoardOf(refused).value(QStringLiteral("status")), QStringLiteral("refused"))
      << refused.out.toStdString();
  EXPECT_EQ(BoardOf(refused).value(QStringLiteral("error")).toString(),
            QStringLiteral("refused: ") + words);

  // A file that makes any board static with such an address is refused before a board is asked.
  const QString toStatic = WriteTextFile(
      dir, QStringLiteral("static.json"),
      R"({"settings": {"ipMode": "Static", "ipAddress": "10.77.1.11", "gateway": "10.77.1.1",
                       "netmask": "255.255.255.255"}})");
  // This file makes the board static with a full-width netmask. That is refused from the file
  // alone, with the field named first.
  const CliRun early = RunCli({QStringLiteral("apply"), toStatic, QStringLiteral("--to"),
                               QStringLiteral("10.77.1.11"), QStringLiteral("--yes")});
  EXPECT_EQ(early.exitCode, 2);
  EXPECT_TRUE(early.err.contains(QStringLiteral("netmask: ") + words)) << early.err.toStdString();
  EXPECT_TRUE(early.err.contains(QStringLiteral("no board was touched")));

  links.Barrier(QStringLiteral("10.77.1.10"));
  links.Barrier(QStringLiteral("10.77.1.11"));
  EXPECT_EQ(WritesIn(links.Received()), QStringList());
  EXPECT_EQ(links.Received(), QStringList{QStringLiteral("10.77.1.10 read")});
}

// A board that holds such an address is saved as it is, but said not to be restorable.
TEST_F(FleetCli, ABackupOfAStaticAddressNoBoardCanUseIsNotRestorable) {
  // The gateway in this record fails the same static address check that apply uses.
  Start({{1,
          10,
          {QStringLiteral("--record"),
           QStringLiteral("parameter|2|2|1|0|ID|10,77,1,10|224,0,0,1|255,255,255,0")}}});
  const CliRun backup =
      RunCli({QStringLiteral("backup"), QStringLiteral("--out"), dir.filePath(QStringLiteral("b")),
              QStringLiteral("--wait"), QStringLiteral("1"), QStringLiteral("--json")});
  // The backup itself succeeds with 0; the board's file is written as the board holds it.
  EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
  // The row carries "not_restorable" and the check's message, field first, so a later restore can
  // be expected to fail.
  EXPECT_EQ(BoardOf(backup).value(QStringLiteral("status")), QStringLiteral("not_restorable"))
      << backup.out.toStdString();
  EXPECT_EQ(BoardOf(backup).value(QStringLiteral("error")).toString(),
            QStringLiteral("gateway: 静态IP地址、网关或掩码无效，请修改！"));
}

TEST_F(FleetCli, ApplyReportsABoardThatHoldsSomethingElseThanWasWritten) {
  // Board .10 keeps its old record after a write, so reading back differs from what was written.
  // Board .11 behaves normally.
  Start({{1, 10, Mode(2) + QStringList{QStringLiteral("--keeps-old-record")}}, {1, 11, Mode(2)}});
  const QString file = WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings);
  // Two addresses in one --to, comma-separated, each handled on its own.
  const CliRun run = RunCli({QStringLiteral("apply"), file, QStringLiteral("--to"),
                             QStringLiteral("10.77.1.10,10.77.1.11"), QStringLiteral("--yes")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.contains(QStringLiteral("10.77.1.10: failed: what it holds now differs")))
      << run.out.toStdString();
  // The differing lines go from what was written to what the board holds now, indented under the
  // failure.
  EXPECT_TRUE(run.out.contains(QStringLiteral("  workMode: \"Mqtt\" -> \"TcpServer\"")));
  EXPECT_TRUE(run.out.contains(QStringLiteral("  mqttHost: \"broker.site\" -> (not carried)")));
  EXPECT_TRUE(run.out.contains(QStringLiteral("10.77.1.11: changed and verified")));
  EXPECT_TRUE(run.out.contains(QStringLiteral("changed 1, unchanged 0, failed 1")));
}

TEST_F(FleetCli, DryRunAndARefusedQuestionWriteNothing) {
  // One TCP server board, whose settings must be the same at the end.
  Start({{1, 10, Mode(2)}});
  const QString file = WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings);
  // Settings read before, compared whole at the end.
  const QJsonObject before = BoardSettings(QStringLiteral("10.77.1.10"));

  // A dry run prints the diff and the summary it would reach, with "would change" in place of
  // "changed".
  const CliRun dry = RunCli({QStringLiteral("apply"), file, QStringLiteral("--to"),
                             QStringLiteral("10.77.1.10"), QStringLiteral("--dry-run")});
  EXPECT_EQ(dry.exitCode, 0);
  EXPECT_TRUE(dry.out.contains(QStringLiteral("workMode: \"TcpServer\" -> \"Mqtt\"")));
  EXPECT_TRUE(dry.out.contains(QStringLiteral("would change 1, unchanged 0, failed 0")));

  // At a terminal (script(1) gives it one) the question is asked and "n" declines.
  const CliRun declined = testing::RunProgram(
      QStringLiteral("script"),
      {QStringLiteral("-qec"),
       QStringLiteral("%1 apply %2 --to 10.77.1.10").arg(QStringLiteral(QUORVANE_CLI), file),
       QStringLiteral("/dev/null")},
      "n\n");
  // script feeds "n\n" to the program's terminal, and declining is not an error: exit 0.
  EXPECT_EQ(declined.exitCode, 0) << declined.out.toStdString();
  EXPECT_TRUE(declined.out.contains(QStringLiteral("Write these settings to 10.77.1.10? [y/N]")));
  EXPECT_TRUE(declined.out.contains(QStringLiteral("not confirmed 1")))
      << declined.out.toStdString();

  // On a pipe nobody can answer: refused before any board is asked, for apply and restore.
  for (const QString& command : {QStringLiteral("apply"), QStringLiteral("restore")}) {
    // RunCli gives a pipe for standard input, so no one can answer the question. The "y\n" given
    // must not count as a yes.
    const CliRun piped =
        RunCli({command, file, QStringLiteral("--to"), QStringLiteral("10.77.1.10")}, "y\n");
    // Both commands end with 2 before asking any board.
    EXPECT_EQ(piped.exitCode, 2) << command.toStdString();
    EXPECT_TRUE(piped.err.contains(QStringLiteral("standard input is not a terminal")))
        << piped.err.toStdString();
  }

  // The board's settings are as before, and no parameter write appears in its log.
  EXPECT_EQ(BoardSettings(QStringLiteral("10.77.1.10")), before);
  links.Barrier(QStringLiteral("10.77.1.10"));
  EXPECT_EQ(WritesIn(links.Received()), QStringList());
}

// `apply -` takes the settings file from standard input, bounded as a file is; since standard
// input is then spent, a run that would ask before each write is refused before reading.
TEST_F(FleetCli, ApplyReadsTheSettingsFromStandardInput) {
  // One TCP server board; the settings come through stdin, not from a file.
  Start({{1, 10, Mode(2)}});
  const QString board = QStringLiteral("10.77.1.10");
  // "-" in the file position makes apply read the settings from standard input.
  const QString dash = QStringLiteral("-");
  const QStringList to{QStringLiteral("--to"), board};

  // With --dry-run, stdin carries the file and no question is needed.
  const CliRun dry =
      RunCli(QStringList{QStringLiteral("apply"), dash, QStringLiteral("--dry-run")} + to,
             testing::kMqttSettings);
  EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
  EXPECT_TRUE(dry.out.contains(QStringLiteral("workMode: \"TcpServer\" -> \"Mqtt\"")));

  // Each case runs apply - with its options and input. All end with 2, before any board is
  // written.
  const struct {
    const char* name;
    QStringList options;
    QByteArray input;
    const char* says;
  } refused[] = {
      {"neither --yes nor --dry-run", {}, testing::kMqttSettings, "standard input (-)"},
      {"more than a settings file can be",
       {QStringLiteral("--yes")},
       QByteArray(kMaxSettingsFileBytes + 1, ' '),
       "standard input: larger than"},
      {"not a settings file", {QStringLiteral("--yes")}, "[1, 2]", "standard input: "},
  };
  // SCOPED_TRACE names the case in any failure.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    // The options follow --to, so their order on the command line does not matter here.
    const CliRun run = RunCli(QStringList{QStringLiteral("apply"), dash} + to + c.options, c.input);
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
  }
  // After the three refusals, no write reached the board.
  links.Barrier(board);
  EXPECT_EQ(WritesIn(links.Received()), QStringList());

  // With --yes, stdin is taken as the settings and written.
  const CliRun written =
      RunCli(QStringList{QStringLiteral("apply"), dash, QStringLiteral("--yes")} + to,
             testing::kMqttSettings);
  EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
  EXPECT_EQ(BoardSettings(board).value(QStringLiteral("workMode")), QStringLiteral("Mqtt"));
}

// A board of firmware below 2.0 cannot be read, so no run could apply anything to it: apply
// --all says it skipped it and does not fail on its account; the boards it could do are done.
TEST_F(FleetCli, ApplyToAllSkipsABoardTooOldToReadWithoutFailing) {
  // Board .11 answers the search as firmware 1.9, which cannot be read.
  Start({{1, 10, Mode(2)},
         {1, 11,
          QStringList{QStringLiteral("--version"), QStringLiteral("1.9")} +
              Id(QStringLiteral("Old"))}});
  const QString file = WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings);
  // --all applies to every board found on qa1 within half a second, and --yes writes without
  // asking.
  const QStringList all{QStringLiteral("apply"), file,
                        QStringLiteral("--all"), QStringLiteral("--interface"),
                        QStringLiteral("qa1"),   QStringLiteral("--wait"),
                        QStringLiteral("0.5"),   QStringLiteral("--yes")};

  // The first run changes .10 and skips .11. The skip does not make the exit status 1.
  const CliRun said = RunCli(all);
  EXPECT_EQ(said.exitCode, 0) << said.err.toStdString();
  EXPECT_TRUE(said.out.contains(QStringLiteral(
      "10.77.1.11 (ID Old): skipped: firmware below 2.0; its settings cannot be read")))
      << said.out.toStdString();
  EXPECT_TRUE(said.out.contains(
      QStringLiteral("changed 1, unchanged 0, failed 0, skipped 1 (firmware below 2.0)")))
      << said.out.toStdString();

  // By the second run .10 already holds the settings, so the summary has one unchanged and one
  // skipped.
  const CliRun json = RunCli(all + QStringList{QStringLiteral("--json")});
  EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
  ExpectFollowsSchema(json.out, dir);
  const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
  EXPECT_EQ(document.value(QStringLiteral("summary")).toObject(),
            (QJsonObject{{QStringLiteral("total"), 2},
                         {QStringLiteral("unchanged"), 1},
                         {QStringLiteral("skipped"), 1}}));
  links.Barrier(QStringLiteral("10.77.1.11"));
  // Neither run ever sent a read to the old board.
  EXPECT_FALSE(links.Received().join(u'\n').contains(QStringLiteral("10.77.1.11 read")));
}

TEST_F(FleetCli, RestorePutsABackupBack) {
  // One board in mode 1; its backup is put back after a change.
  Start({{1, 10, Id(QStringLiteral("A1")) + Mode(1)}});
  const QString out = dir.filePath(QStringLiteral("saved"));
  // The backup folder for the board, with A1.json in it.
  ASSERT_EQ(RunCli({QStringLiteral("backup"), QStringLiteral("--out"), out,
                    QStringLiteral("--wait"), QStringLiteral("1")})
                .exitCode,
            0);
  // The settings before the change; restore must give these back exactly.
  const QJsonObject original = BoardSettings(QStringLiteral("10.77.1.10"));
  ASSERT_EQ(RunCli({QStringLiteral("apply"),
                    WriteTextFile(dir, QStringLiteral("mqtt.json"), testing::kMqttSettings),
                    QStringLiteral("--to"), QStringLiteral("10.77.1.10"), QStringLiteral("--yes")})
                .exitCode,
            0);
  // Ensures the apply really changed something, so the restore has work to do.
  ASSERT_NE(BoardSettings(QStringLiteral("10.77.1.10")), original);

  // restore takes the board's address from the file itself; no --to is given.
  const CliRun restore =
      RunCli({QStringLiteral("restore"), QDir(out).filePath(QStringLiteral("A1.json")),
              QStringLiteral("--yes")});
  EXPECT_EQ(restore.exitCode, 0) << restore.out.toStdString() << restore.err.toStdString();
  EXPECT_TRUE(restore.out.contains(QStringLiteral("10.77.1.10: changed and verified")));
  EXPECT_EQ(BoardSettings(QStringLiteral("10.77.1.10")), original);
  links.Barrier(QStringLiteral("10.77.1.10"));
  // The two writes are apply's and restore's. The restore sent the whole record for mode 1, not
  // only the changed fields.
  const QStringList writes = WritesIn(links.Received());
  ASSERT_EQ(writes.size(), 2);
  EXPECT_EQ(writes[1],
            QStringLiteral("10.77.1.10 ") + QString::fromStdString(DefaultRecordFor(1, "")));
}

TEST_F(FleetCli, MaintenanceCommandsWaitForTheBoardsAnswers) {
  // A board that starts with its keys locked.
  Start({{2, 10, {QStringLiteral("--locked")}}});
  // Each case: arguments, exit status, text in stdout or stderr, and standard input. The input
  // defaults to empty.
  struct Case {
    QStringList args;
    int exitCode;
    const char* says;
    QByteArray input = {};
  };
  const QString board = QStringLiteral("10.77.2.10");
  // The password file ends in CR LF; the log below shows "pw2" sent, so both are stripped.
  const QString passwordFile = WriteTextFile(dir, QStringLiteral("password"), "pw2\r\n");
  // The wifi cases refused for a '|' in the name, a control character in the password, no password
  // at all, or --password on the command line end with 2 and send nothing. Only the two accepted
  // wifi cases reach the board.
  const Case cases[] = {
      {{QStringLiteral("lock"), board}, 0, "10.77.2.10: keys already locked"},
      {{QStringLiteral("unlock"), board}, 0, "10.77.2.10: keys unlocked"},
      {{QStringLiteral("config-mode"), board}, 0, "10.77.2.10: configuration mode off"},
      {{QStringLiteral("config-mode"), board, QStringLiteral("on")},
       0,
       "10.77.2.10: configuration mode on (appz_ok, confirmed)"},
      {{QStringLiteral("wifi"), board, QStringLiteral("--ssid"), QStringLiteral("site")},
       0,
       "10.77.2.10: WiFi change answered (wifi_ok); not confirmed",
       "pw\n"},
      {{QStringLiteral("wifi"), board, QStringLiteral("--ssid"), QStringLiteral("site"),
        QStringLiteral("--password-file"), passwordFile},
       0,
       "10.77.2.10: WiFi change answered (wifi_ok); not confirmed"},
      {{QStringLiteral("wifi"), board, QStringLiteral("--ssid"), QStringLiteral("a|b")},
       2,
       "WiFi名称中不能含有字符“|”，请修改！",
       "pw\n"},
      {{QStringLiteral("wifi"), board, QStringLiteral("--ssid"), QStringLiteral("site")},
       2,
       "WiFi密码中不能含有控制字符，请修改！",
       "p\tw\n"},
      {{QStringLiteral("wifi"), board, QStringLiteral("--ssid"), QStringLiteral("site")},
       2,
       "no password given"},
      // On the command line every user of the machine could read it (ps).
      {{QStringLiteral("wifi"), board, QStringLiteral("--ssid"), QStringLiteral("site"),
        QStringLiteral("--password"), QStringLiteral("pw")},
       2,
       "--password is refused"},
      {{QStringLiteral("read"), QStringLiteral("10.77.2.99")},
       1,
       "no parameter record from 10.77.2.99 (asked 3 times, 1 s each)"},
  };
  // The cases run in order against one board, so each state, such as unlocked after the second
  // case, carries into the next.
  for (const Case& c : cases) {
    // c.input becomes the program's standard input, which the wifi cases read the password from.
    const CliRun run = RunCli(c.args, c.input);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
    // Messages may go to either stream, so both are searched.
    EXPECT_TRUE((run.out + run.err).contains(QString::fromUtf8(c.says)))
        << c.args.join(u' ').toStdString() << ": " << (run.out + run.err).toStdString();
  }
  links.Barrier(board);
  EXPECT_EQ(links.Received(),
            (QStringList{board + QStringLiteral(" qh"), board + QStringLiteral(" qh"),
                         board + QStringLiteral(" ks"), board + QStringLiteral(" qh"),
                         board + QStringLiteral(" appz=?"), board + QStringLiteral(" appz=?"),
                         board + QStringLiteral(" appz=1"), board + QStringLiteral(" appz=?"),
                         board + QStringLiteral(" wifi=site|pw"),
                         board + QStringLiteral(" wifi=site|pw2")}));
}

// --dry-run checks a maintenance command's input as a real run does and sends nothing; it opens
// no port either, so it answers while another program holds 8114.
TEST_F(FleetCli, MaintenanceDryRunChecksTheInputAndSendsNothing) {
  // The port is held throughout, so any run that opened it would wait or end with 4.
  Start({{1, 10, {}}});
  // Held like the port test above; released at the end.
  auto holder = std::make_unique<QUdpSocket>();
  ASSERT_TRUE(holder->bind(QHostAddress::AnyIPv4, 8114, QUdpSocket::DontShareAddress));
  const QString board = QStringLiteral("10.77.1.10");
  const QString dry = QStringLiteral("--dry-run");
  struct Case {
    QStringList args;
    int exitCode;
    const char* says;
    QByteArray input = {};
  };
  // Valid dry runs exit 0 with a "not sent (dry run)" line. Invalid input gets the same exit 2 and
  // message a real run would give.
  const Case cases[] = {
      {{QStringLiteral("restart"), board, dry}, 0, "10.77.1.10: restart not sent (dry run)"},
      {{QStringLiteral("lock"), board, dry}, 0, "10.77.1.10: lock not sent (dry run)"},
      {{QStringLiteral("unlock"), board, dry}, 0, "10.77.1.10: unlock not sent (dry run)"},
      {{QStringLiteral("config-mode"), board, QStringLiteral("off"), dry},
       0,
       "10.77.1.10: config-mode off not sent (dry run)"},
      {{QStringLiteral("wifi"), board, QStringLiteral("--ssid"), QStringLiteral("site"), dry},
       0,
       "10.77.1.10: wifi not sent (dry run)",
       "pw\n"},
      {{QStringLiteral("lock"), QStringLiteral("127.000.000.003"), dry},
       2,
       "\"127.000.000.003\" is not the dotted IPv4 address of one board"},
      {{QStringLiteral("unlock"), board, QStringLiteral("--timeout"), QStringLiteral("0"), dry},
       2,
       "--timeout takes a number of seconds above 0"},
      {{QStringLiteral("restart"), board, QStringLiteral("--port-wait"), QStringLiteral("-1"), dry},
       2,
       "--port-wait takes a number of seconds"},
      {{QStringLiteral("config-mode"), board, QStringLiteral("maybe"), dry},
       2,
       "usage: quorvane-cli config-mode"},
      {{QStringLiteral("wifi"), board, QStringLiteral("--ssid"), QStringLiteral("a|b"), dry},
       2,
       "WiFi名称中不能含有字符“|”，请修改！",
       "pw\n"},
  };
  for (const Case& c : cases) {
    // The trace shows the case's own arguments.
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    // Not a moment's wait for the port: a dry run never opens it. The case's own comes later.
    const CliRun run =
        RunCli(QStringList{c.args.first(), QStringLiteral("--port-wait"), QStringLiteral("0")} +
                   c.args.mid(1),
               c.input);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE((run.out + run.err).contains(QString::fromUtf8(c.says)))
        << (run.out + run.err).toStdString();
  }

  // The same lock dry run with --json, compared as a whole document.
  const CliRun json = RunCli({QStringLiteral("lock"), board, dry, QStringLiteral("--json")});
  EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
  ExpectFollowsSchema(json.out, dir);
  // The row has an empty "id" since nothing was asked, status "would_change", an empty diff and
  // the command's word, and the summary counts it.
  EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object(),
            (QJsonObject{
                {QStringLiteral("boards"),
                 QJsonArray{QJsonObject{{QStringLiteral("address"), board},
                                        {QStringLiteral("id"), QString()},
                                        {QStringLiteral("status"), QStringLiteral("would_change")},
                                        {QStringLiteral("changed"), false},
                                        {QStringLiteral("diff"), QJsonObject()},
                                        {QStringLiteral("command"), QStringLiteral("lock")}}}},
                {QStringLiteral("summary"),
                 QJsonObject{{QStringLiteral("total"), 1}, {QStringLiteral("would_change"), 1}}}}))
      << json.out.toStdString();
  EXPECT_TRUE(json.err.contains(QStringLiteral("10.77.1.10: lock not sent (dry run)")));

  // The port is released before the log check.
  holder.reset();
  links.Barrier(board);
  // Nothing at all reached the board from any dry run.
  EXPECT_EQ(links.Received(), QStringList());
}

TEST_F(FleetCli, AnImpostorIsIgnoredAndBoardTextCannotSteerTheTerminal) {
  // Board .11 answers naming .10, not itself. The network 2 board's ID holds escape sequences, a
  // bell and a line break with a fake address after it.
  Start({{1, 10, Id(QStringLiteral("Real")) + Mode(5)},
         {1, 11,
          Id(QStringLiteral("Other")) +
              QStringList{QStringLiteral("--claims"), QStringLiteral("10.77.1.10")}},
         {2, 10, Id(QStringLiteral("\x1b[2J\x1b]0;owned\x07\nFAKE 10.77.2.99"))}});

  const CliRun discover =
      RunCli({QStringLiteral("discover"), QStringLiteral("--wait"), QStringLiteral("1")});
  EXPECT_EQ(discover.exitCode, 0) << discover.err.toStdString();
  // No ESC or BEL reaches stdout, so the ID cannot clear the screen or set the title.
  EXPECT_FALSE(discover.out.contains(u'\x1b')) << discover.out.toStdString();
  EXPECT_FALSE(discover.out.contains(u'\x07'));
  // The control characters are printed as backslash escapes: "\x1b", "\x07" and "\n".
  EXPECT_TRUE(discover.out.contains(QStringLiteral("\\x1b[2J\\x1b]0;owned\\x07\\nFAKE 10.77.2.99")))
      << discover.out.toStdString();
  // Three line breaks: the heading and two rows. The escaped "\n" in the ID does not start a row.
  EXPECT_EQ(discover.out.count(u'\n'), 3);  // the heading and two boards: no forged row
  EXPECT_FALSE(discover.out.contains(QStringLiteral("Other")));
  // The answer naming another address is counted on stderr, not listed.
  EXPECT_TRUE(discover.err.contains(QStringLiteral("ignored 1 answer(s) naming another address")))
      << discover.err.toStdString();

  // The impostor's answer never makes a file of the real board's settings under its ID.
  const QString out = dir.filePath(QStringLiteral("saved"));
  // Backup of the same boards: the claim about .10 must not change which file its settings land
  // in.
  const CliRun backup = RunCli({QStringLiteral("backup"), QStringLiteral("--out"), out,
                                QStringLiteral("--wait"), QStringLiteral("1")});
  EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
  EXPECT_FALSE((backup.out + backup.err).contains(u'\x1b'));
  const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
  // Real.json, the escaped-ID board's file and index.json: three files, none for "Other".
  EXPECT_EQ(files.size(), 3) << files.join(u' ').toStdString();
  EXPECT_TRUE(files.contains(QStringLiteral("Real.json")));
  EXPECT_FALSE(files.contains(QStringLiteral("Other.json")));
}

// Runs the program and, once its search has gone out (a board logged it), sends each answer
// forged through a raw socket from the address it names, as a host on the LAN could.
CliRun RunWhileForging(testing::TwoLinks& links, const QStringList& args,
                       const std::vector<std::string>& forged) {
  // The search datagram on network 1, as the boards log it.
  const QString searched = QStringLiteral("10.77.1.255 ss");
  // Counts the searches already logged, so the wait below waits for this run's own search rather
  // than an earlier run's.
  const qsizetype searchesBefore = links.Received().count(searched);
  QProcess cli;
  // Run through QProcess so answers can be sent while the program is waiting for them.
  cli.start(QStringLiteral(QUORVANE_CLI), args);
  EXPECT_TRUE(cli.waitForStarted());
  // Closing stdin gives the program end of input at once, so nothing waits on it.
  cli.closeWriteChannel();
  // The forged answers are sent only after the search went out. Sent earlier, the program would
  // not yet be listening for them.
  EXPECT_TRUE(links.WaitForLog([&](const QString&) {
    return links.Received().count(searched) > searchesBefore;
  })) << "the search never reached the boards";
  // Each answer claims "address" and is sent from that very address through the simulator's raw
  // socket.
  for (const std::string& address : forged) {
    // The answer text is a search reply of version 2.3 naming the address.
    EXPECT_TRUE(BoardSimulator::SendForgedAs(address, "IP,F," + address + ",2.3,0"))
        << address << ": a raw socket needs the private namespace's CAP_NET_RAW";
  }
  // 120 s bounds a run that never ends.
  EXPECT_TRUE(cli.waitForFinished(120000));
  // A crash gives exit code -1, which no test expects.
  return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
          QString::fromUtf8(cli.readAllStandardOutput()),
          QString::fromUtf8(cli.readAllStandardError())};
}

// Answers that name a broadcast, multicast or "this network" address, coming from that very
// address, are no boards: a read or a write sent there reaches many boards or none.
TEST_F(FleetCli, AnswersNamingAnAddressOfManyOrNoBoardsAreNoBoards) {
  // One real board on network 1; all the other answers are forged.
  Start({{1, 10, Id(QStringLiteral("Real"))}});
  // The limited broadcast, a multicast address, both networks' broadcast addresses and the
  // unspecified address.
  const std::vector<std::string> forged{"255.255.255.255", "224.0.0.1", "10.77.1.255",
                                        "10.77.2.255", "0.0.0.0"};
  // The same forged answers plus one from an ordinary host address, which must be listed. That
  // shows the refusal is about the address kind and not about forging.
  std::vector<std::string> withAHost = forged;
  withAHost.push_back("10.77.1.77");  // the same path with a host's address: listed
  // discover with --json and a 2 s wait, long enough for every forged answer to arrive.
  const CliRun discover = RunWhileForging(links,
                                          {QStringLiteral("discover"), QStringLiteral("--json"),
                                           QStringLiteral("--wait"), QStringLiteral("2")},
                                          withAHost);
  ASSERT_EQ(discover.exitCode, 0) << discover.err.toStdString();
  QStringList listed;
  for (const QJsonObject& board : DocumentRows(discover.out)) {
    listed << board.value(QStringLiteral("address")).toString();
  }
  listed.sort();
  // After sorting, only the real board and the ordinary host remain.
  EXPECT_EQ(listed, (QStringList{QStringLiteral("10.77.1.10"), QStringLiteral("10.77.1.77")}))
      << discover.out.toStdString();

  const QString out = dir.filePath(QStringLiteral("saved"));
  // Backup with only the forged broadcast-type answers: none become boards, so one of one is
  // saved.
  const CliRun backup = RunWhileForging(links,
                                        {QStringLiteral("backup"), QStringLiteral("--out"), out,
                                         QStringLiteral("--wait"), QStringLiteral("2")},
                                        forged);
  EXPECT_EQ(backup.exitCode, 0) << backup.out.toStdString() << backup.err.toStdString();
  EXPECT_TRUE(backup.out.contains(QStringLiteral("saved 1 of 1 boards")))
      << backup.out.toStdString();
  // The run says on stderr that it set such answers aside.
  EXPECT_TRUE(backup.err.contains(
      QStringLiteral("answer(s) naming a broadcast, multicast or unspecified address")))
      << backup.err.toStdString();
  links.Barrier(QStringLiteral("10.77.1.10"));
  // The only read sent went to the real board; none went to any broadcast or unspecified address.
  EXPECT_EQ(links.Received().filter(QStringLiteral(" read")),
            (QStringList{QStringLiteral("10.77.1.10 read")}));
}

TEST_F(FleetCli, ABackupOnAFullDiskSaysSoAndLeavesNoEmptyFile) {
  // Two boards, so more than one file has to be written to a disk that is full.
  Start({{1, 10, Id(QStringLiteral("A1"))}, {1, 11, Id(QStringLiteral("A2"))}});
  // A 64 KiB tmpfs in this test's private mount namespace, filled up but for the folder.
  const QString disk = dir.filePath(QStringLiteral("disk"));
  // The mount point must exist before tmpfs is mounted on it.
  ASSERT_TRUE(QDir().mkpath(disk));
  // Mounting needs the private mount namespace this run is given. The message tells a maintainer
  // how to run it.
  ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k"), 0)
      << "run through scripts/in-netns, which gives a private mount namespace";
  const QString out = QDir(disk).filePath(QStringLiteral("site"));
  ASSERT_TRUE(QDir().mkpath(out));
  // An earlier backup file that must survive a failed write unchanged.
  WriteTextFile(dir, QStringLiteral("disk/site/A1.json"), "an earlier backup");
  {
    QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
    // Unbuffered, so each write goes straight to the file and the first short write shows the disk
    // is full.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    // Writes 4 KiB blocks until one is not written whole, which leaves the tmpfs with no room.
    while (filler.write(block) == block.size()) {
    }
  }
  // Asks for a backup into the full folder.
  const CliRun run = RunCli({QStringLiteral("backup"), QStringLiteral("--out"), out,
                             QStringLiteral("--wait"), QStringLiteral("1")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("cannot write"))) << run.err.toStdString();
  EXPECT_FALSE(run.out.contains(QStringLiteral("saved"))) << run.out.toStdString();
  // Hidden files included: no file left behind, temporary or not, may be empty.
  for (const QFileInfo& file : QDir(out).entryInfoList(QDir::Files | QDir::Hidden)) {
    EXPECT_GT(file.size(), 0) << file.fileName().toStdString();
  }
  QFile earlier(QDir(out).filePath(QStringLiteral("A1.json")));
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  // A failed write leaves the earlier file byte for byte as it was.
  EXPECT_EQ(earlier.readAll(), "an earlier backup");
  ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
}

// Boards are asked at once: the second silent board is asked before the first one is asked
// again, which one board after another would never do.
TEST_F(FleetCli, ABackupAsksTheBoardsAtOnce) {
  const QStringList silent{QStringLiteral("--no-read")};
  // Two answering boards and two silent ones, placed so that S1 at .20 is asked before S2 at .21.
  Start({{1, 10, Id(QStringLiteral("A1"))},
         {1, 20, Id(QStringLiteral("S1")) + silent},
         {1, 21, Id(QStringLiteral("S2")) + silent},
         {1, 11, Id(QStringLiteral("A2"))}});
  // "--timeout 1" with three attempts keeps each silent board waiting long enough for the order to
  // show.
  const CliRun run =
      RunCli({QStringLiteral("backup"), QStringLiteral("--out"), dir.filePath(QStringLiteral("b")),
              QStringLiteral("--wait"), QStringLiteral("0.5"), QStringLiteral("--timeout"),
              QStringLiteral("1")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.contains(QStringLiteral("saved 2 of 4 boards"))) << run.out.toStdString();
  links.Barrier(QStringLiteral("10.77.1.10"));
  const QStringList reads = links.Received().filter(QStringLiteral(" read"));
  // Three reads of S1, as the silent boards are asked three times.
  ASSERT_EQ(reads.count(QStringLiteral("10.77.1.20 read")), 3) << reads.join(u',').toStdString();
  // The first read of S2 comes before S1's second read. Boards asked one after another would
  // finish S1's three reads first.
  EXPECT_LT(reads.indexOf(QStringLiteral("10.77.1.21 read")),
            reads.indexOf(QStringLiteral("10.77.1.20 read"),
                          reads.indexOf(QStringLiteral("10.77.1.20 read")) + 1))
      << reads.join(u',').toStdString();
}

TEST_F(FleetCli, TwoBackupsInOneSecondNeverShareAFolder) {
  // One board, so the run saves one file into a folder named by the clock.
  Start({{1, 10, Id(QStringLiteral("A1"))}});
  // Earlier runs' folders for every second this run may fall in, each with its own file.
  const QDateTime now = QDateTime::currentDateTime();
  QStringList earlier;
  // Makes a folder for each of the next 30 seconds, each with an "A1.json" of "site A", so the
  // run's own second is always taken.
  for (int s = 0; s < 30; ++s) {
    const QDateTime then = now.addSecs(s);
    // BackupFolderName turns a local time into the folder name the program uses, so the names
    // match its own.
    const QString name =
        BackupFolderName(LocalTime{then.date().year(), then.date().month(), then.date().day(),
                                   then.time().hour(), then.time().minute(), then.time().second()});
    ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    WriteTextFile(dir, name + QStringLiteral("/A1.json"), "site A");
    earlier << name;
  }
  // No --out: the folder is made in the working directory, given as the third argument.
  const CliRun run = RunCli(
      {QStringLiteral("backup"), QStringLiteral("--wait"), QStringLiteral("1")}, {}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  QStringList made = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Removes the earlier folders from the list, and checks that each still holds "site A".
  for (const QString& name : earlier) {
    made.removeOne(name);
    QFile file(QDir(dir.filePath(name)).filePath(QStringLiteral("A1.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "site A") << name.toStdString();
  }
  // Exactly one new folder.
  ASSERT_EQ(made.size(), 1);
  // The new folder is a taken name plus "-2". Example: if the run's second is taken by one of the
  // folders made above, the new folder is that name followed by "-2".
  EXPECT_TRUE(made[0].endsWith(QStringLiteral("-2"))) << made[0].toStdString();
  // chopped(2) removes "-2", which must give one of the taken names.
  EXPECT_TRUE(earlier.contains(made[0].chopped(2))) << made[0].toStdString();
  EXPECT_TRUE(QFileInfo::exists(QDir(dir.filePath(made[0])).filePath(QStringLiteral("A1.json"))));
}

TEST_F(FleetCli, ABackupRestoresAValueLongerThanItsBox) {
  // Far beyond the box's 32 bytes; the log of each write must still fit the simulator's pipe.
  const std::string longId(2000, 'L');
  // The record carries a 2000-character custom ID in place of a short one.
  Start({{1,
          10,
          {QStringLiteral("--record"),
           QString::fromStdString("parameter|0|2|0|1|" + longId + "|0,0,0,0|0,0,0,0|0,0,0,0")}}});
  const QString out = dir.filePath(QStringLiteral("saved"));
  ASSERT_EQ(RunCli({QStringLiteral("backup"), QStringLiteral("--out"), out,
                    QStringLiteral("--wait"), QStringLiteral("1")})
                .exitCode,
            0);
  // The file is named "Board1.json" here, not after the 2000-character ID.
  const QString backup = QDir(out).filePath(QStringLiteral("Board1.json"));
  // Changes powerOnState so the restore has something to write.
  const CliRun change = RunCli(
      {QStringLiteral("apply"),
       WriteTextFile(dir, QStringLiteral("on.json"), R"({"settings": {"powerOnState": "On"}})"),
       QStringLiteral("--to"), QStringLiteral("10.77.1.10"), QStringLiteral("--yes")});
  ASSERT_EQ(change.exitCode, 0) << change.out.toStdString() << change.err.toStdString();

  // restore writes the whole record back, long ID included, and verifies it.
  const CliRun restore = RunCli({QStringLiteral("restore"), backup, QStringLiteral("--yes")});
  EXPECT_EQ(restore.exitCode, 0) << restore.out.toStdString() << restore.err.toStdString();
  EXPECT_TRUE(restore.out.contains(QStringLiteral("10.77.1.10: changed and verified")));
  // Read back, the ID is the full 2000 characters.
  EXPECT_EQ(BoardSettings(QStringLiteral("10.77.1.10")).value(QStringLiteral("customId")),
            QString::fromStdString(longId));
}

// A WiFi password reaches the board and nothing else: a board that does not answer is named
// with the command's word alone, on standard error and in the JSON error.
TEST_F(FleetCli, AWifiPasswordNeverAppearsInMessages) {
  Start({{2, 10, {}}});
  const QString password = QStringLiteral("Sup3r-Secret-WiFi");
  // The same password in a file, for the third case.
  const QString file = WriteTextFile(dir, QStringLiteral("password"), password.toUtf8() + '\n');
  // "--timeout 0.2" keeps the three unanswered attempts short.
  const QStringList silent{QStringLiteral("wifi"),      QStringLiteral("10.77.2.99"),
                           QStringLiteral("--ssid"),    QStringLiteral("Office"),
                           QStringLiteral("--timeout"), QStringLiteral("0.2")};
  struct Case {
    const char* name;
    QStringList more;
    QByteArray input;
  };
  // The password comes from stdin (plain and JSON) or from the file with JSON. In every case it
  // must not appear in either output stream.
  const Case cases[] = {
      {"standard input", {}, password.toUtf8() + '\n'},
      {"standard input, JSON", {QStringLiteral("--json")}, password.toUtf8() + '\n'},
      {"password file, JSON",
       {QStringLiteral("--json"), QStringLiteral("--password-file"), file},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(silent + c.more, c.input);
    // No answer means exit 1.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(password)) << run.out.toStdString();
    EXPECT_FALSE(run.err.contains(password)) << run.err.toStdString();
    // The message names the command's word "wifi" and not its arguments.
    EXPECT_TRUE(run.err.contains(QStringLiteral("no answer from 10.77.2.99 to \"wifi\" (asked 3")))
        << run.err.toStdString();
    // With --json the row carries the same error.
    if (c.more.contains(QStringLiteral("--json"))) {
      EXPECT_EQ(BoardOf(run).value(QStringLiteral("status")), QStringLiteral("no_answer"));
      EXPECT_TRUE(BoardOf(run)
                      .value(QStringLiteral("error"))
                      .toString()
                      .startsWith(QStringLiteral("no answer from 10.77.2.99 to \"wifi\"")))
          << run.out.toStdString();
    }
  }
}

// An MQTT password in a diff shows that it changes, never what it was or becomes: in the lines
// of apply and restore, dry run or not, in a failed verification, and in the JSON diff. Backup
// files and read keep the real value, as a restore needs it.
TEST_F(FleetCli, MqttPasswordsAreHiddenInEveryDiff) {
  // An MQTT record with the account "user" and a password.
  const QString record = QStringLiteral(
      "parameter|2|5|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0|broker.local|1883|user|0ld-Secret-Pw|board01|"
      "relay/in|relay/out");
  // Both boards hold the same record; A2 keeps it after any write, so its verification fails.
  Start({{1, 10, Id(QStringLiteral("A1")) + QStringList{QStringLiteral("--record"), record}},
         {1, 11,
          Id(QStringLiteral("A2")) + QStringList{QStringLiteral("--record"), record,
                                                 QStringLiteral("--keeps-old-record")}}});
  const QString out = dir.filePath(QStringLiteral("saved"));
  const CliRun backup = RunCli({QStringLiteral("backup"), QStringLiteral("--out"), out,
                                QStringLiteral("--wait"), QStringLiteral("1")});
  ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
  QFile saved(QDir(out).filePath(QStringLiteral("A1.json")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The backup file keeps the real password, quoted in JSON.
  EXPECT_TRUE(saved.readAll().contains("\"mqttPassword\": \"0ld-Secret-Pw\""));

  // The file changes only mqttPassword.
  const QString file = WriteTextFile(dir, QStringLiteral("password.json"),
                                     R"({"settings": {"mqttPassword": "N3w-Secret-Pw"}})");
  // The line every diff shows for the password, with no values.
  const QString line = QStringLiteral("  mqttPassword: changed (its values are not shown)");
  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
    const char* status;
  };
  const QStringList dry{QStringLiteral("--dry-run")};
  const QStringList yes{QStringLiteral("--yes")};
  const QStringList json{QStringLiteral("--json")};
  const auto apply = [&](const char* board) {
    return QStringList{QStringLiteral("apply"), file, QStringLiteral("--to"),
                       QString::fromUtf8(board)};
  };
  // The order matters: "apply, JSON" writes the new password to .10. Only then can the restores
  // show a change back to the old one.
  const Case cases[] = {
      {"apply, dry run", apply("10.77.1.10") + dry, 0, nullptr},
      {"apply, dry run, JSON", apply("10.77.1.10") + dry + json, 0, "would_change"},
      {"apply, verification fails", apply("10.77.1.11") + yes, 1, nullptr},
      {"apply, verification fails, JSON", apply("10.77.1.11") + yes + json, 1, "failed"},
      {"apply, JSON", apply("10.77.1.10") + yes + json, 0, "changed"},
      // The board now holds the new password and the backup the old one.
      {"restore, dry run",
       {QStringLiteral("restore"), saved.fileName(), QStringLiteral("--dry-run")},
       0,
       nullptr},
      {"restore, JSON", QStringList{QStringLiteral("restore"), saved.fileName()} + yes + json, 0,
       "changed"},
  };
  // Each case runs on its own; state carries over through the boards.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out.toStdString() << run.err.toStdString();
    // Neither password may appear in either stream, even in a failed verification that differs.
    for (const char* secret : {"0ld-Secret-Pw", "N3w-Secret-Pw"}) {
      EXPECT_FALSE((run.out + run.err).contains(QString::fromUtf8(secret)))
          << run.out.toStdString() << run.err.toStdString();
    }
    // With --json the lines for people go to standard error.
    EXPECT_TRUE((c.status ? run.err : run.out).contains(line))
        << run.out.toStdString() << run.err.toStdString();
    // JSON cases have a status, and their diff has the password's old and new values as eight
    // asterisks each.
    if (c.status) {
      EXPECT_EQ(BoardOf(run).value(QStringLiteral("status")), QString::fromUtf8(c.status));
      EXPECT_EQ(BoardOf(run).value(QStringLiteral("diff")).toObject(),
                (QJsonObject{{QStringLiteral("mqttPassword"),
                              QJsonArray{QStringLiteral("********"), QStringLiteral("********")}}}))
          << run.out.toStdString();
    }
  }
  // read shows the real value, which is the old password again after the restore.
  EXPECT_EQ(BoardSettings(QStringLiteral("10.77.1.10")).value(QStringLiteral("mqttPassword")),
            QStringLiteral("0ld-Secret-Pw"));  // read shows it: restored
}

// Backups hold MQTT passwords: each file and index.json is its owner's alone whatever the
// umask, and a link planted at a file's name is replaced, never written through.
TEST_F(FleetCli, BackupFilesAreOwnerOnlyAndNeverFollowAPlantedLink) {
  // One board whose file will be "Hall-1.json".
  Start({{1, 10, Id(QStringLiteral("Hall-1")) + Mode(5)}});
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("victim")));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("saved")));
  WriteTextFile(dir, QStringLiteral("victim/notes.txt"), "notes");
  // A relative link from the backup file's name to a file outside the backup folder.
  ASSERT_TRUE(QFile::link(QStringLiteral("../victim/notes.txt"),
                          dir.filePath(QStringLiteral("saved/Hall-1.json"))));
  // A link to a file that does not exist, so writing through it would create "victim/index.json".
  ASSERT_TRUE(QFile::link(QStringLiteral("../victim/index.json"),
                          dir.filePath(QStringLiteral("saved/index.json"))));
  // umask 0 keeps no bits from being cleared, so the files' 0600 mode must come from the program
  // itself. The old mask is put back after the run.
  const mode_t mask = ::umask(0);  // the program inherits it
  const CliRun run = RunCli({QStringLiteral("backup"), QStringLiteral("--out"),
                             dir.filePath(QStringLiteral("saved")), QStringLiteral("--wait"),
                             QStringLiteral("1")});
  ::umask(mask);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

  // The linked-to file keeps its text.
  QFile notes(dir.filePath(QStringLiteral("victim/notes.txt")));
  ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
  EXPECT_EQ(notes.readAll(), "notes");
  // QDir::System also lists broken links, so this shows that no index.json appeared in the victim
  // folder.
  EXPECT_EQ(QDir(dir.filePath(QStringLiteral("victim"))).entryList(QDir::Files | QDir::System),
            QStringList{QStringLiteral("notes.txt")});
  for (const QString& name : {QStringLiteral("Hall-1.json"), QStringLiteral("index.json")}) {
    SCOPED_TRACE(name.toStdString());
    const QString path = dir.filePath(QStringLiteral("saved/") + name);
    struct stat status {};
    // lstat looks at the name itself, not a link's target.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    // Only the owner's read and write bits, whatever the umask.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
  }
  QFile backup(dir.filePath(QStringLiteral("saved/Hall-1.json")));
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ParseSettingsFile(backup.readAll())) << "not a settings file";
}

// nan and inf parse as numbers but make waits that never end: refused like any malformed
// number, before anything is sent.
TEST_F(FleetCli, NonFiniteNumbersAreBadInput) {
  // One board whose log shows that nothing was sent.
  Start({{1, 10, {}}});
  const QString board = QStringLiteral("10.77.1.10");
  struct Option {
    QStringList command;
    const char* option;
  };
  // Each command with one of its options that takes seconds.
  const Option options[] = {
      {{QStringLiteral("read"), board}, "timeout"},
      {{QStringLiteral("lock"), board}, "timeout"},
      {{QStringLiteral("discover")}, "wait"},
      {{QStringLiteral("backup"), QStringLiteral("--out"), dir.filePath(QStringLiteral("b"))},
       "wait"},
      {{QStringLiteral("read"), board}, "port-wait"},
      {{QStringLiteral("restart"), board}, "port-wait"},
  };
  // Each option gets six spellings of NaN and infinity.
  for (const Option& o : options) {
    // Every one must be refused with 2 and the option's "takes a number of seconds" message.
    for (const char* value : {"nan", "NaN", "-nan", "inf", "-inf", "infinity"}) {
      const QString option = QStringLiteral("--") + QString::fromUtf8(o.option);
      SCOPED_TRACE(
          (o.command.join(u' ') + u' ' + option + u' ' + QString::fromUtf8(value)).toStdString());
      // The bound only turns a run that never ends into a failure here.
      const CliRun run =
          testing::RunCliUnder({QStringLiteral("timeout"), QStringLiteral("10")},
                               o.command + QStringList{option, QString::fromUtf8(value)});
      // timeout(1) ends a run still going after 10 s with status 124, so a wait that never ends
      // fails this check rather than hanging the test.
      EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
      EXPECT_EQ(run.out, QString());
      EXPECT_TRUE(run.err.contains(option + QStringLiteral(" takes a number of seconds")))
          << run.err.toStdString();
    }
  }
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("b"))));
  links.Barrier(board);
  EXPECT_EQ(links.Received(), QStringList());
}

// A password line is at most 64 KiB: endless input (/dev/zero, under a memory limit that
// reading it whole would break) and a longer line are refused with 2, and nothing is sent.
TEST_F(FleetCli, APasswordLineLongerThan64KiBIsRefused) {
  // A board on network 2, in case a password is ever sent.
  Start({{2, 10, {}}});
  const QString board = QStringLiteral("10.77.2.10");
  // The longest password line accepted, without its line ending.
  const QByteArray longest(kMaxLineBytes, 'a');
  // One byte longer than the longest line, then a line break.
  const QString tooLongFile = WriteTextFile(dir, QStringLiteral("long"), longest + "a\n");
  const QString cli = QStringLiteral(QUORVANE_CLI);
  const auto wifi = [&](const char* ssid) {
    return QStringList{QStringLiteral("wifi"), board, QStringLiteral("--ssid"),
                       QString::fromUtf8(ssid)};
  };
  struct Case {
    const char* name;
    QString program;
    QStringList args;
    QByteArray input;
    const char* says;
  };
  // Two endless inputs, two lines one byte too long, and the longest line accepted then refused
  // for the name. All end with 2 and send nothing.
  const Case cases[] = {
      {"endless standard input",
       QStringLiteral("/bin/sh"),
       QStringList{QStringLiteral("-c"),
                   QStringLiteral("ulimit -v 2000000 && exec \"$0\" \"$@\" </dev/zero"), cli} +
           wifi("n"),
       {},
       "the password line of standard input is longer than 65536 bytes (nothing was sent)"},
      {"standard input one byte too long", cli, wifi("n"), longest + "a\n",
       "the password line of standard input is longer than 65536 bytes"},
      {"password file one byte too long",
       cli,
       wifi("n") + QStringList{QStringLiteral("--password-file"), tooLongFile},
       {},
       "is longer than 65536 bytes (nothing was sent)"},
      {"endless password file",
       cli,
       wifi("n") + QStringList{QStringLiteral("--password-file"), QStringLiteral("/dev/zero")},
       {},
       "the password line of /dev/zero is longer than 65536 bytes"},
      // The longest line is taken, and then refused here for the name's "|".
      {"longest line", cli, wifi("a|b"), longest + "\r\n", "WiFi名称中不能含有字符“|”，请修改！"},
  };
  // RunProgram runs c.program with c.args and feeds c.input to its standard input.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the first case the shell lowers the memory limit, in KiB, then replaces itself with the
    // program. "$0" is the program path, "$@" its arguments, and /dev/zero its stdin.
    const CliRun run = testing::RunProgram(c.program, c.args, c.input);
    // Exit 2 for all of them.
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
  }
  links.Barrier(board);
  EXPECT_EQ(links.Received(), QStringList());
}

// At the hidden password prompt, Ctrl+C (and a plain kill) give the terminal its echo back and
// end the program as the signal does: the shell sees 130 or 143.
TEST(CliTerminal, EndingAtThePasswordPromptGivesTheTerminalItsEchoBack) {
  // Each case gives the signal and the status a shell reports for a process it ended: 128 plus the
  // signal number.
  struct Case {
    const char* name;
    int signal;
    int shellStatus;
  };
  // SIGINT is 2 and SIGTERM is 15, so 130 and 143.
  const Case cases[] = {{"Ctrl+C typed", SIGINT, 130}, {"kill", SIGTERM, 143}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens a new pseudo-terminal; O_NOCTTY keeps it from becoming the test's own terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // The path of the terminal side the program will use.
    const std::string slavePath = ::ptsname(master);
    // The test keeps this side open too, so it can read the terminal's settings with tcgetattr at
    // any time.
    const int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios start{};
    // Echo must start on, so that finding it on at the end shows it was restored.
    ASSERT_EQ(::tcgetattr(slave, &start), 0);
    ASSERT_TRUE(start.c_lflag & ECHO);

    const std::string program = QUORVANE_CLI;
    // argv is built before fork, so between fork and execv the child makes only system calls.
    std::vector<std::string> words{program, "wifi", "10.77.2.10", "--ssid", "n"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // No simulators are started; the program stops at the password prompt before sending anything.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child runs the program; the parent watches the terminal.
    if (child == 0) {
      // The terminal becomes the program's own, as a shell would give it.
      ::setsid();
      // After setsid, opening the terminal without O_NOCTTY makes it the child's controlling
      // terminal, so typing Ctrl+C signals it.
      const int terminal = ::open(slavePath.c_str(), O_RDWR);
      if (terminal < 0) ::_exit(127);
      // stdin, stdout and stderr are all the terminal, so the program asks for the password.
      for (int fd : {0, 1, 2}) ::dup2(terminal, fd);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }

    // Ready once the prompt is out and typing is hidden.
    QByteArray said;
    // 20 s bounds the wait for the prompt.
    const QDeadlineTimer deadline(20000);
    bool hidden = false;
    // Polls in 50 ms steps: reads what the program wrote, then checks the prompt and echo.
    while (!hidden && !deadline.hasExpired()) {
      pollfd readable{master, POLLIN, 0};
      // Reading the master side keeps the program's output from filling the terminal's buffer.
      if (::poll(&readable, 1, 50) > 0) {
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) said.append(buffer, n);
      }
      termios now{};
      // Ready only when the prompt was shown and echo is off, so the program is inside the hidden
      // read.
      hidden = said.contains("WiFi password for n: ") && ::tcgetattr(slave, &now) == 0 &&
               !(now.c_lflag & ECHO);
    }
    ASSERT_TRUE(hidden) << said.toStdString();
    // Ctrl+C goes through the terminal; SIGTERM is sent to the child directly.
    if (c.signal == SIGINT) {
      ASSERT_EQ(::write(master, "\x03", 1), 1);  // the terminal makes it SIGINT
    } else {
      // A plain kill, as a shell user might send.
      ASSERT_EQ(::kill(child, c.signal), 0);
    }
    int status = 0;
    // Waits for the child and collects its status.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The program must end by the signal itself, not exit with a code.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    // Example: SIGINT is 2, so 128 + 2 = 130.
    EXPECT_EQ(128 + WTERMSIG(status), c.shellStatus);
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    // Echo is on again after the signal.
    EXPECT_TRUE(after.c_lflag & ECHO) << "the terminal was left without echo";
    ::close(slave);
    ::close(master);
  }
}

}  // namespace
}  // namespace quorvane

// Gives the tests an application object for the whole run.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Runs every test; returns non-zero if any fails.
  return RUN_ALL_TESTS();
}
