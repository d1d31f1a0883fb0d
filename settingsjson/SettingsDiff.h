#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <vector>

namespace quorvane {

// One field whose value differs between two views of settings; an undefined value means the
// view does not carry the field. A secret field (a password or key) carries kHiddenValue on
// both sides instead of its values, so that no message, terminal or report shows them.
struct FieldChange {
  QString field;
  QJsonValue before;
  QJsonValue after;
  bool secret = false;
};

inline constexpr char16_t kHiddenValue[] = u"********";

// The fields that differ, in the order of the record's pieces; secret ones hidden.
std::vector<FieldChange> DiffSettings(const QJsonObject& before, const QJsonObject& after);

// Whether every wanted value is already the board's.
bool HoldsAll(const QJsonObject& view, const QJsonObject& wanted);

// A value as one line shows it: JSON, or "(not carried)" when undefined.
QString ShowValue(const QJsonValue& value);

}  // namespace quorvane
