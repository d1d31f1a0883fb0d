#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quorvane {

// The first key that one object of a JSON text names twice, as written in the file; nothing
// when every object's keys are distinct. The text is valid JSON (parse it first): a parser
// keeps only one of two equal keys, and which one a person meant cannot be known.
std::optional<QString> FirstRepeatedKey(const QByteArray& json);

}  // namespace quorvane
