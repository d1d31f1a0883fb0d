/*
 * Reads a board's parameter record and decodes it, either at once with the given patience or after
 * a write by asking every half second until a time limit. Both paths share Decoded, which turns a
 * failed send, silence or an undecodable record into a message.
 */
#include "fleet/SettingsReader.h"

#include <QByteArray>

namespace quorvane {

namespace {

// The answer's record decoded; why not, when no record came, in the words noAnswer gives.
ReadResult Decoded(const Answer& answer, const std::string& ip, const QString& noAnswer) {
  const QString address = QString::fromStdString(ip);
  // Checked first, so a datagram that could not be sent is reported apart from one that got no
  // answer.
  if (!answer.sent) return Failed(QStringLiteral("could not send to ") + address);
  if (!answer.text) return Failed(noAnswer);
  std::optional<DecodedParameters> decoded = DecodeParameterRecord(*answer.text);
  if (!decoded) {
    return Failed(
        QStringLiteral("the record from %1 cannot be decoded: %2")
            .arg(address,
                 QString::fromLatin1(
                     QByteArray::fromStdString(answer.text->substr(0, 80)).toPercentEncoding())));
  }
  return std::move(*decoded);
}

}  // namespace

ReadResult ReadSettings(BoardChannel& channel, const std::string& ip, Patience patience) {
  return Decoded(channel.Ask(ip, Command::Read, {ReplyKind::ParameterRecord}, patience), ip,
                 QStringLiteral("no parameter record from %1 (asked %2 times, %3 s each)")
                     .arg(QString::fromStdString(ip))
                     .arg(patience.attempts)
                     .arg(patience.waitMs / 1000.0));
}

ReadResult ReadAfterRestart(BoardChannel& channel, const std::string& ip, int limitMs) {
  constexpr int kAskEveryMs = 500;
  // For example, a limitMs of 30000 gives 60 tries of 500 ms each; max keeps at least one try when
  // limitMs is under 500.
  const Patience patience{kAskEveryMs, std::max(1, limitMs / kAskEveryMs)};
  return Decoded(channel.Ask(ip, Command::Read, {ReplyKind::ParameterRecord}, patience), ip,
                 QStringLiteral("%1 did not answer within %2 s after the write")
                     .arg(QString::fromStdString(ip))
                     .arg(limitMs / 1000));
}

}  // namespace quorvane
