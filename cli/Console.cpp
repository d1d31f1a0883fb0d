#include "cli/Console.h"

#include "cli/Terminal.h"

namespace quorvane {

void Console::Out(const QString& line) {
  if (quiet_) return;
  const std::lock_guard lock(lines_);
  WriteText(json_ ? OutputStream::Err : OutputStream::Out, line + u'\n');
}

void Console::Document(const QString& text) {
  WriteText(OutputStream::Out, text);
  documented_ = true;
}

void Console::Err(const QString& line) {
  const std::lock_guard lock(lines_);
  WriteText(OutputStream::Err, line + u'\n');
}

void Console::Raw(const QString& text) {
  const std::lock_guard lock(lines_);
  WriteText(OutputStream::Err, text);
}

void Console::Prompt(const QString& text) { WriteText(OutputStream::Err, text); }

bool Console::Confirm(const QString& question) {
  WriteText(OutputStream::Err, question + QStringLiteral(" [y/N] "));
  const QString answer = QString::fromUtf8(ReadInputLine().text).trimmed().toLower();
  return answer == QStringLiteral("y") || answer == QStringLiteral("yes");
}

}  // namespace quorvane
