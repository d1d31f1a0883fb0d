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

#include "tests/cli/RunCli.h"
#include "tests/support/TwoLinks.h"

namespace quorvane {
namespace {

using testing::CliRun;
using testing::LinkBoard;

QStringList Writes(const QStringList& received) {
  return received.filter(QStringLiteral(" parameter|"));
}

class AnsibleCollection : public ::testing::Test {
 protected:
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
    return Write(QStringLiteral("inventory.yml"), text.toUtf8());
  }

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }

  CliRun Playbook(const QString& inventory, const QString& playbook, const QStringList& extra) {
    EXPECT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
    EXPECT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("tmp"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ANSIBLE_COLLECTIONS_PATH"),
                       QStringLiteral(QUORVANE_ANSIBLE_COLLECTIONS));
    environment.insert(QStringLiteral("PATH"),
                       QFileInfo(QStringLiteral(QUORVANE_CLI)).absolutePath() + u':' +
                           environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("ANSIBLE_LOCAL_TEMP"), dir.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("ANSIBLE_REMOTE_TEMP"), dir.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("ANSIBLE_NOCOLOR"), QStringLiteral("1"));
    environment.insert(QStringLiteral("ANSIBLE_RETRY_FILES_ENABLED"), QStringLiteral("0"));
    QProcess ansible;
    ansible.setProcessEnvironment(environment);
    ansible.setProcessChannelMode(QProcess::MergedChannels);
    ansible.start(QStringLiteral("ansible-playbook"),
                  QStringList{QStringLiteral("-i"), inventory, playbook} + extra);
    EXPECT_TRUE(ansible.waitForStarted()) << "ansible-playbook (ansible-core) did not start";
    EXPECT_TRUE(ansible.waitForFinished(240000)) << "ansible-playbook did not end";
    return {ansible.exitCode(), QString::fromUtf8(ansible.readAllStandardOutput()), {}};
  }

  // "site1 : ok=2 changed=1 ..." of the play recap, as "ok=2 changed=1 ... failed=0".
  static QString Recap(const CliRun& run, const QString& host) {
    const QRegularExpression line(
        host + QStringLiteral(R"(\s*: (ok=\d+\s+changed=\d+\s+unreachable=\d+\s+failed=\d+))"));
    const QRegularExpressionMatch match = line.match(run.out);
    return match.hasMatch() ? match.captured(1).simplified() : QStringLiteral("no recap");
  }

  testing::TwoLinks links;
  QTemporaryDir dir;
};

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
  EXPECT_EQ(Writes(links.Received()), QStringList());  // check mode writes nothing

  const CliRun first = Playbook(inventory, play, {});
  EXPECT_EQ(first.exitCode, 0) << first.out.toStdString();
  EXPECT_EQ(Recap(first, QStringLiteral("site1")),
            QStringLiteral("ok=1 changed=1 unreachable=0 failed=0"));
  EXPECT_EQ(Recap(first, QStringLiteral("site2")),
            QStringLiteral("ok=1 changed=1 unreachable=0 failed=0"));
  links.Barrier(QStringLiteral("10.77.1.10"));
  links.Barrier(QStringLiteral("10.77.2.10"));
  EXPECT_EQ(Writes(links.Received()).size(), 2) << links.Received().join(u'\n').toStdString();

  const CliRun second = Playbook(inventory, play, {});
  EXPECT_EQ(second.exitCode, 0) << second.out.toStdString();
  EXPECT_EQ(Recap(second, QStringLiteral("site1")),
            QStringLiteral("ok=1 changed=0 unreachable=0 failed=0"));
  EXPECT_EQ(Recap(second, QStringLiteral("site2")),
            QStringLiteral("ok=1 changed=0 unreachable=0 failed=0"));
  links.Barrier(QStringLiteral("10.77.1.10"));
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
  EXPECT_TRUE(run.out.contains(QStringLiteral(R"("address": "10.77.2.10", "changed": true)")))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("10.77.2.11: no_answer"))) << run.out.toStdString();
  links.Barrier(QStringLiteral("10.77.2.10"));
  EXPECT_EQ(Writes(links.Received()).filter(QStringLiteral("10.77.2.10")).size(), 1);
}

// Five forks on one machine: the runs take turns at port 8114 instead of failing.
TEST_F(AnsibleCollection, FiveForksOnOneMachineAllBackUpTheirSite) {
  const QString inventory = Inventory(5, QStringLiteral("[10.77.2.10]"));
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
    EXPECT_TRUE(Recap(run, host).endsWith(QStringLiteral("unreachable=0 failed=0")))
        << Recap(run, host).toStdString();
    const QString folder = dir.filePath(QStringLiteral("backups/") + host);
    EXPECT_TRUE(QFileInfo::exists(
        folder + (i % 2 == 1 ? QStringLiteral("/Hall1.json") : QStringLiteral("/Shed1.json"))))
        << host.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/index.json")));
  }
}

}  // namespace
}  // namespace quorvane
