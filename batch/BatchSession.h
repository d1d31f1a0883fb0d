#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPoint>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "batch/BatchResultsWindow.h"
#include "batch/BatchWords.h"
#include "boards/BoardList.h"
#include "clock/Clock.h"
#include "conversation/ConcurrentRun.h"
#include "conversation/SharedLink.h"
#include "link/DeviceLink.h"
#include "operator/Operator.h"

namespace quorvane {

struct BatchServices {
  DeviceLink* link;  // the one endpoint; null where there is none (then nothing can be sent)
  Operator& person;
  const Clock& clock;  // the backup index's time stamp
};

// The work on several selected boards: the popup menu of a multi-selection, asked once, then
// each board asked, written and confirmed on worker threads while the window goes on, and a
// results window filled as boards are done. The batch holds its own boards (address and ID),
// so a search meanwhile changes none of its targets; what its boards answer is its own and
// never reaches the single-board reactions.
class BatchSession : public QObject {
  Q_OBJECT
 public:
  explicit BatchSession(BatchServices services);
  ~BatchSession() override;

  // The menu at a screen position; the chosen action runs on these boards.
  void Popup(const QPoint& at, std::vector<ListedBoard> boards, const QJsonObject& formValues);
  // One action on these boards (formValues: the form's settings, for 批量写入).
  void Run(BatchAction action, std::vector<ListedBoard> boards, const QJsonObject& formValues);

  bool Running() const { return running_; }
  // Whether what ip sends is the batch's: while it runs and for a moment after, so that late
  // answers to its questions do not reach the single-board reactions either.
  bool Claims(const std::string& ip) const;
  // Boards not yet begun are left alone; those begun are finished.
  void Cancel() { cancelled_ = true; }
  // The last batch's results; null before the first.
  BatchResultsWindow* Results() const { return window_.get(); }
  const std::vector<BoardReport>& Reports() const { return reports_; }

 signals:
  // A batch is over: every board has its result.
  void Finished();

 private:
  using Work = std::function<BoardReport(BoardChannel& channel, size_t row)>;
  struct Row {
    QString id;
    std::string ip;
  };

  void RunCommand(BatchAction action, const std::vector<ListedBoard>& boards);
  void RunWrite(const std::vector<ListedBoard>& boards, const QJsonObject& formValues);
  void RunBackup(const std::vector<ListedBoard>& boards);
  // The chosen backup files, each to its board when that board is one of those selected.
  void RunRestore(const std::vector<ListedBoard>& boards);
  // Opens the results window with these rows and runs work for every row (none without work);
  // then `after`, and the batch is over once it returns unless it went on (Continue).
  void Start(BatchAction action, const std::vector<Row>& rows, Work work,
             std::function<void()> after);
  // Runs work for the rows in `which`; then `after` (when given).
  void Continue(std::vector<size_t> which, Work work, std::function<void()> after);
  // Runs work off the window's thread, then `then` on it, and the batch goes on.
  void Aside(std::function<void()> work, std::function<void()> then);
  // What ends a run: Over, from the event loop once the run's last call returned.
  std::function<void()> OverLater();
  void Over();

  BatchServices s_;
  bool running_ = false;
  bool closing_ = false;
  BatchAction action_ = BatchAction::Restart;
  std::vector<BoardReport> reports_;
  std::atomic<bool> cancelled_{false};
  std::set<std::string> claimed_;
  std::chrono::steady_clock::time_point claimedUntil_{};
  std::unique_ptr<BatchResultsWindow> window_;
  std::unique_ptr<SharedLink> shared_;
  std::unique_ptr<ConcurrentRun> run_;
  std::vector<size_t> which_;
  std::function<void()> after_;
};

}  // namespace quorvane
