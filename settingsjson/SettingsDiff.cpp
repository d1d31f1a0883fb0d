#include "settingsjson/SettingsDiff.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "settingsjson/SettingFields.h"

namespace quorvane {

// Lists the settings whose values differ between two views, in the order of kSettingFields. A key
// absent on both sides compares equal and is skipped; keys outside the table are ignored.
std::vector<FieldChange> DiffSettings(const QJsonObject& before, const QJsonObject& after) {
  std::vector<FieldChange> changes;
  for (const SettingField& field : kSettingFields) {
    const QString key = QString::fromUtf8(field.key);
    const QJsonValue was = before.value(key);
    const QJsonValue is = after.value(key);
    if (was == is) continue;
    if (field.secret) {
      const QJsonValue hidden(QString::fromUtf16(kHiddenValue));
      // Both sides are masked, so a secret's change is reported without showing either value.
      changes.push_back({key, hidden, hidden, true});
    } else {
      changes.push_back({key, was, is});
    }
  }
  return changes;
}

bool HoldsAll(const QJsonObject& view, const QJsonObject& wanted) {
  for (auto it = wanted.begin(); it != wanted.end(); ++it) {
    // Only wanted's keys are compared; extra keys in view do not matter, and an empty wanted
    // always holds.
    if (view.value(it.key()) != it.value()) return false;
  }
  return true;
}

QString ShowValue(const QJsonValue& value) {
  if (value.isUndefined()) return QStringLiteral("(not carried)");
  // A one-element array is the shortest way to let QJsonDocument spell any value.
  const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  // The brackets are cut off, so the string "ab" shows with its quotes and the number 5 shows as
  // 5.
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

}  // namespace quorvane
