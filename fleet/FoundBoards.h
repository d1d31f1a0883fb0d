#pragma once

#include <QJsonObject>
#include <QString>
#include <string>
#include <unordered_map>
#include <vector>

#include "link/SearchAnswer.h"

namespace quorvane {

// A board that answered the search, and the interface its answer came in on.
struct FoundBoard {
  SearchAnswer answer;
  QString interfaceName;
};

// The boards of one search, each once: one address is one board, so a board heard on two
// networks, or answering twice, is one entry, and a later answer updates it (ID, version, flag)
// in place. Bounded, as everything the network fills.
class FoundBoards {
 public:
  static constexpr size_t kMaxBoards = 10000;

  // True when the answer is a new board; false when it updated a listed one or the list is full.
  bool Add(const SearchAnswer& answer, const QString& interfaceName);
  const std::vector<FoundBoard>& List() const { return boards_; }

 private:
  std::vector<FoundBoard> boards_;
  std::unordered_map<std::string, size_t> byAddress_;
};

// What files and --json say of a found board: address, id, version, prohibited, interface.
QJsonObject BoardJson(const FoundBoard& board);

}  // namespace quorvane
