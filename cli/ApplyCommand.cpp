#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "cli/Report.h"
#include "cli/Searching.h"
#include "cli/SettingsText.h"
#include "cli/Terminal.h"
#include "conversation/BoardIdentity.h"
#include "conversation/SettingsReader.h"
#include "conversation/SharedLink.h"
#include "link/SearchAnswer.h"
#include "search/AddressList.h"
#include "settingsjson/SettingsDiff.h"
#include "settingsjson/SettingsFile.h"
#include "settingsjson/SettingsJson.h"
#include "text/GbkText.h"
#include "text/PrintableText.h"

namespace quorvane {

namespace {

struct Target {
  std::string ip;
  std::string id;  // from the search; empty for an address given by hand
  bool readable = true;
  // The ID a restored backup was taken from: the board at ip is asked for its own first.
  std::optional<std::string> expectedId;
  // Refused when the IDs differ (or the board cannot say), unless the operator named the address.
  bool identityRequired = false;
  std::string network{};  // the named network the search found it in, if any
};

struct ApplyChoices {
  bool dryRun = false;
  bool yes = false;
  Patience patience = kReadPatience;
};

// A board's lines, said together when it is done, so that boards asked at once never mix
// their lines.
class BoardLines {
 public:
  explicit BoardLines(Console& console) : console_(console) {}
  ~BoardLines() { Flush(); }
  void Out(const QString& line) { lines_ << line; }
  // A failure: the board's lines are then trouble, shown even under --quiet.
  void Trouble(const QString& line) {
    trouble_ = true;
    lines_ << line;
  }
  void Flush() {
    if (lines_.isEmpty()) return;
    trouble_ ? console_.Trouble(lines_.join(u'\n')) : console_.Out(lines_.join(u'\n'));
    lines_.clear();
  }

 private:
  Console& console_;
  QStringList lines_;
  bool trouble_ = false;
};

QString QuotedId(const std::string& idGbk) { return u'"' + PrintableText(FromGbk(idGbk)) + u'"'; }

// How a board's run ends before anything is written to it, and why.
struct LeftAlone {
  BoardStatus status;
  QString why;
};

// A backup goes back only to the board it was taken from: the board now at the address is asked
// its ID. When it is another board (addresses change), nothing is written unless the operator
// named the address; then it is said.
Result<void, LeftAlone> CheckIdentity(BoardChannel& channel, const Target& target,
                                      Patience patience, BoardReport& report, BoardLines& console) {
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
            .arg(address, QuotedId(*id), QuotedId(*target.expectedId))});
  }
  const QString warning =
      QStringLiteral("the board at %1 is %2, the backup is of %3; writing to it as --to says")
          .arg(address, QuotedId(*id), QuotedId(*target.expectedId));
  console.Trouble(address + QStringLiteral(": ") + warning);
  report.more.insert(QStringLiteral("warning"), warning);
  return {};
}

// The record a board is sent: what it holds with the wanted settings laid over, as the window's
// own checks accept it, and the settings that record stands for; else why it is refused.
struct RecordToWrite {
  std::string record;
  QJsonObject written;
};

Result<RecordToWrite, QString> RecordFor(const DecodedParameters& held, const QJsonObject& wanted) {
  const DecodedParameters merged = Overlay(held, wanted);
  // The window's own checks, in its order and with its messages.
  if (const Result<void, CheckFailure> checked = CheckSettings(SnapshotOf(merged)); !checked) {
    return Failed(QStringLiteral("refused: ") + checked.Error().message);
  }
  const auto record = EncodeParameterRecord(ParametersOf(merged));
  if (!record) return Failed(QStringLiteral("refused: ") + RecordRefusalMessage(record.Error()));
  const QJsonObject written = JsonOfRecord(*DecodeParameterRecord(*record));
  if (const QStringList dropped = UncarriedFields(wanted, written); !dropped.isEmpty()) {
    return Failed(QStringLiteral("refused: the settings of work mode %1 do not carry %2; nothing "
                                 "was written")
                      .arg(written.value(QStringLiteral("workMode")).toString(),
                           dropped.join(QStringLiteral(", "))));
  }
  return RecordToWrite{*record, written};
}

// Sends the record, waits for the board to restart and answer, and compares what it holds
// with what was written.
void WriteAndVerify(BoardChannel& channel, const Target& target, const RecordToWrite& write,
                    BoardReport& report, BoardLines& console, Console& terminal) {
  const QString label = BoardLabel(target.ip, target.id);
  const auto fail = [&](const QString& why) {
    report.status = BoardStatus::Failed;
    report.error = why;
    console.Trouble(label + QStringLiteral(": failed: ") + why);
  };
  if (channel.Contradicted(target.ip)) return fail(TwoAnswersMessage(target.ip));
  if (!channel.Tell(target.ip, write.record)) {
    return fail(QStringLiteral("the record could not be sent"));
  }
  if (!terminal.Quiet()) {
    terminal.Err(label + QStringLiteral(": written; waiting for it to restart and answer ..."));
  }
  const ReadResult back =
      ReadAfterRestart(channel, target.ip, kRestartLimitMs, [&](const DecodedParameters& held) {
        return DiffSettings(write.written, JsonOfRecord(held)).empty();
      });
  if (!back) return fail(back.Error());
  const std::vector<FieldChange> differing = DiffSettings(write.written, JsonOfRecord(*back));
  if (!differing.empty()) {
    console.Trouble(label + QStringLiteral(": failed: what it holds now differs from what was "
                                           "written (written -> read back):"));
    for (const QString& line : ChangeLines(differing)) console.Out(QStringLiteral("  ") + line);
    report.diff = differing;
    report.status = BoardStatus::Failed;
    report.error = QStringLiteral("what it holds now differs from what was written");
    return;
  }
  console.Out(label + QStringLiteral(": changed and verified"));
  report.status = BoardStatus::Changed;
}

BoardReport ApplyToBoard(BoardChannel& channel, const Target& target, const QJsonObject& wanted,
                         ApplyChoices choices, Console& terminal) {
  BoardLines console(terminal);
  const QString label = BoardLabel(target.ip, target.id);
  BoardReport report;
  report.address = target.ip;
  report.idGbk = target.id;
  report.network = target.network;
  auto end = [&](BoardStatus status, const QString& why = {}) {
    report.status = status;
    report.error = why;
    if (!why.isEmpty()) console.Trouble(label + QStringLiteral(": failed: ") + why);
    return report;
  };
  // Not a failure: no run could do it, and a site's run must not fail on it every time.
  if (!target.readable) {
    report.status = BoardStatus::Skipped;
    report.error =
        QStringLiteral("firmware below 2.0; its settings cannot be read, so nothing was written");
    console.Out(label + QStringLiteral(": skipped: ") + report.error);
    return report;
  }
  if (target.expectedId) {
    const Result<void, LeftAlone> same =
        CheckIdentity(channel, target, choices.patience, report, console);
    if (!same) return end(same.Error().status, same.Error().why);
  }
  const ReadResult read = ReadSettings(channel, target.ip, choices.patience);
  if (!read) return end(BoardStatus::NoAnswer, read.Error());
  // Another record from the same address, before anything is decided on the first one.
  if (channel.Contradicted(target.ip))
    return end(BoardStatus::Failed, TwoAnswersMessage(target.ip));
  const QJsonObject current = JsonOfRecord(*read);
  if (HoldsAll(current, wanted)) {
    console.Out(label + QStringLiteral(": unchanged"));
    return end(BoardStatus::Unchanged);
  }
  const Result<RecordToWrite, QString> write = RecordFor(*read, wanted);
  if (!write) return end(BoardStatus::Refused, write.Error());
  report.diff = DiffSettings(current, write->written);
  if (report.diff.empty()) {
    console.Out(label + QStringLiteral(": unchanged"));
    return end(BoardStatus::Unchanged);
  }
  console.Out(label + QStringLiteral(": %1 field(s) differ").arg(report.diff.size()));
  for (const QString& line : ChangeLines(report.diff)) console.Out(QStringLiteral("  ") + line);
  if (choices.dryRun) return end(BoardStatus::WouldChange);
  console.Flush();  // the differences before the question
  if (!choices.yes &&
      !terminal.Confirm(QStringLiteral("Write these settings to ") + label + u'?')) {
    console.Out(label + QStringLiteral(": not written (not confirmed)"));
    report.status = BoardStatus::Refused;
    report.error = QStringLiteral("not confirmed at the terminal; nothing was written");
    return report;
  }
  WriteAndVerify(channel, target, *write, report, console, terminal);
  return report;
}

QList<QCommandLineOption> ApplyOptions() {
  return {{QStringLiteral("to"),
           QStringLiteral("A board to apply to; give it more than once, or addresses separated "
                          "by commas."),
           QStringLiteral("ADDRESS")},
          {QStringLiteral("dry-run"),
           QStringLiteral("Read each board and show what would change; write nothing.")},
          {QStringLiteral("yes"), QStringLiteral("Write without asking for each board.")},
          TimeoutOption(),
          JsonReportOption()};
}

// The name that stands for standard input where a settings file is asked for.
const QString kStandardInput = QStringLiteral("-");

SettingsResult ReadStandardInput() {
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) return Failed(input.errorString());
  return ReadSettingsInput(input);
}

// The settings file (from standard input for "-"), or kBadInput after saying why.
Step<SettingsFile> LoadSettingsFile(const QString& path, Console& console) {
  const bool fromInput = path == kStandardInput;
  SettingsResult parsed = fromInput ? ReadStandardInput() : ReadSettingsFile(path);
  const QString name =
      fromInput ? QStringLiteral("standard input") : QDir::toNativeSeparators(path);
  if (!parsed) {
    console.Err(QStringLiteral("%1: %2; no board was touched").arg(name, parsed.Error()));
    return Failed(int{kBadInput});
  }
  // A field the named work mode does not carry would be dropped on every board.
  if (const QStringList dropped = FieldsNoBoardWouldCarry(parsed->settings); !dropped.isEmpty()) {
    console.Err(QStringLiteral("%1: the settings of work mode %2 do not carry %3; no board was "
                               "touched")
                    .arg(name, parsed->settings.value(QStringLiteral("workMode")).toString(),
                         dropped.join(QStringLiteral(", "))));
    return Failed(int{kBadInput});
  }
  return std::move(*parsed);
}

// The --to addresses, each board once; kBadInput after saying what is wrong (an empty list too).
Step<std::vector<Target>> AddressTargets(const QCommandLineParser& parser, Console& console) {
  const auto addresses = ParseAddressList(parser.values(QStringLiteral("to")));
  if (!addresses) {
    console.Err(QStringLiteral("--to: %1; nothing was sent").arg(addresses.Error()));
    return Failed(int{kBadInput});
  }
  std::vector<Target> targets;
  for (const std::string& ip : *addresses) targets.push_back({ip, {}, true, std::nullopt, false});
  return targets;
}

// What apply and restore are asked: the file and the --to addresses; kBadInput after saying
// what is wrong with either.
struct Request {
  SettingsFile file;
  std::vector<Target> targets;
  ApplyChoices choices;
};

Step<Request> RequestOf(const QCommandLineParser& parser, Console& console) {
  const QString path = parser.positionalArguments()[0];
  const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
  const bool yes = parser.isSet(QStringLiteral("yes"));
  // Standard input, once it has given the file, cannot answer a question before each write.
  if (path == kStandardInput && !dryRun && !yes) {
    console.Err(
        QStringLiteral("the settings come from standard input (-), so nobody can answer "
                       "the question before each write; give --yes to write without "
                       "asking, or --dry-run to only show the differences (nothing was "
                       "sent)"));
    return Failed(int{kBadInput});
  }
  Step<SettingsFile> file = LoadSettingsFile(path, console);
  if (!file) return Failed(file.Error());
  Step<std::vector<Target>> targets = std::vector<Target>{};
  if (parser.isSet(QStringLiteral("to"))) targets = AddressTargets(parser, console);
  if (!targets) return Failed(targets.Error());
  const Step<Patience> patience = AnswerPatience(parser, console);
  if (!patience) return Failed(patience.Error());
  return Request{*std::move(file), *std::move(targets), {dryRun, yes, *patience}};
}

// Nobody can answer the question for each board on a pipe, a file or a closed input: refuse
// rather than take the silence for a no (or a yes).
Step<void> CanAskOrNeedNot(ApplyChoices choices, const QString& command, Console& console) {
  if (choices.dryRun || choices.yes) return {};
  // A question asked without the differences it is about is no question.
  if (console.Quiet()) {
    console.Err(command + QStringLiteral(": --quiet leaves out the differences each question is "
                                         "about; give --yes or --dry-run with it (nothing was "
                                         "sent)"));
    return Failed(int{kBadInput});
  }
  if (InputIsTerminal()) return {};
  console.Err(command + QStringLiteral(": standard input is not a terminal, so nobody can answer "
                                       "the question before each write; give --yes to write "
                                       "without asking, or --dry-run to only show the "
                                       "differences (nothing was sent)"));
  return Failed(int{kBadInput});
}

// Each board's result is a line of its own already, so the redrawn progress line would only
// be torn by them: apply shows progress with --verbose alone.
int ApplyToAll(DeviceLink& link, const std::vector<Target>& targets, const QJsonObject& wanted,
               ApplyChoices choices, Progress::Detail detail, Console& console) {
  std::vector<BoardReport> reports(targets.size());
  Progress progress(targets.size(),
                    detail == Progress::Detail::EveryBoard ? detail : Progress::Detail::None,
                    console);
  const auto applyTo = [&](BoardChannel& channel, size_t i) {
    progress.Started(BoardLabel(targets[i].ip, targets[i].id));
    reports[i] = ApplyToBoard(channel, targets[i], wanted, choices, console);
  };
  if (choices.yes || choices.dryRun) {
    // Nobody is asked: up to kFleetWidth boards at once, each read, written and verified.
    SharedLink shared(link);
    RunConcurrently(targets.size(), kFleetWidth, [&](size_t i) {
      BoardChannel channel(shared);
      applyTo(channel, i);
    });
  } else {
    BoardChannel channel(link);
    for (size_t i = 0; i < targets.size(); ++i) {
      applyTo(channel, i);
      channel.Done(targets[i].ip);
    }
  }
  const auto count = [&](BoardStatus status) {
    return std::count_if(reports.begin(), reports.end(),
                         [&](const BoardReport& r) { return r.status == status; });
  };
  const auto skipped = count(BoardStatus::Skipped);
  const auto failed = static_cast<qsizetype>(reports.size()) - count(BoardStatus::Changed) -
                      count(BoardStatus::Unchanged) - count(BoardStatus::WouldChange) - skipped;
  const auto declined = std::count_if(reports.begin(), reports.end(), [](const BoardReport& r) {
    return r.status == BoardStatus::Refused && r.error.startsWith(QStringLiteral("not confirmed"));
  });
  QString summary = choices.dryRun ? QStringLiteral("would change %1, unchanged %2, failed %3")
                                         .arg(count(BoardStatus::WouldChange))
                                         .arg(count(BoardStatus::Unchanged))
                                         .arg(failed)
                                   : QStringLiteral("changed %1, unchanged %2, failed %3")
                                         .arg(count(BoardStatus::Changed))
                                         .arg(count(BoardStatus::Unchanged))
                                         .arg(failed - declined);
  if (declined > 0) summary += QStringLiteral(", not confirmed %1").arg(declined);
  if (skipped > 0) summary += QStringLiteral(", skipped %1 (firmware below 2.0)").arg(skipped);
  console.Out(summary);
  PrintReport(reports, console);
  return failed - declined > 0 ? kFailed : kSuccess;
}

const QString kApplyDescription = QStringLiteral(
    "For each board: reads its settings (1 s, 3 times), shows every field that would change, "
    "skips it when none would (\"unchanged\"), otherwise asks (unless --yes), writes the record "
    "after the same checks as the window's write, waits up to 30 s for the board to restart and "
    "answer, reads it again and compares; with --yes or --dry-run up to 64 boards at once. A "
    "board that holds anything else than what was written "
    "is reported as failed, with the fields that differ. Without --yes or --dry-run, standard "
    "input "
    "must be a terminal. The exit status is 1 when any board failed, 2 when the file or an "
    "address is not usable (then no board is touched).");

}  // namespace

int RunApply(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("A settings file: {\"settings\": {...}} with the "
                                              "fields to set; a backup file is one. - reads it "
                                              "from standard input (with --yes or --dry-run)."));
  parser.addOptions(ApplyOptions());
  parser.addOptions(ProgressOptions());
  parser.addOption(
      {QStringLiteral("all"), QStringLiteral("Apply to every board the search finds.")});
  parser.addOptions(SearchOptions());
  if (const Step<void> parsed = ParseCommand(
          parser, args,
          QStringLiteral("FILE (--to ADDRESS... | --all [--wait SECONDS] [--interface NAME] "
                         "[--network CIDR]... [--rate N] [--broadcast-only] [--networks-only]) "
                         "[--dry-run] [--yes] [--verbose | --quiet]"),
          QStringLiteral("Applies the settings of FILE to boards; fields the file does "
                         "not name keep the board's values.\n") +
              kApplyDescription,
          console);
      !parsed) {
    return parsed.Error();
  }
  console.SetJson(parser.isSet(QStringLiteral("json")));
  const Step<Progress::Detail> detail = Progress::Chosen(parser, console);
  if (!detail) return detail.Error();
  const bool all = parser.isSet(QStringLiteral("all"));
  if (parser.positionalArguments().size() != 1 || all == parser.isSet(QStringLiteral("to"))) {
    console.Err(QStringLiteral("apply takes one FILE and either --to ADDRESS or --all"));
    return kBadInput;
  }
  if (!all && (parser.isSet(QStringLiteral("network")) || parser.isSet(QStringLiteral("rate")) ||
               parser.isSet(QStringLiteral("broadcast-only")) ||
               parser.isSet(QStringLiteral("networks-only")))) {
    console.Err(
        QStringLiteral("--network, --rate, --broadcast-only and --networks-only go with "
                       "--all: --to writes to the addresses given, behind a router as "
                       "well"));
    return kBadInput;
  }
  Step<Request> request = RequestOf(parser, console);
  if (!request) return request.Error();
  if (const Step<void> asking = CanAskOrNeedNot(request->choices, QStringLiteral("apply"), console);
      !asking) {
    return asking.Error();
  }
  if (!all) {
    Step<std::unique_ptr<DeviceLink>> opened = OpenLink(parser, console);
    if (!opened) return opened.Error();
    return ApplyToAll(**opened, request->targets, request->file.settings, request->choices, *detail,
                      console);
  }
  const Step<Searched> searched = SearchAsAsked(parser, console);
  if (!searched) return searched.Error();
  for (const ListedBoard& board : searched->boards.Boards()) {
    request->targets.push_back({board.answer.ip, board.answer.id,
                                SupportsParameterRead(board.answer.version), std::nullopt, false,
                                searched->boards.NetworkTextOf(board)});
  }
  return ApplyToAll(*searched->link, request->targets, request->file.settings, request->choices,
                    *detail, console);
}

int RunRestore(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A file that backup wrote."));
  parser.addOptions(ApplyOptions());
  parser.addOptions(ProgressOptions());
  if (const Step<void> parsed = ParseCommand(
          parser, args,
          QStringLiteral("FILE [--to ADDRESS...] [--dry-run] [--yes] [--verbose | --quiet]"),
          QStringLiteral("Puts a backup back: apply with a backup file, to the address "
                         "the file names unless --to gives others. First the board at "
                         "each address is asked its ID by a search sent to it alone; "
                         "a board that is not the one the backup was taken from is "
                         "refused (nothing is written), unless its address was given "
                         "with --to, which is then written and the difference said.\n") +
              kApplyDescription,
          console);
      !parsed) {
    return parsed.Error();
  }
  console.SetJson(parser.isSet(QStringLiteral("json")));
  const Step<Progress::Detail> detail = Progress::Chosen(parser, console);
  if (!detail) return detail.Error();
  if (parser.positionalArguments().size() != 1) {
    console.Err(QStringLiteral("restore takes one FILE"));
    return kBadInput;
  }
  Step<Request> request = RequestOf(parser, console);
  if (!request) return request.Error();
  if (request->targets.empty()) {
    if (!request->file.address) {
      console.Err(QStringLiteral("the file names no board address; give one with --to"));
      return kBadInput;
    }
    if (!request->file.idGbk) {
      console.Err(QStringLiteral("the file names no board ID, so the board at %1 cannot be told "
                                 "from another; give --to %1 to write there anyway")
                      .arg(QString::fromStdString(*request->file.address)));
      return kBadInput;
    }
    request->targets.push_back(
        {*request->file.address, {}, true, request->file.idGbk, /*identityRequired=*/true});
  } else {
    for (Target& target : request->targets) target.expectedId = request->file.idGbk;
  }
  if (const Step<void> asking =
          CanAskOrNeedNot(request->choices, QStringLiteral("restore"), console);
      !asking) {
    return asking.Error();
  }
  Step<std::unique_ptr<DeviceLink>> opened = OpenLink(parser, console);
  if (!opened) return opened.Error();
  const std::unique_ptr<DeviceLink> link = *std::move(opened);
  return ApplyToAll(*link, request->targets, request->file.settings, request->choices, *detail,
                    console);
}

}  // namespace quorvane
