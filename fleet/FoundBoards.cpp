/*
 * Keeps one entry per board address, using an index map into the list, and renders an entry as the
 * JSON that files and --json use.
 */
#include "fleet/FoundBoards.h"

#include "fleet/SettingsView.h"

namespace quorvane {

bool FoundBoards::Add(const SearchAnswer& answer, const QString& interfaceName) {
  if (const auto known = byAddress_.find(answer.ip); known != byAddress_.end()) {
    // A repeated address keeps its position and its first interface; only the answer is replaced.
    boards_[known->second].answer = answer;
    return false;
  }
  if (boards_.size() >= kMaxBoards) return false;
  byAddress_.emplace(answer.ip, boards_.size());
  boards_.push_back({answer, interfaceName});
  return true;
}

QJsonObject BoardJson(const FoundBoard& board) {
  return {{QStringLiteral("address"), GbkTextValue(board.answer.ip)},
          {QStringLiteral("id"), GbkTextValue(board.answer.id)},
          {QStringLiteral("version"), GbkTextValue(board.answer.version)},
          {QStringLiteral("prohibited"), board.answer.prohibited},
          {QStringLiteral("interface"), board.interfaceName}};
}

}  // namespace quorvane
