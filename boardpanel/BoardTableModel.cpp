/*
 * Presents the BoardList as a five-column Qt table without copying any board: shown_ counts how
 * many of the list's boards the view has been told of, rowCount reports only those, and data reads
 * each cell from its board when drawn. ShowBoards announces the gap between shown_ and the list's
 * count as one insertion, Empty drops every row after the list is cleared, and BoardChanged asks
 * for a repaint of a row already shown.
 */
#include "boardpanel/BoardTableModel.h"

#include "text/GbkText.h"

namespace quorvane {

namespace {

const QString kInfoText = QStringLiteral("设备信息");
const QString kProhibited = QStringLiteral("已禁止");
const QString kAllowed = QStringLiteral("允许");

const QString& Caption(int column) {
  static const QString captions[BoardTableModel::kColumnCount] = {
      QStringLiteral("说明"), QStringLiteral("设备IP"), QStringLiteral("设备ID"),
      QStringLiteral("版本"), QStringLiteral("禁止设置")};
  return captions[column];
}

}  // namespace

BoardTableModel::BoardTableModel(const BoardList& boards, QObject* parent)
    : QAbstractTableModel(parent), boards_(boards) {}

// Boards beyond shown_ are already in the list but stay hidden until ShowBoards inserts them, so
// the view never sees more rows than it was told of.
int BoardTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int BoardTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant BoardTableModel::data(const QModelIndex& index, int role) const {
  // An index past shown_ gives an empty value, so a board added to the list but not yet inserted
  // is never drawn.
  if (!index.isValid() || index.row() >= shown_) return {};
  if (role == Qt::DisplayRole) return Cell(index.row(), index.column());
  if (role == Qt::ToolTipRole) {
    // A board behind a router says which of the named networks it was found in.
    const std::string network =
        boards_.NetworkTextOf(boards_.Boards()[static_cast<size_t>(index.row())]);
    // A board of this machine's own networks has an empty network text and gets no tooltip.
    if (!network.empty()) return QStringLiteral("来自网段 %1").arg(QString::fromStdString(network));
  }
  return {};
}

QVariant BoardTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal display captions come from Caption; the bounds check keeps Caption's array
  // index in range, and every other case gets the base class's answer.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return Caption(section);
}

Qt::ItemFlags BoardTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return QAbstractTableModel::flags(index);
  // Said outright, the view lays each row out without asking it for children.
  return QAbstractTableModel::flags(index) | Qt::ItemNeverHasChildren;
}

QString BoardTableModel::Cell(int row, int column) const {
  // Checked against the list's count rather than shown_, so a cell of a board not yet inserted can
  // still be read; a row outside the list gives an empty string.
  if (row < 0 || row >= boards_.Count()) return {};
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

void BoardTableModel::Empty() {
  // A reset rather than a row removal, because BoardList::Clear has already taken the boards away;
  // shown_ must drop to zero inside the reset so the view finds no rows.
  beginResetModel();
  shown_ = 0;
  endResetModel();
}

void BoardTableModel::ShowBoards() {
  const int count = boards_.Count();
  // For example, with shown_ 10 and count 250, rows 10 to 249 are inserted as one step of 240
  // rows; nothing happens when the list has not grown.
  if (count <= shown_) return;
  beginInsertRows({}, shown_, count - 1);
  shown_ = count;
  endInsertRows();
}

void BoardTableModel::BoardChanged(int row) {
  // A row not yet shown is read fresh from the list when it is inserted, so it needs no signal.
  if (row >= shown_) return;
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1), {Qt::DisplayRole});
}

}  // namespace quorvane
