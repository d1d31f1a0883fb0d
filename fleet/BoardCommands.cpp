/*
 * Sends one command to one board and then asks the board again whether it took effect, writing the
 * outcome into a BoardReport. CommandBoard checks for a cancel and the board's identity, sends,
 * and hands over to one confirmer per command: a restart counts once the board falls silent and
 * then answers a search as itself, key locking by the board's answer to its key query,
 * configuration mode by a query after its acknowledgement.
 */
#include "fleet/BoardCommands.h"

#include <chrono>

#include "fleet/SameBoard.h"
#include "link/SearchAnswer.h"

namespace quorvane {

namespace {

using Clock = std::chrono::steady_clock;

// How often a restarting board is asked whether it is back, and how long it must have been
// silent before an answer counts as the board back: an answer that was merely late, or the board
// still up, is never taken for a restart.
constexpr Patience kRestartProbe{250, 1};
// Four unanswered probes in a row, each waiting 250 ms, make about one second of silence before a
// board counts as restarted.
constexpr int kSilentProbes = 4;

// After "rest" a board goes silent and then answers again.
void ConfirmRestart(BoardChannel& channel, const CommandTarget& target, BoardReport& report) {
  // Holds only for a search answer that parses and names the target's own address.
  const auto own = [&](const std::string& text) {
    const std::optional<SearchAnswer> answer = ParseSearchAnswer(text);
    return answer && answer->ip == target.ip;
  };
  int silentProbes = 0;
  bool restarted = false;  // silent for long enough
  bool answered = false;
  const auto limit = Clock::now() + std::chrono::milliseconds(kRestartLimitMs);
  while (Clock::now() < limit) {
    const Answer answer =
        channel.Ask(target.ip, Command::Search, {ReplyKind::SearchAnswer}, kRestartProbe, own);
    if (!answer.sent) {  // the endpoint is gone: nothing more can be learnt
      report.status = BoardStatus::Failed;
      report.snag = Snag::Unconfirmed;
      report.error = QStringLiteral("restart sent; the search that would confirm it could not");
      return;
    }
    if (!answer.text) {
      // Once set, restarted stays true; an answer resets the count, so only consecutive silent
      // probes lead to it.
      restarted = restarted || ++silentProbes >= kSilentProbes;
      continue;
    }
    answered = true;
    silentProbes = 0;
    // An answer before the silence is the board still up or a late reply, so the probing goes on.
    if (!restarted) continue;
    // After the silence the board must answer with the same ID, which tells the board that
    // restarted apart from another that took over its address.
    if (ParseSearchAnswer(*answer.text)->id != target.id) {
      report.status = BoardStatus::Failed;
      report.snag = Snag::Unconfirmed;
      report.error = QStringLiteral("another board answered at the address after the restart");
      return;
    }
    report.status = BoardStatus::Changed;
    return;
  }
  // The limit has passed with an answer seen at some point but none after a long enough silence,
  // so the restart is unconfirmed rather than unanswered.
  if (answered) {
    report.status = BoardStatus::Failed;
    report.snag = Snag::Unconfirmed;
    report.error = restarted ? QStringLiteral("it answered again, but not as the board it was")
                             : QStringLiteral("it went on answering; no restart was seen");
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
  // The query reports the current state either way, so a state opposite to the one asked for means
  // the command did not take.
  if (*answer.kind == (lock ? ReplyKind::KeysLocked : ReplyKind::KeysUnlocked)) {
    report.status = BoardStatus::Changed;
    return;
  }
  report.status = BoardStatus::Failed;
  report.snag = Snag::Unconfirmed;
  report.error = lock ? QStringLiteral("the board still reports its keys unlocked")
                      : QStringLiteral("the board still reports its keys locked");
}

// "appz_ok" names no state: the board's own answer to "appz=?" afterwards confirms it. False
// when the command could not be sent.
bool ConfirmConfigMode(BoardChannel& channel, const CommandTarget& target, bool on,
                       Patience patience, BoardReport& report) {
  const Answer set = channel.Ask(target.ip, on ? Command::ConfigModeOn : Command::ConfigModeOff,
                                 {ReplyKind::ConfigModeSet}, patience);
  // Only a failed send returns false, which CommandBoard turns into its unsent report; every other
  // outcome is written into report here.
  if (!set.sent) return false;
  if (!set.kind) {
    report.status = BoardStatus::NoAnswer;
    report.error = QStringLiteral("no answer to \"appz\"");
    return true;
  }
  const Answer now = channel.Ask(target.ip, Command::QueryConfigMode,
                                 {ReplyKind::ConfigModeOff, ReplyKind::ConfigModeOn}, patience);
  // An empty kind never equals the wanted state, so no answer to the query falls through to the
  // failure below.
  if (now.kind == (on ? ReplyKind::ConfigModeOn : ReplyKind::ConfigModeOff)) {
    report.status = BoardStatus::Changed;
    return true;
  }
  report.status = BoardStatus::Failed;
  report.snag = Snag::Unconfirmed;
  report.error = now.kind ? QStringLiteral(
                                "the board answered appz_ok but reports the mode "
                                "unchanged")
                          : QStringLiteral("the board answered appz_ok but not \"appz=?\"");
  return true;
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
  if (!IsStillTheBoard(channel, target.ip, target.id, patience, report,
                       QStringLiteral("sent to it"))) {
    return report;
  }
  // Checked again after the identity check, which may take several attempts, so a cancel during it
  // still leaves the board untouched.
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
      // A restart has no answer of its own, so it goes by Tell and ConfirmRestart watches for the
      // board going away and coming back.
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
    case BoardCommand::ConfigModeOff:
      if (!ConfirmConfigMode(channel, target, command == BoardCommand::ConfigModeOn, patience,
                             report)) {
        return unsent();
      }
      break;
  }
  return report;
}

}  // namespace quorvane
