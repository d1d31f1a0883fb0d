#include "fleet/BackupBoards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <algorithm>
#include <numeric>
#include <set>

#include "conversation/SettingsReader.h"
#include "files/WholeFile.h"
#include "fleet/SameBoard.h"
#include "settingsjson/BoardJson.h"
#include "settingsjson/SettingsFile.h"
#include "settingsjson/SettingsJson.h"
#include "text/GbkText.h"

namespace quorvane {

namespace {

// Owner-only, as they hold MQTT passwords and keys; a link planted at a file's name is
// replaced, never written through.
Result<void, QString> WriteWhole(const QString& path, const QByteArray& bytes) {
  const Result<void, QString> written =
      WriteFileWhole(path, bytes, {.sync = Sync::Later, .ownerOnly = true, .replaceLink = true});
  if (written) return {};
  return Failed(
      QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), written.Error()));
}

// Whether path already is the file a backup would write: then it is left alone, so that a
// second backup of unchanged boards changes nothing. A link, or a file others may read, is not.
bool Holds(const QString& path, const QByteArray& bytes) {
  return HoldsWhole(path, bytes, {.ownerOnly = true});
}

// index.json's list: every board of the backup, what the folder holds of it and its file. A
// board whose file was already there is "saved" as it was before, so the list of unchanged
// boards reads the same run after run.
QJsonArray IndexBoards(const std::vector<ListedBoard>& boards,
                       const std::vector<BoardReport>& reports) {
  QJsonArray index;
  for (size_t i = 0; i < boards.size(); ++i) {
    QJsonObject entry = BoardJson(boards[i]);
    const BoardStatus status =
        reports[i].status == BoardStatus::Unchanged ? BoardStatus::Saved : reports[i].status;
    entry.insert(QStringLiteral("status"), QString::fromUtf8(StatusName(status)));
    if (!reports[i].error.isEmpty()) entry.insert(QStringLiteral("error"), reports[i].error);
    if (reports[i].more.contains(QStringLiteral("file"))) {
      entry.insert(QStringLiteral("file"), reports[i].more.value(QStringLiteral("file")));
    }
    index.append(entry);
  }
  return index;
}

// Far above the index of the most boards a search lists.
constexpr qint64 kMaxIndexBytes = 64 * 1024 * 1024;

// Whether the index at path already lists these boards: then it is left with its time stamp,
// which says when its list last changed. Only a regular file kept from others counts (a pipe
// planted at the name would never end a read).
bool IndexLists(const QString& path, const QJsonArray& boards) {
  const QFileInfo info(path);
  if (info.isSymLink() || !info.isFile() || info.size() > kMaxIndexBytes || !IsOwnerOnly(path)) {
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QJsonDocument before = QJsonDocument::fromJson(file.read(kMaxIndexBytes));
  return before.object().value(QStringLiteral("boards")) == boards;
}

QByteArray IndexText(const QJsonArray& boards, const Clock& clock) {
  const QJsonObject document{{QStringLiteral("written"), LocalTimeText(clock.Now())},
                             {QStringLiteral("boards"), boards}};
  return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// Waits until every file of the folder is on the disk; when that fails, no board counts as
// saved.
Result<void, QString> SyncBackup(const QString& folder, std::vector<BoardReport>& reports) {
  const Result<void, QString> synced = SyncFolder(folder);
  if (synced) return {};
  for (BoardReport& report : reports) {
    if (report.status != BoardStatus::Saved && report.status != BoardStatus::NotRestorable) {
      continue;
    }
    report.status = BoardStatus::Failed;
    report.error = QStringLiteral("its file may not have reached the disk: ") + synced.Error();
  }
  return Failed(QStringLiteral("cannot write %1: the files did not reach the disk: %2")
                    .arg(QDir::toNativeSeparators(folder), synced.Error()));
}

}  // namespace

std::vector<QString> BackupFileNames(const std::vector<ListedBoard>& boards) {
  std::vector<size_t> order(boards.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const auto address = [&](size_t i) {
    return QHostAddress(QString::fromStdString(boards[i].answer.ip)).toIPv4Address();
  };
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return address(a) < address(b); });
  std::set<QString> taken;
  std::vector<QString> names(boards.size());
  for (const size_t i : order) {
    names[i] = BackupFileName(FromGbk(boards[i].answer.id),
                              QString::fromStdString(boards[i].answer.ip), taken);
  }
  return names;
}

BackedUp BackUpBoard(BoardChannel& channel, const ListedBoard& board, const QString& path,
                     BackupChoices choices, RunNotes& notes) {
  BoardReport report;
  report.address = board.answer.ip;
  report.idGbk = board.answer.id;
  if (!SupportsParameterRead(board.answer.version)) {
    report.status = BoardStatus::OldFirmware;
    report.error = QStringLiteral("firmware below 2.0; its settings cannot be read");
    return {report};
  }
  if (choices.cancelled && choices.cancelled->load()) {
    report.status = BoardStatus::Cancelled;
    return {report};
  }
  if (choices.checkIdentity &&
      !IsStillTheBoard(channel, board.answer.ip, board.answer.id, choices.patience, report,
                       QStringLiteral("saved for it"))) {
    return {report};
  }
  const ReadResult read = ReadSettings(channel, board.answer.ip, choices.patience);
  if (!read) {
    report.status = BoardStatus::NoAnswer;
    report.error = read.Error();
    return {report};
  }
  if (channel.Contradicted(board.answer.ip)) {
    report.status = BoardStatus::Failed;
    report.snag = Snag::TwoAnswers;
    report.error = TwoAnswersMessage(board.answer.ip);
    notes.Error(BoardLabel(board.answer.ip, board.answer.id) + QStringLiteral(": ") + report.error +
                QStringLiteral("; nothing was saved for it"));
    return {report};
  }
  const QJsonObject settings = JsonOfRecord(*read);
  const QByteArray text = SettingsFileText(BoardJson(board), settings);
  const bool same = Holds(path, text);
  report.more.insert(QStringLiteral("file"), QFileInfo(path).fileName());
  // Kept byte for byte, but the write checks would refuse to send it back as it is.
  const Result<void, QString> checked = CheckWanted(settings);
  if (!checked) report.error = QStringLiteral("cannot be restored as it is: ") + checked.Error();
  if (choices.dryRun) {
    report.status = same ? BoardStatus::Unchanged : BoardStatus::WouldChange;
    return {report};
  }
  if (!same) {
    if (const Result<void, QString> written = WriteWhole(path, text); !written) {
      notes.Error(written.Error());
      report.more.remove(QStringLiteral("file"));
      report.status = BoardStatus::Failed;
      report.error = QStringLiteral("its file could not be written");
      return {report, true};
    }
  }
  report.changed = !same;
  if (!checked) {
    report.status = BoardStatus::NotRestorable;
    report.error = checked.Error();
  } else {
    report.status = same ? BoardStatus::Unchanged : BoardStatus::Saved;
  }
  return {report};
}

Result<void, QString> KeepIndex(const QString& folder, const std::vector<ListedBoard>& boards,
                                std::vector<BoardReport>& reports, const Clock& clock) {
  const QString path = QDir(folder).filePath(kBackupIndexName);
  const QJsonArray index = IndexBoards(boards, reports);
  if (!IndexLists(path, index)) {
    if (Result<void, QString> written = WriteWhole(path, IndexText(index, clock)); !written) {
      return written;
    }
  }
  return SyncBackup(folder, reports);
}

}  // namespace quorvane
