#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvane {

// The columns a terminal gives text: two for a wide character (Chinese, Japanese, Korean, the
// full-width forms), none for a combining mark, one for the rest.
int DisplayWidth(const QString& text);

// The rows as lines whose columns start at the same terminal column: each cell but the last
// padded to its column's widest cell and gap spaces more.
QStringList AlignColumns(const QList<QStringList>& rows, int gap = 2);

}  // namespace quorvane
