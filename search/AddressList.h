#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "base/Result.h"

namespace quorvane {

// One board's address as typed: a dotted IPv4 address of one host; nothing is resolved. Why
// not, in words.
Result<std::string, QString> ParseBoardAddress(const QString& text);

// The boards a command is pointed at, from values that each hold one address or several
// separated by commas: each a dotted IPv4 address of one host, each board once (the first
// mention kept, in order), so two workers never share one board's answers nor write it twice.
// An empty list is refused ("no address"): a command pointed at nothing must not end as done.
Result<std::vector<std::string>, QString> ParseAddressList(const QStringList& values);

}  // namespace quorvane
