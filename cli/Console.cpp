#include "cli/Console.h"

#include <cstdio>

namespace quorvane {

Console::Console() : out_(stdout), err_(stderr), in_(stdin) {}

void Console::Out(const QString& line) {
  const std::lock_guard lock(lines_);
  (json_ ? err_ : out_) << line << Qt::endl;
}

void Console::Document(const QString& text) {
  out_ << text << Qt::flush;
  documented_ = true;
}

void Console::Err(const QString& line) {
  const std::lock_guard lock(lines_);
  err_ << line << Qt::endl;
}

void Console::Prompt(const QString& text) { err_ << text << Qt::flush; }

bool Console::Confirm(const QString& question) {
  err_ << question << QStringLiteral(" [y/N] ") << Qt::flush;
  const QString answer = in_.readLine().trimmed().toLower();
  return answer == QStringLiteral("y") || answer == QStringLiteral("yes");
}

}  // namespace quorvane
