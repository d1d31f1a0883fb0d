/*
 * Builds the results dialog for a batch. It holds a read-only three-column table with one 等待中 row
 * per board, a plain-text summary, and the 取消 and 关闭 buttons. Callers write results into the third
 * column by row index as boards finish. Finished swaps which button is enabled. Whether 取消 is
 * enabled is what Running and reject read to tell if the batch still runs.
 */
#include "batch/BatchResultsWindow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvane {

namespace {

// Every cell is read-only, so the table cannot be edited in place; the result column changes only
// through SetResult.
QStandardItem* PlainItem(const QString& text) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  return item;
}

}  // namespace

BatchResultsWindow::BatchResultsWindow(const QString& title,
                                       const std::vector<std::pair<QString, QString>>& rows)
    : list_(new ReportListView(this)),
      summary_(new QLabel(this)),
      cancel_(new QPushButton(QStringLiteral("取消"), this)),
      close_(new QPushButton(QStringLiteral("关闭"), this)) {
  setObjectName(QStringLiteral("批量结果窗口"));
  setWindowTitle(title);
  model_.setHorizontalHeaderLabels(
      {QStringLiteral("设备ID"), QStringLiteral("IP地址"), QStringLiteral("结果")});
  for (const auto& [id, address] : rows) {
    // Rows keep the order of rows, so a row index here is the caller's index into its own board
    // list.
    model_.appendRow({PlainItem(id), PlainItem(address), PlainItem(QStringLiteral("等待中"))});
  }
  list_->setObjectName(QStringLiteral("批量结果列表"));
  list_->setModel(&model_);
  list_->setColumnWidth(0, 140);
  list_->setColumnWidth(1, 120);
  list_->setColumnWidth(2, 360);
  // Text from boards is shown as it is, never as markup.
  summary_->setTextFormat(Qt::PlainText);
  summary_->setObjectName(QStringLiteral("批量结果摘要"));
  summary_->setText(QStringLiteral("进行中…"));
  cancel_->setObjectName(QStringLiteral("取消按钮"));
  close_->setObjectName(QStringLiteral("关闭按钮"));
  // 关闭 stays disabled until Finished, so the window cannot be accepted while boards are still
  // being worked.
  close_->setEnabled(false);
  // With autoDefault off, neither button becomes the dialog's default on focus, so pressing Enter
  // clicks neither.
  for (QPushButton* button : {cancel_, close_}) button->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(summary_, 1);
  buttons->addWidget(cancel_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  resize(660, 420);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // Disabling 取消 first makes Running false, and a later close then goes straight to
    // QDialog::reject.
    cancel_->setEnabled(false);
    summary_->setText(QStringLiteral("正在取消：已开始的设备做完为止，其余的不再进行…"));
    emit CancelRequested();
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

BatchResultsWindow::~BatchResultsWindow() {
  // The model is a member: the list must not draw from it while the window closes after it went.
  hide();
  list_->setModel(nullptr);
}

void BatchResultsWindow::SetResult(int row, const QString& words) {
  // A row outside the model gives a null item, and the call does nothing.
  if (QStandardItem* item = model_.item(row, 2)) item->setText(words);
}

QString BatchResultsWindow::Result(int row) const {
  const QStandardItem* item = model_.item(row, 2);
  // Outside the model, the result is an empty string.
  return item ? item->text() : QString();
}

void BatchResultsWindow::Finished() {
  cancel_->setEnabled(false);
  close_->setEnabled(true);
}

void BatchResultsWindow::reject() {
  // Closing a running batch's window cancels it; the window goes once the batch is over.
  if (cancel_->isEnabled()) {
    cancel_->click();
    return;
  }
  QDialog::reject();
}

}  // namespace quorvane
