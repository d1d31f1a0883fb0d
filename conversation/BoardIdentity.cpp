/*
 * Reads a board's ID from a search answer naming its own address.
 */
#include "conversation/BoardIdentity.h"

#include "link/SearchAnswer.h"

namespace quorvane {

Result<std::string, QString> ReadBoardId(BoardChannel& channel, const std::string& ip,
                                         Patience patience) {
  // Passes over search answers that fail to parse or that name another board's address, so the
  // wait goes on.
  const auto own = [&](const std::string& text) {
    const std::optional<SearchAnswer> answer = ParseSearchAnswer(text);
    return answer && answer->ip == ip;
  };
  const Answer answer = channel.Ask(ip, Command::Search, {ReplyKind::SearchAnswer}, patience, own);
  const QString address = QString::fromStdString(ip);
  if (!answer.sent) return Failed(QStringLiteral("could not send to ") + address);
  if (!answer.text) {
    return Failed(QStringLiteral("%1 did not answer a search (asked %2 times, %3 s each)")
                      .arg(address)
                      .arg(patience.attempts)
                      .arg(patience.waitMs / 1000.0));
  }
  // Text is set only for an answer that own accepted, so this parse has already succeeded once.
  return ParseSearchAnswer(*answer.text)->id;
}

}  // namespace quorvane
