/*
 * Asks a board for its parameter record and turns the answer into decoded settings or a message
 * saying why there are none; after a write it keeps asking until the written record comes back.
 */
#include "conversation/SettingsReader.h"

#include <QByteArray>

namespace quorvane {

namespace {

// The record of text decoded; why not, in words.
ReadResult Decoded(const std::string& text, const std::string& ip) {
  std::optional<DecodedParameters> decoded = DecodeParameterRecord(text);
  if (!decoded) {
    // Up to 80 characters of the record are shown, percent-encoded so that any byte appears as
    // printable text.
    return Failed(QStringLiteral("the record from %1 cannot be decoded: %2")
                      .arg(QString::fromStdString(ip),
                           QString::fromLatin1(
                               QByteArray::fromStdString(text.substr(0, 80)).toPercentEncoding())));
  }
  return std::move(*decoded);
}

// The answer's record decoded; why not, when no record came, in the words noAnswer gives.
ReadResult Decoded(const Answer& answer, const std::string& ip, const QString& noAnswer) {
  if (!answer.sent)
    return Failed(QStringLiteral("could not send to ") + QString::fromStdString(ip));
  if (answer.text) return Decoded(*answer.text, ip);
  // No record passed the test, so the last refused one is decoded and the caller can say what
  // differs from the write.
  if (answer.refused) return Decoded(*answer.refused, ip);
  return Failed(noAnswer);
}

}  // namespace

ReadResult ReadSettings(BoardChannel& channel, const std::string& ip, Patience patience) {
  // There is no test here, so the first record of the expected kind ends the wait.
  return Decoded(channel.Ask(ip, Command::Read, {ReplyKind::ParameterRecord}, patience), ip,
                 QStringLiteral("no parameter record from %1 (asked %2 times, %3 s each)")
                     .arg(QString::fromStdString(ip))
                     .arg(patience.attempts)
                     .arg(patience.waitMs / 1000.0));
}

ReadResult ReadAfterRestart(BoardChannel& channel, const std::string& ip, int limitMs,
                            const RecordTest& written) {
  constexpr int kAskEveryMs = 500;
  // Asks every 500 ms for limitMs in all: 20000 gives 40 attempts, and anything under 1000 gives
  // just 1.
  const Patience patience{kAskEveryMs, std::max(1, limitMs / kAskEveryMs)};
  // A record that cannot be decoded also counts as refused.
  const AnswerTest test = [&](const std::string& text) {
    const std::optional<DecodedParameters> record = DecodeParameterRecord(text);
    return record && written(*record);
  };
  return Decoded(channel.Ask(ip, Command::Read, {ReplyKind::ParameterRecord}, patience, test), ip,
                 QStringLiteral("%1 did not answer within %2 s after the write")
                     .arg(QString::fromStdString(ip))
                     .arg(limitMs / 1000));
}

QString TwoAnswersMessage(const std::string& ip) {
  return QStringLiteral("two different answers from ") + QString::fromStdString(ip);
}

}  // namespace quorvane
