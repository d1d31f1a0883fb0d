#pragma once

#include <QString>
#include <optional>

#include "base/Result.h"
#include "text/ValueFault.h"

namespace quorvane {

// Where a typed value goes: between "|" separators (a record piece, a WiFi name), or at the
// end of a command where a "|" is just a character (a password).
enum class Separators { Matter, DoNotMatter };

// The first fault of a value typed for a board, checked in the order the operator reads the
// messages: "|", controls, then characters GBK lacks.
std::optional<ValueFault> FaultOfText(const QString& value, Separators separators);

// The operator's message for the fault in the box called name.
QString FaultMessage(const QString& name, ValueFault fault);

// Whether the value can be sent; if not, FaultMessage of its first fault.
Result<void, QString> CheckSendable(const QString& name, const QString& value,
                                    Separators separators = Separators::Matter);

}  // namespace quorvane
