/*
 * Turns a board's outcome into the fixed words a script matches, and labels a board for a person
 * by its address, adding the search ID, decoded from GBK and made printable, when there is one.
 */
#include "fleet/BoardReport.h"

#include "text/GbkText.h"
#include "text/PrintableText.h"

namespace quorvane {

const char* StatusName(BoardStatus status) {
  switch (status) {
    case BoardStatus::Unchanged: return "unchanged";
    case BoardStatus::Changed: return "changed";
    case BoardStatus::WouldChange: return "would_change";
    case BoardStatus::Failed: return "failed";
    case BoardStatus::NoAnswer: return "no_answer";
    case BoardStatus::Refused: return "refused";
    case BoardStatus::Saved: return "saved";
    case BoardStatus::OldFirmware: return "old_firmware";
    case BoardStatus::Skipped: return "skipped";
    case BoardStatus::NotRestorable: return "not_restorable";
    case BoardStatus::Sent: return "sent";
    case BoardStatus::Answered: return "answered";
    case BoardStatus::Found: return "found";
    case BoardStatus::Read: return "read";
    case BoardStatus::Cancelled: return "cancelled";
  }
  // Reached only for a value outside the listed enumerators, such as one made by a cast, which
  // then reads as failed.
  return "failed";
}

QString BoardLabel(const std::string& ip, const std::string& idGbk) {
  const QString address = QString::fromStdString(ip);
  // An address typed by hand has no ID, so it gets the address alone rather than empty
  // parentheses.
  if (idGbk.empty()) return address;
  return address + QStringLiteral(" (ID ") + PrintableText(FromGbk(idGbk)) + u')';
}

}  // namespace quorvane
