/*
 * Converts between a board's decoded parameter record and the named JSON values of settings files,
 * and checks such values before they are used. JsonOfRecord walks kSettingFields and keeps each
 * field that Carries says the record holds, spelt by ValueOf. CheckWanted validates a wanted
 * object key by key through CheckValue and CheckText, and then checks the static addresses
 * together. Overlay writes checked values onto a record after blanking what the window's form
 * would show empty. FieldsNoBoardWouldCarry chains Overlay, JsonOfRecord and UncarriedFields on a
 * fully open record. Texts travel as GBK bytes, which JSON holds as strings or as {"gbkHex": ...}.
 */
#include "settingsjson/SettingsJson.h"

#include <QJsonValue>
#include <algorithm>

#include "link/Ipv4Text.h"
#include "settingsjson/SettingFields.h"
#include "text/Gbk.h"
#include "text/GbkText.h"
#include "text/SendableText.h"

namespace quorvane {

namespace {

const QString kGbkHex = QStringLiteral("gbkHex");

}  // namespace

QJsonValue GbkTextValue(const std::string& gbk) {
  const std::string utf8 = GbkToUtf8(gbk);
  // A string is used only when the bytes survive the round trip GBK to UTF-8 to GBK unchanged;
  // otherwise the exact bytes are kept as lowercase hex pairs, so three bytes give six digits.
  if (Utf8ToGbk(utf8) == gbk) return QString::fromStdString(utf8);
  return QJsonObject{{kGbkHex, QString::fromLatin1(QByteArray::fromStdString(gbk).toHex())}};
}

std::optional<std::string> GbkBytesOfValue(const QJsonValue& value) {
  if (value.isString()) return ToGbk(value.toString());
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  // The object must have gbkHex as its only key, with a string value; {"gbkHex": "00", "x": 1}
  // gives nothing.
  if (object.size() != 1 || !object.value(kGbkHex).isString()) return std::nullopt;
  const QByteArray hex = object.value(kGbkHex).toString().toLatin1();
  const QByteArray bytes = QByteArray::fromHex(hex);
  // fromHex passes over characters it cannot read, so the bytes are re-encoded and compared with
  // the lowercased input; "AB" passes because it re-encodes to "ab".
  if (bytes.toHex() != hex.toLower()) return std::nullopt;  // not hex digits in pairs
  return bytes.toStdString();
}

namespace {

// The name files give the value of this box.
QString KeyOf(FormField box) {
  // A linear search over kSettingFields; a box that no field names gives an empty key.
  for (const SettingField& field : kSettingFields) {
    if (field.text == box) return QString::fromUtf8(field.key);
  }
  return {};
}

template <size_t N>
QJsonValue NameOf(const std::array<const char*, N>& names, size_t index) {
  return QString::fromUtf8(names[index]);
}

template <size_t N>
std::optional<size_t> IndexOfName(const std::array<const char*, N>& names,
                                  const QJsonValue& value) {
  // A value that is not a string never matches, so a number given for an enumeration fails its
  // spelling check.
  if (!value.isString()) return std::nullopt;
  for (size_t i = 0; i < N; ++i) {
    if (value.toString() == QString::fromUtf8(names[i])) return i;
  }
  return std::nullopt;
}

template <size_t N>
QString Spellings(const std::array<const char*, N>& names) {
  QStringList list;
  for (const char* name : names) list << QString::fromUtf8(name);
  return list.join(QStringLiteral(", "));
}

// Whether a record of these settings carries the field: the window writes it (form is these
// settings as the window's form shows them) and the record was long enough to hold it.
bool Carries(const SettingField& field, const DecodedParameters& p, const SettingsSnapshot& form) {
  switch (field.kind) {
    case SettingKind::PowerOnState: return p.powerOnState.has_value();
    case SettingKind::WorkMode: return p.workMode.has_value();
    case SettingKind::IpMode: return true;
    case SettingKind::HeartbeatMode:
      // A heartbeat mode is carried only when the record has mode fields, its mode is TcpClient,
      // and heartbeatMode holds a value.
      return p.modeFieldsPresent && p.workMode == WorkMode::TcpClient && p.heartbeatMode;
    case SettingKind::Flag:
      // customIdEnabled is carried by every record; every other flag only with mode fields and the
      // TcpClient mode.
      if (field.flag == &DecodedParameters::customIdEnabled) return true;
      return p.modeFieldsPresent && p.workMode == WorkMode::TcpClient;
    case SettingKind::Text: break;
  }
  // A text must be a box the form writes; a mode box also needs the record's mode fields, and any
  // other box except the custom ID needs its address part.
  const FormFieldSpec& spec = SpecOf(*field.text);
  if (!IsWritten(spec, form)) return false;
  if (spec.mode) return p.modeFieldsPresent;
  return spec.field == FormField::CustomId || p.addressesPresent;
}

QJsonValue ValueOf(const SettingField& field, const DecodedParameters& p) {
  switch (field.kind) {
    case SettingKind::PowerOnState:
      return NameOf(kPowerOnStateNames, static_cast<size_t>(*p.powerOnState));
    case SettingKind::WorkMode: return NameOf(kWorkModeNames, IndexOf(*p.workMode));
    case SettingKind::IpMode: return NameOf(kIpModeNames, static_cast<size_t>(p.ipMode));
    case SettingKind::HeartbeatMode:
      return NameOf(kHeartbeatModeNames, static_cast<size_t>(*p.heartbeatMode));
    // The field's pointer to member picks which flag of the record is read.
    case SettingKind::Flag: return p.*field.flag;
    case SettingKind::Text: break;
  }
  return GbkTextValue(p.*SpecOf(*field.text).piece);
}

Result<void, QString> CheckText(const FormFieldSpec& spec, const QJsonValue& value) {
  const std::optional<std::string> bytes = GbkBytesOfValue(value);
  // No bytes means either a wrong type, or a string with no GBK form, which CheckTravels reports
  // as the window would.
  if (!bytes) {
    if (!value.isString())
      return Failed(QStringLiteral("must be a string or {\"gbkHex\": \"...\"}"));
    return CheckTravels(spec, value.toString());
  }
  // Bytes given as hex were never typed: judge them as the board would read them.
  if (const auto fault = FaultOfPiece(*bytes)) {
    return Failed(FaultMessage(QString::fromUtf8(spec.name), *fault));
  }
  // No box limit here: it restricts typing only, and a backup must restore any value the board
  // held. Whether the whole record fits one datagram is checked with the others.
  if (spec.input == FieldInput::Digits &&
      !std::all_of(bytes->begin(), bytes->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return Failed(QStringLiteral("must be decimal digits only"));
  }
  if (spec.input == FieldInput::Address && !bytes->empty() && !IsDottedIpv4(*bytes)) {
    return Failed(QStringLiteral("must be a dotted IPv4 address such as 192.168.1.50"));
  }
  return {};
}

Result<void, QString> CheckValue(const SettingField& field, const QJsonValue& value) {
  // All four enumerations share this check; its message lists every accepted spelling, separated
  // by commas.
  auto spelling = [&value](const auto& names) -> Result<void, QString> {
    if (IndexOfName(names, value)) return {};
    return Failed(QStringLiteral("must be one of ") + Spellings(names));
  };
  switch (field.kind) {
    case SettingKind::PowerOnState: return spelling(kPowerOnStateNames);
    case SettingKind::WorkMode: return spelling(kWorkModeNames);
    case SettingKind::IpMode: return spelling(kIpModeNames);
    case SettingKind::HeartbeatMode: return spelling(kHeartbeatModeNames);
    case SettingKind::Flag:
      if (value.isBool()) return {};
      return Failed(QStringLiteral("must be true or false"));
    case SettingKind::Text: break;
  }
  return CheckText(SpecOf(*field.text), value);
}

}  // namespace

QJsonObject JsonOfRecord(const DecodedParameters& record) {
  QJsonObject view;
  // The snapshot is built once and shared by Carries for every field.
  const SettingsSnapshot form = SnapshotOf(record);
  for (const SettingField& field : kSettingFields) {
    if (Carries(field, record, form))
      view.insert(QString::fromUtf8(field.key), ValueOf(field, record));
  }
  return view;
}

Result<void, QString> CheckWanted(const QJsonObject& wanted) {
  // The loop stops at the first failing key; a QJsonObject iterates its keys in sorted order, so
  // this is the first bad key alphabetically.
  for (auto it = wanted.begin(); it != wanted.end(); ++it) {
    const SettingField* field = FindSettingField(it.key().toStdString());
    if (!field) return Failed(QStringLiteral("unknown field \"%1\"").arg(it.key()));
    if (const Result<void, QString> checked = CheckValue(*field, it.value()); !checked) {
      return Failed(QStringLiteral("%1: %2").arg(it.key(), checked.Error()));
    }
  }
  // Static addresses no board can use: said now, as the write would refuse them on every board.
  if (wanted.value(QStringLiteral("ipMode")).toString() == QStringLiteral("Static")) {
    auto text = [&wanted](FormField field) {
      // A missing address, or one without GBK bytes, is checked as an empty text.
      return FromGbk(GbkBytesOfValue(wanted.value(KeyOf(field))).value_or(""));
    };
    // The failure carries the box at fault, and KeyOf turns it back into the file's key so that
    // the message starts with that key.
    if (const Result<void, CheckFailure> usable = CheckStaticAddresses(
            text(FormField::IpAddress), text(FormField::Gateway), text(FormField::Netmask));
        !usable) {
      return Failed(
          QStringLiteral("%1: %2").arg(KeyOf(*usable.Error().focus), usable.Error().message));
    }
  }
  return {};
}

DecodedParameters Overlay(DecodedParameters p, const QJsonObject& wanted) {
  // Start from what the window's form shows of this record: a dynamic board's 0.0.0.0 and a
  // disabled custom ID's placeholder are empty boxes there, so the checks below see them empty.
  for (const FormFieldSpec& spec : kFormFields) {
    // Only boxes that do not belong to a mode are cleared; the wanted values applied below may
    // fill them again.
    if (!spec.mode && !ShowsHeadValue(spec.field, p)) (p.*spec.piece).clear();
  }
  for (const SettingField& field : kSettingFields) {
    const QJsonValue value = wanted.value(QString::fromUtf8(field.key));
    // Fields that are absent from the wanted values keep the board's own values.
    if (value.isUndefined()) continue;
    switch (field.kind) {
      case SettingKind::PowerOnState:
        // The unchecked dereference relies on CheckWanted having accepted the spelling, as the
        // header requires of callers.
        p.powerOnState = static_cast<PowerOnState>(*IndexOfName(kPowerOnStateNames, value));
        break;
      case SettingKind::WorkMode:
        // The work mode maps through kWorkModes by index instead of a cast.
        p.workMode = kWorkModes[*IndexOfName(kWorkModeNames, value)];
        break;
      case SettingKind::IpMode:
        p.ipMode = static_cast<IpMode>(*IndexOfName(kIpModeNames, value));
        break;
      case SettingKind::HeartbeatMode:
        p.heartbeatMode = static_cast<HeartbeatMode>(*IndexOfName(kHeartbeatModeNames, value));
        break;
      case SettingKind::Flag: p.*field.flag = value.toBool(); break;
      case SettingKind::Text:
        // A text whose value gives no GBK bytes is stored as empty.
        p.*SpecOf(*field.text).piece = GbkBytesOfValue(value).value_or("");
        break;
    }
  }
  return p;
}

SettingsSnapshot SnapshotOf(const DecodedParameters& p) {
  SettingsSnapshot form;
  form.rowSelected = true;
  form.powerChosen = p.powerOnState.has_value();
  form.customIdEnabled = p.customIdEnabled;
  form.dynamicIp = p.ipMode == IpMode::Dynamic;
  form.staticIp = p.ipMode == IpMode::Static;
  form.workMode = p.workMode;
  // Every form box is filled from the record's bytes through FromGbk.
  for (const FormFieldSpec& spec : kFormFields) form[spec.field] = FromGbk(p.*spec.piece);
  return form;
}

QStringList UncarriedFields(const QJsonObject& wanted, const QJsonObject& written) {
  QStringList dropped;
  for (const SettingField& field : kSettingFields) {
    const QString key = QString::fromUtf8(field.key);
    // Walking kSettingFields keeps the result in field order; for example, a wanted mqttHost that
    // the written view lacks is listed.
    if (wanted.contains(key) && !written.contains(key)) dropped << key;
  }
  return dropped;
}

QStringList FieldsNoBoardWouldCarry(const QJsonObject& wanted) {
  // Without a work mode, the board's own mode decides what is carried, so the wanted values alone
  // rule nothing out.
  if (!wanted.contains(QStringLiteral("workMode"))) return {};
  // A board that carries everything the wanted values leave open: static, custom ID on.
  DecodedParameters open;
  open.ipMode = IpMode::Static;
  open.customIdEnabled = true;
  open.addressesPresent = true;
  open.modeFieldsPresent = true;
  return UncarriedFields(wanted, JsonOfRecord(Overlay(open, wanted)));
}

}  // namespace quorvane
