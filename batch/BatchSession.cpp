/*
 * Runs one action over several selected boards. Each path asks the operator, then builds the rows
 * shown and the work per row. Start resets the batch state, claims the rows' addresses, and opens
 * a fresh results window and shared link. Continue then hands the rows to a ConcurrentRun, which
 * fills reports_ from worker threads and shows each row as it is done. Every run's end reaches
 * Over through the event loop. Over runs the pending after step, which may start another run, and
 * ends the batch only when none follows.
 */
#include "batch/BatchSession.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

#include "batch/BatchWriteWindow.h"
#include "fleet/ApplyBoard.h"
#include "fleet/BackupBoards.h"
#include "fleet/BoardCommands.h"
#include "fleet/FleetLimits.h"
#include "settingsjson/SettingsFile.h"
#include "settingsjson/SettingsJson.h"

namespace quorvane {

namespace {

// How long after a batch what its boards send is still its own: the last answers to its
// repeated questions come up to one wait late.
constexpr auto kClaimAfter = std::chrono::milliseconds(2 * kReadPatience.waitMs);

}  // namespace

BatchSession::BatchSession(BatchServices services) : s_(services) {}

BatchSession::~BatchSession() {
  // The workers end soon: every wait is cut short and nothing more is sent.
  closing_ = true;
  // closing_ makes any Over still to come return at once, and cancelled_ and the closed link come
  // before the run is released.
  cancelled_ = true;
  if (shared_) shared_->Close();
  run_.reset();
}

bool BatchSession::Claims(const std::string& ip) const {
  // Only addresses of the current batch's rows are claimed; after Over the claim lasts until
  // claimedUntil_, kClaimAfter past the end.
  if (!claimed_.count(ip)) return false;
  return running_ || std::chrono::steady_clock::now() < claimedUntil_;
}

void BatchSession::Popup(const QPoint& at, std::vector<ListedBoard> boards,
                         const QJsonObject& formValues) {
  QMenu menu;
  menu.setObjectName(QStringLiteral("批量菜单"));
  for (const BatchActionSpec& spec : kBatchActions) {
    // A separator sets the write entry apart from the entries before it.
    if (spec.action == BatchAction::Write) menu.addSeparator();
    QAction* item = menu.addAction(QString::fromUtf8(spec.caption));
    const BatchAction action = spec.action;
    connect(item, &QAction::triggered, this,
            [this, action, &boards, &formValues] { Run(action, boards, formValues); });
  }
  s_.person.ChooseFromMenu(menu, at);
}

void BatchSession::Run(BatchAction action, std::vector<ListedBoard> boards,
                       const QJsonObject& formValues) {
  // One batch at a time: reports_, the window, the shared link and which_ all belong to the
  // running one.
  if (running_) {
    s_.person.ShowMessage(QStringLiteral("上一批操作还没有完成，请等它完成或取消后再试。"));
    return;
  }
  if (!s_.link) {
    s_.person.ShowMessage(QStringLiteral("发送失败！"));
    return;
  }
  switch (action) {
    case BatchAction::Write: return RunWrite(boards, formValues);
    case BatchAction::Backup: return RunBackup(boards);
    case BatchAction::Restore: return RunRestore(boards);
    // Every action not named above is a board command.
    default: return RunCommand(action, boards);
  }
}

void BatchSession::RunCommand(BatchAction action, const std::vector<ListedBoard>& boards) {
  if (!s_.person.Confirm(BatchQuestion(static_cast<int>(boards.size()), action),
                         Operator::DefaultCaption())) {
    return;
  }
  // rows and targets are filled in the same order, so the worker's row index picks its own target.
  std::vector<Row> rows;
  std::vector<CommandTarget> targets;
  for (const ListedBoard& board : boards) {
    rows.push_back({ShownId(board.answer.id), board.answer.ip});
    targets.push_back({board.answer.ip, board.answer.id});
  }
  // The dereference needs CommandOf to give a command for each action that reaches RunCommand.
  const BoardCommand command = *CommandOf(action);
  Start(action, rows,
        [this, targets, command](BoardChannel& channel, size_t row) {
          return CommandBoard(channel, targets[row], command, kReadPatience, &cancelled_);
        },
        {});
}

void BatchSession::RunWrite(const std::vector<ListedBoard>& boards, const QJsonObject& formValues) {
  const int count = static_cast<int>(boards.size());
  BatchWriteWindow choice(formValues, count);
  if (s_.person.RunModal(choice) != QDialog::Accepted) return;
  const Result<QJsonObject, QString> wanted = ChosenSettings(formValues, choice.Ticked(), count);
  // A refusal from ChosenSettings is shown as it is, and nothing is sent.
  if (!wanted) {
    s_.person.ShowMessage(wanted.Error());
    return;
  }
  if (!s_.person.Confirm(BatchQuestion(count, BatchAction::Write), Operator::DefaultCaption())) {
    return;
  }
  std::vector<Row> rows;
  std::vector<ApplyTarget> targets;
  for (const ListedBoard& board : boards) {
    rows.push_back({ShownId(board.answer.id), board.answer.ip});
    // The list may be older than the board's address: the board there must still be this one.
    targets.push_back({board.answer.ip, board.answer.id,
                       SupportsParameterRead(board.answer.version), board.answer.id, true});
  }
  Start(BatchAction::Write, rows,
        [this, targets, settings = *wanted](BoardChannel& channel, size_t row) {
          QuietNotes notes;
          return ApplyToBoard(channel, targets[row], settings,
                              {.patience = kReadPatience, .cancelled = &cancelled_}, notes);
        },
        {});
}

void BatchSession::RunBackup(const std::vector<ListedBoard>& boards) {
  const std::optional<QString> folder =
      s_.person.ChooseFolder(QStringLiteral("选择保存备份的文件夹"));
  if (!folder) return;
  if (!QDir().mkpath(*folder)) {
    s_.person.ShowMessage(QStringLiteral("无法创建文件夹：") + QDir::toNativeSeparators(*folder));
    return;
  }
  std::vector<Row> rows;
  for (const ListedBoard& board : boards)
    rows.push_back({ShownId(board.answer.id), board.answer.ip});
  // The file names are chosen once, on the window's thread, in row order.
  const std::vector<QString> names = BackupFileNames(boards);
  // Shared by every worker and the after step; any board whose file could not be written sets it.
  auto unwritten = std::make_shared<std::atomic<bool>>(false);
  const Work work = [this, boards, names, folder = *folder, unwritten](BoardChannel& channel,
                                                                       size_t row) {
    QuietNotes notes;
    BackedUp backedUp = BackUpBoard(
        channel, boards[row], QDir(folder).filePath(names[row]),
        {.patience = kReadPatience, .checkIdentity = true, .cancelled = &cancelled_}, notes);
    if (backedUp.unwritten) *unwritten = true;
    return backedUp.report;
  };
  // This runs from Over; Aside gives Over a new run there, so the batch stays running until the
  // index is kept.
  Start(BatchAction::Backup, rows, work, [this, boards, folder = *folder, unwritten] {
    // The summary set here stays, since Over replaces only its initial or cancelling text.
    if (*unwritten) {
      window_->SetSummary(QStringLiteral("有设备的备份文件未能写入，索引未更新：") +
                          QDir::toNativeSeparators(folder));
      return;
    }
    // The index and the wait for the disk, off the window's thread.
    auto kept = std::make_shared<Result<void, QString>>();
    Aside([this, boards, folder, kept] { *kept = KeepIndex(folder, boards, reports_, s_.clock); },
          [this, kept] {
            // Every row is written again from reports_ once KeepIndex has returned.
            for (size_t row = 0; row < reports_.size(); ++row) {
              window_->SetResult(static_cast<int>(row),
                                 ResultWords(BatchAction::Backup, reports_[row]));
            }
            if (!*kept) window_->SetSummary(QStringLiteral("备份未能完整写入：") + kept->Error());
          });
  });
}

void BatchSession::RunRestore(const std::vector<ListedBoard>& boards) {
  const QStringList files = s_.person.ChooseOpenFiles(QStringLiteral("选择要恢复的备份文件"),
                                                      QStringLiteral("备份文件 (*.json)"));
  if (files.isEmpty()) return;
  std::vector<Row> rows;
  std::vector<ApplyTarget> targets;
  std::vector<QJsonObject> settings;
  std::vector<QString> unusable;  // why a file cannot be restored; empty: it can
  // Only to the boards selected, and each of them once: two files for one address would be
  // two writes racing for one board.
  std::set<std::string> selected;
  for (const ListedBoard& board : boards) selected.insert(board.answer.ip);
  std::set<std::string> taken;
  for (const QString& path : files) {
    const SettingsResult file = ReadSettingsFile(path);
    ApplyTarget target;
    QString why;
    // The first failing check is the reason; the duplicate test sees only otherwise usable files,
    // so of two files for one selected address the first is written and the second refused.
    if (!file) {
      why = file.Error();
    } else if (!file->address || !file->idGbk) {
      why = QStringLiteral("文件没有写明设备的地址和ID");
    } else if (const QStringList dropped = FieldsNoBoardWouldCarry(file->settings);
               !dropped.isEmpty()) {
      why = QStringLiteral("所存工作模式不使用这些设置：") + dropped.join(u'、');
    } else if (!selected.count(*file->address)) {
      why = QStringLiteral("备份所属的地址 %1 不在所选的设备中")
                .arg(QString::fromStdString(*file->address));
    } else if (!taken.insert(*file->address).second) {
      why = QStringLiteral("另一个所选的备份文件也写往地址 %1")
                .arg(QString::fromStdString(*file->address));
    }
    // Only a usable file gets a real target; an unusable one keeps a default ApplyTarget, and its
    // row is never given to the work.
    if (why.isEmpty()) target = {*file->address, *file->idGbk, true, *file->idGbk, true};
    // An unusable row shows the file's name and no address, so Start claims nothing for it.
    rows.push_back({why.isEmpty() ? ShownId(target.id) : QFileInfo(path).fileName(),
                    why.isEmpty() ? target.ip : std::string()});
    targets.push_back(target);
    // An unreadable file gets an empty object, keeping settings aligned with rows.
    settings.push_back(file ? file->settings : QJsonObject());
    unusable.push_back(why);
  }
  const auto usable = static_cast<int>(std::count_if(
      unusable.begin(), unusable.end(), [](const QString& why) { return why.isEmpty(); }));
  // With no usable file nothing is asked, but the window still opens to show every refusal.
  if (usable > 0 &&
      !s_.person.Confirm(BatchQuestion(usable, BatchAction::Restore), Operator::DefaultCaption())) {
    return;
  }
  // Held by a shared pointer so that the confirmation step below can change a target, and the
  // work, which holds the same pointer, sends with the change.
  auto shared = std::make_shared<std::vector<ApplyTarget>>(std::move(targets));
  const Work work = [this, shared, settings](BoardChannel& channel, size_t row) {
    QuietNotes notes;
    return ApplyToBoard(channel, (*shared)[row], settings[row],
                        {.patience = kReadPatience, .cancelled = &cancelled_}, notes);
  };
  std::vector<size_t> which;
  for (size_t row = 0; row < unusable.size(); ++row) {
    if (unusable[row].isEmpty()) which.push_back(row);
  }
  // Without work, Start only opens the window and resets the reports; the usable rows run in
  // Continue below, after the refusals are marked.
  Start(BatchAction::Restore, rows, {}, {});
  for (size_t row = 0; row < unusable.size(); ++row) {
    if (unusable[row].isEmpty()) continue;
    // Refused rows get their status in reports_ too, so Reports shows them as refused rather than
    // as empty reports.
    reports_[row].status = BoardStatus::Refused;
    window_->SetResult(static_cast<int>(row), QStringLiteral("拒绝：") + unusable[row]);
  }
  // A board that is not the backup's is written only once the operator named it.
  Continue(which, work, [this, shared, work] {
    std::vector<size_t> confirmed;
    for (size_t row = 0; row < reports_.size(); ++row) {
      const BoardReport& report = reports_[row];
      // After a cancel no further board is asked about; rows with any other snag keep their
      // result.
      if (report.snag != Snag::OtherBoard || cancelled_) continue;
      ApplyTarget& target = (*shared)[row];
      if (!s_.person.Confirm(
              QStringLiteral("地址 %1 上现在是设备「%2」，不是这份备份所属的「%3」。\r\n"
                             "仍要把这份备份写入设备「%2」吗？")
                  .arg(QString::fromStdString(target.ip), ShownId(report.idGbk),
                       ShownId(*target.expectedId)),
              Operator::DefaultCaption())) {
        continue;
      }
      // Still only that board: if the address changes hands again, nothing is written.
      target.expectedId = report.idGbk;
      target.id = report.idGbk;
      confirmed.push_back(row);
    }
    // Called from within Over's after step, so Over sees a new run and the batch goes on; with no
    // after, it ends once these rows are done.
    if (!confirmed.empty()) Continue(confirmed, work, {});
  });
}

void BatchSession::Start(BatchAction action, const std::vector<Row>& rows, Work work,
                         std::function<void()> after) {
  action_ = action;
  running_ = true;
  cancelled_ = false;
  // Run lets this happen only when no batch is running, so the previous batch's reports and claims
  // are simply replaced.
  reports_.assign(rows.size(), BoardReport{});
  claimed_.clear();
  std::vector<std::pair<QString, QString>> shown;
  std::vector<size_t> all;
  for (const Row& row : rows) {
    // A row with no address claims nothing.
    if (!row.ip.empty()) claimed_.insert(row.ip);
    shown.emplace_back(row.id, QString::fromStdString(row.ip));
    all.push_back(all.size());
  }
  // The old run goes before the old link is closed and replaced, since its workers made their
  // channels on that link.
  run_.reset();
  if (shared_) shared_->Close();
  shared_ = std::make_unique<SharedLink>(*s_.link);
  // Assigning a new window destroys the last batch's window, whose destructor hides it.
  window_ = std::make_unique<BatchResultsWindow>(BatchName(action), shown);
  connect(window_.get(), &BatchResultsWindow::CancelRequested, this, [this] { Cancel(); });
  s_.person.ShowWindow(*window_);
  after_ = {};
  if (work) Continue(all, std::move(work), std::move(after));
}

void BatchSession::Continue(std::vector<size_t> which, Work work, std::function<void()> after) {
  running_ = true;
  // A member because the run's calls read it after Continue returns; it is replaced only after
  // run_ was reset, in Start or in Over.
  which_ = std::move(which);
  // An empty after keeps after_ as it is; from Over it has already been cleared.
  if (after) after_ = std::move(after);
  run_ = std::make_unique<ConcurrentRun>(
      which_.size(), kFleetWidth,
      [this, work = std::move(work)](size_t k) {
        // Each call makes its own channel on the shared link, and each k is a distinct row, so
        // workers write distinct reports.
        BoardChannel channel(*shared_);
        reports_[which_[k]] = work(channel, which_[k]);
      },
      [this](size_t k) {
        const size_t row = which_[k];
        // The window shows each row as soon as its board is done.
        window_->SetResult(static_cast<int>(row), ResultWords(action_, reports_[row]));
      },
      OverLater(), shared_.get());
}

void BatchSession::Aside(std::function<void()> work, std::function<void()> then) {
  after_ = std::move(then);
  // One item on one worker with no per-item step; its end goes through Over like a batch's, which
  // then runs then.
  run_ = std::make_unique<ConcurrentRun>(
      1, 1, [work = std::move(work)](size_t) { work(); }, nullptr, OverLater());
}

std::function<void()> BatchSession::OverLater() {
  // Not from within the run's own call: the run is let go there.
  return [this] {
    // Queued with this as context, so Over runs later from the event loop.
    QMetaObject::invokeMethod(
        this, [this] { Over(); }, Qt::QueuedConnection);
  };
}

void BatchSession::Over() {
  if (closing_) return;  // the session is going: nothing follows the last board
  run_.reset();
  // after_ is taken and cleared before the call, so an after that starts a run through Continue or
  // Aside can set after_ again.
  std::function<void()> after = std::move(after_);
  after_ = {};
  if (after) after();
  if (run_) return;  // the work goes on (a restore's confirmed boards)
  running_ = false;
  // The claim outlives the batch by kClaimAfter, for late answers.
  claimedUntil_ = std::chrono::steady_clock::now() + kClaimAfter;
  QStringList words;
  for (size_t row = 0; row < reports_.size(); ++row)
    words << window_->Result(static_cast<int>(row));
  // A summary set during the batch, such as a backup failure, is kept; only the initial or
  // cancelling text becomes totals of the shown results.
  if (window_->Summary() == QStringLiteral("进行中…") ||
      window_->Summary().startsWith(QStringLiteral("正在取消"))) {
    window_->SetSummary(ResultsSummary(words));
  }
  // 关闭 is enabled first; then listeners learn the batch is over.
  window_->Finished();
  emit Finished();
}

}  // namespace quorvane
