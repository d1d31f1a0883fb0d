/*
 * Sets up a tree view as a flat, read-only list that selects whole rows. It answers row questions
 * through its model and selection model, and gives -1, false, empty or zero when either is absent.
 * The selection and mouse overrides call the base class first, then clear the selection on a press
 * over empty space or emit the view's own signals, so listeners see the selection as already
 * updated.
 */
#include "text/ReportListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <algorithm>

namespace quorvane {

namespace {

// Qt sizes every header section as if its caption were bold (as a sorted column's is drawn),
// which maps a bold CJK face that nothing here ever shows: the list is never sorted, so its
// captions are measured in the face they are drawn in.
class RegularHeader : public QHeaderView {
 public:
  explicit RegularHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  // Fills the header option as the style would, but with the header's own font metrics, so each
  // section fits its caption in the regular face.
  QSize sectionSizeFromContents(int logicalIndex) const override {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.fontMetrics = fontMetrics();
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
  }
};

}  // namespace

ReportListView::ReportListView(QWidget* parent) : QTreeView(parent) {
  // It is installed first, so the header settings below apply to this header.
  setHeader(new RegularHeader(this));
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
}

// With rows 2 and 5 selected and row 5 current, the result is 5. If the current row is 7 and it is
// not selected, the result is -1.
int ReportListView::SelectedRow() const {
  if (!selectionModel()) return -1;
  const auto rows = selectionModel()->selectedRows();
  if (rows.size() == 1) return rows.first().row();
  const QModelIndex current = currentIndex();
  return current.isValid() && IsRowSelected(current.row()) ? current.row() : -1;
}

std::vector<int> ReportListView::SelectedRows() const {
  std::vector<int> rows;
  if (!selectionModel()) return rows;
  // selectedRows need not come in row order, hence the sort.
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool ReportListView::IsRowSelected(int row) const {
  return model() && selectionModel() && row >= 0 && row < model()->rowCount() &&
         selectionModel()->isRowSelected(row, QModelIndex());
}

// Rows outside the model are ignored. ClearAndSelect with Rows drops every other selection and
// takes the whole row, and focus follows so that keys act on it.
void ReportListView::SelectRow(int row) {
  if (!model() || row < 0 || row >= model()->rowCount()) return;
  const QModelIndex first = model()->index(row, 0);
  setCurrentIndex(first);
  selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  setFocus();
}

int ReportListView::RowCount() const { return model() ? model()->rowCount() : 0; }

QString ReportListView::CellText(int row, int column) const {
  if (!model()) return {};
  return model()->index(row, column).data(Qt::DisplayRole).toString();
}

QString ReportListView::ColumnCaption(int column) const {
  if (!model()) return {};
  return model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QRect ReportListView::RowRect(int row) const {
  if (!model()) return {};
  const int last = model()->columnCount() - 1;
  // The union of the first and last cells spans the row across every column.
  return visualRect(model()->index(row, 0)).united(visualRect(model()->index(row, last)));
}

void ReportListView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  emit SelectionChanged();
}

void ReportListView::mousePressEvent(QMouseEvent* event) {
  QTreeView::mousePressEvent(event);
  // This runs after the base has handled the press, so a click that misses every row leaves
  // neither a selection nor a current row.
  if (!indexAt(event->position().toPoint()).isValid()) {
    clearSelection();
    setCurrentIndex(QModelIndex());
  }
}

void ReportListView::mouseReleaseEvent(QMouseEvent* event) {
  QTreeView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit LeftClicked();
  if (event->button() == Qt::RightButton) emit RightClicked(event->globalPosition().toPoint());
}

}  // namespace quorvane
