// Several rows of the device list: what the selection does, the menu of a multi-selection, and
// the words of the work on many boards.
#include <gtest/gtest.h>
#include <QMenu>
#include <QTest>

#include "batch/BatchWords.h"
#include "tests/support/ScreenFixture.h"

namespace quorvane {
namespace {

class MultiSelection : public ScreenFixture {
 protected:
  void SetUp() override {
    Show();
    for (int n = 2; n <= 4; ++n) {
      Receive(QStringLiteral("IP,B%1,127.0.0.%1,2.3,0").arg(n),
              QStringLiteral("127.0.0.%1").arg(n));
    }
    ASSERT_EQ(List().RowCount(), 3);
  }
  ReportListView& List() { return *W().超级列表框1; }
  void CtrlClickRow(int row) {
    QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      List().RowRect(row).center());
  }
};

// Each click reads the board clicked, so the form always shows the board the single-board
// commands go to; Ctrl+A reads nothing.
TEST_F(MultiSelection, AClickReadsTheBoardClickedLastAndItIsTheCurrentOne) {
  ClickRow(0);
  CtrlClickRow(2);
  EXPECT_EQ(screen->devices.SelectedCount(), 2);
  EXPECT_EQ(screen->boards.SelectedAddress(), "127.0.0.4");
  EXPECT_EQ(link.sent,
            (std::vector<RecordingLink::Sent>{{"read", "127.0.0.2"}, {"read", "127.0.0.4"}}));
  link.sent.clear();
  QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(screen->devices.SelectedCount(), 3);
  EXPECT_EQ(screen->boards.SelectedAddress(), "127.0.0.4");
  EXPECT_TRUE(link.sent.empty());
  // A Ctrl-click that takes the current board out of the selection leaves no current board,
  // so nothing single-board goes to a row that is not selected.
  CtrlClickRow(2);
  EXPECT_EQ(screen->devices.SelectedCount(), 2);
  EXPECT_EQ(screen->boards.SelectedAddress(), std::nullopt);
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(MultiSelection, ARightClickOnSeveralRowsOffersTheBatchMenuAndKeepsTheSelection) {
  QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
  person.menuChoices.push_back(QString());  // closed without a choice
  QTest::mouseClick(List().viewport(), Qt::RightButton, {}, List().RowRect(1).center());
  EXPECT_EQ(person.menus, std::vector<QString>{QStringLiteral("批量菜单")});
  EXPECT_EQ(screen->devices.SelectedCount(), 3);
  EXPECT_TRUE(link.sent.empty());
  // One row: the single board's menu, as before.
  ClickRow(1);
  person.menuChoices.push_back(QString());
  QTest::mouseClick(List().viewport(), Qt::RightButton, {}, List().RowRect(1).center());
  ASSERT_EQ(person.menus.size(), 2u);
  EXPECT_NE(person.menus[1], QStringLiteral("批量菜单"));
}

TEST(BatchWords, ChosenSettingsRefuseWhatNoBoardOrOnlyOneBoardCanTake) {
  const QJsonObject form{{QStringLiteral("workMode"), QStringLiteral("TcpClient")},
                         {QStringLiteral("serverAddress"), QStringLiteral("tcp.example")},
                         {QStringLiteral("serverPort"), QStringLiteral("9000")},
                         {QStringLiteral("customIdEnabled"), true},
                         {QStringLiteral("customId"), QStringLiteral("R01")},
                         {QStringLiteral("ipMode"), QStringLiteral("Static")},
                         {QStringLiteral("ipAddress"), QStringLiteral("10.9.0.11")}};
  const struct {
    const char* name;
    std::set<QString> ticked;
    int boards;
    const char* refusal;  // empty: accepted
  } cases[] = {
      {"nothing ticked", {}, 3, "请至少勾选一项要写入的设置。"},
      {"an ID for many",
       {QStringLiteral("customId")},
       2,
       "「自定义设备ID」每台设备各不相同，不能同时写入多台设备。"},
      {"an address for many",
       {QStringLiteral("ipAddress")},
       30,
       "「设备IP」每台设备各不相同，不能同时写入多台设备。"},
      {"an ID for one", {QStringLiteral("customId")}, 1, ""},
      {"mode and server", {QStringLiteral("workMode"), QStringLiteral("serverAddress")}, 30, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<QJsonObject, QString> chosen = ChosenSettings(form, c.ticked, c.boards);
    if (*c.refusal) {
      ASSERT_FALSE(chosen);
      EXPECT_EQ(chosen.Error(), QString::fromUtf8(c.refusal));
    } else {
      ASSERT_TRUE(chosen) << chosen.Error().toStdString();
      EXPECT_EQ(static_cast<size_t>(chosen->size()), c.ticked.size());
    }
  }
  // A mode that does not carry a ticked field: no board could take it.
  const QJsonObject mqtt{{QStringLiteral("workMode"), QStringLiteral("Mqtt")},
                         {QStringLiteral("serverAddress"), QStringLiteral("tcp.example")}};
  EXPECT_FALSE(
      ChosenSettings(mqtt, {QStringLiteral("workMode"), QStringLiteral("serverAddress")}, 2));
}

TEST(BatchWords, SecretsAreNotShownInTheTickWindow) {
  const std::vector<TickableSetting> settings =
      TickableSettings({{QStringLiteral("mqttPassword"), QStringLiteral("hunter2")}});
  for (const TickableSetting& setting : settings) {
    EXPECT_FALSE(setting.value.contains(QStringLiteral("hunter2"))) << setting.key.toStdString();
  }
}

TEST(BatchWords, ResultsAreCountedByTheirKind) {
  EXPECT_EQ(ResultsSummary({QStringLiteral("已写入并核对"), QStringLiteral("无应答"),
                            QStringLiteral("已写入并核对"), QStringLiteral("拒绝：掩码无效"),
                            QStringLiteral("已取消，未写入")}),
            QStringLiteral("已写入并核对 2，无应答 1，拒绝 1，已取消 1"));
}

}  // namespace
}  // namespace quorvane
