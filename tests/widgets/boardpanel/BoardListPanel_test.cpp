/*
 * Drives the board list on the main window through ScreenFixture. Receive and ReceiveBytes hand
 * datagrams to the list, Click and ClickRow act as the user, and link.sent and person.boxes record
 * what went out and which boxes appeared. The tests pin how answers become rows: arrival order,
 * in-place updates by address, held batches, size bounds, and refusal of malformed or spoofed
 * answers. They also pin what the Find button broadcasts and clears, and what left and right
 * clicks read or offer.
 */
#include "boardpanel/BoardListPanel.h"

#include "link/SearchAnswer.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <random>

#include "tests/support/ScreenFixture.h"

namespace quorvane {
namespace {

class BoardListOnScreen : public ScreenFixture {
 protected:
  // Reads columns 0 to 4 of a row. The expectations below show a fixed label, the address, the ID,
  // the version and the prohibit state: 已禁止 for a trailing 1, 允许 for 0 or no field.
  QStringList Row(int row) {
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells << W().超级列表框1->CellText(row, c);
    return cells;
  }
  int Rows() { return W().超级列表框1->RowCount(); }
  // This is the box expected when a clicked board's version is below 2 or does not parse as a
  // number. The \r\n pairs are part of the compared text.
  const QString kFirmwareMessage = QStringLiteral(
      "固件版本低于2.0的设备请用老版本设置工具设置或者更新固件！\r\n\r\n"
      "注：2x以上版本和1x的部分指令有少许修改，如果不确认是否要升级的建议不用升级");
};

// A row and form text are put in place first, so that one 'ss' broadcast with an empty target can
// be seen to empty both.
TEST_F(BoardListOnScreen, FindBroadcastsSsAndEmptiesTheListAndForm) {
  Receive(QStringLiteral("IP,OLD,10.0.0.9,2.0,0"));
  W().mqtt地址编辑框->setText(QStringLiteral("from an earlier board"));
  Click(W().寻找按钮);
  EXPECT_EQ(link.sent, (std::vector<RecordingLink::Sent>{{"ss", ""}}));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(W().mqtt地址编辑框->text(), QString());  // the form was cleared too
  EXPECT_TRUE(person.boxes.empty());
}

// With broadcastSucceeds false, the failure box appears while the row, the form text and the radio
// state all survive, so clearing must come only after a broadcast left.
TEST_F(BoardListOnScreen, FailedBroadcastSaysSoAndTouchesNothing) {
  Receive(QStringLiteral("IP,A01,10.0.0.2,2.3,0"));
  W().mqtt地址编辑框->setText(QStringLiteral("kept"));
  W().上电开单选框->setChecked(true);
  link.broadcastSucceeds = false;
  Click(W().寻找按钮);
  ASSERT_EQ(person.boxes.size(), 1u);
  EXPECT_EQ(person.boxes[0].text, QStringLiteral("发送失败！"));
  EXPECT_EQ(person.boxes[0].caption, QStringLiteral("信息："));
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(W().mqtt地址编辑框->text(), QStringLiteral("kept"));
  EXPECT_TRUE(W().上电开单选框->isChecked());
}

// Only eth0 and wlan0 have the second flag true and the third false, and only they get a search to
// their listed address. That search follows the one with an empty target; lo and eth1 get none.
TEST_F(BoardListOnScreen, FindSearchesEveryNetworkAndFailsOnlyWhenNoSearchLeft) {
  machine = {{"lo", true, true, {}},
             {"eth0", true, false, {"192.168.7.255"}},
             {"wlan0", true, false, {"10.1.255.255"}},
             {"eth1", false, false, {"172.16.0.255"}}};
  Receive(QStringLiteral("IP,OLD,10.0.0.9,2.0,0"));
  // One network's search cannot leave: the others did, so the search went out.
  link.failingBroadcasts = {"192.168.7.255"};
  Click(W().寻找按钮);
  EXPECT_EQ(link.sent, (std::vector<RecordingLink::Sent>{
                           {"ss", ""}, {"ss", "192.168.7.255"}, {"ss", "10.1.255.255"}}));
  EXPECT_TRUE(person.boxes.empty());
  EXPECT_EQ(Rows(), 0);

  Receive(QStringLiteral("IP,NEW,10.1.0.5,2.3,0"));
  link.sent.clear();
  // With every broadcast failing, all three are still attempted, one failure box appears, and the
  // NEW row survives.
  link.broadcastSucceeds = false;  // nothing leaves at all
  Click(W().寻找按钮);
  EXPECT_EQ(link.sent.size(), 3u);
  EXPECT_EQ(person.Texts(), Strings({"发送失败！"}));
  EXPECT_EQ(Rows(), 1);
}

// Answers with an address keep their arrival order, and repeats from one address collapse into one
// row. A missing version shows as an empty cell and as 允许.
TEST_F(BoardListOnScreen, SearchAnswersBecomeRowsInArrivalOrder) {
  Receive(QStringLiteral("IP,A01,192.168.1.50,2.3,1"));
  Receive(QStringLiteral("IP,B02,192.168.1.51"));
  Receive(QStringLiteral("IP,C03,192.168.1.52,2.0,0"));
  Receive(QStringLiteral("IP,C03,192.168.1.52,2.0,0"));
  Receive(QStringLiteral("IP,A01"));  // no address: ignored without a word
  Receive(QStringLiteral("IP"));
  Receive(QStringLiteral("ip,X,1.2.3.4"));  // not a search answer
  // A board that heard the search twice (on 255.255.255.255 and on its network's broadcast
  // address) is one row.
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Row(0), (Strings({"设备信息", "192.168.1.50", "A01", "2.3", "已禁止"})));
  EXPECT_EQ(Row(1), (Strings({"设备信息", "192.168.1.51", "B02", "", "允许"})));
  EXPECT_EQ(Row(2), (Strings({"设备信息", "192.168.1.52", "C03", "2.0", "允许"})));
  // A later answer from the same address updates its row in place.
  Receive(QStringLiteral("IP,C04,192.168.1.52,2.1,1"));
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Row(2), (Strings({"设备信息", "192.168.1.52", "C04", "2.1", "已禁止"})));
  EXPECT_TRUE(person.boxes.empty());
  EXPECT_TRUE(link.sent.empty());
  // Receiving answers selects nothing.
  EXPECT_EQ(screen->devices.SelectedRow(), -1);
}

// HoldRows keeps new addresses off screen until EndOfBatch(false). A shown row takes its update at
// once, and a held row shows only its latest answer, as B09 replacing B02 shows.
TEST_F(BoardListOnScreen, HeldRowsJoinTogetherAndTheModelStaysConsistent) {
  // Checks every insertion, change and reset the list's model reports against its contents.
  QAbstractItemModelTester tester(W().超级列表框1->model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  Receive(QStringLiteral("IP,A01,10.0.0.2,2.3"));
  screen->devices.HoldRows();
  Receive(QStringLiteral("IP,B02,10.0.0.3,2.3"));
  Receive(QStringLiteral("IP,C03,10.0.0.4,2.3"));
  Receive(QStringLiteral("IP,B09,10.0.0.3,2.4,1"));  // a held board changes before it is shown
  Receive(QStringLiteral("IP,A05,10.0.0.2,2.3"));    // and a shown one
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Row(0), (Strings({"设备信息", "10.0.0.2", "A05", "2.3", "允许"})));
  screen->devices.EndOfBatch(true);  // more to come: still held
  EXPECT_EQ(Rows(), 1);
  screen->devices.EndOfBatch(false);
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(Row(1), (Strings({"设备信息", "10.0.0.3", "B09", "2.4", "已禁止"})));
  EXPECT_EQ(Row(2), (Strings({"设备信息", "10.0.0.4", "C03", "2.3", "允许"})));

  // Selecting a board still held shows it first, so the list can select its row.
  screen->devices.HoldRows();
  Receive(QStringLiteral("IP,D04,10.0.0.5,2.3"));
  screen->devices.SelectRow(3);
  // D04 became row 3 and is selected, so the held row was released before the selection.
  EXPECT_EQ(Rows(), 4);
  EXPECT_EQ(W().超级列表框1->SelectedRow(), 3);

  // A held row left over when a search empties the list never shows up in the next one.
  screen->devices.HoldRows();
  Receive(QStringLiteral("IP,E05,10.0.0.6,2.3"));
  Click(W().寻找按钮);
  EXPECT_EQ(Rows(), 0);
  // The search also drops the selection that was on D04.
  EXPECT_EQ(W().超级列表框1->SelectedRow(), -1);
  Receive(QStringLiteral("IP,F06,10.0.0.7,2.3"));
  screen->devices.EndOfBatch(false);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Row(0), (Strings({"设备信息", "10.0.0.7", "F06", "2.3", "允许"})));
}

// The ID stays raw bytes in SearchAnswer and the version keeps its spaces; only the displayed cell
// is decoded.
TEST_F(BoardListOnScreen, CellsKeepTheBytesTheBoardSent) {
  const QByteArray id("\xC9\xE8\xB1\xB8\xFF\xFF");  // "设备" and a pair that is not GBK
  ReceiveBytes("IP," + id + ",10.0.0.7, 2.5 ");
  ASSERT_EQ(Rows(), 1);
  const SearchAnswer& listed = screen->boards.Boards()[0].answer;
  EXPECT_EQ(listed.id, id.toStdString());
  EXPECT_EQ(listed.version, " 2.5 ");
  EXPECT_TRUE(W().超级列表框1->CellText(0, 2).startsWith(QStringLiteral("设备")));
}

// Full-width digits count like ASCII ones ('２.０' reads, '１.９' does not), while an empty or
// non-numeric version counts as too old.
TEST_F(BoardListOnScreen, LeftClickReadsBoardsOfVersionTwoOrHigher) {
  struct Case {
    const char* version;
    bool read;
  } cases[] = {{"2", true}, {"2.0", true},   {"2.31", true},   {"1.9", false},
               {"", false}, {"２.０", true}, {"１.９", false}, {"beta", false}};
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Each case starts from an empty list and cleared records, so row 0 is always the answer just
    // received.
    screen->boards.Clear();
    link.sent.clear();
    person.boxes.clear();
    QString answer = QStringLiteral("IP,ID7,127.0.0.7");
    // The empty-version case sends three fields, not an empty fourth one.
    if (*c.version) answer += QStringLiteral(",") + QString::fromUtf8(c.version);
    Receive(answer);
    ClickRow(0);
    // The row is selected whether or not the read is refused.
    EXPECT_EQ(screen->devices.SelectedRow(), 0);
    if (c.read) {
      EXPECT_EQ(link.sent, (std::vector<RecordingLink::Sent>{{"read", "127.0.0.7"}}));
      EXPECT_TRUE(person.boxes.empty());
    } else {
      EXPECT_TRUE(link.sent.empty());
      ASSERT_EQ(person.boxes.size(), 1u);
      EXPECT_EQ(person.boxes[0].text, kFirmwareMessage);
      EXPECT_EQ(person.boxes[0].caption, QStringLiteral("信息："));
    }
  }
}

// A second click on the already selected row sends a second read. A click at (300,180), in empty
// space, clears the selection and sends nothing.
TEST_F(BoardListOnScreen, ClickOnTheSelectedRowReadsAgainAndEmptySpaceDoesNothing) {
  Show();
  Receive(QStringLiteral("IP,A,127.0.0.2,2.3"));
  Receive(QStringLiteral("IP,B,127.0.0.3,2.3"));
  ClickRow(1);
  ClickRow(1);
  EXPECT_EQ(link.sent,
            (std::vector<RecordingLink::Sent>{{"read", "127.0.0.3"}, {"read", "127.0.0.3"}}));
  link.sent.clear();
  QTest::mouseClick(W().超级列表框1->viewport(), Qt::LeftButton, {}, QPoint(300, 180));
  EXPECT_EQ(screen->devices.SelectedRow(), -1);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_TRUE(person.boxes.empty());
}

TEST_F(BoardListOnScreen, RightClickAsksForThePopupOnlyWithASelectedRow) {
  Show();
  int popups = 0;
  // The popup request is replaced by a counter, so requests are seen without a menu opening.
  screen->devices.SetPopupRequest([&](const QPoint&) { ++popups; });
  Receive(QStringLiteral("IP,A,127.0.0.2,2.3"));
  QTest::mouseClick(W().超级列表框1->viewport(), Qt::RightButton, {}, QPoint(300, 180));
  EXPECT_EQ(popups, 0);
  QRect row = W().超级列表框1->RowRect(0);
  QTest::mouseClick(W().超级列表框1->viewport(), Qt::RightButton, {}, row.center());
  EXPECT_EQ(popups, 1);
  EXPECT_TRUE(link.sent.empty());  // a right click reads nothing
}

TEST_F(BoardListOnScreen, ARightClickOpensTheMaintenanceMenuOnTheClickedRow) {
  Show();
  Receive(QStringLiteral("IP,A01,10.0.0.2,2.3,0"));
  Receive(QStringLiteral("IP,厨房,10.0.0.3,2.3,1"));
  // menuChoices queues the answer the recorded menu gives. Choosing 复制IP copies the clicked row's
  // address and makes that board the selected one, and the only menu recorded is 复制.
  person.menuChoices.push_back(QStringLiteral("复制IP"));
  QRect row = W().超级列表框1->RowRect(1);
  QTest::mouseClick(W().超级列表框1->viewport(), Qt::RightButton, {}, row.center());
  EXPECT_EQ(person.menus, std::vector<QString>{QStringLiteral("复制")});
  EXPECT_EQ(person.clipboard, Strings({"10.0.0.3"}));
  EXPECT_EQ(screen->boards.SelectedAddress(), "10.0.0.3");
}

// One byte over kMaxSearchCellBytes in the ID, address or version field refuses the whole answer,
// while exactly kMaxSearchCellBytes is listed.
TEST_F(BoardListOnScreen, TheListAndItsCellsAreBounded) {
  const std::string longCell(kMaxSearchCellBytes + 1, 'x');
  ReceiveBytes(QByteArray::fromStdString("IP," + longCell + ",10.0.0.1,2.3"));
  ReceiveBytes(QByteArray::fromStdString("IP,A,10.0.0.1," + longCell));
  ReceiveBytes(QByteArray::fromStdString("IP,A," + longCell + ",2.3"));
  EXPECT_EQ(Rows(), 0);
  const std::string longest(kMaxSearchCellBytes, 'y');
  ReceiveBytes(QByteArray::fromStdString("IP," + longest + ",10.0.0.1,2.3"));
  EXPECT_EQ(Rows(), 1);
  for (int i = 1; i < static_cast<int>(kMaxBoards) + 50; ++i) {
    Receive(QStringLiteral("IP,B%1,10.0.%2.%3,2.3").arg(i).arg(i / 250).arg(i % 250 + 1));
  }
  EXPECT_EQ(Rows(), static_cast<int>(kMaxBoards));
  EXPECT_EQ(W().超级列表框1->CellText(Rows() - 1, 2),
            QStringLiteral("B%1").arg(static_cast<int>(kMaxBoards) - 1));
  Click(W().寻找按钮);  // a new search starts a new list
  Receive(QStringLiteral("IP,NEW,10.0.0.1,2.3"));
  EXPECT_EQ(Rows(), 1);
}

// Each case is received once and in order, and the expected IDs are field 1 of the cases marked
// listed, so only A and B may appear. A sender that is unknown still allows a plain address.
TEST_F(BoardListOnScreen, ARowNeedsAPlainAddressAndItsOwnSender) {
  const struct {
    const char* text;
    const char* from;  // "" when the sender is unknown
    bool listed;
  } cases[] = {
      {"IP,A,10.0.0.2,2.3", "10.0.0.2", true},
      {"IP,B,10.0.0.3,2.3", "", true},
      {"IP,OCTAL,192.168.1.010,2.3", "", false},  // would be sent to 192.168.1.8
      {"IP,OCTAL,192.168.1.010,2.3", "192.168.1.10", false},
      {"IP,NAME,board.local,2.3", "", false},
      {"IP,IMPOSTOR,10.0.0.13,2.3", "10.0.0.66", false},  // speaks for another board
      {"IP,BCAST,255.255.255.255,2.3", "10.0.0.66", false},
  };
  for (const auto& c : cases) {
    Receive(QString::fromUtf8(c.text), QString::fromUtf8(c.from));
  }
  QStringList ids;
  for (int row = 0; row < Rows(); ++row) ids << W().超级列表框1->CellText(row, 2);
  QStringList expected;
  for (const auto& c : cases) {
    if (c.listed) expected << QString::fromUtf8(c.text).section(u',', 1, 1);
  }
  EXPECT_EQ(ids, expected);
}

TEST_F(BoardListOnScreen, AnyDatagramIsHandledWithoutHarm) {
  // Seed 11 makes the noise the same on every run, and 65507 bytes is the largest UDP payload over
  // IPv4.
  std::mt19937 random(11);
  auto noise = [&](qsizetype size, const QByteArray& prefix) {
    QByteArray bytes = prefix;
    while (bytes.size() < size) bytes.append(static_cast<char>(random()));
    return bytes;
  };
  ReceiveBytes(noise(65507, "IP,"));
  ReceiveBytes(noise(65507, "parameter|"));
  ReceiveBytes(noise(1024, ""));
  ReceiveBytes(QByteArray("IP,\x81,\x81", 7));             // lead bytes at field ends
  ReceiveBytes(QByteArray("IP,A\0,1.2.3.4,2.0", 17));      // NUL: only "IP,A" is the text
  ReceiveBytes(QByteArray("IP,Z,127.0.0.9,2.0\x81", 19));  // lead byte at the very end
  // Whatever was listed has exactly the received bytes in its cells.
  const std::vector<ListedBoard>& listed = screen->boards.Boards();
  // Rows and listed boards agree in count, and each listed board has an address. The last one
  // listed is Z, whose version keeps the trailing 0x81.
  ASSERT_EQ(listed.size(), static_cast<size_t>(Rows()));
  for (const ListedBoard& board : listed) EXPECT_FALSE(board.answer.ip.empty());
  EXPECT_EQ(listed.back().answer.version, "2.0\x81");
  EXPECT_TRUE(person.boxes.empty());
}

}  // namespace
}  // namespace quorvane
