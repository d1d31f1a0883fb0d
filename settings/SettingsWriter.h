#pragma once

#include <QObject>
#include <string>

#include "boards/SelectedBoard.h"
#include "link/CommandLink.h"
#include "operator/Operator.h"
#include "settings/SettingsForm.h"

namespace quorvane {

// The write button: checks the form, asks the operator, sends the record to the selected board.
class SettingsWriter : public QObject {
  Q_OBJECT
 public:
  SettingsWriter(QAbstractButton& writeButton, SettingsForm& form, const SelectedBoard& board,
                 CommandLink& link, Operator& person);

  void WriteSettings();
  void ConfirmAndSend(const std::string& record);

 private:
  SettingsForm& form_;
  const SelectedBoard& board_;
  CommandLink& link_;
  Operator& person_;
};

}  // namespace quorvane
