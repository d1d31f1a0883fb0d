#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <utility>
#include <vector>

#include "text/ReportListView.h"

namespace quorvane {

// What became of each board of a batch: a row per board (ID, address, result), filled as the
// boards are done, a line of totals, and 取消 while the batch runs. Not modal: the main window
// stays usable, and a search may run meanwhile.
class BatchResultsWindow : public QDialog {
  Q_OBJECT
 public:
  // rows: each board's ID (as shown) and address.
  BatchResultsWindow(const QString& title, const std::vector<std::pair<QString, QString>>& rows);
  ~BatchResultsWindow() override;

  void SetResult(int row, const QString& words);
  QString Result(int row) const;
  int RowCount() const { return model_.rowCount(); }
  void SetSummary(const QString& text) { summary_->setText(text); }
  QString Summary() const { return summary_->text(); }
  // The batch is over: nothing to cancel any more.
  void Finished();
  bool Running() const { return cancel_->isEnabled(); }

 signals:
  // 取消, or the window closed while the batch runs.
  void CancelRequested();

 protected:
  void reject() override;

 private:
  QStandardItemModel model_;
  ReportListView* list_;
  QLabel* summary_;
  QPushButton* cancel_;
  QPushButton* close_;
};

}  // namespace quorvane
