/*
 * Checks a typed value in a fixed order: separator, then control character, then GBK form. Each
 * fault maps to an operator message, and CheckSendable joins the two steps.
 */
#include "text/SendableText.h"

#include <algorithm>

#include "text/GbkText.h"

namespace quorvane {

std::optional<ValueFault> FaultOfText(const QString& value, Separators separators) {
  if (separators == Separators::Matter && value.contains(u'|')) return ValueFault::Separator;
  // Only characters below U+0080 are tested as controls; from U+0080 up, the GBK conversion
  // decides.
  if (std::any_of(value.begin(), value.end(), [](QChar c) {
        return c.unicode() < 0x80 && IsControlByte(static_cast<unsigned char>(c.unicode()));
      })) {
    return ValueFault::ControlCharacter;
  }
  if (!ToGbk(value)) return ValueFault::Unsendable;
  return std::nullopt;
}

QString FaultMessage(const QString& name, ValueFault fault) {
  switch (fault) {
    case ValueFault::Separator: return name + QStringLiteral("中不能含有字符“|”，请修改！");
    case ValueFault::ControlCharacter: return name + QStringLiteral("中不能含有控制字符，请修改！");
    case ValueFault::Unsendable: break;
  }
  // Unsendable reaches this shared message, and so does any value outside the enum.
  return name + QStringLiteral("中含有无法发送给设备的字符，请修改！");
}

Result<void, QString> CheckSendable(const QString& name, const QString& value,
                                    Separators separators) {
  if (auto fault = FaultOfText(value, separators)) return Failed(FaultMessage(name, *fault));
  return {};
}

}  // namespace quorvane
