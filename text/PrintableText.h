#pragma once

#include <QString>

namespace quorvane {

// A text from a board made safe for a terminal: control characters (C0, DEL, C1) and line or
// paragraph separators become escapes ("\n", "\r", "\t", "\x1b", "\u2028"), so no board can
// clear the screen, set a title or forge a line. Everything else stays as it is.
QString PrintableText(const QString& text);

}  // namespace quorvane
