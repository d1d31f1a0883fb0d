#include "fleet/BoardCommands.h"

#include <chrono>

#include "conversation/BoardIdentity.h"
#include "link/SearchAnswer.h"

namespace quorvane {

namespace {

using Clock = std::chrono::steady_clock;

// How often a restarting board is asked whether it is back: often enough to see it go silent.
constexpr Patience kRestartProbe{250, 1};

// After "rest" a board goes silent and then answers again. An answer before it went silent is
// the board not yet restarted, not the board back.
void ConfirmRestart(BoardChannel& channel, const CommandTarget& target, BoardReport& report) {
  const auto own = [&](const std::string& text) {
    const std::optional<SearchAnswer> answer = ParseSearchAnswer(text);
    return answer && answer->ip == target.ip;
  };
  bool silent = false;
  bool answered = false;
  const auto limit = Clock::now() + std::chrono::milliseconds(kRestartLimitMs);
  while (Clock::now() < limit) {
    const Answer answer =
        channel.Ask(target.ip, Command::Search, {ReplyKind::SearchAnswer}, kRestartProbe, own);
    if (!answer.text) {
      silent = true;
      continue;
    }
    answered = true;
    if (!silent) continue;
    if (ParseSearchAnswer(*answer.text)->id != target.id) {
      report.status = BoardStatus::Failed;
      report.snag = Snag::Unconfirmed;
      report.error = QStringLiteral("another board answered at the address after the restart");
      return;
    }
    report.status = BoardStatus::Changed;
    return;
  }
  if (answered) {
    report.status = BoardStatus::Failed;
    report.snag = Snag::Unconfirmed;
    report.error = QStringLiteral("it went on answering; a restart was not seen");
    return;
  }
  report.status = BoardStatus::NoAnswer;
  report.error = QStringLiteral("it did not answer again within %1 s of the restart")
                     .arg(kRestartLimitMs / 1000);
}

void ConfirmKeys(BoardChannel& channel, const CommandTarget& target, bool lock, Patience patience,
                 BoardReport& report) {
  const Answer answer = channel.Ask(target.ip, Command::QueryKeys,
                                    {ReplyKind::KeysUnlocked, ReplyKind::KeysLocked}, patience);
  if (!answer.kind) {
    report.status = BoardStatus::NoAnswer;
    report.error = QStringLiteral("no answer to \"qh\"");
    return;
  }
  if (*answer.kind == (lock ? ReplyKind::KeysLocked : ReplyKind::KeysUnlocked)) {
    report.status = BoardStatus::Changed;
    return;
  }
  report.status = BoardStatus::Failed;
  report.snag = Snag::Unconfirmed;
  report.error = lock ? QStringLiteral("the board still reports its keys unlocked")
                      : QStringLiteral("the board still reports its keys locked");
}

}  // namespace

BoardReport CommandBoard(BoardChannel& channel, const CommandTarget& target, BoardCommand command,
                         Patience patience, const std::atomic<bool>* cancelled) {
  BoardReport report;
  report.address = target.ip;
  report.idGbk = target.id;
  if (cancelled && cancelled->load()) {
    report.status = BoardStatus::Cancelled;
    return report;
  }
  const auto id = ReadBoardId(channel, target.ip, patience);
  if (!id) {
    report.status = BoardStatus::NoAnswer;
    report.error = id.Error();
    return report;
  }
  if (*id != target.id) {
    report.status = BoardStatus::Refused;
    report.snag = Snag::OtherBoard;
    report.idGbk = *id;
    report.error = QStringLiteral("another board answers at %1 now; nothing was sent to it")
                       .arg(QString::fromStdString(target.ip));
    return report;
  }
  if (cancelled && cancelled->load()) {
    report.status = BoardStatus::Cancelled;
    return report;
  }
  const auto unsent = [&] {
    report.status = BoardStatus::Failed;
    report.error = QStringLiteral("could not send to ") + QString::fromStdString(target.ip);
    return report;
  };
  switch (command) {
    case BoardCommand::Restart:
      if (!channel.Tell(target.ip, Command::Restart)) return unsent();
      ConfirmRestart(channel, target, report);
      break;
    case BoardCommand::LockKeys:
    case BoardCommand::UnlockKeys: {
      const bool lock = command == BoardCommand::LockKeys;
      if (!channel.Tell(target.ip, lock ? Command::LockKeys : Command::UnlockKeys)) {
        return unsent();
      }
      ConfirmKeys(channel, target, lock, patience, report);
      break;
    }
    case BoardCommand::ConfigModeOn:
    case BoardCommand::ConfigModeOff: {
      const Answer answer = channel.Ask(
          target.ip,
          command == BoardCommand::ConfigModeOn ? Command::ConfigModeOn : Command::ConfigModeOff,
          {ReplyKind::ConfigModeSet}, patience);
      if (!answer.sent) return unsent();
      report.status = answer.kind ? BoardStatus::Changed : BoardStatus::NoAnswer;
      if (!answer.kind) report.error = QStringLiteral("no answer to \"appz\"");
      break;
    }
  }
  return report;
}

}  // namespace quorvane
