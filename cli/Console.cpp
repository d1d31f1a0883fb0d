#include "cli/Console.h"

#include "cli/Terminal.h"

namespace quorvane {

namespace {

// Carriage return, spaces over the line, carriage return: the line is gone, whatever the
// console (no escape codes, which not every Windows console knows).
QString Wiped(const QString& status) {
  return status.isEmpty() ? QString() : u'\r' + QString(status.size(), u' ') + u'\r';
}

}  // namespace

void Console::Write(OutputStream stream, const QString& line) {
  const std::lock_guard lock(lines_);
  if (!status_.isEmpty()) WriteText(OutputStream::Err, Wiped(status_));
  WriteText(stream, line + u'\n');
  if (!status_.isEmpty()) WriteText(OutputStream::Err, status_);
}

void Console::Out(const QString& line) {
  if (quiet_) return;
  Write(json_ ? OutputStream::Err : OutputStream::Out, line);
}

void Console::Document(const QString& text) {
  WriteText(OutputStream::Out, text);
  documented_ = true;
}

void Console::Err(const QString& line) { Write(OutputStream::Err, line); }

void Console::ShowStatus(const QString& text) {
  const std::lock_guard lock(lines_);
  // Spaces over what a longer line before it left.
  WriteText(OutputStream::Err, u'\r' + text.leftJustified(status_.size()));
  status_ = text;
}

void Console::ClearStatus() {
  const std::lock_guard lock(lines_);
  WriteText(OutputStream::Err, Wiped(status_));
  status_.clear();
}

void Console::Prompt(const QString& text) { WriteText(OutputStream::Err, text); }

bool Console::Confirm(const QString& question) {
  WriteText(OutputStream::Err, question + QStringLiteral(" [y/N] "));
  const QString answer = QString::fromUtf8(ReadInputLine().text).trimmed().toLower();
  return answer == QStringLiteral("y") || answer == QStringLiteral("yes");
}

}  // namespace quorvane
