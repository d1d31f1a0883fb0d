// The window on a PC with two adapters: boards on two networks, joined to this private
// namespace by two veth pairs (see TwoLinks.h). The limited broadcast stays on loopback here, so
// only the search on each interface's broadcast address finds them.
#include <gtest/gtest.h>
#include <QTest>

#include "tests/support/LiveScreen.h"
#include "tests/support/Printers.h"
#include "tests/support/TwoLinks.h"

namespace quorvane {
namespace {

TEST(TwoNetworks, TheWindowFindsTheBoardsOfBothNetworksEachOnce) {
  testing::TwoLinks links;
  ASSERT_NO_FATAL_FAILURE(links.Start({{1, 10, {QStringLiteral("--id"), QStringLiteral("A1")}},
                                       {1, 11, {QStringLiteral("--id"), QStringLiteral("A2")}},
                                       {2,
                                        10,
                                        {QStringLiteral("--id"), QStringLiteral("B1"),
                                         QStringLiteral("--mode"), QStringLiteral("4")}}}));
  LiveScreen live;
  ASSERT_NO_FATAL_FAILURE(live.Open());
  ReportListView& list = *live.W().超级列表框1;

  QTest::mouseClick(live.W().寻找按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.RowCount() == 3; }, 5000));
  // Each network got one "ss", on its broadcast address; nothing else came.
  for (const char* board : {"10.77.1.10", "10.77.1.11", "10.77.2.10"}) {
    links.Barrier(QString::fromUtf8(board));
  }
  QStringList searches = links.Received();
  searches.sort();
  EXPECT_EQ(searches, Strings({"10.77.1.255 ss", "10.77.2.255 ss"}));
  EXPECT_TRUE(live.person.boxes.empty());
  QStringList rows;
  for (int row = 0; row < list.RowCount(); ++row) {
    rows << list.CellText(row, 1) + u' ' + list.CellText(row, 2);
  }
  rows.sort();
  EXPECT_EQ(rows, Strings({"10.77.1.10 A1", "10.77.1.11 A2", "10.77.2.10 B1"}));

  // A board of the second network reads into the form like any other.
  for (int row = 0; row < list.RowCount(); ++row) {
    if (list.CellText(row, 1) == QStringLiteral("10.77.2.10")) live.ClickRow(row);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.W().高级选择夹->currentIndex() == 4; }, 5000));
  EXPECT_TRUE(live.W().巴法TCP单选框->isChecked());
}

}  // namespace
}  // namespace quorvane
