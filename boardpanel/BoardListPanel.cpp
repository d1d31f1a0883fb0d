#include "boardpanel/BoardListPanel.h"

#include <QThreadPool>
#include <memory>

namespace quorvane {

BoardListPanel::BoardListPanel(ReportListView& list, QPushButton& findButton, BoardList& boards,
                               CommandLink& link, Operator& person, Search search)
    : list_(list),
      boards_(boards),
      model_(boards),
      link_(link),
      person_(person),
      search_(std::move(search)) {
  list_.setModel(&model_);
  const int widths[BoardTableModel::kColumnCount] = {100, 120, 120, 120, 160};
  for (int column = 0; column < BoardTableModel::kColumnCount; ++column) {
    list_.setColumnWidth(column, widths[column]);
  }
  boards_.SetListener(this);
  showTimer_.setSingleShot(true);
  showTimer_.setInterval(16);
  connect(&showTimer_, &QTimer::timeout, this, &BoardListPanel::ShowHeldRows);
  connect(&findButton, &QPushButton::clicked, this, &BoardListPanel::FindDevices);
  // Clicks and keys change the list's selection; the model follows before the click is handled.
  connect(&list_, &ReportListView::SelectionChanged, this,
          [this] { boards_.Select(list_.SelectedRow()); });
  connect(&list_, &ReportListView::LeftClicked, this, &BoardListPanel::ReadSelectedDevice);
  connect(&list_, &ReportListView::RightClicked, this, &BoardListPanel::OnRightClick);
}

BoardListPanel::~BoardListPanel() {
  boards_.SetListener(nullptr);
  // The model is this panel's: the list must not draw from it once it is gone, and taking it
  // away must not reach back into a panel being destroyed.
  disconnect(&list_, nullptr, this, nullptr);
  list_.setModel(nullptr);
}

void BoardListPanel::AttachReactions(ReplyDispatcher& replies) {
  replies.Attach(
      ReplyKind::SearchAnswer,
      [this](const std::string& text, const std::string& sender) { AddDeviceRow(text, sender); });
}

void BoardListPanel::FindDevices() {
  const SearchStart start = search_();
  if (start == SearchStart::Refused) return;
  if (start == SearchStart::Unsent) {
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

std::vector<ListedBoard> BoardListPanel::SelectedBoards() const {
  std::vector<ListedBoard> chosen;
  for (const int row : list_.SelectedRows()) {
    if (row < boards_.Count()) chosen.push_back(boards_.Boards()[static_cast<size_t>(row)]);
  }
  return chosen;
}

void BoardListPanel::BoardsCleared(RetiredBoards&& retired) {
  // A row holds nothing of its own: dropping thousands takes little.
  model_.Empty();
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

void BoardListPanel::BoardAdded(int) {
  if (!holding_) {
    model_.ShowBoards();
    return;
  }
  if (!showTimer_.isActive()) showTimer_.start();
}

void BoardListPanel::EndOfBatch(bool moreWaiting) {
  if (!moreWaiting) ShowHeldRows();
}

void BoardListPanel::ShowHeldRows() {
  holding_ = false;
  showTimer_.stop();
  model_.ShowBoards();
}

void BoardListPanel::BoardChanged(int row) { model_.BoardChanged(row); }

void BoardListPanel::SelectionChanged(int row) {
  if (row >= model_.rowCount()) ShowHeldRows();
  // The list's own change coming back, or a row of several selected: the selection stays.
  if (list_.SelectedRow() == row || list_.IsRowSelected(row)) return;
  if (row < 0) {
    list_.clearSelection();
  } else {
    list_.SelectRow(row);
  }
}

void BoardListPanel::OnRightClick(const QPoint& globalPos) {
  if ((SelectedRow() >= 0 || SelectedCount() > 1) && popup_) popup_(globalPos);
}

}  // namespace quorvane
