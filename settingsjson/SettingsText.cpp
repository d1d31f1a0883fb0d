/*
 * Makes display lines from a settings view and from a list of changes, walking each in its own
 * order. For a change marked secret, its values are replaced by a note that the field changed.
 */
#include "settingsjson/SettingsText.h"

#include "settingsjson/SettingFields.h"

namespace quorvane {

QStringList SettingsLines(const QJsonObject& view) {
  QStringList lines;
  // Iterating kSettingFields instead of the object keeps the record's field order, since a
  // QJsonObject iterates its keys alphabetically.
  for (const SettingField& field : kSettingFields) {
    const QString key = QString::fromUtf8(field.key);
    if (view.contains(key)) lines << key + QStringLiteral(": ") + ShowValue(view.value(key));
  }
  return lines;
}

QStringList ChangeLines(const std::vector<FieldChange>& changes) {
  QStringList lines;
  for (const FieldChange& change : changes) {
    if (change.secret) {
      lines << change.field + QStringLiteral(": changed (its values are not shown)");
      continue;
    }
    lines << change.field + QStringLiteral(": ") + ShowValue(change.before) +
                 QStringLiteral(" -> ") + ShowValue(change.after);
  }
  return lines;
}

}  // namespace quorvane
