#pragma once

#include <QString>
#include <QStringList>

namespace quorvane {

// What the window program was started for. Only --help, -h and --version are read: every
// other argument is ignored, as the window always has.
enum class StartRequest { Window, Help, Version };

StartRequest StartRequestOf(const QStringList& args);

// What --help and --version print, each ending in a line break.
QString StartHelpText();
QString StartVersionText();

// Writes text to standard output, or, on Windows, where a window program has none, to the
// console of the program that started it.
void PrintStartText(const QString& text);

}  // namespace quorvane
