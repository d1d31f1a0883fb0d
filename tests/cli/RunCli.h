#pragma once

// Runs the command-line program (QUORVANE_CLI) and collects what it said.
#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>

namespace quorvane::testing {

struct CliRun {
  int exitCode = -1;
  QString out;
  QString err;
};

inline CliRun RunCli(const QStringList& args, const QByteArray& input = {},
                     const QString& workingDirectory = {}) {
  QProcess cli;
  if (!workingDirectory.isEmpty()) cli.setWorkingDirectory(workingDirectory);
  cli.start(QStringLiteral(QUORVANE_CLI), args);
  EXPECT_TRUE(cli.waitForStarted()) << "quorvane-cli did not start";
  cli.write(input);
  cli.closeWriteChannel();
  // Bounded by the program's own time-outs; this only keeps a hang from stalling the suite.
  EXPECT_TRUE(cli.waitForFinished(120000)) << "quorvane-cli did not end";
  return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
          QString::fromUtf8(cli.readAllStandardOutput()),
          QString::fromUtf8(cli.readAllStandardError())};
}

}  // namespace quorvane::testing
