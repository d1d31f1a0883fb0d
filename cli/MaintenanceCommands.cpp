#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/DryRun.h"
#include "cli/Report.h"
#include "cli/Terminal.h"
#include "maintenance/WifiChecks.h"

namespace quorvane {

namespace {

// A command as messages name it: its word before "=", never what follows (a WiFi password).
QString CommandName(const std::string& command) {
  return QString::fromStdString(command.substr(0, command.find('=')));
}

// One board's command: asks with the run's patience and reports the end once, in words for
// people and, with --json, as the run's document.
class BoardRun {
 public:
  BoardRun(std::string ip, Patience patience, Console& console)
      : ip_(std::move(ip)), patience_(patience), console_(console) {}

  const std::string& Ip() const { return ip_; }
  QString Address() const { return QString::fromStdString(ip_); }

  // The answer's kind; nothing (said, and remembered for Missed) when it could not be sent or
  // no answer came.
  std::optional<ReplyKind> Ask(BoardChannel& channel, const std::string& command,
                               const std::vector<ReplyKind>& kinds) {
    if (!Settled(channel, kinds)) return std::nullopt;
    const Answer answer = channel.Ask(ip_, command, kinds, patience_);
    if (!answer.sent) {
      Miss(BoardStatus::Failed, QStringLiteral("could not send to ") + Address());
    } else if (!answer.kind) {
      Miss(BoardStatus::NoAnswer,
           QStringLiteral("no answer from %1 to \"%2\" (asked %3 times, %4 s each)")
               .arg(Address(), CommandName(command))
               .arg(patience_.attempts)
               .arg(patience_.waitMs / 1000.0));
    }
    return answer.kind;
  }
  std::optional<ReplyKind> Ask(BoardChannel& channel, Command command,
                               const std::vector<ReplyKind>& kinds) {
    return Ask(channel, std::string(CommandText(command)), kinds);
  }
  bool Tell(BoardChannel& channel, Command command) {
    if (channel.Tell(ip_, command)) return true;
    Miss(BoardStatus::Failed, QStringLiteral("could not send to ") + Address());
    return false;
  }

  // The answers a board gives carry nothing that says which question they answer, so one
  // still on its way to an earlier run's question would be taken for this run's: before the
  // run's first question the board must have been quiet for a while. False (said) when it
  // never fell quiet.
  bool Settled(BoardChannel& channel, const std::vector<ReplyKind>& kinds) {
    if (settled_) return true;
    settled_ = true;
    // Longer than one wait: late answers to an earlier run's repeated questions come one wait
    // apart.
    const std::optional<int> dropped = channel.Settle(ip_, kinds, patience_.waitMs * 3 / 2);
    if (!dropped) {
      Miss(BoardStatus::Failed,
           QStringLiteral("%1 kept sending answers nobody asked for; nothing was sent to it")
               .arg(Address()));
      return false;
    }
    if (*dropped > 0) {
      console_.Err(QStringLiteral("%1: left out %2 late answer(s) to an earlier request")
                       .arg(Address())
                       .arg(*dropped));
    }
    return true;
  }

  // Says the outcome (a line on standard output; an error on standard error) and returns the
  // exit status.
  int End(BoardStatus status, const QString& line, const QString& error = {}) {
    if (!line.isEmpty()) console_.Out(line);
    BoardReport report;
    report.address = ip_;
    report.status = status;
    report.error = error;
    PrintReport({report}, console_);
    const bool done = status == BoardStatus::Changed || status == BoardStatus::Unchanged ||
                      status == BoardStatus::Sent || status == BoardStatus::Answered;
    return done ? kSuccess : kFailed;
  }
  // Ends with what the last Ask or Tell missed.
  int Missed() { return End(missed_, {}, error_); }

 private:
  void Miss(BoardStatus status, const QString& error) {
    console_.Err(error);
    missed_ = status;
    error_ = error;
  }

  std::string ip_;
  Patience patience_;
  Console& console_;
  BoardStatus missed_ = BoardStatus::Failed;
  QString error_;
  bool settled_ = false;
};

// --json, --dry-run and, for commands that wait for answers, --timeout; read after parsing.
// Nothing after a message when --timeout is malformed.
void AddReportOptions(QCommandLineParser& parser, bool asks) {
  parser.addOption(JsonReportOption());
  parser.addOption(DryRunOption());
  if (asks) parser.addOption(TimeoutOption());
}

// The run of one board, once --json and (asks: as given to AddReportOptions) --timeout are read.
Step<BoardRun> StartRun(const QCommandLineParser& parser, const std::string& ip, Console& console,
                        bool asks = true) {
  console.SetJson(parser.isSet(QStringLiteral("json")));
  if (!asks) return BoardRun(ip, kReadPatience, console);
  const Step<Patience> patience = AnswerPatience(parser, console);
  if (!patience) return Failed(patience.Error());
  return BoardRun(ip, *patience, console);
}

// A command whose one positional argument is a board's address: its run, once the arguments
// are read.
Step<BoardRun> StartOneBoard(QCommandLineParser& parser, const QStringList& args,
                             const QString& usage, const QString& description, Console& console,
                             bool asks = true) {
  if (const Step<void> parsed = ParseCommand(parser, args, usage, description, console); !parsed) {
    return Failed(parsed.Error());
  }
  if (parser.positionalArguments().size() != 1) {
    console.Err(QStringLiteral("usage: quorvane-cli %1 %2").arg(args.value(0), usage));
    return Failed(int{kBadInput});
  }
  const Step<std::string> ip = BoardAddressArgument(parser.positionalArguments()[0], console);
  if (!ip) return Failed(ip.Error());
  return StartRun(parser, *ip, console, asks);
}

// The end every one-board command shares: --dry-run stops it here (asked: the command as the
// dry run names it); else the port is opened and the work talks to the board. Returns the exit
// status.
int OnBoard(const QCommandLineParser& parser, BoardRun& run, const QString& asked, Console& console,
            const std::function<int(BoardChannel&)>& work) {
  if (const Step<void> go = UnlessDryRun(parser, run.Ip(), asked, console); !go) return go.Error();
  Step<std::unique_ptr<DeviceLink>> opened = OpenLink(parser, console);
  if (!opened) return opened.Error();
  const std::unique_ptr<DeviceLink> link = *std::move(opened);
  BoardChannel channel(*link);
  return work(channel);
}

}  // namespace

int RunRestart(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("The board's address."));
  AddReportOptions(parser, false);
  Step<BoardRun> run = StartOneBoard(
      parser, args, QStringLiteral("ADDRESS [--dry-run] [--json]"),
      QStringLiteral("Restarts a board (\"rest\"). Boards do not answer it; the board "
                     "is silent while it restarts."),
      console, false);
  if (!run) return run.Error();
  return OnBoard(parser, *run, QStringLiteral("restart"), console, [&](BoardChannel& channel) {
    if (!run->Tell(channel, Command::Restart)) return run->Missed();
    return run->End(BoardStatus::Sent, run->Address() + QStringLiteral(": restart sent"));
  });
}

int RunKeyLock(const QStringList& args, Console& console) {
  const bool lock = args.value(0) == QStringLiteral("lock");
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("The board's address."));
  AddReportOptions(parser, true);
  Step<BoardRun> run = StartOneBoard(
      parser, args, QStringLiteral("ADDRESS [--timeout SECONDS] [--dry-run] [--json]"),
      lock ? QStringLiteral("Locks a board's push-buttons: asks their state (\"qh\"), sends "
                            "\"sd\" when they are unlocked, and asks again to confirm.")
           : QStringLiteral("Unlocks a board's push-buttons: asks their state (\"qh\"), sends "
                            "\"ks\" when they are locked, and asks again to confirm."),
      console);
  if (!run) return run.Error();
  return OnBoard(parser, *run, args.value(0), console, [&](BoardChannel& channel) {
    const std::vector<ReplyKind> states = {ReplyKind::KeysUnlocked, ReplyKind::KeysLocked};
    const ReplyKind wanted = lock ? ReplyKind::KeysLocked : ReplyKind::KeysUnlocked;
    const QString state = lock ? QStringLiteral("locked") : QStringLiteral("unlocked");
    std::optional<ReplyKind> now = run->Ask(channel, Command::QueryKeys, states);
    if (!now) return run->Missed();
    if (*now == wanted) {
      return run->End(BoardStatus::Unchanged,
                      run->Address() + QStringLiteral(": keys already ") + state);
    }
    if (!run->Tell(channel, lock ? Command::LockKeys : Command::UnlockKeys)) return run->Missed();
    now = run->Ask(channel, Command::QueryKeys, states);
    if (!now) return run->Missed();
    if (*now != wanted) {
      const QString why = QStringLiteral("the board still reports its keys ") +
                          (lock ? QStringLiteral("unlocked") : QStringLiteral("locked"));
      return run->End(BoardStatus::Failed, run->Address() + QStringLiteral(": failed: ") + why,
                      why);
    }
    return run->End(BoardStatus::Changed, run->Address() + QStringLiteral(": keys ") + state);
  });
}

int RunConfigMode(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("The board's address."));
  parser.addPositionalArgument(QStringLiteral("on|off"),
                               QStringLiteral("Switch it on or off; without it, only ask."),
                               QStringLiteral("[on|off]"));
  AddReportOptions(parser, true);
  const QString usage = QStringLiteral("ADDRESS [on|off] [--timeout SECONDS] [--dry-run] [--json]");
  if (const Step<void> parsed = ParseCommand(
          parser, args, usage,
          QStringLiteral("Power-up configuration mode (a board that has not joined its "
                         "WiFi 30 s after power-up enters its configuration state): "
                         "asks its state (\"appz=?\") and, with on or off, sets it "
                         "(\"appz=1\" / \"appz=0\", answered \"appz_ok\")."),
          console);
      !parsed) {
    return parsed.Error();
  }
  const QStringList words = parser.positionalArguments();
  if (words.isEmpty() || words.size() > 2 ||
      (words.size() == 2 && words[1] != QStringLiteral("on") &&
       words[1] != QStringLiteral("off"))) {
    console.Err(QStringLiteral("usage: quorvane-cli config-mode ") + usage);
    return kBadInput;
  }
  const Step<std::string> ip = BoardAddressArgument(words[0], console);
  if (!ip) return ip.Error();
  Step<BoardRun> run = StartRun(parser, *ip, console);
  if (!run) return run.Error();
  const QString asked = (QStringList{args.value(0)} + words.mid(1)).join(u' ');
  return OnBoard(parser, *run, asked, console, [&](BoardChannel& channel) {
    const std::optional<ReplyKind> now = run->Ask(
        channel, Command::QueryConfigMode, {ReplyKind::ConfigModeOff, ReplyKind::ConfigModeOn});
    if (!now) return run->Missed();
    const bool on = *now == ReplyKind::ConfigModeOn;
    if (words.size() == 1 || (words[1] == QStringLiteral("on")) == on) {
      return run->End(BoardStatus::Unchanged,
                      run->Address() + QStringLiteral(": configuration mode ") +
                          (on ? QStringLiteral("on") : QStringLiteral("off")) +
                          (words.size() == 1 ? QString() : QStringLiteral(" already")));
    }
    const Command command = on ? Command::ConfigModeOff : Command::ConfigModeOn;
    if (!run->Ask(channel, command, {ReplyKind::ConfigModeSet})) return run->Missed();
    // "appz_ok" names no state: the board's own answer to the question confirms it.
    const std::optional<ReplyKind> after = run->Ask(
        channel, Command::QueryConfigMode, {ReplyKind::ConfigModeOff, ReplyKind::ConfigModeOn});
    if (!after) return run->Missed();
    if ((*after == ReplyKind::ConfigModeOn) == on) {
      const QString why = QStringLiteral(
                              "the board answered appz_ok but still reports its "
                              "configuration mode ") +
                          (on ? QStringLiteral("on") : QStringLiteral("off"));
      return run->End(BoardStatus::Failed, run->Address() + QStringLiteral(": failed: ") + why,
                      why);
    }
    return run->End(BoardStatus::Changed, run->Address() + QStringLiteral(": configuration mode ") +
                                              words[1] + QStringLiteral(" (appz_ok, confirmed)"));
  });
}

namespace {

// The WiFi password: from --password-file (its first line), else from standard input (a typed
// line that is not shown at a terminal, the first line of a pipe). Never from the command line,
// where every user of the machine can read it. kBadInput after saying why there is none.
Step<QString> WifiPassword(const QCommandLineParser& parser, const QString& ssid,
                           Console& console) {
  InputLine line;
  QString from = QStringLiteral("standard input");
  if (parser.isSet(QStringLiteral("password-file"))) {
    from = parser.value(QStringLiteral("password-file"));
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly)) {
      console.Err(QStringLiteral("cannot read %1: %2 (nothing was sent)")
                      .arg(QDir::toNativeSeparators(from), file.errorString()));
      return Failed(int{kBadInput});
    }
    line = ReadLine([&file] {
      char c = 0;
      return file.getChar(&c) ? static_cast<unsigned char>(c) : EOF;
    });
  } else {
    if (InputIsTerminal()) console.Prompt(QStringLiteral("WiFi password for %1: ").arg(ssid));
    line = ReadHiddenLine();
    if (line.end == InputLine::End::NoInput) {
      console.Err(QStringLiteral("no password given (nothing was sent)"));
      return Failed(int{kBadInput});
    }
  }
  if (line.end == InputLine::End::TooLong) {
    console.Err(QStringLiteral("the password line of %1 is longer than %2 bytes (nothing was sent)")
                    .arg(from)
                    .arg(kMaxLineBytes));
    return Failed(int{kBadInput});
  }
  return QString::fromStdString(line.text);
}

}  // namespace

int RunWifi(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("The board's address."));
  parser.addOption(
      {QStringLiteral("ssid"), QStringLiteral("The network's name."), QStringLiteral("S")});
  parser.addOption({QStringLiteral("password-file"),
                    QStringLiteral("Read the network's password from the first line of FILE "
                                   "(else it is asked for, or read from standard input)."),
                    QStringLiteral("FILE")});
  // Only to say where the password goes instead: on the command line it is visible in ps.
  parser.addOption({QStringLiteral("password"), QStringLiteral("Refused: see --password-file."),
                    QStringLiteral("P")});
  AddReportOptions(parser, true);
  Step<BoardRun> run = StartOneBoard(
      parser, args,
      QStringLiteral("ADDRESS --ssid S [--password-file FILE] [--timeout SECONDS] "
                     "[--dry-run] [--json]"),
      QStringLiteral("Makes a board join another WiFi network (\"wifi=S|P\", answered "
                     "\"wifi_ok\"). The password P comes from --password-file, or is "
                     "asked for without being shown, or is the first line of standard "
                     "input. Neither text may be empty or hold \"|\"."),
      console);
  if (!run) return run.Error();
  if (parser.isSet(QStringLiteral("password"))) {
    console.Err(
        QStringLiteral("--password is refused: on the command line every user of this machine "
                       "can read it (ps). Use --password-file FILE, type it when asked, or pipe "
                       "it to standard input (nothing was sent)"));
    return kBadInput;
  }
  const QString ssid = parser.value(QStringLiteral("ssid"));
  const Step<QString> typed = WifiPassword(parser, ssid, console);
  if (!typed) return typed.Error();
  const QString& password = *typed;
  if (const Result<void, WifiRefusal> checked = CheckWifi(ssid, password); !checked) {
    console.Err(checked.Error().message + QStringLiteral(" (nothing was sent)"));
    return kBadInput;
  }
  const std::optional<std::string> command = WifiCommand(ssid, password);
  if (!command) {
    console.Err(
        QStringLiteral("the name or password holds a character boards cannot receive "
                       "(nothing was sent)"));
    return kBadInput;
  }
  return OnBoard(parser, *run, QStringLiteral("wifi"), console, [&](BoardChannel& channel) {
    if (!run->Ask(channel, *command, {ReplyKind::WifiChanged})) return run->Missed();
    // No board says which network it was told to join, so nothing can confirm the change.
    return run->End(BoardStatus::Answered,
                    run->Address() + QStringLiteral(": WiFi change answered (wifi_ok); not "
                                                    "confirmed, since no board tells which network "
                                                    "it was told to join"));
  });
}

}  // namespace quorvane
