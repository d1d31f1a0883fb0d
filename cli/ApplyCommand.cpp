/*
 * Implements the apply and restore commands, which write one settings file to boards. Each command
 * parses its options, builds a Request through RequestOf (the settings file, read from a path or
 * standard input and checked, plus the --to addresses and the --timeout patience), and then
 * refuses early when a per-board question could not be answered. Apply gets its targets from --to
 * or, with --all, from a search whose link it reuses. Restore takes its one target from the file's
 * address and ID unless --to gives others. ApplyToAll then runs ApplyToBoard on each target,
 * several at once when nobody is asked and one after another otherwise, and turns the board
 * reports into a summary line, a report and the exit status.
 */
#include <QDir>
#include <QFile>
#include <algorithm>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ConsoleNotes.h"
#include "cli/Progress.h"
#include "cli/Report.h"
#include "cli/Searching.h"
#include "cli/Terminal.h"
#include "conversation/SharedLink.h"
#include "fleet/ApplyBoard.h"
#include "link/SearchAnswer.h"
#include "search/AddressList.h"
#include "settingsjson/SettingsFile.h"
#include "settingsjson/SettingsJson.h"

namespace quorvane {

namespace {

// The three choices that reach every board. With dryRun or yes set nobody is asked anything, which
// is also what lets ApplyToAll work on boards concurrently.
struct ApplyChoicesAsked {
  // Read each board and show the differences, but write nothing.
  bool dryRun = false;
  // Write without the question before each board.
  bool yes = false;
  // How long to wait for each answer and how many times to ask; starts at the read default and is
  // replaced by --timeout in RequestOf.
  Patience patience = kReadPatience;
};

// The options that apply and restore share; apply adds --all and the search options to these.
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

// Opens the process's standard input as a read-only QFile; when that fails, the Qt error text
// becomes the failure that LoadSettingsFile reports.
SettingsResult ReadStandardInput() {
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) return Failed(input.errorString());
  return ReadSettingsInput(input);
}

// The settings file (from standard input for "-"), or kBadInput after saying why.
Step<SettingsFile> LoadSettingsFile(const QString& path, Console& console) {
  // Only the exact argument "-" means standard input; any other text is taken as a file path.
  const bool fromInput = path == kStandardInput;
  // Both branches yield a SettingsResult, so a read failure and a parse failure are reported the
  // same way below.
  SettingsResult parsed = fromInput ? ReadStandardInput() : ReadSettingsFile(path);
  // The name used in messages: "standard input", or the path with the platform's separators.
  const QString name =
      fromInput ? QStringLiteral("standard input") : QDir::toNativeSeparators(path);
  if (!parsed) {
    // This runs before any link is opened, so saying that no board was touched is true here.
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
  // Moves the parsed file out of the result, since the caller keeps it inside a Request.
  return std::move(*parsed);
}

// The --to addresses, each board once; kBadInput after saying what is wrong (an empty list too).
Step<std::vector<ApplyTarget>> AddressTargets(const QCommandLineParser& parser, Console& console) {
  // ParseAddressList takes every --to value, each of which may hold several comma-separated
  // addresses; it fails on a malformed address and on an empty list.
  const auto addresses = ParseAddressList(parser.values(QStringLiteral("to")));
  if (!addresses) {
    console.Err(QStringLiteral("--to: %1; nothing was sent").arg(addresses.Error()));
    return Failed(int{kBadInput});
  }
  std::vector<ApplyTarget> targets;
  // Each address becomes a target with no ID known and no expected ID, and the identity check is
  // off. The third field is true here, while --all sets it from the board's firmware version.
  for (const std::string& ip : *addresses) targets.push_back({ip, {}, true, std::nullopt, false});
  return targets;
}

// What apply and restore are asked: the file and the --to addresses; kBadInput after saying
// what is wrong with either.
struct Request {
  SettingsFile file;
  std::vector<ApplyTarget> targets;
  ApplyChoicesAsked choices;
};

// Indexing the first positional argument needs one to exist; RunApply and RunRestore both check
// for exactly one before calling.
Step<Request> RequestOf(const QCommandLineParser& parser, Console& console) {
  const QString path = parser.positionalArguments()[0];
  // Read before the file is loaded because the standard-input refusal below depends on them.
  const bool dryRun = parser.isSet(QStringLiteral("dry-run"));
  const bool yes = parser.isSet(QStringLiteral("yes"));
  // Standard input, once it has given the file, cannot answer a question before each write.
  if (path == kStandardInput && !dryRun && !yes) {
    console.Err(
        QStringLiteral("the settings come from standard input (-), so nobody can answer "
                       "the question before each write; give --yes to write without "
                       "asking, or --dry-run to only show the differences (nothing was "
                       "sent)"));
    // Ends the command with kBadInput once the reason has been written to the console.
    return Failed(int{kBadInput});
  }
  // File errors are reported before address errors, and both are reported before timeout errors:
  // each step returns at its first failure.
  Step<SettingsFile> file = LoadSettingsFile(path, console);
  if (!file) return Failed(file.Error());
  // Starts empty so that apply --all can append the search results and restore without --to can
  // add the file's own address.
  Step<std::vector<ApplyTarget>> targets = std::vector<ApplyTarget>{};
  // Only replaced when --to was given, so an empty list from a missing --to is never mistaken for
  // an error.
  if (parser.isSet(QStringLiteral("to"))) targets = AddressTargets(parser, console);
  if (!targets) return Failed(targets.Error());
  // Malformed --timeout values fail here with kBadInput, after the file and the addresses have
  // been accepted.
  const Step<Patience> patience = AnswerPatience(parser, console);
  if (!patience) return Failed(patience.Error());
  // Moves the file and the targets into the request and pairs them with the choices that were read
  // above.
  return Request{*std::move(file), *std::move(targets), {dryRun, yes, *patience}};
}

// Nobody can answer the question for each board on a pipe, a file or a closed input: refuse
// rather than take the silence for a no (or a yes).
Step<void> CanAskOrNeedNot(ApplyChoicesAsked choices, const QString& command, Console& console) {
  // Dry runs and --yes never ask, so neither the terminal check nor the --quiet check applies to
  // them.
  if (choices.dryRun || choices.yes) return {};
  // A question asked without the differences it is about is no question.
  if (console.Quiet()) {
    console.Err(command + QStringLiteral(": --quiet leaves out the differences each question is "
                                         "about; give --yes or --dry-run with it (nothing was "
                                         "sent)"));
    // Returned before any link is opened or any search is sent, so nothing reaches a board.
    return Failed(int{kBadInput});
  }
  // A terminal on standard input can answer the questions, so the run may go on.
  if (InputIsTerminal()) return {};
  console.Err(command + QStringLiteral(": standard input is not a terminal, so nobody can answer "
                                       "the question before each write; give --yes to write "
                                       "without asking, or --dry-run to only show the "
                                       "differences (nothing was sent)"));
  // Input from a pipe, a file or a closed stream lands here, which refuses the run.
  return Failed(int{kBadInput});
}

// Each board's result is a line of its own already, so the redrawn progress line would only
// be torn by them: apply shows progress with --verbose alone.
int ApplyToAll(DeviceLink& link, const std::vector<ApplyTarget>& targets, const QJsonObject& wanted,
               ApplyChoicesAsked choices, Progress::Detail detail, Console& console) {
  // One report slot per target, at the same index. Concurrent workers each write only their own
  // slot, so the report keeps the order of the targets.
  std::vector<BoardReport> reports(targets.size());
  // Any detail other than EveryBoard becomes None, which keeps the redrawn progress line from
  // being torn by each board's own result line.
  Progress progress(targets.size(),
                    detail == Progress::Detail::EveryBoard ? detail : Progress::Detail::None,
                    console);
  // Shared by both paths below; it announces the board, then stores ApplyToBoard's report in the
  // board's own slot. The notes are made with the yes choice.
  const auto applyTo = [&](BoardChannel& channel, size_t i) {
    progress.Started(BoardLabel(targets[i].ip, targets[i].id));
    ConsoleNotes notes(console, choices.yes);
    reports[i] =
        ApplyToBoard(channel, targets[i], wanted, {choices.dryRun, choices.patience}, notes);
  };
  // Concurrency is allowed only when no question can interleave with another board's output.
  if (choices.yes || choices.dryRun) {
    // Nobody is asked: up to kFleetWidth boards at once, each read, written and verified.
    SharedLink shared(link);
    // Each worker makes its own BoardChannel over the one SharedLink, and at most kFleetWidth of
    // them run at once.
    RunConcurrently(targets.size(), kFleetWidth, [&](size_t i) {
      BoardChannel channel(shared);
      applyTo(channel, i);
    });
  } else {
    // The questions are asked one board at a time over a single channel on the link itself, and
    // Done is called with each board's address once its turn ends.
    BoardChannel channel(link);
    for (size_t i = 0; i < targets.size(); ++i) {
      applyTo(channel, i);
      channel.Done(targets[i].ip);
    }
  }
  // Counts the reports with one status; it is used for each part of the summary.
  const auto count = [&](BoardStatus status) {
    return std::count_if(reports.begin(), reports.end(),
                         [&](const BoardReport& r) { return r.status == status; });
  };
  const auto skipped = count(BoardStatus::Skipped);
  // Failed is every report that is not Changed, Unchanged, WouldChange or Skipped, so Refused and
  // any other status count as failed. For example, with 5 boards of which 2 changed, 1 was
  // unchanged and 2 were refused, failed is 5-2-1-0-0 = 2.
  const auto failed = static_cast<qsizetype>(reports.size()) - count(BoardStatus::Changed) -
                      count(BoardStatus::Unchanged) - count(BoardStatus::WouldChange) - skipped;
  // Boards whose question was answered no: Refused reports whose error starts with "not
  // confirmed". They are counted apart from real failures.
  const auto declined = std::count_if(reports.begin(), reports.end(), [](const BoardReport& r) {
    return r.status == BoardStatus::Refused && r.error.startsWith(QStringLiteral("not confirmed"));
  });
  // A dry run reports failed as counted. A real run subtracts the declined boards, so in the
  // example above with 1 declined the line reads "changed 2, unchanged 1, failed 1, not confirmed
  // 1".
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
  // Declined boards do not fail the run. In the example, 2-1 = 1 gives kFailed, but a run whose
  // only refusals were declines ends kSuccess.
  return failed - declined > 0 ? kFailed : kSuccess;
}

// The help text that apply and restore share, appended after each command's own first line.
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

// Parses the options, and then either applies to the --to addresses over a newly opened link or
// searches and applies to every board found.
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
  // Switched on only after parsing succeeds, so usage errors and --help are still printed as plain
  // text.
  console.SetJson(parser.isSet(QStringLiteral("json")));
  const Step<Progress::Detail> detail = Progress::Chosen(parser, console);
  if (!detail) return detail.Error();
  const bool all = parser.isSet(QStringLiteral("all"));
  // Comparing all with the presence of --to rejects both given together and neither given.
  if (parser.positionalArguments().size() != 1 || all == parser.isSet(QStringLiteral("to"))) {
    console.Err(QStringLiteral("apply takes one FILE and either --to ADDRESS or --all"));
    return kBadInput;
  }
  // The search-shaping options only affect --all, so they are refused with --to instead of being
  // silently ignored.
  if (!all && (parser.isSet(QStringLiteral("network")) || parser.isSet(QStringLiteral("rate")) ||
               parser.isSet(QStringLiteral("broadcast-only")) ||
               parser.isSet(QStringLiteral("networks-only")))) {
    console.Err(
        QStringLiteral("--network, --rate, --broadcast-only and --networks-only go with "
                       "--all: --to writes to the addresses given, behind a router as "
                       "well"));
    return kBadInput;
  }
  // Loads and checks the file, the --to addresses and --timeout before any link is opened.
  Step<Request> request = RequestOf(parser, console);
  if (!request) return request.Error();
  // Checked before the link is opened or a search is sent, so a run that could not ask anything
  // touches no board.
  if (const Step<void> asking = CanAskOrNeedNot(request->choices, QStringLiteral("apply"), console);
      !asking) {
    return asking.Error();
  }
  if (!all) {
    // OpenLink may wait for the UDP port to be freed; it fails with kPortBusy or kBadInput.
    Step<std::unique_ptr<DeviceLink>> opened = OpenLink(parser, console);
    if (!opened) return opened.Error();
    return ApplyToAll(**opened, request->targets, request->file.settings, request->choices, *detail,
                      console);
  }
  // The search returns both the boards it found and the link it used, and the writes go over that
  // same link.
  const Step<Searched> searched = SearchAsAsked(parser, console);
  if (!searched) return searched.Error();
  // Each board found becomes a target with its ID, a third field taken from SupportsParameterRead
  // on its firmware version, no expected ID, no identity check, and the network it was found on.
  for (const ListedBoard& board : searched->boards.Boards()) {
    request->targets.push_back({board.answer.ip, board.answer.id,
                                SupportsParameterRead(board.answer.version), std::nullopt, false,
                                searched->boards.NetworkTextOf(board)});
  }
  return ApplyToAll(*searched->link, request->targets, request->file.settings, request->choices,
                    *detail, console);
}

// Restore is apply without --all or the search options. Its targets come from the backup file
// unless --to is given.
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
  // RequestOf reads positional argument 0, so this check must come first.
  if (parser.positionalArguments().size() != 1) {
    console.Err(QStringLiteral("restore takes one FILE"));
    return kBadInput;
  }
  Step<Request> request = RequestOf(parser, console);
  if (!request) return request.Error();
  // Without --to, the one target is the board the file names, and that target needs both an
  // address and an ID.
  if (request->targets.empty()) {
    if (!request->file.address) {
      console.Err(QStringLiteral("the file names no board address; give one with --to"));
      return kBadInput;
    }
    if (!request->file.idGbk) {
      console.Err(QStringLiteral("the file names no board ID, so the board at %1 cannot be told "
                                 "from another; give --to %1 to write there anyway")
                      .arg(QString::fromStdString(*request->file.address)));
      // Without an ID, the board at the address could not be checked against the backup, so the
      // run stops unless --to names the address.
      return kBadInput;
    }
    // The file's address, with the file's ID expected and identityRequired set to true, so a
    // different board at that address is refused.
    request->targets.push_back(
        {*request->file.address, {}, true, request->file.idGbk, /*identityRequired=*/true});
  } else {
    // Addresses given with --to still carry the file's ID as the expected one, but
    // identityRequired stays false; the help text says such a board is written and the difference
    // reported.
    for (ApplyTarget& target : request->targets) target.expectedId = request->file.idGbk;
  }
  // Done after the targets are settled, so the errors about the file's address and ID come before
  // the error about asking.
  if (const Step<void> asking =
          CanAskOrNeedNot(request->choices, QStringLiteral("restore"), console);
      !asking) {
    return asking.Error();
  }
  Step<std::unique_ptr<DeviceLink>> opened = OpenLink(parser, console);
  if (!opened) return opened.Error();
  // Owns the link for the rest of the run; ApplyToAll borrows it.
  const std::unique_ptr<DeviceLink> link = *std::move(opened);
  return ApplyToAll(*link, request->targets, request->file.settings, request->choices, *detail,
                    console);
}

}  // namespace quorvane
