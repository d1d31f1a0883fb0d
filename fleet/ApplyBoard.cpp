#include "fleet/ApplyBoard.h"

#include <QStringList>

#include "base/Result.h"
#include "conversation/BoardIdentity.h"
#include "conversation/SettingsReader.h"
#include "settingsjson/SettingsDiff.h"
#include "settingsjson/SettingsJson.h"
#include "settingsjson/SettingsText.h"
#include "text/GbkText.h"
#include "text/PrintableText.h"

namespace quorvane {

namespace {

// A board's lines, said together when it is done, so that boards asked at once never mix
// their lines.
class BoardLines {
 public:
  explicit BoardLines(RunNotes& notes) : notes_(notes) {}
  ~BoardLines() { Flush(); }
  void Out(const QString& line) { lines_ << line; }
  // A failure: the board's lines are then trouble.
  void Trouble(const QString& line) {
    trouble_ = true;
    lines_ << line;
  }
  void Flush() {
    if (lines_.isEmpty()) return;
    trouble_ ? notes_.Trouble(lines_.join(u'\n')) : notes_.Out(lines_.join(u'\n'));
    lines_.clear();
  }

 private:
  RunNotes& notes_;
  QStringList lines_;
  bool trouble_ = false;
};

QString QuotedId(const std::string& idGbk) { return u'"' + PrintableText(FromGbk(idGbk)) + u'"'; }

// How a board's run ends before anything is written to it, and why.
struct LeftAlone {
  BoardStatus status;
  QString why;
  Snag snag = Snag::None;
};

// The board now at the address is asked its ID: addresses change, and only the board meant is
// written. When it is another board, nothing is written unless the operator named the address;
// then it is said.
Result<void, LeftAlone> CheckIdentity(BoardChannel& channel, const ApplyTarget& target,
                                      Patience patience, BoardReport& report, BoardLines& lines) {
  const auto id = ReadBoardId(channel, target.ip, patience);
  if (!id) {
    if (!target.identityRequired) return {};  // the read that follows says the rest
    return Failed(LeftAlone{BoardStatus::NoAnswer,
                            id.Error() + QStringLiteral(", so it could not be told whose backup "
                                                        "this is; nothing was written")});
  }
  report.idGbk = *id;
  if (*id == *target.expectedId) return {};
  const QString address = QString::fromStdString(target.ip);
  if (target.identityRequired) {
    return Failed(LeftAlone{
        BoardStatus::Refused,
        QStringLiteral("the board at %1 is %2, not %3 whose backup this is; nothing was written "
                       "(give --to %1 to write there anyway)")
            .arg(address, QuotedId(*id), QuotedId(*target.expectedId)),
        Snag::OtherBoard});
  }
  const QString warning =
      QStringLiteral("the board at %1 is %2, the backup is of %3; writing to it as --to says")
          .arg(address, QuotedId(*id), QuotedId(*target.expectedId));
  lines.Trouble(address + QStringLiteral(": ") + warning);
  report.more.insert(QStringLiteral("warning"), warning);
  return {};
}

// The record a board is sent: what it holds with the wanted settings laid over, as the window's
// own checks accept it, and the settings that record stands for; else why it is refused.
struct RecordToWrite {
  std::string record;
  QJsonObject written;
};

struct Refusal {
  QString why;
  QString checks;  // the write checks' own message, when it was theirs
  Snag snag = Snag::Checks;
};

Result<RecordToWrite, Refusal> RecordFor(const DecodedParameters& held, const QJsonObject& wanted) {
  const DecodedParameters merged = Overlay(held, wanted);
  // The window's own checks, in its order and with its messages.
  if (const Result<void, CheckFailure> checked = CheckSettings(SnapshotOf(merged)); !checked) {
    return Failed(
        Refusal{QStringLiteral("refused: ") + checked.Error().message, checked.Error().message});
  }
  const auto record = EncodeParameterRecord(ParametersOf(merged));
  if (!record) {
    const QString message = RecordRefusalMessage(record.Error());
    return Failed(Refusal{QStringLiteral("refused: ") + message, message});
  }
  const QJsonObject written = JsonOfRecord(*DecodeParameterRecord(*record));
  if (const QStringList dropped = UncarriedFields(wanted, written); !dropped.isEmpty()) {
    return Failed(Refusal{QStringLiteral("refused: the settings of work mode %1 do not carry %2; "
                                         "nothing was written")
                              .arg(written.value(QStringLiteral("workMode")).toString(),
                                   dropped.join(QStringLiteral(", "))),
                          {},
                          Snag::Uncarried});
  }
  return RecordToWrite{*record, written};
}

// Sends the record, waits for the board to restart and answer, and compares what it holds
// with what was written.
void WriteAndVerify(BoardChannel& channel, const ApplyTarget& target, const RecordToWrite& write,
                    BoardReport& report, BoardLines& lines, RunNotes& notes) {
  const QString label = BoardLabel(target.ip, target.id);
  const auto fail = [&](const QString& why, Snag snag = Snag::None) {
    report.status = BoardStatus::Failed;
    report.error = why;
    report.snag = snag;
    lines.Trouble(label + QStringLiteral(": failed: ") + why);
  };
  if (channel.Contradicted(target.ip)) return fail(TwoAnswersMessage(target.ip), Snag::TwoAnswers);
  if (!channel.Tell(target.ip, write.record)) {
    return fail(QStringLiteral("the record could not be sent"));
  }
  notes.Progress(label + QStringLiteral(": written; waiting for it to restart and answer ..."));
  const ReadResult back =
      ReadAfterRestart(channel, target.ip, kRestartLimitMs, [&](const DecodedParameters& held) {
        return DiffSettings(write.written, JsonOfRecord(held)).empty();
      });
  if (!back) return fail(back.Error(), Snag::SilentAfterWrite);
  const std::vector<FieldChange> differing = DiffSettings(write.written, JsonOfRecord(*back));
  if (!differing.empty()) {
    lines.Trouble(label + QStringLiteral(": failed: what it holds now differs from what was "
                                         "written (written -> read back):"));
    for (const QString& line : ChangeLines(differing)) lines.Out(QStringLiteral("  ") + line);
    report.diff = differing;
    report.status = BoardStatus::Failed;
    report.snag = Snag::Differs;
    report.error = QStringLiteral("what it holds now differs from what was written");
    return;
  }
  lines.Out(label + QStringLiteral(": changed and verified"));
  report.status = BoardStatus::Changed;
}

}  // namespace

BoardReport ApplyToBoard(BoardChannel& channel, const ApplyTarget& target,
                         const QJsonObject& wanted, ApplyChoices choices, RunNotes& notes) {
  BoardLines lines(notes);
  const QString label = BoardLabel(target.ip, target.id);
  BoardReport report;
  report.address = target.ip;
  report.idGbk = target.id;
  report.network = target.network;
  auto end = [&](BoardStatus status, const QString& why = {}, Snag snag = Snag::None) {
    report.status = status;
    report.error = why;
    report.snag = snag;
    if (!why.isEmpty()) lines.Trouble(label + QStringLiteral(": failed: ") + why);
    return report;
  };
  const auto cancelled = [&] { return choices.cancelled && choices.cancelled->load(); };
  if (cancelled()) return end(BoardStatus::Cancelled);
  // Not a failure: no run could do it, and a site's run must not fail on it every time.
  if (!target.readable) {
    report.status = BoardStatus::Skipped;
    report.error =
        QStringLiteral("firmware below 2.0; its settings cannot be read, so nothing was written");
    lines.Out(label + QStringLiteral(": skipped: ") + report.error);
    return report;
  }
  if (target.expectedId) {
    const Result<void, LeftAlone> same =
        CheckIdentity(channel, target, choices.patience, report, lines);
    if (!same) return end(same.Error().status, same.Error().why, same.Error().snag);
  }
  const ReadResult read = ReadSettings(channel, target.ip, choices.patience);
  if (!read) return end(BoardStatus::NoAnswer, read.Error());
  // Another record from the same address, before anything is decided on the first one.
  if (channel.Contradicted(target.ip)) {
    return end(BoardStatus::Failed, TwoAnswersMessage(target.ip), Snag::TwoAnswers);
  }
  const QJsonObject current = JsonOfRecord(*read);
  if (HoldsAll(current, wanted)) {
    lines.Out(label + QStringLiteral(": unchanged"));
    return end(BoardStatus::Unchanged);
  }
  const Result<RecordToWrite, Refusal> write = RecordFor(*read, wanted);
  if (!write) {
    report.refusal = write.Error().checks;
    return end(BoardStatus::Refused, write.Error().why, write.Error().snag);
  }
  report.diff = DiffSettings(current, write->written);
  if (report.diff.empty()) {
    lines.Out(label + QStringLiteral(": unchanged"));
    return end(BoardStatus::Unchanged);
  }
  lines.Out(label + QStringLiteral(": %1 field(s) differ").arg(report.diff.size()));
  for (const QString& line : ChangeLines(report.diff)) lines.Out(QStringLiteral("  ") + line);
  if (choices.dryRun) return end(BoardStatus::WouldChange);
  lines.Flush();  // the differences before the question
  if (!notes.Confirm(QStringLiteral("Write these settings to ") + label + u'?')) {
    lines.Out(label + QStringLiteral(": not written (not confirmed)"));
    report.status = BoardStatus::Refused;
    report.error = QStringLiteral("not confirmed at the terminal; nothing was written");
    return report;
  }
  // The last moment a cancel leaves the board as it was.
  if (cancelled()) return end(BoardStatus::Cancelled);
  WriteAndVerify(channel, target, *write, report, lines, notes);
  return report;
}

}  // namespace quorvane
