/*
 * Asks the board at an address for its ID again and fills in the report when no board answers or a
 * different one does.
 */
#include "fleet/SameBoard.h"

#include "conversation/BoardIdentity.h"

namespace quorvane {

bool IsStillTheBoard(BoardChannel& channel, const std::string& ip, const std::string& id,
                     Patience patience, BoardReport& report, const QString& left) {
  const auto found = ReadBoardId(channel, ip, patience);
  if (!found) {
    report.status = BoardStatus::NoAnswer;
    report.error = found.Error();
    return false;
  }
  // IDs are compared as raw GBK bytes, without decoding.
  if (*found == id) return true;
  report.status = BoardStatus::Refused;
  report.snag = Snag::OtherBoard;
  // The report then names the board that answers there now.
  report.idGbk = *found;
  report.error = QStringLiteral("another board answers at %1 now; nothing was %2")
                     .arg(QString::fromStdString(ip), left);
  return false;
}

}  // namespace quorvane
