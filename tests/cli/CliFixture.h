#pragma once

// What tests of the command-line program share: files they hand it, the JSON it prints and
// what the simulated boards received.
#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "tests/cli/RunCli.h"

namespace quorvane::testing {

inline QString WriteTextFile(const QTemporaryDir& dir, const QString& name,
                             const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

// The boards of a run's --json document.
inline QJsonArray ReportBoards(const CliRun& run) {
  return QJsonDocument::fromJson(run.out.toUtf8())
      .object()
      .value(QStringLiteral("boards"))
      .toArray();
}

// The records written, as "ADDRESS parameter|...", from what the boards received.
inline QStringList WritesIn(const QStringList& received) {
  return received.filter(QStringLiteral(" parameter|"));
}

// The settings a board holds now, as the program reads them.
inline QJsonObject BoardSettings(const QString& address) {
  const CliRun read = RunCli({QStringLiteral("read"), address, QStringLiteral("--json")});
  EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
  return QJsonDocument::fromJson(read.out.toUtf8())
      .object()
      .value(QStringLiteral("boards"))
      .toArray()
      .at(0)
      .toObject()
      .value(QStringLiteral("settings"))
      .toObject();
}

// Settings that move a board of the simulator's default work mode (TCP server) to MQTT.
inline constexpr char kMqttSettings[] = R"({"settings": {
  "powerOnState": "On", "workMode": "Mqtt", "mqttHost": "broker.site", "mqttPort": "1883",
  "mqttAccount": "", "mqttPassword": "", "mqttClientId": "dev01",
  "mqttSubscribeTopic": "relay/in", "mqttPublishTopic": "relay/out"}})";

// Checks a document against the schema file with Debian's python3-jsonschema.
inline void ExpectFollowsSchema(const QString& json, const QTemporaryDir& dir) {
  const QString path = WriteTextFile(dir, QStringLiteral("document.json"), json.toUtf8());
  const CliRun check =
      RunProgram(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-W"), QStringLiteral("ignore"), QStringLiteral("-m"),
                  QStringLiteral("jsonschema"), QStringLiteral("-i"), path,
                  QStringLiteral(QUORVANE_CLI_SCHEMA)});
  EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString()
                               << json.toStdString();
}

}  // namespace quorvane::testing
