#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <set>
#include <string>

#include "base/Result.h"

#include "clock/Clock.h"

namespace quorvane {

// A settings file: {"settings": {...}} with the wanted values, and optionally "board" as a
// backup writes it ({"address": ..., "id": ..., ...}), which only says where they came from.
struct SettingsFile {
  QJsonObject settings;
  std::optional<std::string> address;  // the board's address when the file names one
  std::optional<std::string> idGbk;    // and its ID (GBK bytes), which restore checks
};

// The file, or why it cannot be used (with the reason CheckWanted gives for a bad value). A
// field named twice in one object is refused rather than one of the two taken.
using SettingsResult = Result<SettingsFile, QString>;
SettingsResult ParseSettingsFile(const QByteArray& bytes);

// Far above any settings file; a larger input is no settings file.
inline constexpr qsizetype kMaxSettingsFileBytes = 1024 * 1024;

// ParseSettingsFile of a regular file of at most kMaxSettingsFileBytes; a device, a pipe or a
// larger file is refused unread.
SettingsResult ReadSettingsFile(const QString& path);
// ParseSettingsFile of what an open input gives until its end, refused once it gives more than
// kMaxSettingsFileBytes.
SettingsResult ReadSettingsInput(QIODevice& input);

// The file a backup is written to: {"board": board, "settings": settings}, indented.
QByteArray SettingsFileText(const QJsonObject& board, const QJsonObject& settings);

// A file name for a board's backup, from its ID: characters no file system takes become "_";
// when the name is taken (two boards of one ID, or the index's own name) the address is added.
// The chosen name is added to taken.
QString BackupFileName(const QString& id, const QString& address, std::set<QString>& taken);

inline const QString kBackupIndexName = QStringLiteral("index.json");

// "quorvane-backup-YYYYMMDD-HHMMSS" of the local time: the folder a backup makes by default.
QString BackupFolderName(const LocalTime& now);

// The local time as ISO 8601 without a zone, "YYYY-MM-DDTHH:MM:SS", for the index.
QString LocalTimeText(const LocalTime& time);

}  // namespace quorvane
