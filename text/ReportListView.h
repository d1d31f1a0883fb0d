#pragma once

#include <QPoint>
#include <QRect>
#include <QTreeView>
#include <vector>

namespace quorvane {

// A report-style list of a flat table model: whole rows selected, several with Ctrl- and
// Shift-click and Ctrl+A, and separate left and right click notifications sent after the list
// has updated its selection for the click. A click on empty space leaves no row selected, as
// operators know from other desktop lists.
class ReportListView : public QTreeView {
  Q_OBJECT
 public:
  explicit ReportListView(QWidget* parent = nullptr);

  // The one row the person works on: the selected row, or of several the one clicked last
  // (the current row) while it is selected; -1 for none.
  int SelectedRow() const;
  // Selects this row alone.
  void SelectRow(int row);
  // Every selected row, in the list's order.
  std::vector<int> SelectedRows() const;
  bool IsRowSelected(int row) const;

  int RowCount() const;
  // The cell's text as shown; empty for a cell that does not exist.
  QString CellText(int row, int column) const;
  QString ColumnCaption(int column) const;
  // Where the row is drawn, in the viewport's coordinates.
  QRect RowRect(int row) const;

 signals:
  void SelectionChanged();
  void LeftClicked();
  void RightClicked(const QPoint& globalPos);

 protected:
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quorvane
