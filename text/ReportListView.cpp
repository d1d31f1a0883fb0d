#include "text/ReportListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionHeader>

namespace quorvane {

namespace {

// Qt sizes every header section as if its caption were bold (as a sorted column's is drawn),
// which maps a bold CJK face that nothing here ever shows: the list is never sorted, so its
// captions are measured in the face they are drawn in.
class RegularHeader : public QHeaderView {
 public:
  explicit RegularHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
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

ReportListView::ReportListView(QWidget* parent) : QTreeWidget(parent) {
  setHeader(new RegularHeader(this));
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
}

int ReportListView::SelectedRow() const {
  const auto items = selectedItems();
  return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

void ReportListView::SelectRow(int row) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item) return;
  setCurrentItem(item);
  item->setSelected(true);
  setFocus();
}

void ReportListView::mousePressEvent(QMouseEvent* event) {
  QTreeWidget::mousePressEvent(event);
  if (!itemAt(event->position().toPoint())) {
    clearSelection();
    setCurrentItem(nullptr);
  }
}

void ReportListView::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit LeftClicked();
  if (event->button() == Qt::RightButton) emit RightClicked(event->globalPosition().toPoint());
}

}  // namespace quorvane
