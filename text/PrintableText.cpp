/*
 * Copies a text one UTF-16 unit at a time, turning control characters and line or paragraph
 * separators into backslash escapes.
 */
#include "text/PrintableText.h"

namespace quorvane {

QString PrintableText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    const QChar::Category category = c.category();
    const bool escaped = category == QChar::Other_Control || category == QChar::Separator_Line ||
                         category == QChar::Separator_Paragraph;
    if (!escaped) {
      out += c;
    } else if (code == u'\n') {
      out += QStringLiteral("\\n");
    } else if (code == u'\r') {
      out += QStringLiteral("\\r");
    } else if (code == u'\t') {
      out += QStringLiteral("\\t");
    } else if (code < 0x100) {
      out += QStringLiteral("\\x%1").arg(code, 2, 16, QChar(u'0'));
    } else {
      out += QStringLiteral("\\u%1").arg(code, 4, 16, QChar(u'0'));
    }
  }
  return out;
}

}  // namespace quorvane
