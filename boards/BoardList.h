#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "boards/SelectedBoard.h"
#include "link/NamedNetwork.h"
#include "link/SearchAnswer.h"

namespace quorvane {

// Whether an address named by a search answer can be one board's: a single host's address
// (IsSingleHostAddress: not 0.0.0.0/8, multicast or reserved, so not 255.255.255.255) and none
// of the broadcast addresses of the networks searched. Anything else reaches many boards or
// none, and a command sent there would not reach the board that seemed to answer.
bool CanBeABoardAddress(std::string_view ip, const std::vector<std::string>& searchedBroadcasts);

// A board that answered the search: its answer's bytes, and the network it was heard on (the
// interface's name; empty where nobody asked), and, for a board of a network the operator
// named, which one (an index into BoardList::NamedNetworks(); -1 for this machine's networks).
struct ListedBoard {
  SearchAnswer answer;
  std::string interfaceName;
  int network = -1;
};

// What a cleared list held. Freeing thousands of entries takes a while: whoever is told of the
// clearing may free them where it does not hold anything up.
struct RetiredBoards {
  std::vector<ListedBoard> boards;
  std::unordered_map<std::string, int> rowByAddress;
};

// Told of every change of a BoardList, to show it.
class BoardListListener {
 public:
  virtual ~BoardListListener() = default;
  virtual void BoardsCleared(RetiredBoards&& retired) = 0;
  virtual void BoardAdded(int row) = 0;
  virtual void BoardChanged(int row) = 0;  // a later answer of the same address
  virtual void SelectionChanged(int row) = 0;
};

// The boards of one search, as received: one address is one board, listed once in the order
// first heard; a later answer from the same address updates that board's ID, version and flag
// in place. Bounded, as everything the network fills. Found by address in constant time.
// The selected row is the one current board of the window.
class BoardList : public SelectedBoard {
 public:
  enum class Outcome { Added, Updated, Full, NotABoard };

  // NotABoard for an answer whose address CanBeABoardAddress refuses.
  Outcome Add(const SearchAnswer& answer, std::string interfaceName = {});
  // Keeps the searched networks.
  void Clear();

  // The broadcast addresses of the networks searched (SearchTargets'), told by whoever sends the
  // search, before the answers come.
  void SetSearchedBroadcasts(std::vector<std::string> broadcasts) {
    searchedBroadcasts_ = std::move(broadcasts);
  }

  // The networks named for the search, besides this machine's own: an answer from one of them
  // is listed with it, and one naming such a network's own or broadcast address is no board's.
  void SetNamedNetworks(std::vector<NamedNetwork> networks) { named_ = std::move(networks); }
  const std::vector<NamedNetwork>& NamedNetworks() const { return named_; }
  // The named network an address lies in, or -1.
  int NamedNetworkOf(std::string_view ip) const;
  // The named networks no listed board came from, as indexes into NamedNetworks().
  std::vector<size_t> UnheardNamedNetworks() const;
  // "10.2.0.0/24" for a board of a named network; empty for this machine's own networks.
  std::string NetworkTextOf(const ListedBoard& board) const;

  const std::vector<ListedBoard>& Boards() const { return boards_; }
  int Count() const { return static_cast<int>(boards_.size()); }
  std::optional<int> RowOf(std::string_view address) const;

  int SelectedRow() const { return selected_; }  // -1 for none
  // A row that does not exist selects none.
  void Select(int row);

  std::optional<std::string> SelectedAddress() const override;
  std::optional<std::string> SelectedId() const override;
  bool SelectById(const std::string& id) override;

  // At most one; null for none.
  void SetListener(BoardListListener* listener) { listener_ = listener; }

 private:
  std::vector<ListedBoard> boards_;
  std::unordered_map<std::string, int> rowByAddress_;
  std::vector<std::string> searchedBroadcasts_;
  std::vector<NamedNetwork> named_;
  int selected_ = -1;
  BoardListListener* listener_ = nullptr;
};

}  // namespace quorvane
