#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Searching.h"
#include "files/WholeFile.h"
#include "fleet/BoardJson.h"
#include "fleet/SettingsFile.h"
#include "fleet/SettingsReader.h"
#include "fleet/SettingsView.h"
#include "text/GbkText.h"

namespace quorvane {

namespace {

bool WriteWhole(const QString& path, const QByteArray& bytes, Console& console) {
  QString why;
  if (WriteFileWhole(path, bytes, &why)) return true;
  console.Err(QStringLiteral("cannot write %1: %2").arg(path, why));
  return false;
}

// A folder the user named: it may exist already, and its files are replaced board by board.
std::optional<QString> MadeChosenFolder(const QString& path, Console& console) {
  if (QDir().mkpath(path)) return path;
  console.Err(QStringLiteral("cannot make the folder ") + path);
  return std::nullopt;
}

// A folder of the default name that no earlier run made: two backups in one second (two sites
// from one script) get stem, stem-2, stem-3, ... and never mix their files.
std::optional<QString> MadeNewFolder(const QString& stem, Console& console) {
  constexpr int kMaxTries = 1000;
  for (int n = 1; n <= kMaxTries; ++n) {
    const QString path = n == 1 ? stem : stem + u'-' + QString::number(n);
    if (QDir().mkdir(path)) return path;
    if (!QFileInfo::exists(path)) break;  // not taken, so it cannot be made at all
  }
  console.Err(QStringLiteral("cannot make a new folder named ") + stem);
  return std::nullopt;
}

}  // namespace

int RunBackup(const QStringList& args, Console& console, const Clock& clock) {
  QCommandLineParser parser;
  parser.addOptions(SearchOptions());
  parser.addOption({QStringLiteral("out"),
                    QStringLiteral("The folder for the files (default quorvane-backup-DATE-TIME "
                                   "in the current folder)."),
                    QStringLiteral("DIR")});
  int exitCode = kSuccess;
  if (!ParseCommand(parser, args, QStringLiteral("[--out DIR] [--wait SECONDS] [--interface NAME]"),
                    QStringLiteral("Finds the boards and saves the settings of every board of "
                                   "firmware 2.0 or later: one settings file per board, named by "
                                   "its ID, and index.json listing every board found and what "
                                   "became of it. Each board is read as \"read\" does (1 s, 3 "
                                   "times). The exit status is 1 when any board did not answer."),
                    console, exitCode)) {
    return exitCode;
  }
  const bool chosen = parser.isSet(QStringLiteral("out"));
  const std::optional<SearchPlan> plan = PlanSearch(parser, console, exitCode);
  if (!plan) return exitCode;
  const std::unique_ptr<DeviceLink> link = OpenLink(parser, console, exitCode);
  if (!link) return exitCode;
  const std::optional<BoardList> found = SearchBoards(*plan, *link, console);
  if (!found) return kFailed;
  const std::optional<QString> made =
      chosen ? MadeChosenFolder(parser.value(QStringLiteral("out")), console)
             : MadeNewFolder(BackupFolderName(clock.Now()), console);
  if (!made) return kFailed;
  const QString& out = *made;
  const QDir folder(out);

  BoardChannel channel(*link);
  std::set<QString> taken;
  QJsonArray index;
  QStringList silent;
  int saved = 0;
  int old = 0;
  const qsizetype total = static_cast<qsizetype>(found->Boards().size());
  qsizetype done = 0;
  for (const ListedBoard& board : found->Boards()) {
    const QString label = BoardLabel(board.answer.ip, board.answer.id);
    QJsonObject entry = BoardJson(board);
    console.Err(QStringLiteral("[%1/%2] %3 ...").arg(++done).arg(total).arg(label));
    if (!SupportsParameterRead(board.answer.version)) {
      entry.insert(QStringLiteral("status"), QStringLiteral("firmware below 2.0, not read"));
      ++old;
    } else if (const ReadResult read = ReadSettings(channel, board.answer.ip, kReadPatience);
               !read) {
      entry.insert(QStringLiteral("status"), read.Error());
      silent << label;
    } else {
      const QString name =
          BackupFileName(FromGbk(board.answer.id), QString::fromStdString(board.answer.ip), taken);
      if (!WriteWhole(folder.filePath(name),
                      SettingsFileText(BoardJson(board), ViewOfRecord(*read)), console)) {
        return kFailed;
      }
      entry.insert(QStringLiteral("status"), QStringLiteral("saved"));
      entry.insert(QStringLiteral("file"), name);
      ++saved;
    }
    index.append(entry);
  }
  const QJsonObject indexDocument{{QStringLiteral("written"), LocalTimeText(clock.Now())},
                                  {QStringLiteral("boards"), index}};
  if (!WriteWhole(folder.filePath(kBackupIndexName),
                  QJsonDocument(indexDocument).toJson(QJsonDocument::Indented), console)) {
    return kFailed;
  }
  console.Out(QStringLiteral("saved %1 of %2 boards in %3").arg(saved).arg(total).arg(out));
  if (old > 0) console.Out(QStringLiteral("firmware below 2.0, not read: %1").arg(old));
  if (!silent.isEmpty()) {
    console.Out(QStringLiteral("no answer: ") + silent.join(QStringLiteral(", ")));
    return kFailed;
  }
  return kSuccess;
}

}  // namespace quorvane
