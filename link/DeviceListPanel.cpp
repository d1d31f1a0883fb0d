/*
 * Shows the boards a search finds in a tree list and reads the board of a clicked row. FindDevices
 * broadcasts "ss" through the link. Only when that send succeeds does it clear the list and run
 * the form reset. Each search answer then comes through the dispatcher hooked up in
 * AttachReactions, and AddDeviceRow turns it into one row. Every cell keeps its GBK bytes under
 * kBytesRole beside the shown text, so CellText returns exactly what a board sent.
 * ReadSelectedDevice uses those bytes for the version check and as the address of its "read"
 * command. A right click reaches the popup callback only while a row is selected.
 */
#include "link/DeviceListPanel.h"

#include <QStringList>
#include <QTreeWidgetItem>

#include "link/SearchAnswer.h"
#include "text/GbkText.h"

namespace quorvane {

namespace {

// The data role under which each cell keeps its GBK bytes, apart from the text the list shows.
constexpr int kBytesRole = Qt::UserRole;

// A cell from a board's bytes: stored unchanged, shown decoded from GBK.
void SetCell(QTreeWidgetItem& item, int column, const std::string& gbk) {
  item.setData(column, kBytesRole, QByteArray::fromStdString(gbk));
  item.setText(column, FromGbk(gbk));
}

// A cell from the tool's own text: shown as given, stored as its GBK encoding, or as empty bytes
// when ToGbk yields nothing.
void SetCell(QTreeWidgetItem& item, int column, const QString& text) {
  item.setData(column, kBytesRole, QByteArray::fromStdString(ToGbk(text).value_or(std::string())));
  item.setText(column, text);
}

}  // namespace

DeviceListPanel::DeviceListPanel(ReportListView& list, QPushButton& findButton, CommandLink& link,
                                 Operator& person)
    : list_(list), link_(link), person_(person) {
  // Each caption is placed by its column's enum value, so this table's order need not follow the
  // column order.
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
  connect(&findButton, &QPushButton::clicked, this, &DeviceListPanel::FindDevices);
  connect(&list_, &ReportListView::LeftClicked, this, &DeviceListPanel::ReadSelectedDevice);
  connect(&list_, &ReportListView::RightClicked, this, &DeviceListPanel::OnRightClick);
}

void DeviceListPanel::AttachReactions(ReplyDispatcher& replies) {
  replies.Attach(
      ReplyKind::SearchAnswer,
      [this](const std::string& text, const std::string& sender) { AddDeviceRow(text, sender); });
}

void DeviceListPanel::FindDevices() {
  // On a failed broadcast nothing is cleared: the previous rows and the form stay as they were.
  if (!link_.BroadcastCommand("ss")) {
    person_.ShowMessage(QStringLiteral("发送失败！"));
    return;
  }
  list_.clear();
  if (formReset_) formReset_();
}

void DeviceListPanel::AddDeviceRow(const std::string& text, const std::string& sender) {
  // Checked before parsing, so once kMaxRows rows exist each further answer is dropped without
  // being parsed.
  if (RowCount() >= kMaxRows) return;
  auto answer = ParseSearchAnswer(text);
  // A board answers from its own address; an answer naming another one is an impostor's.
  if (!answer || (!sender.empty() && sender != answer->ip)) return;
  // addTopLevelItem below hands the item to the list, which deletes it on clear.
  auto* item = new QTreeWidgetItem;
  SetCell(*item, kInfo, QStringLiteral("设备信息"));
  SetCell(*item, kIp, answer->ip);
  SetCell(*item, kId, answer->id);
  SetCell(*item, kVersion, answer->version);
  SetCell(*item, kProhibit, answer->prohibited ? QStringLiteral("已禁止") : QStringLiteral("允许"));
  list_.addTopLevelItem(item);
}

void DeviceListPanel::ReadSelectedDevice() {
  int row = SelectedRow();
  if (row < 0) return;
  // The version check and the address both use the stored board bytes, not the shown text;
  // SendCommand still refuses an address that is not one host's.
  if (SupportsParameterRead(CellText(row, kVersion))) {
    // A failed read shows nothing: the form simply does not fill, and the operator clicks again.
    link_.SendCommand("read", CellText(row, kIp));
    return;
  }
  person_.ShowMessage(
      QStringLiteral("固件版本低于2.0的设备请用老版本设置工具设置或者更新固件！\r\n\r\n"
                     "注：2x以上版本和1x的部分指令有少许修改，如果不确认是否要升级的建议不用升级"));
}

std::string DeviceListPanel::CellText(int row, int column) const {
  const QTreeWidgetItem* item = list_.topLevelItem(row);
  // A missing row gives a null item; the column is checked against the list's own count, so either
  // case yields empty bytes.
  if (!item || column < 0 || column >= list_.columnCount()) return {};
  return item->data(column, kBytesRole).toByteArray().toStdString();
}

std::optional<std::string> DeviceListPanel::SelectedCell(int column) const {
  int row = SelectedRow();
  if (row < 0) return std::nullopt;
  return CellText(row, column);
}

void DeviceListPanel::OnRightClick(const QPoint& globalPos) {
  // Nothing happens when no popup callback was set.
  if (SelectedRow() >= 0 && popup_) popup_(globalPos);
}

}  // namespace quorvane
