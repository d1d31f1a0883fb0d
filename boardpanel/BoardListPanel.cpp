#include "boardpanel/BoardListPanel.h"

#include <QStringList>
#include <QThreadPool>
#include <QTreeWidgetItem>
#include <memory>

#include "text/GbkText.h"

namespace quorvane {

namespace {

const QString kInfoText = QStringLiteral("设备信息");
const QString kProhibited = QStringLiteral("已禁止");
const QString kAllowed = QStringLiteral("允许");

// A row of the list that reads its cells from the board list when drawn: a burst of thousands
// of answers then costs one small item each, not five texts apiece.
class BoardItem : public QTreeWidgetItem {
 public:
  BoardItem(const BoardListPanel& panel, int row) : panel_(panel), row_(row) {
    // Said outright, the list lays each row out without asking it for children.
    setFlags(flags() | Qt::ItemNeverHasChildren);
  }

  QVariant data(int column, int role) const override {
    if (role == Qt::DisplayRole && column >= 0 && column < BoardListPanel::kColumnCount) {
      return panel_.CellDisplay(row_, column);
    }
    return QTreeWidgetItem::data(column, role);
  }
  // A later answer of the same address changed the cells.
  void Changed() { emitDataChanged(); }

 private:
  const BoardListPanel& panel_;
  const int row_;
};

}  // namespace

BoardListPanel::BoardListPanel(ReportListView& list, QPushButton& findButton, BoardList& boards,
                               CommandLink& link, Operator& person, Search search)
    : list_(list), boards_(boards), link_(link), person_(person), search_(std::move(search)) {
  const struct {
    Column column;
    QString caption;
    int width;
  } columns[kColumnCount] = {
      {kInfo, QStringLiteral("说明"), 100},         {kIp, QStringLiteral("设备IP"), 120},
      {kId, QStringLiteral("设备ID"), 120},         {kVersion, QStringLiteral("版本"), 120},
      {kProhibit, QStringLiteral("禁止设置"), 160},
  };
  list_.setColumnCount(kColumnCount);
  QStringList captions(kColumnCount);
  for (const auto& c : columns) captions[c.column] = c.caption;
  list_.setHeaderLabels(captions);
  for (const auto& c : columns) list_.setColumnWidth(c.column, c.width);
  boards_.SetListener(this);
  showTimer_.setSingleShot(true);
  showTimer_.setInterval(16);
  connect(&showTimer_, &QTimer::timeout, this, &BoardListPanel::ShowHeldRows);
  connect(&findButton, &QPushButton::clicked, this, &BoardListPanel::FindDevices);
  // Clicks and keys change the list's selection; the model follows before the click is handled.
  connect(&list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { boards_.Select(list_.SelectedRow()); });
  connect(&list_, &ReportListView::LeftClicked, this, &BoardListPanel::ReadSelectedDevice);
  connect(&list_, &ReportListView::RightClicked, this, &BoardListPanel::OnRightClick);
}

BoardListPanel::~BoardListPanel() {
  boards_.SetListener(nullptr);
  // The rows read their cells through this panel: none may outlive it on the list.
  qDeleteAll(held_);
  list_.clear();
}

void BoardListPanel::AttachReactions(ReplyDispatcher& replies) {
  replies.Attach(
      ReplyKind::SearchAnswer,
      [this](const std::string& text, const std::string& sender) { AddDeviceRow(text, sender); });
}

void BoardListPanel::FindDevices() {
  if (!search_()) {
    person_.ShowMessage(QStringLiteral("发送失败！"));
    return;
  }
  boards_.Clear();
  if (formReset_) formReset_();
}

void BoardListPanel::AddDeviceRow(const std::string& text, const std::string& sender) {
  auto answer = ParseSearchAnswer(text);
  if (!answer || !ComesFromItsBoard(*answer, sender)) return;
  boards_.Add(*answer);
}

void BoardListPanel::ReadSelectedDevice() {
  const int row = SelectedRow();
  if (row < 0) return;
  const SearchAnswer& board = boards_.Boards()[static_cast<size_t>(row)].answer;
  if (SupportsParameterRead(board.version)) {
    // A failed read shows nothing: the form simply does not fill, and the operator clicks again.
    link_.Send(Command::Read, board.ip);
    return;
  }
  person_.ShowMessage(
      QStringLiteral("固件版本低于2.0的设备请用老版本设置工具设置或者更新固件！\r\n\r\n"
                     "注：2x以上版本和1x的部分指令有少许修改，如果不确认是否要升级的建议不用升级"));
}

void BoardListPanel::BoardsCleared(RetiredBoards&& retired) {
  qDeleteAll(held_);
  held_.clear();
  // A row is small and reads its cells from the board list: dropping thousands takes little.
  list_.clear();
  // The boards of the last search are freed on another thread, so the answers to the search
  // just sent are read at once.
  if (retired.boards.size() >= 256) {
    auto old = std::make_shared<RetiredBoards>(std::move(retired));
    QThreadPool::globalInstance()->start([old] {
      old->boards.clear();
      old->rowByAddress.clear();
    });
  }
}

void BoardListPanel::BoardAdded(int row) {
  auto* item = new BoardItem(*this, row);
  if (!holding_) {
    list_.addTopLevelItem(item);
    return;
  }
  held_.push_back(item);
  if (!showTimer_.isActive()) showTimer_.start();
}

void BoardListPanel::EndOfBatch(bool moreWaiting) {
  if (!moreWaiting) ShowHeldRows();
}

void BoardListPanel::ShowHeldRows() {
  holding_ = false;
  showTimer_.stop();
  if (held_.isEmpty()) return;
  list_.addTopLevelItems(held_);
  held_.clear();
}

QTreeWidgetItem* BoardListPanel::ItemOf(int row) {
  const int shown = list_.topLevelItemCount();
  if (row < shown) return list_.topLevelItem(row);
  return held_.value(row - shown, nullptr);
}

void BoardListPanel::BoardChanged(int row) {
  if (QTreeWidgetItem* item = ItemOf(row)) static_cast<BoardItem*>(item)->Changed();
}

void BoardListPanel::SelectionChanged(int row) {
  if (row >= list_.topLevelItemCount()) ShowHeldRows();
  if (list_.SelectedRow() == row) return;
  if (row < 0) {
    list_.clearSelection();
  } else {
    list_.SelectRow(row);
  }
}

QString BoardListPanel::CellDisplay(int row, int column) const {
  if (row < 0 || row >= RowCount()) return {};
  const SearchAnswer& board = boards_.Boards()[static_cast<size_t>(row)].answer;
  switch (column) {
    case kInfo: return kInfoText;
    case kIp: return FromGbk(board.ip);
    case kId: return FromGbk(board.id);
    case kVersion: return FromGbk(board.version);
    case kProhibit: return board.prohibited ? kProhibited : kAllowed;
    default: return {};
  }
}

void BoardListPanel::OnRightClick(const QPoint& globalPos) {
  if (SelectedRow() >= 0 && popup_) popup_(globalPos);
}

}  // namespace quorvane
