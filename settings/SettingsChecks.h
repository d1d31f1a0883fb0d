#pragma once

#include <QString>
#include <array>
#include <optional>

#include "base/Result.h"
#include "settings/FormFields.h"
#include "settings/ParameterRecord.h"

namespace quorvane {

// The form as the write checks see it: which choices are made and the typed texts.
struct SettingsSnapshot {
  bool rowSelected = false;
  bool powerChosen = false;
  bool customIdEnabled = false;
  bool dynamicIp = false;
  bool staticIp = false;
  std::optional<WorkMode> workMode;
  std::array<QString, kFormFieldCount> texts;

  QString& operator[](FormField field) { return texts[static_cast<size_t>(field)]; }
  const QString& operator[](FormField field) const { return texts[static_cast<size_t>(field)]; }
};

struct CheckFailure {
  QString message;
  std::optional<FormField> focus;  // the box to put the focus into; none leaves it where it is
};

// Whether this value can travel in the field's piece; if not, why: a "|" would shift every later
// piece on the board, a control character is cut or misread there, and a character GBK cannot
// encode would arrive altered.
Result<void, QString> CheckTravels(const FormFieldSpec& spec, const QString& value);

// What the operator is told when settings that passed the checks still make no record.
QString RecordRefusalMessage(RecordRefusal refusal);

// Whether the record written from this form carries the field's value.
bool IsWritten(const FormFieldSpec& spec, const SettingsSnapshot& form);

// Fails on the first of the static address, gateway and mask (in that order) that no board can
// use (IsUsableStatic), with the box to put the focus into. Empty values are the empty check's
// business and pass here.
Result<void, CheckFailure> CheckStaticAddresses(const QString& ipAddress, const QString& gateway,
                                                const QString& netmask);

// Fails on the first problem that stops a write, in the fixed order operators know, followed by
// the values that cannot travel safely (CheckTravels) and a record too big for one datagram.
Result<void, CheckFailure> CheckSettings(const SettingsSnapshot& form);

}  // namespace quorvane
