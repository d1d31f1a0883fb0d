/*
 * Builds the write choice as a grid of one check box and one value label per setting from
 * TickableSettings, each box stored in ticks_ by its settings-file key and named by it. After the
 * dialog closes, Ticked reads back the boxes that are enabled and checked; Tick lets a caller
 * reach one box by key.
 */
#include "batch/BatchWriteWindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "batch/BatchWords.h"

namespace quorvane {

BatchWriteWindow::BatchWriteWindow(const QJsonObject& formValues, int boards) {
  setObjectName(QStringLiteral("批量写入窗口"));
  setWindowTitle(QStringLiteral("批量写入"));
  auto* intro = new QLabel(
      QStringLiteral("勾选要写入所选 %1 台设备的设置（值取自当前表单），未勾选的保持各设备原值：")
          .arg(boards),
      this);
  intro->setWordWrap(true);
  auto* grid = new QGridLayout;
  int row = 0;
  for (const TickableSetting& setting : TickableSettings(formValues)) {
    auto* tick = new QCheckBox(setting.label, this);
    tick->setObjectName(setting.key);
    // A board's own setting is blocked only when more than one board is selected; a box is also
    // disabled when the form holds no value.
    const bool blocked = setting.ownPerBoard && boards > 1;
    tick->setEnabled(setting.available && !blocked);
    auto* value = new QLabel(this);
    // Plain text, so a form value is never read as markup.
    value->setTextFormat(Qt::PlainText);
    value->setText(blocked ? QStringLiteral("每台设备各不相同，不能批量写入") : setting.value);
    grid->addWidget(tick, row, 0);
    grid->addWidget(value, row, 1);
    ticks_[setting.key] = tick;
    ++row;
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* write = buttons->addButton(QStringLiteral("写入"), QDialogButtonBox::AcceptRole);
  write->setObjectName(QStringLiteral("写入按钮"));
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("取消按钮"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

std::set<QString> BatchWriteWindow::Ticked() const {
  std::set<QString> ticked;
  for (const auto& [key, tick] : ticks_) {
    // The enabled test keeps a disabled box out even if it is checked.
    if (tick->isEnabled() && tick->isChecked()) ticked.insert(key);
  }
  return ticked;
}

QCheckBox* BatchWriteWindow::Tick(const QString& key) const {
  const auto found = ticks_.find(key);
  return found == ticks_.end() ? nullptr : found->second;
}

}  // namespace quorvane
