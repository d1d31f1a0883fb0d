#pragma once

#include <QAbstractTableModel>

#include "boards/BoardList.h"

namespace quorvane {

// The device list's rows as a model over the BoardList: a row holds nothing of its own, its
// cells are read from the board it shows when they are drawn. Boards join the model when
// shown, so a burst of answers is inserted in one step (`ShowBoards`).
class BoardTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kInfo = 0, kIp = 1, kId = 2, kVersion = 3, kProhibit = 4 };
  static constexpr int kColumnCount = 5;

  explicit BoardTableModel(const BoardList& boards, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The cell of a board of the list, shown or not yet.
  QString Cell(int row, int column) const;

  // The board list was emptied.
  void Empty();
  // Shows every board of the list not shown yet.
  void ShowBoards();
  // A board's cells changed; nothing to do until it is shown.
  void BoardChanged(int row);

 private:
  const BoardList& boards_;
  int shown_ = 0;
};

}  // namespace quorvane
