#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QJsonObject>
#include <QString>
#include <map>
#include <set>

namespace quorvane {

// 批量写入's choice: every setting with a tick box and the form's value; only the ticked ones
// are applied. A board's own settings (its ID, its static address) cannot be ticked for more
// than one board.
class BatchWriteWindow : public QDialog {
  Q_OBJECT
 public:
  BatchWriteWindow(const QJsonObject& formValues, int boards);

  std::set<QString> Ticked() const;
  // The tick box of a setting (its settings-file name); null for none.
  QCheckBox* Tick(const QString& key) const;

 private:
  std::map<QString, QCheckBox*> ticks_;
};

}  // namespace quorvane
