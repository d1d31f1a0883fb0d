#include "text/GbkText.h"

#include <algorithm>

#include "text/Gbk.h"

namespace quorvane {

QString FromGbk(const std::string& gbk) {
  // ASCII reads the same in GBK, and most of what boards send is ASCII: no conversion then.
  if (std::all_of(gbk.begin(), gbk.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return QString::fromLatin1(gbk.data(), static_cast<qsizetype>(gbk.size()));
  }
  return QString::fromStdString(GbkToUtf8(gbk));
}

std::optional<std::string> ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

std::optional<qsizetype> GbkByteCount(const QString& text) {
  auto bytes = ToGbk(text);
  if (!bytes) return std::nullopt;
  return static_cast<qsizetype>(bytes->size());
}

}  // namespace quorvane
