#pragma once

#include <QString>

#include "files/ProgramPlace.h"

namespace quorvane {

// The look of the windows: a style sheet the program carries, kept as a file so it can be
// changed without a rebuild. A copy in the system directory wins over the program's own: the
// one beside a program in a folder of its own (written there when missing), or the one the
// install put in its data folder (an installed program writes nothing). Any failure leaves the
// plain look and says nothing. The carried theme is drawn by ThemeStyle, which looks the same
// for less; a file someone changed is applied as the style sheet it is.
struct ThemeSetup {
  static constexpr const char* kFileName = "quorvane-theme.qss";
  static constexpr const char* kSystemDirectory = "/etc/quorvane";

  ProgramPlace place;
  QString systemDirectory = QString::fromUtf8(kSystemDirectory);

  // Writes the carried theme beside a program in a folder of its own when no file is there
  // (failure ignored); nothing for an installed program.
  void EnsureProgramCopy() const;
  // The theme file to use: the system copy if present, else the program's, else empty.
  QString ResolvePath() const;
  // Ensures, resolves, loads and applies; true when a theme was applied.
  bool Apply() const;

  // The carried theme as its style, any other text as a style sheet.
  static void ApplyText(const QString& theme);

  static QString CarriedTheme();
};

}  // namespace quorvane
