// Asking one board over the real link, with hand-made boards on loopback addresses, inside a
// private network namespace.
#include "conversation/BoardChannel.h"

#include <gtest/gtest.h>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "tests/support/Printers.h"

namespace quorvane {
namespace {

TEST(BoardChannel, AnAnswerWaitingBeforeTheQuestionIsNeverItsAnswer) {
  DeviceLink link;
  ASSERT_TRUE(link.IsBound());
  QUdpSocket board;
  QUdpSocket other;
  ASSERT_TRUE(board.bind(QHostAddress(QStringLiteral("127.0.0.2")), DeviceLink::kDevicePort));
  ASSERT_TRUE(other.bind(QHostAddress(QStringLiteral("127.0.0.3")), DeviceLink::kDevicePort));
  const QByteArray before("parameter|0|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0");
  const QByteArray after("parameter|1|2|0|0|ID|0,0,0,0|0,0,0,0|0,0,0,0");
  // The board answers "read" with what it holds now.
  QObject::connect(&board, &QUdpSocket::readyRead, [&] {
    while (board.hasPendingDatagrams()) {
      if (board.receiveDatagram().data() == "read") {
        board.writeDatagram(after, QHostAddress::LocalHost, DeviceLink::kLocalPort);
      }
    }
  });
  std::vector<std::pair<QByteArray, QString>> heardElsewhere;
  QObject::connect(&link, &DeviceLink::DatagramReceived,
                   [&](const QByteArray& bytes, const QString& sender) {
                     heardElsewhere.emplace_back(bytes, sender);
                   });
  // A late duplicate of the board's answer to an earlier question, and another board's answer,
  // both waiting in the tool's socket (loopback delivers within the send) before it asks.
  ASSERT_EQ(board.writeDatagram(before, QHostAddress::LocalHost, DeviceLink::kLocalPort),
            before.size());
  ASSERT_EQ(other.writeDatagram(before, QHostAddress::LocalHost, DeviceLink::kLocalPort),
            before.size());

  BoardChannel channel(link);
  const Answer answer = channel.Ask("127.0.0.2", "read", {ReplyKind::ParameterRecord}, {3000, 1});
  ASSERT_TRUE(answer.sent);
  EXPECT_EQ(answer.text, after.toStdString());
  // Nothing was lost on the way: other listeners heard all three, in order.
  ASSERT_EQ(heardElsewhere.size(), 3u);
  EXPECT_EQ(heardElsewhere[0], std::make_pair(before, QStringLiteral("127.0.0.2")));
  EXPECT_EQ(heardElsewhere[1], std::make_pair(before, QStringLiteral("127.0.0.3")));
  EXPECT_EQ(heardElsewhere[2], std::make_pair(after, QStringLiteral("127.0.0.2")));
}

}  // namespace
}  // namespace quorvane
