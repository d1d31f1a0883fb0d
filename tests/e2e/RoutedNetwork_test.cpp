// The window and boards behind a router (see RoutedNetwork.h): 寻找设备 with the 网段 box empty
// finds none of them; with their network named it finds each once, says where each came from,
// and reads a board into the form across the router.
#include <gtest/gtest.h>
#include <QTest>

#include "tests/support/LiveScreen.h"
#include "tests/support/Printers.h"
#include "tests/support/RoutedNetwork.h"

namespace quorvane {
namespace {

using testing::RoutedNetwork;

TEST(RoutedNetwork, TheWindowFindsBoardsBehindARouterByTheirNetworkAndReadsThem) {
  RoutedNetwork network;
  ASSERT_NO_FATAL_FAILURE(network.Start({2, 3, 4}));
  LiveScreen live;
  ASSERT_NO_FATAL_FAILURE(live.Open());
  ReportListView& list = *live.W().超级列表框1;

  // This machine's networks only: no search reaches the boards.
  QTest::mouseClick(live.W().寻找按钮, Qt::LeftButton);
  network.Barrier(RoutedNetwork::BoardAddress(2));
  EXPECT_EQ(network.Received().filter(QStringLiteral(" ss")), QStringList());

  live.W().网段编辑框->setText(QString::fromLatin1(RoutedNetwork::kBoardsNetwork));
  QTest::mouseClick(live.W().寻找按钮, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.RowCount() == 3; }, 5000));
  // Each board was asked once, by its own address; each is listed once.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        network.Barrier(RoutedNetwork::BoardAddress(4));
        return network.Received().filter(QStringLiteral(" ss")).size() == 3;
      },
      5000));
  QStringList rows;
  for (int row = 0; row < list.RowCount(); ++row) {
    rows << list.CellText(row, 1);
    const QAbstractItemModel* model = list.model();
    EXPECT_EQ(model->data(model->index(row, 0), Qt::ToolTipRole).toString(),
              QStringLiteral("来自网段 10.78.2.0/24"));
  }
  rows.sort();
  EXPECT_EQ(rows, Strings({"10.78.2.2", "10.78.2.3", "10.78.2.4"}));

  // A board behind the router reads into the form like any other.
  for (int row = 0; row < list.RowCount(); ++row) {
    if (list.CellText(row, 1) == QStringLiteral("10.78.2.3")) live.ClickRow(row);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return live.W().Server单选框->isChecked(); }, 5000))
      << live.W().高级选择夹->currentIndex();
  EXPECT_TRUE(live.person.boxes.empty());
}

}  // namespace
}  // namespace quorvane
