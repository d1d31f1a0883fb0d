// The Ansible collection quorvane.boards driven by the real ansible-playbook, over the real
// command line, against simulated boards on two networks (TwoLinks.h): each network is a "site",
// one inventory host each (both this machine), with the interface its boards are on.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "settingsjson/SettingFields.h"
#include "tests/cli/RunCli.h"
#include "tests/support/RoutedNetwork.h"
#include "tests/support/TwoLinks.h"

namespace quorvane {
namespace {

using testing::CliRun;
using testing::LinkBoard;

// A board write appears in the received log as a line containing " parameter|"; every other
// received line is left out.
QStringList Writes(const QStringList& received) {
  return received.filter(QStringLiteral(" parameter|"));
}

// Ansible's programs with the collection from the source tree and quorvane-cli first on PATH,
// their home and temporary files in dir.
QProcessEnvironment AnsibleEnvironment(const QTemporaryDir& dir) {
  // HOME and Ansible's temporary folders point into dir, so these must exist before Ansible
  // starts, and nothing is written under the user's own home.
  EXPECT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
  EXPECT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Ansible loads the collection from the path given at build time, not from any installed copy.
  environment.insert(QStringLiteral("ANSIBLE_COLLECTIONS_PATH"),
                     QStringLiteral(QUORVANE_ANSIBLE_COLLECTIONS));
  // The built quorvane-cli's folder comes first on PATH, so the collection's modules run it before
  // any other quorvane-cli.
  environment.insert(QStringLiteral("PATH"),
                     QFileInfo(QStringLiteral(QUORVANE_CLI)).absolutePath() + u':' +
                         environment.value(QStringLiteral("PATH")));
  environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
  environment.insert(QStringLiteral("ANSIBLE_LOCAL_TEMP"), dir.filePath(QStringLiteral("tmp")));
  environment.insert(QStringLiteral("ANSIBLE_REMOTE_TEMP"), dir.filePath(QStringLiteral("tmp")));
  // Plain output keeps the contains and regular-expression checks free of colour escape codes.
  environment.insert(QStringLiteral("ANSIBLE_NOCOLOR"), QStringLiteral("1"));
  environment.insert(QStringLiteral("ANSIBLE_RETRY_FILES_ENABLED"), QStringLiteral("0"));
  return environment;
}

// Merged channels put Ansible's errors and output together in run.out; the third field of CliRun
// is left empty.
CliRun RunAnsible(const QTemporaryDir& dir, const QString& program, const QStringList& args) {
  QProcess ansible;
  ansible.setProcessEnvironment(AnsibleEnvironment(dir));
  ansible.setProcessChannelMode(QProcess::MergedChannels);
  ansible.start(program, args);
  EXPECT_TRUE(ansible.waitForStarted()) << program.toStdString() << " (ansible-core) did not start";
  // 240000 ms is four minutes; even when a wait fails, the exit code and output read so far are
  // returned.
  EXPECT_TRUE(ansible.waitForFinished(240000)) << program.toStdString() << " did not end";
  return {ansible.exitCode(), QString::fromUtf8(ansible.readAllStandardOutput()), {}};
}

class AnsibleCollection : public ::testing::Test {
 protected:
  // Three simulated boards: Hall1 on network 1 and Shed1 on network 2, both at host 10, and Shed2
  // at host 11 of network 2, started with --no-read. The last one is the board that gives
  // no_answer in ASilentBoardFailsItsSiteOnly.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(links.Start(
        {{1, 10, {QStringLiteral("--id"), QStringLiteral("Hall1")}},
         {2, 10, {QStringLiteral("--id"), QStringLiteral("Shed1")}},
         {2, 11, {QStringLiteral("--id"), QStringLiteral("Shed2"), QStringLiteral("--no-read")}}},
        {QStringLiteral("--restart-ms"), QStringLiteral("300")}));
  }

  // An inventory of `count` hosts, all this machine, alternating between the two sites.
  QString Inventory(int count, const QString& site2Boards) {
    QString text = QStringLiteral("all:\n  hosts:\n");
    for (int i = 1; i <= count; ++i) {
      const bool first = i % 2 == 1;
      text += QStringLiteral(
                  "    site%1:\n      ansible_connection: local\n"
                  "      ansible_python_interpreter: /usr/bin/python3\n"
                  "      board_interface: %2\n      boards: %3\n")
                  .arg(i)
                  .arg(first ? QStringLiteral("qa1") : QStringLiteral("qa2"),
                       first ? QStringLiteral("[10.77.1.10]") : site2Boards);
    }
    // Every call writes the same file name, so each test's inventory replaces the one before.
    return Write(QStringLiteral("inventory.yml"), text.toUtf8());
  }

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    // Truncation matters because cases rewrite one play file, and a shorter play must not keep the
    // tail of a longer one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }

  CliRun Playbook(const QString& inventory, const QString& playbook, const QStringList& extra) {
    return RunAnsible(dir, QStringLiteral("ansible-playbook"),
                      QStringList{QStringLiteral("-i"), inventory, playbook} + extra);
  }

  // What both networks' boards received since `since` of them had been received.
  QStringList ReceivedSince(qsizetype since) {
    // Barrier is called for one address on each network before the log is read; mid then drops the
    // first `since` entries.
    links.Barrier(QStringLiteral("10.77.1.10"));
    links.Barrier(QStringLiteral("10.77.2.10"));
    return links.Received().mid(since);
  }

  // "site1 : ok=2 changed=1 ..." of the play recap, as "ok=2 changed=1 ... failed=0".
  static QString Recap(const CliRun& run, const QString& host) {
    // The host name goes into the pattern unescaped, which suits names like site1. For "site2 :
    // ok=0 changed=0 unreachable=0 failed=1 skipped=0", the capture ends at failed=1, and
    // simplified folds Ansible's column padding into single spaces.
    const QRegularExpression line(
        host + QStringLiteral(R"(\s*: (ok=\d+\s+changed=\d+\s+unreachable=\d+\s+failed=\d+))"));
    const QRegularExpressionMatch match = line.match(run.out);
    return match.hasMatch() ? match.captured(1).simplified() : QStringLiteral("no recap");
  }

  testing::TwoLinks links;
  QTemporaryDir dir;
};

// Each host sets power-on state On and uses its inventory name as custom ID, so the two sites'
// boards get different IDs, site1 and site2.
constexpr char kSettingsPlay[] = R"(
- hosts: all
  gather_facts: false
  tasks:
    - quorvane.boards.board_settings:
        address: "{{ boards }}"
        settings:
          powerOnState: "On"
          customIdEnabled: true
          customId: "{{ inventory_hostname }}"
)";

TEST_F(AnsibleCollection, CheckModeThenChangeThenNothingToDoPerSite) {
  const QString inventory = Inventory(2, QStringLiteral("[10.77.2.10]"));
  const QString play = Write(QStringLiteral("settings.yml"), kSettingsPlay);

  // --check predicts the change without writing, and --diff prints the predicted values that the
  // following checks look for.
  const CliRun check =
      Playbook(inventory, play, {QStringLiteral("--check"), QStringLiteral("--diff")});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
  EXPECT_EQ(Recap(check, QStringLiteral("site1")),
            QStringLiteral("ok=1 changed=1 unreachable=0 failed=0"));
  EXPECT_EQ(Recap(check, QStringLiteral("site2")),
            QStringLiteral("ok=1 changed=1 unreachable=0 failed=0"));
  EXPECT_TRUE(check.out.contains(QStringLiteral("\"powerOnState\": \"On\"")))
      << check.out.toStdString();
  EXPECT_TRUE(check.out.contains(QStringLiteral("\"customId\": \"site2\"")))
      << check.out.toStdString();
  links.Barrier(QStringLiteral("10.77.1.10"));
  links.Barrier(QStringLiteral("10.77.2.10"));
  // Writes is applied to the whole log, so an empty result proves the check-mode run sent no write
  // to either network.
  EXPECT_EQ(Writes(links.Received()), QStringList());  // check mode writes nothing

  const CliRun first = Playbook(inventory, play, {});
  EXPECT_EQ(first.exitCode, 0) << first.out.toStdString();
  EXPECT_EQ(Recap(first, QStringLiteral("site1")),
            QStringLiteral("ok=1 changed=1 unreachable=0 failed=0"));
  EXPECT_EQ(Recap(first, QStringLiteral("site2")),
            QStringLiteral("ok=1 changed=1 unreachable=0 failed=0"));
  links.Barrier(QStringLiteral("10.77.1.10"));
  links.Barrier(QStringLiteral("10.77.2.10"));
  // The first real run writes once to each site's board.
  EXPECT_EQ(Writes(links.Received()).size(), 2) << links.Received().join(u'\n').toStdString();

  const CliRun second = Playbook(inventory, play, {});
  EXPECT_EQ(second.exitCode, 0) << second.out.toStdString();
  EXPECT_EQ(Recap(second, QStringLiteral("site1")),
            QStringLiteral("ok=1 changed=0 unreachable=0 failed=0"));
  EXPECT_EQ(Recap(second, QStringLiteral("site2")),
            QStringLiteral("ok=1 changed=0 unreachable=0 failed=0"));
  links.Barrier(QStringLiteral("10.77.1.10"));
  // The second run finds nothing to change, so the total count stays at the first run's two
  // writes.
  EXPECT_EQ(Writes(links.Received()).size(), 2);
}

TEST_F(AnsibleCollection, ASilentBoardFailsItsSiteOnly) {
  const QString inventory = Inventory(2, QStringLiteral("[10.77.2.10, 10.77.2.11]"));
  const QString play = Write(QStringLiteral("settings.yml"), kSettingsPlay);
  const CliRun run = Playbook(inventory, play, {});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(Recap(run, QStringLiteral("site1")),
            QStringLiteral("ok=1 changed=1 unreachable=0 failed=0"))
      << run.out.toStdString();
  // The recap counts no change for a failed task; its result says what was written.
  EXPECT_EQ(Recap(run, QStringLiteral("site2")),
            QStringLiteral("ok=0 changed=0 unreachable=0 failed=1"))
      << run.out.toStdString();
  // The failed task's result still names the board it wrote, with changed true.
  EXPECT_TRUE(run.out.contains(QStringLiteral(R"("address": "10.77.2.10", "changed": true)")))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("10.77.2.11: no_answer"))) << run.out.toStdString();
  links.Barrier(QStringLiteral("10.77.2.10"));
  // Only the answering board on network 2 received a write, exactly one.
  EXPECT_EQ(Writes(links.Received()).filter(QStringLiteral("10.77.2.10")).size(), 1);
}

// Five forks on one machine: the runs take turns at port 8114 instead of failing.
TEST_F(AnsibleCollection, FiveForksOnOneMachineAllBackUpTheirSite) {
  // Five hosts run at once with --forks 5: three sites on qa1 and two on qa2, all contending for
  // port 8114 on this machine.
  const QString inventory = Inventory(5, QStringLiteral("[10.77.2.10]"));
  // The backup task's errors are ignored on qa2, whose network also holds Shed2, started with
  // --no-read; every recap must still show failed=0.
  const QString play =
      Write(QStringLiteral("backup.yml"), QStringLiteral(R"(
- hosts: all
  gather_facts: false
  tasks:
    - quorvane.boards.boards_info:
        interface: "{{ board_interface }}"
        wait: 0.5
      register: found
    - ansible.builtin.assert:
        that: found.boards | length >= 1
    - quorvane.boards.board_backup:
        dest: "%1/{{ inventory_hostname }}"
        interface: "{{ board_interface }}"
        wait: 0.5
        timeout: 0.3
      ignore_errors: "{{ board_interface == 'qa2' }}"
)")
                                              .arg(dir.filePath(QStringLiteral("backups")))
                                              .toUtf8());
  const CliRun run = Playbook(inventory, play, {QStringLiteral("--forks"), QStringLiteral("5")});
  EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
  for (int i = 1; i <= 5; ++i) {
    const QString host = QStringLiteral("site%1").arg(i);
    // Every host must end with no unreachable and no failed task.
    EXPECT_TRUE(Recap(run, host).endsWith(QStringLiteral("unreachable=0 failed=0")))
        << Recap(run, host).toStdString();
    const QString folder = dir.filePath(QStringLiteral("backups/") + host);
    // Odd hosts back up Hall1 and even hosts Shed1, each into a folder named after the host,
    // alongside that folder's index.json.
    EXPECT_TRUE(QFileInfo::exists(
        folder + (i % 2 == 1 ? QStringLiteral("/Hall1.json") : QStringLiteral("/Shed1.json"))))
        << host.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/index.json")));
  }
}

// board_command sends each board its command once, checks every address with the command
// line's own --dry-run before any is sent anything, and a task that fails after changing a
// board says so and names it.
TEST_F(AnsibleCollection, BoardCommandChecksEveryAddressFirstAndReportsWhatItChanged) {
  // One host, site1, is enough here, since the case addresses themselves span both networks.
  const QString inventory = Inventory(1, {});
  // Port 8114 taken by another program just as the second board's turn comes: a moment no test
  // can time, so this stand-in for quorvane-cli says what the real one then says.
  const QString busyLater = Write(
      QStringLiteral("busy-later"),
      QStringLiteral("#!/bin/sh\n"
                     "case \" $* \" in *\" 10.77.2.10 \"*)\n"
                     "  case \" $* \" in *\" --dry-run \"*) ;; *)\n"
                     "    echo 'UDP port 8114 is still in use by another program' >&2; exit 4;;\n"
                     "  esac;;\n"
                     "esac\n"
                     "exec '%1' \"$@\"\n")
          .arg(QStringLiteral(QUORVANE_CLI))
          .toUtf8());
  // Owner read and execute permission is enough for the module to run the script as its cli.
  ASSERT_TRUE(QFile::setPermissions(busyLater, QFile::ReadOwner | QFile::ExeOwner));
  const QString a = QStringLiteral("10.77.1.10");
  // Each case gives the play's address list and command, extra playbook arguments, an optional cli
  // path, the expected recap, texts the output must contain, and the exact log lines the boards
  // must receive.
  struct Case {
    const char* name;
    const char* address;
    const char* command;
    QStringList extra;
    QString cli;
    const char* recap;
    std::vector<const char*> says;
    QStringList received;
  };
  const Case cases[] = {
      {"check mode names each board once and sends nothing",
       "[10.77.1.10, 10.77.1.10]",
       "lock",
       {QStringLiteral("--check")},
       {},
       "ok=1 changed=0 unreachable=0 failed=0",
       {R"("boards": [{"address": "10.77.1.10", "changed": false, "command": "lock", "diff": {}, )"
        R"("id": "", "status": "would_change"}])"},
       {}},
      {"an address given twice is commanded once",
       "[10.77.1.10, 10.77.1.10]",
       "lock",
       {},
       {},
       "ok=1 changed=1 unreachable=0 failed=0",
       {R"("boards": [{"address": "10.77.1.10", "changed": true, "diff": {}, "id": "", )"
        R"("status": "changed"}])"},
       {a + QStringLiteral(" qh"), a + QStringLiteral(" sd"), a + QStringLiteral(" qh")}},
      {"a refused address stops the task before any board is sent anything",
       "[10.77.1.10, 127.000.000.003, 10.77.2.10]",
       "unlock",
       {},
       {},
       "ok=0 changed=0 unreachable=0 failed=1",
       {"127.000.000.003 was refused before any board was sent anything",
        R"("127.000.000.003\" is not the dotted IPv4 address of one board)"},
       {}},
      {"an empty list is refused",
       "[]",
       "lock",
       {},
       {},
       "ok=0 changed=0 unreachable=0 failed=1",
       {R"("msg": "no address")"},
       {}},
      {"a task that fails on its second board reports the first, changed",
       "[10.77.1.10, 10.77.2.10]",
       "unlock",
       {},
       busyLater,
       "ok=0 changed=0 unreachable=0 failed=1",
       {R"("boards": [{"address": "10.77.1.10", "changed": true, "diff": {}, "id": "", )"
        R"("status": "changed"}], "changed": true, )",
        "UDP port 8114 still busy after waiting"},
       {a + QStringLiteral(" qh"), a + QStringLiteral(" ks"), a + QStringLiteral(" qh")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count taken after both barriers marks where this case's received lines begin.
    const qsizetype before = ReceivedSince(0).size();
    const QString play = Write(
        QStringLiteral("command.yml"),
        QStringLiteral("- hosts: all\n  gather_facts: false\n  tasks:\n"
                       "    - quorvane.boards.board_command:\n"
                       "        address: %1\n        command: %2\n%3")
            .arg(QString::fromUtf8(c.address), QString::fromUtf8(c.command),
                 c.cli.isEmpty() ? QString() : QStringLiteral("        cli: ") + c.cli + u'\n')
            .toUtf8());
    // -v prints the module's result, which holds the boards list that the expected texts quote.
    const CliRun run = Playbook(inventory, play, c.extra + QStringList{QStringLiteral("-v")});
    EXPECT_EQ(Recap(run, QStringLiteral("site1")), QString::fromUtf8(c.recap))
        << run.out.toStdString();
    for (const char* text : c.says) {
      EXPECT_TRUE(run.out.contains(QString::fromUtf8(text))) << text << '\n'
                                                             << run.out.toStdString();
    }
    // Exact equality checks the order and number of received lines, not just their presence.
    EXPECT_EQ(ReceivedSince(before), c.received);
  }
}

// board_settings writes a board named twice once (the play asserts one board in its result),
// and neither its result, --diff nor its arguments shown with -vvv hold a secret, given as a
// setting or in a file; a backup keeps it, so that it can be put back.
TEST_F(AnsibleCollection, BoardSettingsWritesEachBoardOnceAndNeverShowsASecret) {
  const QString inventory = Inventory(1, {});
  // A settings file with a Bemfa key, which the second case passes through src.
  const QString bemfaFile =
      Write(QStringLiteral("bemfa.json"),
            R"({"settings": {"workMode": "BemfaTcp", "bemfaKey": "Key-83d2a1"}})");
  struct Case {
    const char* name;
    QString task;
    QStringList extra;
    const char* secret;
    const char* masked;
    qsizetype writes;
  };
  const Case cases[] = {
      {"an MQTT password among the settings, written",
       QStringLiteral(R"(
    - quorvane.boards.board_settings:
        address: [10.77.1.10, 10.77.1.10]
        settings:
          workMode: Mqtt
          mqttHost: broker.site
          mqttPort: "1883"
          mqttAccount: relay
          mqttPassword: Pw-4f1c9e
          mqttClientId: dev01
          mqttSubscribeTopic: relay/in
          mqttPublishTopic: relay/out
      register: applied
    - ansible.builtin.assert:
        that: applied.boards | length == 1
    - quorvane.boards.board_backup:
        dest: %1
        interface: qa1
        wait: 0.5
)")
           .arg(dir.filePath(QStringLiteral("backup"))),
       {QStringLiteral("--diff")},
       "Pw-4f1c9e",
       R"("mqttPassword": "********")",
       1},
      {"a Bemfa key in a settings file, checked",
       QStringLiteral(R"(
    - quorvane.boards.board_settings:
        address: [10.77.2.10, 10.77.2.10]
        src: %1
      register: applied
    - ansible.builtin.assert:
        that: applied.boards | length == 1
)")
           .arg(bemfaFile),
       {QStringLiteral("--check"), QStringLiteral("--diff")},
       "Key-83d2a1",
       R"("bemfaKey": "********")",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qsizetype before = ReceivedSince(0).size();
    const QString play =
        Write(QStringLiteral("secret.yml"),
              (QStringLiteral("- hosts: all\n  gather_facts: false\n  tasks:") + c.task).toUtf8());
    // -vvv shows the module's arguments, so the secret must be absent even from those, and the
    // masked form must appear in the result or diff.
    const CliRun run = Playbook(inventory, play, c.extra + QStringList{QStringLiteral("-vvv")});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QString::fromUtf8(c.secret))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.masked))) << run.out.toStdString();
    EXPECT_EQ(Writes(ReceivedSince(before)).size(), c.writes);
  }
  // Hall1.json comes from the first case's backup, which must keep the real password so that a
  // restore can write it again.
  QFile saved(dir.filePath(QStringLiteral("backup/Hall1.json")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(QJsonDocument::fromJson(saved.readAll())
                .object()
                .value(QStringLiteral("settings"))
                .toObject()
                .value(QStringLiteral("mqttPassword")),
            QStringLiteral("Pw-4f1c9e"));
}

// A board too old to be read fails no site: board_settings with all: true does the others,
// warns about it and does not fail.
class AnsibleWithAnOldBoard : public AnsibleCollection {
 protected:
  void SetUp() override {
    // Two boards on network 1: Hall1, and Old1 started with --version 1.9, which the output must
    // report as skipped for firmware below 2.0.
    ASSERT_NO_FATAL_FAILURE(links.Start({{1, 10, {QStringLiteral("--id"), QStringLiteral("Hall1")}},
                                         {1,
                                          11,
                                          {QStringLiteral("--id"), QStringLiteral("Old1"),
                                           QStringLiteral("--version"), QStringLiteral("1.9")}}},
                                        {QStringLiteral("--restart-ms"), QStringLiteral("300")}));
  }
};

TEST_F(AnsibleWithAnOldBoard, IsAWarningNotAFailure) {
  // all: true on the host's interface reaches both boards; the assert requires exactly one changed
  // status and one skipped status.
  const QString play = Write(QStringLiteral("old.yml"), R"(
- hosts: all
  gather_facts: false
  tasks:
    - quorvane.boards.board_settings:
        all: true
        interface: "{{ board_interface }}"
        wait: 0.5
        settings: {powerOnState: "On"}
      register: applied
    - ansible.builtin.assert:
        that: applied.boards | map(attribute='status') | sort == ['changed', 'skipped']
)");
  const CliRun run = Playbook(Inventory(1, {}), play, {});
  // ok=2 counts board_settings and the assert; changed=1 counts Hall1's write, while Old1's skip
  // fails nothing.
  EXPECT_EQ(Recap(run, QStringLiteral("site1")),
            QStringLiteral("ok=2 changed=1 unreachable=0 failed=0"))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("10.77.1.11: skipped: firmware below 2.0")))
      << run.out.toStdString();
}

// The collection's example playbook, as a user runs it on two sites: check mode predicts and
// touches nothing, the first run backs up, applies and backs up again, the second changes nothing.
class AnsibleExample : public AnsibleCollection {
 protected:
  void SetUp() override {
    // Three boards: Hall1 and Hall2 on network 1, and Shed1 on network 2.
    ASSERT_NO_FATAL_FAILURE(
        links.Start({{1, 10, {QStringLiteral("--id"), QStringLiteral("Hall1")}},
                     {1, 11, {QStringLiteral("--id"), QStringLiteral("Hall2")}},
                     {2, 10, {QStringLiteral("--id"), QStringLiteral("Shed1")}}},
                    {QStringLiteral("--restart-ms"), QStringLiteral("300")}));
  }
};

TEST_F(AnsibleExample, SiteYmlChangesNothingTheSecondTime) {
  // One group, relay_sites, with hosts hall and shed, each given the interface of its network.
  const QString inventory = Write(QStringLiteral("sites.yml"), R"(
relay_sites:
  vars: {ansible_connection: local, ansible_python_interpreter: /usr/bin/python3}
  hosts:
    hall: {board_interface: qa1}
    shed: {board_interface: qa2}
)");
  // The example playbook is taken from the collection's own tree, the one ANSIBLE_COLLECTIONS_PATH
  // points to.
  const QString site = QStringLiteral(QUORVANE_ANSIBLE_COLLECTIONS) +
                       QStringLiteral("/ansible_collections/quorvane/boards/examples/site.yml");
  const QString backups = dir.filePath(QStringLiteral("backups"));
  // backup_root points the example's backups into dir, so check mode can be shown to create no
  // backup folder.
  const QStringList vars{QStringLiteral("-e"), QStringLiteral("backup_root=") + backups};
  const auto recaps = [](const CliRun& run) {
    return Recap(run, QStringLiteral("hall")) + u'|' + Recap(run, QStringLiteral("shed"));
  };

  const CliRun check = Playbook(inventory, site, vars + QStringList{QStringLiteral("--check")});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
  EXPECT_EQ(recaps(check), QStringLiteral("ok=4 changed=3 unreachable=0 failed=0|"
                                          "ok=4 changed=3 unreachable=0 failed=0"))
      << check.out.toStdString();
  // Check mode sent no write to any board and, as the next line shows, created no backup folder.
  EXPECT_EQ(Writes(ReceivedSince(0)), QStringList());
  EXPECT_FALSE(QFileInfo::exists(backups));

  const CliRun first = Playbook(inventory, site, vars);
  EXPECT_EQ(first.exitCode, 0) << first.out.toStdString();
  EXPECT_EQ(recaps(first), QStringLiteral("ok=4 changed=3 unreachable=0 failed=0|"
                                          "ok=4 changed=3 unreachable=0 failed=0"))
      << first.out.toStdString();
  // The first real run writes three times, once for each board across both sites.
  EXPECT_EQ(Writes(ReceivedSince(0)).size(), 3);
  QFile saved(backups + QStringLiteral("/hall/Hall2.json"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The raw text is searched, so the match relies on the indented output SettingsFileText writes,
  // with one space after each colon.
  EXPECT_TRUE(saved.readAll().contains(R"("mqttClientId": "hall-relays")"));

  // The log size before the second run marks where its received lines begin.
  const qsizetype since = links.Received().size();
  const CliRun second = Playbook(inventory, site, vars);
  EXPECT_EQ(second.exitCode, 0) << second.out.toStdString();
  EXPECT_EQ(recaps(second), QStringLiteral("ok=3 changed=0 unreachable=0 failed=0|"
                                           "ok=3 changed=0 unreachable=0 failed=0"))
      << second.out.toStdString();
  // The second run sends no write to any board.
  EXPECT_EQ(Writes(ReceivedSince(since)), QStringList());
}

// A board_settings task that names no board fails with a plain message, no traceback, and
// sends nothing; `all: false` names none either.
TEST_F(AnsibleCollection, BoardSettingsThatNamesNoBoardFailsPlainlyAndSendsNothing) {
  const QString inventory = Inventory(1, {});
  // Three ways of naming no board: no selector at all, all: false, and an empty address list. Each
  // must fail with its message and send nothing.
  const struct {
    const char* name;
    const char* boards;
    const char* says;
  } cases[] = {
      {"neither address nor all", "", "one of the following is required: address, all"},
      {"all: false", "        all: false\n", "one of address or all: true is required"},
      {"an empty address list", "        address: []\n", "one of address or all: true is required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qsizetype before = ReceivedSince(0).size();
    const QString play = Write(QStringLiteral("none.yml"),
                               QStringLiteral("- hosts: all\n  gather_facts: false\n  tasks:\n"
                                              "    - quorvane.boards.board_settings:\n%1"
                                              "        settings: {powerOnState: \"On\"}\n")
                                   .arg(QString::fromUtf8(c.boards))
                                   .toUtf8());
    const CliRun run = Playbook(inventory, play, {});
    EXPECT_EQ(Recap(run, QStringLiteral("site1")),
              QStringLiteral("ok=0 changed=0 unreachable=0 failed=1"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.says))) << run.out.toStdString();
    // No Python traceback or TypeError may appear; the refusal must come as a plain message from
    // the module.
    EXPECT_FALSE(run.out.contains(QStringLiteral("Traceback"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("TypeError"))) << run.out.toStdString();
    EXPECT_TRUE(ReceivedSince(before).isEmpty());
  }
}

// board_settings takes every field of a settings file by name, and only those: the sub-options
// it documents and the ones it accepts (its FIELDS) are the command line's fields.
// A site reached over a router: its networks and pace, set once for the collection's group, find
// its boards and back them up.
TEST(AnsibleOverARouter, TheGroupsNetworksFindAndBackUpTheBoardsBehindIt) {
  // Boards at hosts 2 and 3 of the routed network, which the play reaches only through the group's
  // module defaults.
  testing::RoutedNetwork network;
  ASSERT_NO_FATAL_FAILURE(network.Start({2, 3}));
  QTemporaryDir dir;
  const QString backups = dir.filePath(QStringLiteral("annex"));
  const QString found = dir.filePath(QStringLiteral("found.json"));
  const QString play = dir.filePath(QStringLiteral("annex.yml"));
  QFile file(play);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The group's module_defaults give networks, networks_only and rate to both modules, so neither
  // task passes them; the found list is saved as JSON for the checks below.
  file.write(QStringLiteral(R"(- hosts: localhost
  connection: local
  gather_facts: false
  vars: {ansible_python_interpreter: /usr/bin/python3}
  module_defaults:
    group/quorvane.boards.boards:
      networks: [10.78.2.0/24]
      networks_only: true
      rate: 1000
  tasks:
    - quorvane.boards.boards_info:
      register: found
    - ansible.builtin.copy: {content: "{{ found.boards | to_json }}", dest: %1}
    - quorvane.boards.board_backup: {dest: %2}
)")
                 .arg(found, backups)
                 .toUtf8());
  file.close();
  const CliRun run = RunAnsible(dir, QStringLiteral("ansible-playbook"), {play});
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
  QFile report(found);
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QJsonArray boards = QJsonDocument::fromJson(report.readAll()).array();
  QStringList addresses;
  for (const QJsonValue& board : boards) {
    addresses << board.toObject().value(QStringLiteral("address")).toString();
    EXPECT_EQ(board.toObject().value(QStringLiteral("network")), QStringLiteral("10.78.2.0/24"));
  }
  addresses.sort();
  EXPECT_EQ(addresses, QStringList({QStringLiteral("10.78.2.2"), QStringLiteral("10.78.2.3")}));
  // The list is sorted before comparing; the folder holds each board's backup and the index.
  QStringList saved = QDir(backups).entryList({QStringLiteral("*.json")}, QDir::Files);
  saved.sort();
  EXPECT_EQ(saved, QStringList({QStringLiteral("Board1.json"), QStringLiteral("Board2.json"),
                                QStringLiteral("index.json")}));
}

TEST(AnsibleDocs, BoardSettingsTakesEveryFieldOfASettingsFile) {
  QStringList fields;
  // The expected list: every key of kSettingFields, sorted.
  for (const SettingField& field : kSettingFields) fields << QString::fromUtf8(field.key);
  fields.sort();

  QTemporaryDir dir;
  // ansible-doc -j prints the module's documentation as JSON; the keys under
  // doc.options.settings.suboptions are the documented fields.
  const CliRun doc =
      RunAnsible(dir, QStringLiteral("ansible-doc"),
                 {QStringLiteral("-j"), QStringLiteral("-t"), QStringLiteral("module"),
                  QStringLiteral("quorvane.boards.board_settings")});
  ASSERT_EQ(doc.exitCode, 0) << doc.out.toStdString();
  QStringList documented = QJsonDocument::fromJson(doc.out.toUtf8())
                               .object()
                               .value(QStringLiteral("quorvane.boards.board_settings"))
                               .toObject()
                               .value(QStringLiteral("doc"))
                               .toObject()
                               .value(QStringLiteral("options"))
                               .toObject()
                               .value(QStringLiteral("settings"))
                               .toObject()
                               .value(QStringLiteral("suboptions"))
                               .toObject()
                               .keys();
  documented.sort();
  EXPECT_EQ(documented, fields) << doc.out.toStdString();

  // Python's ast module reads the FIELDS assignment from the module file without importing it;
  // literal_eval evaluates that literal, and the names are printed sorted, one per line.
  const CliRun accepted = testing::RunProgram(
      QStringLiteral("/usr/bin/python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import ast, sys\n"
                      "for node in ast.parse(open(sys.argv[1]).read()).body:\n"
                      "    if isinstance(node, ast.Assign) and node.targets[0].id == 'FIELDS':\n"
                      "        print('\\n'.join(sorted(ast.literal_eval(node.value))))\n"),
       QStringLiteral(QUORVANE_ANSIBLE_COLLECTIONS
                      "/ansible_collections/quorvane/boards/plugins/modules/board_settings.py")});
  ASSERT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
  // SkipEmptyParts drops the empty part after the final newline; both sides are ASCII keys, so
  // Python's sort and QStringList's sort give the same order.
  EXPECT_EQ(accepted.out.split(u'\n', Qt::SkipEmptyParts), fields) << accepted.out.toStdString();
}

}  // namespace
}  // namespace quorvane
