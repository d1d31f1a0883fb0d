/*
 * Writes the text to standard output as UTF-8 and flushes it at once.
 */
#include <cstdio>

#include "app/StartRequest.h"

namespace quorvane {

void PrintStartText(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

}  // namespace quorvane
