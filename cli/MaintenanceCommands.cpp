#include <QFile>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Terminal.h"
#include "maintenance/WifiChecks.h"

namespace quorvane {

namespace {

// Parses a command that takes one board address and maybe more positional words; nothing
// when the command must end, with the exit code set.
std::optional<std::string> AddressOf(QCommandLineParser& parser, const QStringList& args,
                                     const QString& usage, const QString& description,
                                     qsizetype positionals, Console& console, int& exitCode) {
  if (!ParseCommand(parser, args, usage, description, console, exitCode)) return std::nullopt;
  if (parser.positionalArguments().size() != positionals) {
    console.Err(QStringLiteral("usage: quorvane-cli %1 %2").arg(args.value(0), usage));
    exitCode = kBadInput;
    return std::nullopt;
  }
  std::optional<std::string> ip = BoardAddressArgument(parser.positionalArguments()[0], console);
  if (!ip) exitCode = kBadInput;
  return ip;
}

void SayUnsent(const std::string& ip, Console& console) {
  console.Err(QStringLiteral("could not send to ") + QString::fromStdString(ip));
}

QString NoAnswer(const std::string& ip, const QString& command) {
  return QStringLiteral("no answer from %1 to \"%2\" (asked %3 times, %4 s each)")
      .arg(QString::fromStdString(ip), command)
      .arg(kReadPatience.attempts)
      .arg(kReadPatience.waitMs / 1000.0);
}

// Asks and reports a missing answer; the answer's kind, or nothing then.
std::optional<ReplyKind> AskOrSay(BoardChannel& channel, const std::string& ip,
                                  const std::string& command, const std::vector<ReplyKind>& kinds,
                                  Console& console) {
  const Answer answer = channel.Ask(ip, command, kinds, kReadPatience);
  if (!answer.sent) {
    SayUnsent(ip, console);
  } else if (!answer.kind) {
    console.Err(NoAnswer(ip, QString::fromStdString(command)));
  }
  return answer.kind;
}

std::optional<ReplyKind> AskOrSay(BoardChannel& channel, const std::string& ip, Command command,
                                  const std::vector<ReplyKind>& kinds, Console& console) {
  return AskOrSay(channel, ip, std::string(CommandText(command)), kinds, console);
}

}  // namespace

int RunRestart(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("The board's address."));
  int exitCode = kSuccess;
  const std::optional<std::string> ip =
      AddressOf(parser, args, QStringLiteral("ADDRESS"),
                QStringLiteral("Restarts a board (\"rest\"). Boards do not answer it; the board "
                               "is silent while it restarts."),
                1, console, exitCode);
  if (!ip) return exitCode;
  const std::unique_ptr<DeviceLink> link = OpenLink(parser, console, exitCode);
  if (!link) return exitCode;
  if (!BoardChannel(*link).Tell(*ip, Command::Restart)) {
    SayUnsent(*ip, console);
    return kFailed;
  }
  console.Out(QString::fromStdString(*ip) + QStringLiteral(": restart sent"));
  return kSuccess;
}

int RunKeyLock(const QStringList& args, Console& console) {
  const bool lock = args.value(0) == QStringLiteral("lock");
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("The board's address."));
  int exitCode = kSuccess;
  const std::optional<std::string> ip = AddressOf(
      parser, args, QStringLiteral("ADDRESS"),
      lock ? QStringLiteral("Locks a board's push-buttons: asks their state (\"qh\"), sends "
                            "\"sd\" when they are unlocked, and asks again to confirm.")
           : QStringLiteral("Unlocks a board's push-buttons: asks their state (\"qh\"), sends "
                            "\"ks\" when they are locked, and asks again to confirm."),
      1, console, exitCode);
  if (!ip) return exitCode;
  const std::unique_ptr<DeviceLink> link = OpenLink(parser, console, exitCode);
  if (!link) return exitCode;
  BoardChannel channel(*link);
  const std::vector<ReplyKind> states = {ReplyKind::KeysUnlocked, ReplyKind::KeysLocked};
  const ReplyKind wanted = lock ? ReplyKind::KeysLocked : ReplyKind::KeysUnlocked;
  const QString state = lock ? QStringLiteral("locked") : QStringLiteral("unlocked");
  const QString address = QString::fromStdString(*ip);
  std::optional<ReplyKind> now = AskOrSay(channel, *ip, Command::QueryKeys, states, console);
  if (!now) return kFailed;
  if (*now == wanted) {
    console.Out(address + QStringLiteral(": keys already ") + state);
    return kSuccess;
  }
  if (!channel.Tell(*ip, lock ? Command::LockKeys : Command::UnlockKeys)) {
    SayUnsent(*ip, console);
    return kFailed;
  }
  now = AskOrSay(channel, *ip, Command::QueryKeys, states, console);
  if (!now) return kFailed;
  if (*now != wanted) {
    console.Out(address + QStringLiteral(": failed: the board still reports its keys ") +
                (lock ? QStringLiteral("unlocked") : QStringLiteral("locked")));
    return kFailed;
  }
  console.Out(address + QStringLiteral(": keys ") + state);
  return kSuccess;
}

int RunConfigMode(const QStringList& args, Console& console) {
  QCommandLineParser parser;
  parser.addPositionalArgument(QStringLiteral("ADDRESS"), QStringLiteral("The board's address."));
  parser.addPositionalArgument(QStringLiteral("on|off"),
                               QStringLiteral("Switch it on or off; without it, only ask."),
                               QStringLiteral("[on|off]"));
  int exitCode = kSuccess;
  const QString usage = QStringLiteral("ADDRESS [on|off]");
  if (!ParseCommand(parser, args, usage,
                    QStringLiteral("Power-up configuration mode (a board that has not joined its "
                                   "WiFi 30 s after power-up enters its configuration state): "
                                   "asks its state (\"appz=?\") and, with on or off, sets it "
                                   "(\"appz=1\" / \"appz=0\", answered \"appz_ok\")."),
                    console, exitCode)) {
    return exitCode;
  }
  const QStringList words = parser.positionalArguments();
  if (words.isEmpty() || words.size() > 2 ||
      (words.size() == 2 && words[1] != QStringLiteral("on") &&
       words[1] != QStringLiteral("off"))) {
    console.Err(QStringLiteral("usage: quorvane-cli config-mode ") + usage);
    return kBadInput;
  }
  const std::optional<std::string> ip = BoardAddressArgument(words[0], console);
  if (!ip) return kBadInput;
  const std::unique_ptr<DeviceLink> link = OpenLink(parser, console, exitCode);
  if (!link) return exitCode;
  BoardChannel channel(*link);
  const QString address = QString::fromStdString(*ip);
  const std::optional<ReplyKind> now =
      AskOrSay(channel, *ip, Command::QueryConfigMode,
               {ReplyKind::ConfigModeOff, ReplyKind::ConfigModeOn}, console);
  if (!now) return kFailed;
  const bool on = *now == ReplyKind::ConfigModeOn;
  if (words.size() == 1 || (words[1] == QStringLiteral("on")) == on) {
    console.Out(address + QStringLiteral(": configuration mode ") +
                (on ? QStringLiteral("on") : QStringLiteral("off")) +
                (words.size() == 1 ? QString() : QStringLiteral(" already")));
    return kSuccess;
  }
  const Command command = on ? Command::ConfigModeOff : Command::ConfigModeOn;
  if (!AskOrSay(channel, *ip, command, {ReplyKind::ConfigModeSet}, console)) return kFailed;
  console.Out(address + QStringLiteral(": configuration mode ") + words[1] +
              QStringLiteral(" (appz_ok)"));
  return kSuccess;
}

namespace {

// The WiFi password: from --password-file (its first line), else from standard input (a typed
// line that is not shown at a terminal, the first line of a pipe). Never from the command line,
// where every user of the machine can read it.
std::optional<QString> WifiPassword(const QCommandLineParser& parser, const QString& ssid,
                                    Console& console) {
  if (parser.isSet(QStringLiteral("password-file"))) {
    const QString path = parser.value(QStringLiteral("password-file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      console.Err(
          QStringLiteral("cannot read %1: %2 (nothing was sent)").arg(path, file.errorString()));
      return std::nullopt;
    }
    QString line = QString::fromUtf8(file.readLine(64 * 1024));
    while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
    return line;
  }
  if (InputIsTerminal()) console.Prompt(QStringLiteral("WiFi password for %1: ").arg(ssid));
  std::optional<QString> line = ReadHiddenLine();
  if (!line) console.Err(QStringLiteral("no password given (nothing was sent)"));
  if (line && line->endsWith(u'\r')) line->chop(1);
  return line;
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
  int exitCode = kSuccess;
  const std::optional<std::string> ip =
      AddressOf(parser, args, QStringLiteral("ADDRESS --ssid S [--password-file FILE]"),
                QStringLiteral("Makes a board join another WiFi network (\"wifi=S|P\", answered "
                               "\"wifi_ok\"). The password P comes from --password-file, or is "
                               "asked for without being shown, or is the first line of standard "
                               "input. Neither text may be empty or hold \"|\"."),
                1, console, exitCode);
  if (!ip) return exitCode;
  if (parser.isSet(QStringLiteral("password"))) {
    console.Err(
        QStringLiteral("--password is refused: on the command line every user of this machine "
                       "can read it (ps). Use --password-file FILE, type it when asked, or pipe "
                       "it to standard input (nothing was sent)"));
    return kBadInput;
  }
  const QString ssid = parser.value(QStringLiteral("ssid"));
  const std::optional<QString> typed = WifiPassword(parser, ssid, console);
  if (!typed) return kBadInput;
  const QString& password = *typed;
  if (auto refusal = CheckWifi(ssid, password)) {
    console.Err(refusal->message + QStringLiteral(" (nothing was sent)"));
    return kBadInput;
  }
  const std::optional<std::string> command = WifiCommand(ssid, password);
  if (!command) {
    console.Err(
        QStringLiteral("the name or password holds a character boards cannot receive "
                       "(nothing was sent)"));
    return kBadInput;
  }
  const std::unique_ptr<DeviceLink> link = OpenLink(parser, console, exitCode);
  if (!link) return exitCode;
  BoardChannel channel(*link);
  if (!AskOrSay(channel, *ip, *command, {ReplyKind::WifiChanged}, console)) return kFailed;
  console.Out(QString::fromStdString(*ip) + QStringLiteral(": WiFi changed (wifi_ok)"));
  return kSuccess;
}

}  // namespace quorvane
