/*
 * Keeps the boards of one search as a vector in arrival order plus a map from address to row, with
 * at most one listener told of each change. Add filters the address, places the board in a named
 * network, and either updates the row of a known address or appends a new row up to kMaxBoards.
 * Clear hands both containers to the listener so they can be freed elsewhere; the searched
 * broadcasts and the named networks stay. The selection is a row index, -1 for none.
 */
#include "boards/BoardList.h"

#include <algorithm>

#include "link/Ipv4Text.h"

namespace quorvane {

bool CanBeABoardAddress(std::string_view ip, const std::vector<std::string>& searchedBroadcasts) {
  return IsSingleHostAddress(ip) && std::find(searchedBroadcasts.begin(), searchedBroadcasts.end(),
                                              ip) == searchedBroadcasts.end();
}

int BoardList::NamedNetworkOf(std::string_view ip) const {
  std::uint32_t address = 0;
  // Returns -1 when no networks are named or the text is not a dotted address.
  if (named_.empty() || !ParseDottedAddress(ip, address)) return -1;
  return NetworkIndexOf(named_, address);
}

std::vector<size_t> BoardList::UnheardNamedNetworks() const {
  std::vector<bool> heard(named_.size(), false);
  for (const ListedBoard& board : boards_) {
    // Each listed board marks its network as heard; the result lists the remaining indexes in
    // ascending order.
    if (board.network >= 0) heard[static_cast<size_t>(board.network)] = true;
  }
  std::vector<size_t> unheard;
  for (size_t n = 0; n < named_.size(); ++n) {
    if (!heard[n]) unheard.push_back(n);
  }
  return unheard;
}

std::string BoardList::NetworkTextOf(const ListedBoard& board) const {
  // Also checked against named_'s size, so an index beyond the current named networks gives empty
  // text instead of reading out of range.
  if (board.network < 0 || static_cast<size_t>(board.network) >= named_.size()) return {};
  return named_[static_cast<size_t>(board.network)].Text();
}

BoardList::Outcome BoardList::Add(const SearchAnswer& answer, std::string interfaceName) {
  if (!CanBeABoardAddress(answer.ip, searchedBroadcasts_)) return Outcome::NotABoard;
  std::uint32_t address = 0;
  const int network = named_.empty() || !ParseDottedAddress(answer.ip, address)
                          ? -1
                          : NetworkIndexOf(named_, address);
  // An address inside a named network must also be one of its hosts, so that network's own or
  // broadcast address is refused although CanBeABoardAddress let it through.
  if (network >= 0 && !named_[static_cast<size_t>(network)].IsHost(address)) {
    return Outcome::NotABoard;
  }
  // Only the answer is replaced: the row, interface name and network stay as first recorded.
  // Updates come before the size check, so a full list still updates its boards.
  if (const auto known = rowByAddress_.find(answer.ip); known != rowByAddress_.end()) {
    boards_[static_cast<size_t>(known->second)].answer = answer;
    if (listener_) listener_->BoardChanged(known->second);
    return Outcome::Updated;
  }
  if (boards_.size() >= kMaxBoards) return Outcome::Full;
  // The row is the index the board is about to take, which keeps rowByAddress_ and boards_ in
  // step.
  const int row = Count();
  rowByAddress_.emplace(answer.ip, row);
  boards_.push_back({answer, std::move(interfaceName), network});
  if (listener_) listener_->BoardAdded(row);
  return Outcome::Added;
}

void BoardList::Clear() {
  // Moving both containers out lets the listener free them off this thread; the listener is told
  // last, once the list is empty and nothing is selected.
  RetiredBoards retired{std::move(boards_), std::move(rowByAddress_)};
  boards_.clear();  // moved-from containers are valid but need not be empty
  rowByAddress_.clear();
  selected_ = -1;
  if (listener_) listener_->BoardsCleared(std::move(retired));
}

std::optional<int> BoardList::RowOf(std::string_view address) const {
  const auto found = rowByAddress_.find(std::string(address));
  if (found == rowByAddress_.end()) return std::nullopt;
  return found->second;
}

void BoardList::Select(int row) {
  // With Count 3, Select(5) becomes -1; if nothing was selected already, it returns without
  // telling the listener.
  const int now = row >= 0 && row < Count() ? row : -1;
  if (now == selected_) return;
  selected_ = now;
  if (listener_) listener_->SelectionChanged(now);
}

std::optional<std::string> BoardList::SelectedAddress() const {
  if (selected_ < 0) return std::nullopt;
  return boards_[static_cast<size_t>(selected_)].answer.ip;
}

std::optional<std::string> BoardList::SelectedId() const {
  if (selected_ < 0) return std::nullopt;
  return boards_[static_cast<size_t>(selected_)].answer.id;
}

bool BoardList::SelectById(const std::string& id) {
  // A linear scan; when several boards share an ID, the first row is selected.
  for (int row = 0; row < Count(); ++row) {
    if (boards_[static_cast<size_t>(row)].answer.id == id) {
      Select(row);
      return true;
    }
  }
  return false;
}

}  // namespace quorvane
