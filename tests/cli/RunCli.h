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

inline CliRun RunProgram(const QString& program, const QStringList& args,
                         const QByteArray& input = {}, const QString& workingDirectory = {}) {
  QProcess cli;
  if (!workingDirectory.isEmpty()) cli.setWorkingDirectory(workingDirectory);
  cli.start(program, args);
  EXPECT_TRUE(cli.waitForStarted()) << program.toStdString() << " did not start";
  cli.write(input);
  cli.closeWriteChannel();
  // Bounded by the program's own time-outs; this only keeps a hang from stalling the suite.
  EXPECT_TRUE(cli.waitForFinished(120000)) << program.toStdString() << " did not end";
  return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
          QString::fromUtf8(cli.readAllStandardOutput()),
          QString::fromUtf8(cli.readAllStandardError())};
}

inline CliRun RunCli(const QStringList& args, const QByteArray& input = {},
                     const QString& workingDirectory = {}) {
  return RunProgram(QStringLiteral(QUORVANE_CLI), args, input, workingDirectory);
}

// Under a program that runs the command line given after it (unshare -n, say).
inline CliRun RunCliUnder(const QStringList& wrapper, const QStringList& args) {
  if (wrapper.isEmpty()) return RunCli(args);
  return RunProgram(wrapper.front(),
                    wrapper.mid(1) + QStringList{QStringLiteral(QUORVANE_CLI)} + args);
}

}  // namespace quorvane::testing
