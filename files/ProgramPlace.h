#pragma once

#include <QString>

namespace quorvane {

// Where the program keeps its own files. Run from a folder of its own (a build tree, a copied
// or portable folder) it keeps them beside itself, as operators know it. Installed, it never
// writes there, root or not: the package's data sits in <prefix>/share/quorvane/ and what the
// person saves goes to their configuration folder.
struct ProgramPlace {
  QString programDirectory;
  // <program>/../share/quorvane exists, or the program's folder cannot be written.
  bool installed = false;

  static ProgramPlace Of(const QString& programDirectory);

  // <program>/../share/quorvane, where an install puts the program's data.
  QString DataDirectory() const;
  // Beside the program unless installed, then the given configuration folder.
  QString SaveDirectory(const QString& configDirectory) const;
};

}  // namespace quorvane
