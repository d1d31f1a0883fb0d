/*
 * Turns bytes from a path or an open input into a checked SettingsFile, and makes the names and
 * text that a backup writes. ReadSettingsFile refuses a path that is not a regular file and hands
 * the open file to ReadSettingsInput. ReadSettingsInput reads at most one byte past
 * kMaxSettingsFileBytes before passing the bytes to ParseSettingsFile. Parsing refuses malformed
 * JSON and repeated keys, unwraps a one-board read report, and then checks the settings with
 * CheckWanted and the board's address and ID. BackupFileName shares a caller-owned set of names
 * already chosen, so calls for one folder never return the same name twice.
 */
#include "settingsjson/SettingsFile.h"

#include <cstdlib>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include "link/Ipv4Text.h"
#include "link/SearchAnswer.h"
#include "settingsjson/JsonKeys.h"
#include "settingsjson/SettingsJson.h"

namespace quorvane {

namespace {

// What "quorvane-cli read --json" prints, {"boards": [one row of status "read", with its
// settings], "summary": ...}, as the settings file it stands for; any other object as it is.
Result<QJsonObject, QString> SettingsFileOfDocument(const QJsonObject& top) {
  // A document without "boards" is passed on unchanged, so a plain settings file and any other
  // object both meet the same field checks in ParseSettingsFile.
  if (!top.contains(QStringLiteral("boards"))) return top;
  const QJsonArray rows = top.value(QStringLiteral("boards")).toArray();
  // Only exactly one row whose status is "read" is accepted; zero rows, several rows or a row with
  // another status all take this failure.
  if (rows.size() != 1 ||
      rows.first().toObject().value(QStringLiteral("status")) != QStringLiteral("read")) {
    return Failed(
        QStringLiteral("a report of quorvane-cli is a settings file only when it holds "
                       "one board that was read (\"read ADDRESS --json\")"));
  }
  const QJsonObject row = rows.first().toObject();
  QJsonObject board{{QStringLiteral("address"), row.value(QStringLiteral("address"))}};
  // An address read by hand has no ID to check a restore against.
  if (row.value(QStringLiteral("id")) != QJsonValue(QString())) {
    board.insert(QStringLiteral("id"), row.value(QStringLiteral("id")));
  }
  // The result has the shape of a plain settings file, so the checks that follow treat a report
  // and a written file alike.
  return QJsonObject{{QStringLiteral("board"), board},
                     {QStringLiteral("settings"), row.value(QStringLiteral("settings"))}};
}

}  // namespace

SettingsResult ParseSettingsFile(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    return Failed(
        QStringLiteral("not valid JSON at byte %1: %2").arg(error.offset).arg(error.errorString()));
  }
  // A QJsonObject holds one value per key, so a repeated key can only be found in the raw bytes,
  // after they are known to be valid JSON.
  if (auto repeated = FirstRepeatedKey(bytes)) {
    return Failed(QStringLiteral("the field \"%1\" is named twice in one object").arg(*repeated));
  }
  if (!document.isObject()) return Failed(QStringLiteral("not a JSON object"));
  const Result<QJsonObject, QString> unwrapped = SettingsFileOfDocument(document.object());
  if (!unwrapped) return Failed(unwrapped.Error());
  const QJsonObject& top = *unwrapped;
  // After unwrapping, only "settings" and "board" may remain; a misspelt key such as "setting"
  // fails here instead of being ignored.
  for (const QString& key : top.keys()) {
    if (key != QStringLiteral("settings") && key != QStringLiteral("board")) {
      return Failed(QStringLiteral("unknown top-level field \"%1\" (expected \"settings\" and "
                                   "optionally \"board\")")
                        .arg(key));
    }
  }
  if (!top.value(QStringLiteral("settings")).isObject()) {
    return Failed(QStringLiteral("no \"settings\" object"));
  }
  SettingsFile file;
  file.settings = top.value(QStringLiteral("settings")).toObject();
  // CheckWanted's reason is prefixed so the user knows the fault lies under "settings".
  if (const Result<void, QString> checked = CheckWanted(file.settings); !checked) {
    return Failed(QStringLiteral("in \"settings\": ") + checked.Error());
  }
  const QJsonValue board = top.value(QStringLiteral("board"));
  if (!board.isUndefined()) {
    if (!board.isObject()) return Failed(QStringLiteral("\"board\" is not an object"));
    const QJsonValue address = board.toObject().value(QStringLiteral("address"));
    // The address is optional; a board object without one leaves file.address empty.
    if (!address.isUndefined()) {
      const std::string dotted = address.toString().toStdString();
      // toString gives an empty text for a non-string value, and the isString test rejects that
      // value before the text is used.
      if (!address.isString() || !IsDottedIpv4(dotted) || !IsSingleHostAddress(dotted)) {
        return Failed(QStringLiteral("board.address is not the dotted IPv4 address of one board"));
      }
      file.address = dotted;
    }
    const QJsonValue id = board.toObject().value(QStringLiteral("id"));
    if (!id.isUndefined()) {
      // The ID may be a string or {"gbkHex": ...}, and its length is counted in GBK bytes, so an
      // ID of few characters can still exceed kMaxSearchCellBytes.
      std::optional<std::string> bytes = GbkBytesOfValue(id);
      if (!bytes || bytes->size() > kMaxSearchCellBytes) {
        return Failed(QStringLiteral("board.id is not the ID of a board (a text of at most %1 "
                                     "bytes, or {\"gbkHex\": ...})")
                          .arg(kMaxSearchCellBytes));
      }
      file.idGbk = std::move(*bytes);
    }
  }
  return file;
}

SettingsResult ReadSettingsFile(const QString& path) {
  // Only a regular file: a device never ends and a pipe may never deliver.
  const QFileInfo info(path);
  // Existence is tested first, so a missing path and a directory or device give different
  // messages.
  if (!info.exists()) return Failed(QStringLiteral("no such file"));
  if (!info.isFile()) return Failed(QStringLiteral("not a regular file"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Failed(file.errorString());
  // The size is read again through the open file, which may have grown since.
  return ReadSettingsInput(file);
}

SettingsResult ReadSettingsInput(QIODevice& input) {
  QByteArray bytes;
  // Each read asks only for what would bring the total to kMaxSettingsFileBytes + 1. For example,
  // after 1048576 bytes it asks for one more; if that byte arrives, the size is 1048577 and the
  // input is refused without the rest being read.
  while (bytes.size() <= kMaxSettingsFileBytes) {
    const QByteArray more = input.read(kMaxSettingsFileBytes + 1 - bytes.size());
    // An empty read ends the loop, whether at end of input or on an error, and whatever was
    // gathered is parsed.
    if (more.isEmpty()) break;
    bytes += more;
  }
  if (bytes.size() > kMaxSettingsFileBytes) {
    return Failed(QStringLiteral("larger than %1 bytes; no settings file is that big")
                      .arg(kMaxSettingsFileBytes));
  }
  return ParseSettingsFile(bytes);
}

QByteArray SettingsFileText(const QJsonObject& board, const QJsonObject& settings) {
  return QJsonDocument(
             QJsonObject{{QStringLiteral("board"), board}, {QStringLiteral("settings"), settings}})
      .toJson(QJsonDocument::Indented);
}

namespace {

// Pads to two digits with zeros: 7 gives "07", and 12 stays "12".
QString Two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); }

}  // namespace

QString BackupFolderName(const LocalTime& now) {
  // The year is padded to four digits and every other part to two, giving eight digits, a hyphen
  // and six digits.
  return QStringLiteral("quorvane-backup-%1%2%3-%4%5%6")
      .arg(now.year, 4, 10, QChar(u'0'))
      .arg(Two(now.month), Two(now.day), Two(now.hour), Two(now.minute), Two(now.second));
}

QString LocalTimeText(const LocalTime& time) {
  // The sign is printed separately from the absolute offset. For example, -19800 seconds gives 330
  // minutes, shown as "-05:30".
  const int offsetMinutes = std::abs(time.utcOffsetSeconds) / 60;
  return QStringLiteral("%1-%2-%3T%4:%5:%6%7%8:%9")
      .arg(time.year, 4, 10, QChar(u'0'))
      .arg(Two(time.month), Two(time.day), Two(time.hour), Two(time.minute), Two(time.second),
           time.utcOffsetSeconds < 0 ? QStringLiteral("-") : QStringLiteral("+"),
           Two(offsetMinutes / 60), Two(offsetMinutes % 60));
}

QString BackupFileName(const QString& id, const QString& address, std::set<QString>& taken) {
  QString stem;
  for (const QChar c : id) {
    // Control characters below 0x20, DEL and the listed punctuation each become "_", so "a/b"
    // gives the stem "a_b".
    const bool refused = c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':' || c == u'*' ||
                         c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|' ||
                         c == u'\x7f';
    stem += refused ? QChar(u'_') : c;
  }
  // An empty ID gives "_.json", and ".cfg" gives "_.cfg.json", so the name is never a hidden file.
  if (stem.isEmpty() || stem.startsWith(u'.')) stem.prepend(u'_');
  QString name = stem + QStringLiteral(".json");
  // The index's own name counts as taken, so an ID of "index" is saved as "index-ADDRESS.json".
  if (taken.contains(name) || name == kBackupIndexName) {
    name = stem + u'-' + address + QStringLiteral(".json");
  }
  // If the address form is also taken, numbers from 2 up are added, so the next clash gives
  // "stem-ADDRESS-2.json".
  for (int n = 2; taken.contains(name); ++n) {
    name = stem + u'-' + address + u'-' + QString::number(n) + QStringLiteral(".json");
  }
  // Recording the name here is what makes the next call avoid it, so one set must be passed for
  // every board of a folder.
  taken.insert(name);
  return name;
}

}  // namespace quorvane
