// The 网段 box: networks behind a router searched besides this machine's own.
#include "boardpanel/NamedNetworkPanel.h"

#include <QTest>

#include "tests/support/ScreenFixture.h"

namespace quorvane {
namespace {

class NamedNetworks : public ScreenFixture {
 protected:
  std::vector<std::string> SentTo() {
    std::vector<std::string> targets;
    for (const RecordingLink::Sent& sent : link.sent) {
      EXPECT_EQ(sent.text, "ss");
      targets.push_back(sent.ip);
    }
    return targets;
  }
  QString Tooltip(int row) {
    const QAbstractItemModel* model = W().超级列表框1->model();
    return model->data(model->index(row, 1), Qt::ToolTipRole).toString();
  }
};

// Each box below must be refused as a whole: one box naming the first bad entry, nothing sent, the
// list and the box text left as they were, and no settings file written.
TEST_F(NamedNetworks, AnEntryThatCannotBeSearchedIsRefusedNamingItAndNothingIsSent) {
  // One device is listed first, so that the row count of 1 shows the list was not cleared or
  // refreshed by a refused search.
  Receive(QStringLiteral("IP,OLD,10.0.0.9,2.3,0"), QStringLiteral("10.0.0.9"));
  const struct {
    const char* box;
    const char* said;
  } cases[] = {
      {"10.2.0.0/24, 10.3.0.9/24",
       "网段“10.3.0.9/24”的地址不是网段的起始地址（主机位应全为 0），是否应为 10.3.0.0/24？"},
      {"10.2.0.0/16", "网段“10.2.0.0/16”太大：一次最多搜索 /20（4096 个地址）的网段。"},
      {"10.2.0.0", "网段“10.2.0.0”的写法不对，请按 10.2.0.0/24 这样的格式填写。"},
      {"224.0.0.0/24", "网段“224.0.0.0/24”不能搜索：回环、组播和保留地址段里没有设备。"},
  };
  // The first case puts a valid network before the bad one, and still nothing is sent: one bad
  // entry stops the whole search.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    // Boxes are cleared for each case so that exactly one box per case is counted; link.sent is
    // never cleared, so it must stay empty across all cases.
    person.boxes.clear();
    W().网段编辑框->setText(QString::fromUtf8(c.box));
    Click(W().寻找按钮);
    ASSERT_EQ(person.boxes.size(), 1u);
    EXPECT_EQ(person.boxes[0].text, QString::fromUtf8(c.said));
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(W().超级列表框1->RowCount(), 1);                    // the list as it was
    EXPECT_EQ(W().网段编辑框->text(), QString::fromUtf8(c.box));  // left for mending
  }
  EXPECT_FALSE(QFile::exists(SearchSettingsPath()));
}

// The box holds the same /30 twice, so this also checks that a duplicate is searched once and
// written back once.
TEST_F(NamedNetworks, ANamedNetworkIsSearchedAfterTheLocalSearchAndRemembered) {
  W().网段编辑框->setText(QStringLiteral("10.2.0.0/30,  10.2.0.0/30"));
  Click(W().寻找按钮);
  // The local search and the network's broadcast at once, its addresses at their pace.
  ASSERT_TRUE(QTest::qWaitFor([&] { return link.sent.size() == 4; }, 2000));
  EXPECT_EQ(SentTo(), (std::vector<std::string>{"", "10.2.0.3", "10.2.0.1", "10.2.0.2"}));
  EXPECT_TRUE(person.boxes.empty());
  EXPECT_EQ(W().网段编辑框->text(), QStringLiteral("10.2.0.0/30"));

  Receive(QStringLiteral("IP,R1,10.2.0.1,2.3,0"), QStringLiteral("10.2.0.1"));
  Receive(QStringLiteral("IP,L1,192.168.7.40,2.3,0"), QStringLiteral("192.168.7.40"));
  // An answer from the network's broadcast address is not a device, so only R1 and the local L1
  // become rows.
  Receive(QStringLiteral("IP,X,10.2.0.3,2.3,0"), QStringLiteral("10.2.0.3"));  // its broadcast
  // Rows are held back until ShowHeldRows, so the row count is read only after it.
  screen->devices.ShowHeldRows();
  ASSERT_EQ(W().超级列表框1->RowCount(), 2);
  EXPECT_EQ(Tooltip(0), QStringLiteral("来自网段 10.2.0.0/30"));
  EXPECT_EQ(Tooltip(1), QString());

  // The next run shows what this one searched.
  QFile remembered(SearchSettingsPath());
  ASSERT_TRUE(remembered.open(QIODevice::ReadOnly));
  // The file holds the deduplicated list and the rate, one key=value per line.
  EXPECT_EQ(remembered.readAll(), QByteArray("networks=10.2.0.0/30\nrate=2000\n"));
  QLineEdit box;
  BoardList boards;
  // A fresh panel given the same settings path fills its box when it is built; the last argument
  // supplies an empty address set here.
  NamedNetworkPanel nextRun(box, boards, link, person, SearchSettingsPath(),
                            [] { return std::set<std::uint32_t>(); });
  EXPECT_EQ(box.text(), QStringLiteral("10.2.0.0/30"));
}

TEST_F(NamedNetworks, ANamedNetworkThatNothingAnsweredFromIsNamedWithTheGateway) {
  W().网段编辑框->setText(QStringLiteral("10.2.0.0/30 10.3.0.0/30"));
  Click(W().寻找按钮);
  Receive(QStringLiteral("IP,R1,10.2.0.1,2.3,0"), QStringLiteral("10.2.0.1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !person.boxes.empty(); },
                              NamedNetworkPanel::kAnswerWaitMs + 3000));
  ASSERT_EQ(person.boxes.size(), 1u);
  EXPECT_EQ(
      person.boxes[0].text,
      QStringLiteral("在网段 10.3.0.0/30 中没有找到设备。\r\n\r\n设备在路由器后面时，请检查设备的"
                     "网关设置：网关应为该网段路由器的地址。"));
}

// Where this machine cannot send to a named network at all, that is what is said.
TEST_F(NamedNetworks, ANetworkThisMachineCannotSendToIsSaidSo) {
  // Both unicast and broadcast sends fail, so no address of the network can be reached.
  link.sendSucceeds = false;
  link.broadcastSucceeds = false;
  W().网段编辑框->setText(QStringLiteral("10.2.0.0/30"));
  Click(W().寻找按钮);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !person.boxes.empty(); }, 2000));
  EXPECT_EQ(person.boxes[0].text,
            QStringLiteral("无法向网段 10.2.0.0/30 发送搜索。\r\n\r\n请检查本机到该网段的路由。"));
  // Nothing is waited for after it, so no word of the gateway can follow.
  EXPECT_FALSE(screen->networks.AwaitingAnswers());
  // The one box is the send failure; the count does not grow afterwards.
  EXPECT_EQ(person.boxes.size(), 1u);
}

}  // namespace
}  // namespace quorvane
