/*
 * Decides whether the settings form may be written, failing with a message and, when one box is at
 * fault, the box to focus. CheckSettings runs the steps in a fixed order: choices, static address
 * usability, the chosen mode's required boxes, travel of each written value, then the record's
 * size. Each step stops at its first failure, so the operator sees one problem at a time.
 */
#include "settings/SettingsChecks.h"

#include "constants/Board.h"
#include "settings/StaticAddresses.h"
#include "text/GbkText.h"
#include "text/SendableText.h"

namespace quorvane {

namespace {

// No focus is given, so a failure from here leaves the focus where it is.
Result<void, CheckFailure> Message(const char* text) {
  return Failed(CheckFailure{QString::fromUtf8(text), std::nullopt});
}

Result<void, CheckFailure> CheckModeFilled(const SettingsSnapshot& f, WorkMode mode) {
  for (const FormFieldSpec& spec : kFormFields) {
    // Only boxes of the chosen mode that carry an empty message are required; the rest of the
    // mode's boxes may stay empty.
    if (spec.mode == mode && spec.emptyMessage && f[spec.field].isEmpty()) {
      return Failed(CheckFailure{QString::fromUtf8(spec.emptyMessage), spec.field});
    }
  }
  return {};
}

Result<void, CheckFailure> CheckAllTravel(const SettingsSnapshot& f) {
  for (const FormFieldSpec& spec : kFormFields) {
    // Boxes the record will not carry are not judged, so text left in another mode's page never
    // blocks a write.
    if (!IsWritten(spec, f)) continue;
    if (const Result<void, QString> travels = CheckTravels(spec, f[spec.field]); !travels) {
      return Failed(CheckFailure{travels.Error(), spec.field});
    }
  }
  return {};
}

// A record must fit one datagram. Everything but the written values takes less than this.
constexpr qsizetype kRecordOverheadBytes = 128;

Result<void, CheckFailure> CheckFitsOneDatagram(const SettingsSnapshot& f) {
  qsizetype total = kRecordOverheadBytes;
  const FormFieldSpec* longest = nullptr;
  qsizetype longestBytes = -1;
  for (const FormFieldSpec& spec : kFormFields) {
    if (!IsWritten(spec, f)) continue;
    // Travel was checked before this, so every written value encodes here; value_or(0) only keeps
    // the sum defined.
    const qsizetype bytes = GbkByteCount(f[spec.field]).value_or(0);
    total += bytes;
    // Strictly greater keeps the earlier field of the table on a tie. For written values of 300,
    // 900 and 50 bytes the total is 128 + 1250 = 1378, and if that exceeds kMaxUdpPayload the
    // 900-byte box is named and focused.
    if (bytes > longestBytes) {
      longest = &spec;
      longestBytes = bytes;
    }
  }
  // With nothing written the total is just the overhead, and longest stays null.
  if (total <= kMaxUdpPayload || !longest) return {};
  return Failed(CheckFailure{
      QString::fromUtf8(longest->name) + QStringLiteral("中的内容过长，请修改！"), longest->field});
}

}  // namespace

Result<void, QString> CheckTravels(const FormFieldSpec& spec, const QString& value) {
  return CheckSendable(QString::fromUtf8(spec.name), value);
}

QString RecordRefusalMessage(RecordRefusal) {
  // The checks name the box of every value they refuse; this is for what slips past them.
  return QStringLiteral("设置中含有无法发送给设备的字符，请修改！");
}

Result<void, CheckFailure> CheckStaticAddresses(const QString& ipAddress, const QString& gateway,
                                                const QString& netmask) {
  // The texts are held by reference; the array only fixes the order device, gateway, netmask and
  // pairs each with its role and box.
  const struct {
    const QString& text;
    StaticAddressRole role;
    FormField field;
  } boxes[] = {{ipAddress, StaticAddressRole::Device, FormField::IpAddress},
               {gateway, StaticAddressRole::Gateway, FormField::Gateway},
               {netmask, StaticAddressRole::Netmask, FormField::Netmask}};
  for (const auto& box : boxes) {
    if (!box.text.isEmpty() && !IsUsableStatic(box.role, box.text.toStdString())) {
      return Failed(
          CheckFailure{QStringLiteral("静态IP地址、网关或掩码无效，请修改！"), box.field});
    }
  }
  return {};
}

bool IsWritten(const FormFieldSpec& spec, const SettingsSnapshot& form) {
  // Comparing with an optional: with no work mode chosen, no mode field is written.
  if (spec.mode) return spec.mode == form.workMode;
  if (spec.field == FormField::CustomId) return form.customIdEnabled;
  // Any field with neither a mode nor the custom-ID role is taken as a static address box.
  return form.staticIp;  // the addresses
}

Result<void, CheckFailure> CheckSettings(const SettingsSnapshot& f) {
  if (!f.rowSelected) return Message("没有选择设备！请先在列表里面选择被设置设备！");
  if (!f.powerChosen) return Message("请设置一种上电状态！");
  if (f.customIdEnabled && f[FormField::CustomId].isEmpty()) {
    return Message("请输入要设置的自定义ID！");
  }
  if (!f.dynamicIp && !f.staticIp) return Message("请选择一种获取IP的方式！");
  if (f.staticIp && (f[FormField::IpAddress].isEmpty() || f[FormField::Gateway].isEmpty() ||
                     f[FormField::Netmask].isEmpty())) {
    return Message("请完整输入静态IP相关的信息！");
  }
  if (f.staticIp) {
    // Written, such a value takes the board off the network until it is reset by hand.
    if (auto usable = CheckStaticAddresses(f[FormField::IpAddress], f[FormField::Gateway],
                                           f[FormField::Netmask]);
        !usable) {
      return usable;
    }
  }
  // This must come before CheckModeFilled, which dereferences the work mode.
  if (!f.workMode) return Message("请选择一种工作模式！");
  if (auto filled = CheckModeFilled(f, *f.workMode); !filled) return filled;
  // Travel comes after the empty checks, so a missing value is reported before a bad one.
  if (auto travel = CheckAllTravel(f); !travel) return travel;
  return CheckFitsOneDatagram(f);
}

}  // namespace quorvane
