#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "base/Result.h"
#include "settings/ParameterRecord.h"
#include "settings/SettingsChecks.h"

namespace quorvane {

// A board's settings as named values (see SettingFields.h): the fields its record carries and
// nothing else. Enumerations are spelt by name, flags are booleans, texts are strings; a text
// whose GBK bytes have no Unicode form is {"gbkHex": "..."} so that a backup loses nothing.
QJsonObject JsonOfRecord(const DecodedParameters& record);

// A text from a board as JSON: a string, or {"gbkHex": "..."} when its bytes are not GBK.
QJsonValue GbkTextValue(const std::string& gbk);
// The GBK bytes of a value GbkTextValue makes (a string, or {"gbkHex": ...}); nothing for any
// other value.
std::optional<std::string> GbkBytesOfValue(const QJsonValue& value);

// Why a set of wanted values cannot be applied to any board, naming the first bad field: an
// unknown name, a value of the wrong type or spelling, or a value the window would not send
// (not digits or not a dotted address where the box allows no other, a "|", a control
// character or a character with no GBK form). Box limits restrict typing only and are not
// applied.
Result<void, QString> CheckWanted(const QJsonObject& wanted);

// The board's values as the window's form shows them (no addresses unless static, no custom ID
// unless enabled) with the wanted ones put in place. The wanted values have passed CheckWanted.
DecodedParameters Overlay(DecodedParameters current, const QJsonObject& wanted);

// The wanted fields that settings written as `written` (a JsonOfRecord) do not carry: another
// work mode's fields, a dynamic board's addresses, a disabled custom ID. Writing would drop
// them without a word, so they are refused instead. In the order of the fields.
QStringList UncarriedFields(const QJsonObject& wanted, const QJsonObject& written);

// Those the wanted values alone rule out, whatever the board holds: when they name the work
// mode, the fields of the other modes (and the addresses when they say Dynamic, the custom ID
// when they disable it). Nothing when they do not name the work mode.
QStringList FieldsNoBoardWouldCarry(const QJsonObject& wanted);

// The settings as the window's write checks see a form showing them.
SettingsSnapshot SnapshotOf(const DecodedParameters& settings);

}  // namespace quorvane
