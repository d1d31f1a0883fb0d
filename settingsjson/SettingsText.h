#pragma once

#include <QJsonObject>
#include <QStringList>
#include <vector>

#include "settingsjson/SettingsDiff.h"
#include "settingsjson/SettingsFile.h"

namespace quorvane {

// "field: value", one per carried field, in the record's order.
QStringList SettingsLines(const QJsonObject& view);

// "field: before -> after", one per change; a secret field says only that it changed.
QStringList ChangeLines(const std::vector<FieldChange>& changes);

}  // namespace quorvane
